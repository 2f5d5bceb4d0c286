#include "fight/fight_clock.h"

FightClock::FightClock(FightEngine& engine) : engine_(engine) {
    sync();
}

void FightClock::follow(Slot& slot, const TickTimer& timer) {
    // A timer that starts, or gets a new interval while running, counts a full interval from now.
    if (timer.running && (!slot.seen.running || slot.seen.interval != timer.interval)) {
        slot.due = now_ + timer.interval;
    }
    slot.seen = timer;
}

void FightClock::sync() {
    follow(hero_, engine_.hero().timer);
    follow(opponent_, engine_.opponent().timer);
}

bool FightClock::step() {
    sync();
    const bool heroRuns = hero_.seen.running && hero_.seen.interval > 0;
    const bool oppRuns = opponent_.seen.running && opponent_.seen.interval > 0;
    if (!heroRuns && !oppRuns) {
        return false;
    }
    const bool heroFirst = heroRuns && (!oppRuns || hero_.due <= opponent_.due);
    Slot& slot = heroFirst ? hero_ : opponent_;
    now_ = slot.due;
    // A periodic timer keeps its schedule: the next tick is one interval after this one was due.
    slot.due += slot.seen.interval;
    if (heroFirst) {
        engine_.heroTick();
    } else {
        engine_.opponentTick();
    }
    sync();
    return true;
}

int FightClock::runUntilDecided(std::int64_t limitMs) {
    int ticks = 0;
    while (engine_.outcome() == FightOutcome::None && now_ < limitMs && step()) {
        ++ticks;
    }
    return ticks;
}
