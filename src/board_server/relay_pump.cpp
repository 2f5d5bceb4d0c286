/*
 * Relays the bytes of each match between its two sockets on one background thread. add() may run
 * on any thread: it queues the match under addedLock_ and writes to the eventfd. The pump thread
 * in run() then moves queued matches into live_ and registers both descriptors with epoll; from
 * that point only the pump thread touches the match. Each descriptor's epoll key is id*2+side, so
 * one value names both the match and the direction, and keys 0 and 1 belong to the eventfd. Every
 * chunk read is charged to its side's token bucket and message length before it is queued for the
 * other side, and end() closes both sockets and runs the match's callback.
 */
#include "board_server/relay_pump.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>

namespace {
constexpr int kSweepMs = 100; // how often the quiet matches are looked for
constexpr std::size_t kReadChunk = 16 * 1024;
} // namespace

RelayPump::RelayPump(RelayLimits limits) : limits_(limits) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = 0; // ids start at 1, so 0 (and 1) are the wake-up
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    thread_ = std::thread([this] { run(); });
}

RelayPump::~RelayPump() {
    // run() tests this flag after every wait, and the eventfd write wakes it at once instead of
    // after up to kSweepMs.
    stopping_ = true;
    const std::uint64_t one = 1;
    (void)::write(wake_, &one, sizeof one);
    // Once the thread has joined, the matches still open have their descriptors closed here, but
    // their `closed` callbacks are not run.
    thread_.join();
    for (auto& [id, match] : live_) {
        for (Side& side : match->sides) {
            ::close(side.fd);
        }
    }
    // added_ may still hold matches queued after the pump's last pick-up.
    std::lock_guard lock(addedLock_);
    for (Added& added : added_) {
        for (Side& side : added.match->sides) {
            ::close(side.fd);
        }
    }
    ::close(wake_);
    ::close(epoll_);
}

std::int64_t RelayPump::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint64_t RelayPump::add(int a, QByteArray toA, int b, QByteArray toB, std::function<void()> closed) {
    auto match = std::make_unique<Match>();
    const int fds[2] = {a, b};
    QByteArray owed[2] = {std::move(toA), std::move(toB)};
    for (int i = 0; i < 2; ++i) {
        Side& side = match->sides[i];
        side.fd = fds[i];
        ::fcntl(side.fd, F_SETFL, ::fcntl(side.fd, F_GETFL) | O_NONBLOCK);
        // Each side starts with a full allowance, so a new match may move burstBytes at once.
        side.tokens = double(limits_.burstBytes);
        side.pending = std::move(owed[i]);
    }
    match->closed = std::move(closed);
    // nextId_ is atomic, so ids stay unique across threads. Starting at 1 keeps every socket key
    // at 2 or above, apart from the eventfd's keys.
    const std::uint64_t id = nextId_++;
    // matches_ counts queued matches as well as live ones; end() lowers it.
    ++matches_;
    {
        std::lock_guard lock(addedLock_);
        added_.push_back({id, std::move(match)});
    }
    const std::uint64_t one = 1;
    (void)::write(wake_, &one, sizeof one);
    return id;
}

void RelayPump::take(std::uint64_t id, std::unique_ptr<Match> match) {
    Match& m = *match;
    const std::int64_t now = nowMs();
    m.lastMs = now;
    // The clocks start when the pump takes the match, so time spent in the queue neither refills
    // tokens nor counts as silence.
    m.refilledMs[0] = m.refilledMs[1] = now;
    live_.emplace(id, std::move(match));
    for (int i = 0; i < 2; ++i) {
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.u64 = id * 2 + std::uint64_t(i);
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, m.sides[i].fd, &event);
    }
    // Bytes owed from the start go out before anything is read. A side that fails to take them
    // ends the match, and any bytes left over get EPOLLOUT through watch().
    for (int i = 0; i < 2; ++i) {
        if (!flush(m, i)) {
            end(id);
            return;
        }
        watch(m, i, id);
    }
}

