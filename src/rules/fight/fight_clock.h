#pragma once

#include <cstdint>

#include "platform/sim_clock.h"
#include "rules/fight/fight_engine.h"

// Runs a fight's two tick timers on a simulated clock, the way the screen's timers would run them, so
// whole fights can be played without waiting (tests and benchmarks).
class FightClock {
public:
    explicit FightClock(FightEngine& engine);

    // Fires the timer that is due first (the hero's on a tie); false when neither runs.
    bool step() { return clock_.step(); }
    // Steps until the fight is decided, neither timer runs or `limitMs` of simulated time have passed.
    // Returns the number of ticks fired.
    int runUntilDecided(std::int64_t limitMs);
    // Picks up timer changes made outside a tick (a command carried out by the player).
    void sync() { clock_.sync(); }
    std::int64_t now() const { return clock_.now(); }

private:
    FightEngine& engine_;
    SimClock clock_;
};
