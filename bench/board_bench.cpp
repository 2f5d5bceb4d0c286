// The board server on loopback: page reads and posts a second with 50 clients at once (limit off; goals:
// 2,000 reads/s and 500 posts/s), and the page's cost with 0 and 10,000 shouts stored (it shows the newest
// 50, so neither its size nor its time may grow with the store).
#include <benchmark/benchmark.h>

#include "board_server/shout_store.h"
#include "process_figures.h"
#include "support/board_process.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWebSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
// One board server for the run, on a free port, started over a store of `stored` shouts, limit off.
class Board {
public:
    explicit Board(int stored, const QStringList& more = {})
        : process_(fill(stored), QStringList{QStringLiteral("--posts-per-minute"), QStringLiteral("0"),
                                             QStringLiteral("--max-shouts"), QStringLiteral("100000")} +
                                     more) {}
    qint64 pid() const { return process_.pid(); }
    quint16 port() const { return process_.port; }
    // The server's resident memory, in MiB.
    double residentMiB() const { return ProcessStatusMiB(std::to_string(process_.pid()), "VmRSS:"); }

private:
    QString fill(int stored) {
        ShoutStore store;
        QString error;
        if (store.open(data_.path(), &error)) {
            for (int i = 0; i < stored; ++i) {
                store.add(QStringLiteral("Trainer%1").arg(i % 97),
                          QStringLiteral("Shout number %1 about the arena.").arg(i), 1700000000 + i, 0);
            }
        }
        return data_.path();
    }
    QTemporaryDir data_;
    BoardProcess process_;
};

// Started by main before any benchmark runs: the benchmarks' client threads only look them up.
std::map<int, std::unique_ptr<Board>> boards;

Board& BoardWith(int stored) {
    return *boards.at(stored);
}

// One request on a fresh connection from 127.0.0.(2 + client), so each client thread is an address of its
// own as players are; the answer's status and body size, or status 0.
std::pair<int, size_t> Exchange(quint16 port, const std::string& request, int client = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 2 + std::uint32_t(client % 250));
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::pair<int, size_t> result{0, 0};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        std::string data;
        char buffer[16384];
        size_t headEnd = std::string::npos;
        size_t length = 0;
        while (true) {
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const size_t at = data.find("Content-Length: ");
                length = at < headEnd ? std::stoul(data.substr(at + 16)) : 0;
                result.first = std::stoi(data.substr(9, 3));
            }
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
                result.second = length;
                break;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                result.first = 0;
                break;
            }
            data.append(buffer, size_t(got));
        }
    }
    ::close(fd);
    return result;
}

const std::string kRead = "GET /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

void BM_BoardPageReads(benchmark::State& state) {
    const quint16 port = BoardWith(1000).port();
    for (auto _ : state) {
        if (Exchange(port, kRead, state.thread_index()).first != 200) {
            state.SkipWithError("a read failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardPageReads)->Threads(50)->UseRealTime()->MinTime(2.0);

void BM_BoardPosts(benchmark::State& state) {
    const quint16 port = BoardWith(1).port();
    const std::string body = "name=Bench&message=A+shout+from+the+benchmark";
    const std::string post = "POST /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body;
    for (auto _ : state) {
        if (Exchange(port, post, state.thread_index()).first != 303) {
            state.SkipWithError("a post failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardPosts)->Threads(50)->UseRealTime()->MinTime(2.0);

// The poll every open page makes every few seconds when nothing is new, 50 clients at once (compare with
// the page reads above).
void BM_BoardIdlePolls(benchmark::State& state) {
    const quint16 port = BoardWith(1000).port();
    const std::string poll = "GET /vorlund/chat/shouts.json?after=1000 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (auto _ : state) {
        if (Exchange(port, poll, state.thread_index()).first != 200) {
            state.SkipWithError("a poll failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardIdlePolls)->Threads(50)->UseRealTime()->MinTime(2.0);

// 2,000 clients arriving at once, one page read each, from 250 addresses: the 99th percentile of their
// waits, and the server's memory at the end of the burst and 5 s after it.
void BM_BoardBurst(benchmark::State& state) {
    Board& board = BoardWith(1000);
    constexpr int kClients = 2000;
    double p99 = 0;
    double failed = 0;
    double peak = 0;
    for (auto _ : state) {
        std::vector<double> waits(kClients, 0);
        std::vector<int> statuses(kClients, 0);
        std::vector<std::thread> clients;
        clients.reserve(kClients);
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&, i] {
                const auto start = std::chrono::steady_clock::now();
                statuses[size_t(i)] = Exchange(board.port(), kRead, i).first;
                waits[size_t(i)] =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
        peak = std::max(peak, board.residentMiB());
        std::sort(waits.begin(), waits.end());
        p99 = waits[size_t(kClients * 99 / 100)];
        failed = double(std::count_if(statuses.begin(), statuses.end(), [](int s) { return s != 200; }));
    }
    std::this_thread::sleep_for(std::chrono::seconds(5));
    state.counters["p99_ms"] = p99;
    state.counters["failed"] = failed;
    state.counters["rss_after_MiB"] = peak;
    state.counters["rss_rest_MiB"] = board.residentMiB();
}
BENCHMARK(BM_BoardBurst)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// 1,000 open board pages, each holding its push channel, with nothing posted: the server's share of a core
// over 30 s (goal: under 1 %), against the same pages polling shouts.json every 3 s (measured by
// BM_BoardIdlePolls per poll).
void BM_BoardIdleOpenPages(benchmark::State& state) {
    Board board(100, {QStringLiteral("--connections-per-address"), QStringLiteral("2000")});
    constexpr int kPages = 1000;
    std::vector<std::unique_ptr<QWebSocket>> pages;
    int open = 0;
    for (int i = 0; i < kPages; ++i) {
        auto page = std::make_unique<QWebSocket>();
        QObject::connect(page.get(), &QWebSocket::connected, [&open] { ++open; });
        page->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/vorlund/chat/live?after=0").arg(board.port())));
        pages.push_back(std::move(page));
    }
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (open < kPages && std::chrono::steady_clock::now() < settle) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    double share = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds(std::to_string(board.pid()));
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100); // the pages answer the pings
        }
        share = (ProcessCpuSeconds(std::to_string(board.pid())) - before) / 30.0;
    }
    state.counters["pages_open"] = open;
    state.counters["server_core_pct"] = share * 100;
    state.counters["server_MiB"] = board.residentMiB();
}
BENCHMARK(BM_BoardIdleOpenPages)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One client reading the page over a store of state.range(0) shouts.
void BM_BoardPageOverStore(benchmark::State& state) {
    const quint16 port = BoardWith(int(state.range(0))).port();
    size_t bytes = 0;
    for (auto _ : state) {
        const auto [status, size] = Exchange(port, kRead);
        if (status != 200) {
            state.SkipWithError("a read failed");
            break;
        }
        bytes = size;
    }
    state.counters["page_bytes"] = double(bytes);
}
BENCHMARK(BM_BoardPageOverStore)->Arg(0)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const int stored : {0, 1, 1000, 10000}) {
        boards[stored] = std::make_unique<Board>(stored);
        if (boards[stored]->port() == 0) {
            std::fprintf(stderr, "board_bench: the board server did not start\n");
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    boards.clear();
    return 0;
}
