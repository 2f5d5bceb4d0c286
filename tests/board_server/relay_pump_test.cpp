// The relay's own thread with socket pairs standing in for the players' connections (also run under
// ThreadSanitizer: matches are added from one thread and ended on another).
#include <gtest/gtest.h>

#include "board_server/relay_pump.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// One player's end of a connection whose other end the pump holds.
struct End {
    End() {
        int pair[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        mine = pair[0];
        pumps = pair[1];
    }
    ~End() { ::close(mine); }
    void say(const std::string& text) const {
        EXPECT_EQ(::send(mine, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size()));
    }
    // What arrives within `waitMs`, up to `count` bytes; "" at the end of the connection.
    std::string hear(std::size_t count, int waitMs = 2000) const {
        std::string got;
        while (got.size() < count) {
            pollfd p{mine, POLLIN, 0};
            if (::poll(&p, 1, waitMs) <= 0) {
                break;
            }
            char buffer[4096];
            const ssize_t n = ::recv(mine, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            got.append(buffer, std::size_t(n));
        }
        return got;
    }
    // The pump closed its end within `waitMs`.
    bool closed(int waitMs = 2000) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{mine, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buffer[4096];
                if (::recv(mine, buffer, sizeof buffer, MSG_DONTWAIT) == 0) {
                    return true;
                }
            }
        }
        return false;
    }
    int mine = -1;
    int pumps = -1;
};

// The pump's count once it has settled (it counts a match out just after closing its sockets).
int SettledMatches(const RelayPump& pump, int expected) {
    for (int i = 0; i < 200 && pump.matches() != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pump.matches();
}

RelayLimits Small() {
    RelayLimits limits;
    limits.bytesPerSecond = 1000;
    limits.burstBytes = 4000;
    limits.idleMs = 400;
    limits.maxMessage = 100;
    return limits;
}

} // namespace

TEST(RelayPump, PassesBytesBothWaysWithWhatEachWasOwedFirst) {
    RelayPump pump(Small());
    End host, client;
    std::atomic<int> ended{0};
    pump.add(host.pumps, "", client.pumps, "RELAY\n9^", [&] { ++ended; });
    EXPECT_EQ(client.hear(8), "RELAY\n9^");
    client.say("0^GNi");
    client.say("na^");
    EXPECT_EQ(host.hear(8), "0^GNina^");
    host.say("A12^A7^");
    EXPECT_EQ(client.hear(7), "A12^A7^");
    EXPECT_EQ(pump.matches(), 1);
    ::shutdown(host.mine, SHUT_RDWR);
    EXPECT_TRUE(client.closed()) << "one side leaving ends it for the other";
    EXPECT_EQ(SettledMatches(pump, 0), 0);
    EXPECT_EQ(ended.load(), 1);
}

TEST(RelayPump, EndsAFloodAnEndlessMessageAndASilence) {
    RelayPump pump(Small());
    {
        End host, client;
        pump.add(host.pumps, "", client.pumps, "", nullptr);
        client.say(std::string(5000, '1') + "^"); // past the 4,000-byte allowance at once
        EXPECT_TRUE(host.closed());
    }
    {
        End host, client;
        pump.add(host.pumps, "", client.pumps, "", nullptr);
        host.say(std::string(150, '7')); // longer than any message of the game
        EXPECT_TRUE(client.closed());
    }
    {
        End host, client;
        pump.add(host.pumps, "", client.pumps, "", nullptr);
        host.say("A1^");
        EXPECT_EQ(client.hear(3), "A1^");
        EXPECT_FALSE(client.closed(200));
        EXPECT_TRUE(client.closed(1000)) << "quiet past the limit";
    }
    EXPECT_EQ(SettledMatches(pump, 0), 0);
}

TEST(RelayPump, ManyMatchesAddedFromAnotherThreadStayApart) {
    RelayPump pump(RelayLimits{});
    constexpr int kMatches = 50;
    std::vector<std::unique_ptr<End>> hosts, clients;
    for (int i = 0; i < kMatches; ++i) {
        hosts.push_back(std::make_unique<End>());
        clients.push_back(std::make_unique<End>());
    }
    std::thread adder([&] {
        for (int i = 0; i < kMatches; ++i) {
            pump.add(hosts[size_t(i)]->pumps, "", clients[size_t(i)]->pumps, "", nullptr);
        }
    });
    adder.join();
    for (int i = 0; i < kMatches; ++i) {
        const std::string line = "A" + std::to_string(i) + "^";
        hosts[size_t(i)]->say(line);
        EXPECT_EQ(clients[size_t(i)]->hear(line.size()), line) << i;
    }
    EXPECT_EQ(pump.matches(), kMatches);
}
