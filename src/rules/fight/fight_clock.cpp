#include "rules/fight/fight_clock.h"

FightClock::FightClock(FightEngine& engine) : engine_(engine) {
    // The hero's timer is added first, so it wins a tie.
    clock_.add([this] { return engine_.hero().timer; }, [this] { engine_.heroTick(); });
    clock_.add([this] { return engine_.opponent().timer; }, [this] { engine_.opponentTick(); });
}

int FightClock::runUntilDecided(std::int64_t limitMs) {
    int ticks = 0;
    while (engine_.outcome() == FightOutcome::None && now() < limitMs && step()) {
        ++ticks;
    }
    return ticks;
}
