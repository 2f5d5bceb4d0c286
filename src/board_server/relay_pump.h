#pragma once

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

// What one relayed match may do: a byte budget each way (a steady rate after an allowance), messages no
// longer than the game's own, and a silence after which it is over.
struct RelayLimits {
    std::int64_t bytesPerSecond = 16 * 1024;
    std::int64_t burstBytes = 64 * 1024;
    std::int64_t idleMs = 120000;
    std::int64_t maxMessage = 4096; // bytes up to the game's separator "^"
};

// Relayed matches on a thread of their own, over epoll: a thousand matches' messages cost a few system
// calls each instead of a pass of the main loop over every socket. Each match is two connected sockets
// whose bytes go to the other unchanged; a side that closes, floods, sends an endless message, stops
// reading or goes quiet past the limit ends the match for both.
class RelayPump {
public:
    explicit RelayPump(RelayLimits limits);
    ~RelayPump();
    RelayPump(const RelayPump&) = delete;
    RelayPump& operator=(const RelayPump&) = delete;

    // Takes the two descriptors over (they are closed when the match ends) with what each side is owed
    // first; `closed` runs on the pump's thread when the match is over. Returns the match's id.
    std::uint64_t add(int a, QByteArray toA, int b, QByteArray toB, std::function<void()> closed);
    int matches() const { return matches_.load(); }

private:
    struct Side {
        int fd = -1;
        double tokens = 0;
        std::int64_t sinceSeparator = 0;
        QByteArray pending; // owed to this side, not yet taken by its socket
        bool wantsWrite = false;
    };
    struct Match {
        Side sides[2];
        std::int64_t lastMs = 0;
        std::int64_t refilledMs[2] = {0, 0};
        std::function<void()> closed;
    };
    struct Added {
        std::uint64_t id;
        std::unique_ptr<Match> match;
    };

    void run();
    void take(std::uint64_t id, std::unique_ptr<Match> match);
    void readable(std::uint64_t id, Match& m, int from, std::int64_t now);
    bool flush(Match& m, int to);
    void watch(Match& m, int side, std::uint64_t id);
    void end(std::uint64_t id);
    static std::int64_t nowMs();

    RelayLimits limits_;
    int epoll_ = -1;
    int wake_ = -1; // an eventfd: matches added, or the pump asked to stop
    std::atomic<bool> stopping_{false};
    std::atomic<int> matches_{0};
    std::mutex addedLock_;
    std::vector<Added> added_;
    std::atomic<std::uint64_t> nextId_{1};
    // The pump thread's own: matches by id.
    std::unordered_map<std::uint64_t, std::unique_ptr<Match>> live_;
    std::thread thread_;
};