void RelayPump::run() {
    std::vector<epoll_event> events(256);
    std::int64_t lastSweep = nowMs();
    while (!stopping_) {
        // The wait is capped at kSweepMs so the idle sweep still runs when no socket stirs.
        const int n = ::epoll_wait(epoll_, events.data(), int(events.size()), kSweepMs);
        const std::int64_t now = nowMs();
        for (int i = 0; i < n; ++i) {
            const std::uint64_t key = events[std::size_t(i)].data.u64;
            // Reading the eventfd resets its counter, so level-triggered epoll stops reporting it.
            if (key < 2) {
                std::uint64_t count = 0;
                (void)::read(wake_, &count, sizeof count);
                std::vector<Added> fresh;
                {
                    std::lock_guard lock(addedLock_);
                    // The lock is held only for the swap; take() runs without it.
                    fresh.swap(added_);
                }
                for (Added& added : fresh) {
                    take(added.id, std::move(added.match));
                }
                continue;
            }
            const std::uint64_t id = key / 2;
            const int side = int(key % 2);
            const auto found = live_.find(id);
            if (found == live_.end()) {
                continue; // ended earlier in this batch
            }
            Match& m = *found->second;
            const std::uint32_t what = events[std::size_t(i)].events;
            // Writes are handled before reads, so the backlog that readable() checks against
            // burstBytes has already been drained as far as the socket allows.
            if (what & EPOLLOUT) {
                if (!flush(m, side)) {
                    end(id);
                    continue;
                }
                watch(m, side, id);
            }
            // On hang-up or error, recv in readable() returns 0 or fails, and the match ends.
            if (what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
                readable(id, m, side, now);
            }
        }
        // Quiet means nothing relayed either way for idleMs, because only readable() refreshes
        // lastMs.
        if (now - lastSweep >= kSweepMs) {
            lastSweep = now;
            std::vector<std::uint64_t> quiet;
            for (const auto& [id, match] : live_) {
                if (now - match->lastMs >= limits_.idleMs) {
                    quiet.push_back(id);
                }
            }
            // Ids are collected first because end() erases from live_.
            for (const std::uint64_t id : quiet) {
                end(id);
            }
        }
    }
}

void RelayPump::readable(std::uint64_t id, Match& m, int from, std::int64_t now) {
    Side& side = m.sides[from];
    Side& other = m.sides[1 - from];
    char buffer[kReadChunk];
    // One recv per event. Data still waiting raises the event again, since the descriptors are not
    // registered edge-triggered.
    const ssize_t got = ::recv(side.fd, buffer, sizeof buffer, 0);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        end(id); // one side left: the match is over for the other too
        return;
    }
    if (got < 0) {
        return;
    }
    // The budget refills with time up to the allowance; a flood spends it below nothing.
    side.tokens =
        std::min(double(limits_.burstBytes),
                 side.tokens + double(now - m.refilledMs[from]) * double(limits_.bytesPerSecond) / 1000.0);
    m.refilledMs[from] = now;
    // With the defaults, a side at 0 tokens that waits 500 ms regains 8192. A 10000-byte read then
    // leaves -1808, and the match ends.
    side.tokens -= double(got);
    // For example, reading "ab^cd" finds '^' at 2, leaving 5-2-1 = 2 bytes since the separator. A
    // chunk with no '^' adds its whole length to the running count.
    const void* last = ::memrchr(buffer, '^', std::size_t(got));
    side.sinceSeparator =
        last ? got - (static_cast<const char*>(last) - buffer) - 1 : side.sinceSeparator + got;
    if (side.tokens < 0 || side.sinceSeparator > limits_.maxMessage) {
        end(id);
        return;
    }
    // Bytes are appended behind any backlog, so the other side receives them in order.
    other.pending.append(buffer, got);
    // A side that does not take its bytes holds no more than the allowance here.
    if (other.pending.size() > limits_.burstBytes || !flush(m, 1 - from)) {
        end(id);
        return;
    }
    watch(m, 1 - from, id);
    m.lastMs = now;
}

bool RelayPump::flush(Match& m, int to) {
    Side& side = m.sides[to];
    // Sends until the socket takes everything or would block. A partial send trims only what went
    // out.
    while (!side.pending.isEmpty()) {
        const ssize_t sent =
            ::send(side.fd, side.pending.constData(), std::size_t(side.pending.size()), MSG_NOSIGNAL);
        if (sent < 0) {
            // Would-block leaves the rest pending and counts as success; any other error makes the
            // caller end the match.
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
        side.pending.remove(0, sent);
    }
    return true;
}

void RelayPump::watch(Match& m, int side, std::uint64_t id) {
    Side& s = m.sides[side];
    const bool wants = !s.pending.isEmpty();
    // epoll_ctl is called only when the wish to write changes, so a busy side costs no extra
    // system call per chunk.
    if (wants == s.wantsWrite) {
        return;
    }
    s.wantsWrite = wants;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | (wants ? EPOLLOUT : 0u);
    event.data.u64 = id * 2 + std::uint64_t(side);
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, s.fd, &event);
}

void RelayPump::end(std::uint64_t id) {
    const auto found = live_.find(id);
    if (found == live_.end()) {
        return;
    }
    // The match leaves live_ before its callback runs, so a later event for this id in the same
    // batch finds nothing.
    std::unique_ptr<Match> match = std::move(found->second);
    live_.erase(found);
    for (Side& side : match->sides) {
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, side.fd, nullptr);
        ::close(side.fd);
    }
    // Callbacks are skipped once the pump is stopping.
    if (match->closed && !stopping_) {
        match->closed();
    }
    --matches_;
}
