#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A timer as rules describe it: whether it runs and its interval in ms. A screen mirrors it onto a real
// timer; a test runs it on a SimClock.
struct TickTimer {
    bool running = false;
    int interval = 0;
    bool operator==(const TickTimer&) const = default;
};

// Simulated time for timers described as TickTimer, so tests play minutes of timed behaviour at once.
// A timer that starts, or changes its interval while running, is due one full interval later; a periodic
// timer keeps its schedule. Timers due at the same moment fire in the order they were added.
class SimClock {
public:
    using State = std::function<TickTimer()>;
    using Tick = std::function<void()>;

    // Follows `state` and calls `tick` whenever that timer is due. Returns the timer's index.
    int add(State state, Tick tick);
    // Fires the timer that is due first; false when none runs.
    bool step();
    // Fires every timer due up to now + ms, then moves the clock there.
    void advance(std::int64_t ms);
    // Picks up timer changes made outside a tick (by a key press, say).
    void sync();
    std::int64_t now() const { return now_; }

private:
    struct Entry {
        State state;
        Tick tick;
        TickTimer seen;
        std::int64_t due = 0;
    };
    // The runnable timer due first, or -1.
    int nextDue() const;
    std::vector<Entry> timers_;
    std::int64_t now_ = 0;
};
