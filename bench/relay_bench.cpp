// The community server's relay on loopback, as two players' games use it: the round trip of a fight message
// through the relay against the same round trip straight between the two sockets (goal: under 1 ms added at
// the 99th percentile), and 1,000 relayed matches at once, each side of each sending 20 messages a second,
// with the 99th percentile of the forwarding delay (goal: under 5 ms) and the server's CPU and memory.
#include <benchmark/benchmark.h>

#include "process_figures.h"
#include "support/board_process.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// One server for the run, relaying every match, with room for thousands of connections.
std::unique_ptr<QTemporaryDir> data;
std::unique_ptr<BoardProcess> server;

// A connection to `port` from the loopback address 127.`net`.`host`, so each player is an address of its
// own (the server counts connections per address).
int Dial(quint16 port, int net, int host) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl((127u << 24) | (std::uint32_t(net) << 16) | std::uint32_t(host));
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void Send(int fd, const std::string& text) {
    (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

// Reads exactly `size` bytes; false when the connection ended first.
bool ReadExactly(int fd, char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, into + got, size - got, 0);
        if (n <= 0) {
            return false;
        }
        got += size_t(n);
    }
    return true;
}

struct Match {
    int control = -1;
    int host = -1;
    int client = -1;
    void close() {
        for (int fd : {control, host, client}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
};

// A host registers, a client finds its code, the host joins the relay: the two game sockets of a match.
Match OpenMatch(quint16 port, int n) {
    Match m;
    const int a = n / 250;
    const int b = n % 250 + 1;
    m.control = Dial(port, 10 + a, b);
    Send(m.control, "HOST 9 0 5 Ryu Dark - Bench\n");
    std::istringstream code(ReadLine(m.control));
    std::string word, invite;
    code >> word >> invite;
    m.client = Dial(port, 50 + a, b);
    Send(m.client, "FIND " + invite + "\n");
    std::istringstream pair(ReadLine(m.control));
    std::string token;
    pair >> word >> token;
    m.host = Dial(port, 10 + a, b);
    Send(m.host, "JOIN " + token + "\n");
    if (ReadLine(m.client) != "RELAY") {
        m.close();
        return {};
    }
    return m;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * p))];
}

// One message ("A123^", as the fight sends) from a to b and back, timed, state.iterations() times. The
// relay's budget allows a burst of 64 KB: 2,000 round trips of 5 bytes stay inside it.
void RoundTrips(benchmark::State& state, int a, int b) {
    std::vector<double> trips;
    char back[5];
    for (auto _ : state) {
        const auto start = Clock::now();
        Send(a, "A123^");
        if (!ReadExactly(b, back, 5)) {
            state.SkipWithError("the connection ended");
            return;
        }
        Send(b, std::string(back, 5));
        if (!ReadExactly(a, back, 5)) {
            state.SkipWithError("the connection ended");
            return;
        }
        trips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["p50_us"] = Percentile(trips, 0.50);
    state.counters["p99_us"] = Percentile(trips, 0.99);
}

void BM_DirectRoundTrip(benchmark::State& state) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
    const int client = Dial(ntohs(at.sin_port), 0, 1);
    const int host = ::accept(listener, nullptr, nullptr);
    const int one = 1;
    ::setsockopt(host, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    RoundTrips(state, client, host);
    for (int fd : {client, host, listener}) {
        ::close(fd);
    }
}
BENCHMARK(BM_DirectRoundTrip)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_RelayRoundTrip(benchmark::State& state) {
    Match match = OpenMatch(server->gamesPort, 0);
    if (match.client < 0) {
        state.SkipWithError("no relay");
        return;
    }
    RoundTrips(state, match.client, match.host);
    match.close();
}
BENCHMARK(BM_RelayRoundTrip)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The server's CPU time so far (user + system), in seconds, and its resident memory in MiB.
double ServerCpuSeconds() {
    return ProcessCpuSeconds(std::to_string(server->pid()));
}

double ServerMiB() {
    return ProcessStatusMiB(std::to_string(server->pid()), "VmRSS:");
}

void BM_RelayThousandMatches(benchmark::State& state) {
    constexpr int kMatches = 1000;
    constexpr int kPerSecond = 20;
    constexpr double kSeconds = 5.0;
    const double restMiB = ServerMiB();
    std::vector<Match> matches;
    for (int n = 1; n <= kMatches; ++n) {
        Match m = OpenMatch(server->gamesPort, n);
        if (m.client < 0) {
            state.SkipWithError("a match could not be opened");
            return;
        }
        matches.push_back(m);
    }
    const int poll = ::epoll_create1(0);
    for (const Match& m : matches) {
        for (int fd : {m.host, m.client}) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.fd = fd;
            ::epoll_ctl(poll, EPOLL_CTL_ADD, fd, &event);
        }
    }
    std::vector<double> delays;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuBefore = ServerCpuSeconds();
        const auto micros = [&start] {
            return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        };
        // The matches are not in step: their sends are spread evenly over each twentieth of a second, each
        // stamped as it goes out.
        const long long perSecond = 2LL * kMatches * kPerSecond;
        long long sent = 0;
        std::vector<epoll_event> ready(512);
        char buffer[4096];
        while (Clock::now() - start < std::chrono::duration<double>(kSeconds)) {
            for (const long long due = micros() * perSecond / 1000000; sent < due; ++sent) {
                const Match& m = matches[size_t((sent / 2) % kMatches)];
                Send(sent % 2 ? m.client : m.host, "A" + std::to_string(micros()) + "^");
            }
            // A millisecond's nap at most: what it adds to a delay measured here is part of the figure.
            const int n = ::epoll_wait(poll, ready.data(), int(ready.size()), 1);
            const long long now = micros();
            for (int i = 0; i < n; ++i) {
                const ssize_t got = ::recv(ready[size_t(i)].data.fd, buffer, sizeof buffer, 0);
                for (ssize_t at = 0; at < got;) {
                    const char* end =
                        static_cast<const char*>(std::memchr(buffer + at, '^', size_t(got - at)));
                    if (!end) {
                        break; // a message split across reads is rare on loopback; it is left uncounted
                    }
                    if (buffer[at] == 'A') {
                        delays.push_back(double(
                            now -
                            std::atoll(std::string(static_cast<const char*>(buffer + at + 1), end).c_str())));
                    }
                    at = end - buffer + 1;
                }
            }
        }
        cpu = (ServerCpuSeconds() - cpuBefore) / kSeconds;
    }
    state.counters["messages"] = double(delays.size());
    state.counters["p50_us"] = Percentile(delays, 0.50);
    state.counters["p99_us"] = Percentile(delays, 0.99);
    state.counters["server_cpu_pct"] = cpu * 100;
    state.counters["server_MiB"] = ServerMiB();
    state.counters["server_rest_MiB"] = restMiB;
    ::close(poll);
    for (Match& m : matches) {
        m.close();
    }
}
BENCHMARK(BM_RelayThousandMatches)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Three thousand sockets here, as many there: both sides raise their open-files limit.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    data = std::make_unique<QTemporaryDir>();
    server = std::make_unique<BoardProcess>(
        data->path(), QStringList{QStringLiteral("--relay-only")}, QStringLiteral("127.0.0.1:0"),
        QStringList{QStringLiteral("prlimit"), QStringLiteral("--nofile=16384")});
    if (server->gamesPort == 0) {
        std::fprintf(stderr, "relay_bench: the server did not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.reset();
    return 0;
}
