/*
 * Each entry polls its State function, and sync compares the result with the last state seen, so a
 * timer that starts or changes its interval gets a fresh due time. step fires the earliest
 * runnable entry, moves now to its due time and reschedules it one interval later. advance repeats
 * step up to a target time and then sets the clock there.
 */
#include "platform/sim_clock.h"

int SimClock::add(State state, Tick tick) {
    timers_.push_back({std::move(state), std::move(tick), {}, 0});
    sync();
    return static_cast<int>(timers_.size()) - 1;
}

void SimClock::sync() {
    for (Entry& entry : timers_) {
        const TickTimer timer = entry.state();
        if (timer.running && (!entry.seen.running || entry.seen.interval != timer.interval)) {
            entry.due = now_ + timer.interval;
        }
        entry.seen = timer;
    }
}

int SimClock::nextDue() const {
    int best = -1;
    for (int i = 0; i < static_cast<int>(timers_.size()); ++i) {
        const Entry& entry = timers_[i];
        // A zero interval would fire forever at one moment; such a timer never runs.
        if (!entry.seen.running || entry.seen.interval <= 0) {
            continue;
        }
        // Strict less-than keeps the earlier index on a tie, so timers due at the same moment fire
        // in the order they were added.
        if (best < 0 || entry.due < timers_[best].due) {
            best = i;
        }
    }
    return best;
}

bool SimClock::step() {
    sync();
    const int index = nextDue();
    if (index < 0) {
        return false;
    }
    Entry& entry = timers_[index];
    now_ = entry.due;
    entry.due += entry.seen.interval;
    entry.tick();
    sync();
    return true;
}

void SimClock::advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    sync();
    for (int index = nextDue(); index >= 0 && timers_[index].due <= until; index = nextDue()) {
        step();
    }
    now_ = until;
}
