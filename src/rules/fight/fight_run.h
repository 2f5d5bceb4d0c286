#pragma once

#include <cstdint>

#include "rules/fight/fight_engine.h"

// Plays a fight against the computer on simulated time as fast as the rules allow. The two tick timers
// keep the screen's schedule (a timer that starts or changes its interval is due one full interval later;
// the hero's fires first on a tie), but ticks that only raise a bar are fired together: the run jumps to
// the next tick that draws, fills a bar or could meet the other side's. Every draw, message and number is
// what ticking one by one gives. Nothing is allocated.
class FightRun {
public:
    // `heroActs`: the hero commands itself as the computer would (ComputerHeroActs) whenever it waits.
    FightRun(FightEngine& engine, bool heroActs);

    // Runs until the fight is decided, neither timer runs or `limitMs` of simulated time have passed.
    // Returns the number of ticks fired (each tick of a jump counted).
    int runUntilDecided(std::int64_t limitMs);
    std::int64_t now() const { return now_; }

private:
    struct Timer {
        TickTimer seen;
        std::int64_t due = 0;
    };
    void sync();
    // Fires the next due tick, or every quiet tick before the next one that matters; the number of ticks,
    // 0 when no timer runs. The timers are in step with the engine.
    int step(std::int64_t limitMs);

    FightEngine& engine_;
    bool heroActs_;
    Timer timers_[2]; // the hero's, then the opponent's
    std::int64_t now_ = 0;
};
