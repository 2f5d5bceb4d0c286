#include "rules/fight/fight_run.h"

#include "rules/fight/computer_opponent.h"

namespace {
constexpr Side kSides[2] = {Side::Hero, Side::Opponent};

bool Runs(const TickTimer& timer) {
    // A zero interval would fire forever at one moment; such a timer never runs.
    return timer.running && timer.interval > 0;
}
} // namespace

FightRun::FightRun(FightEngine& engine, bool heroActs) : engine_(engine), heroActs_(heroActs) {
    sync();
}

void FightRun::sync() {
    for (int i = 0; i < 2; ++i) {
        const TickTimer timer = engine_.fighter(kSides[i]).timer;
        Timer& t = timers_[i];
        if (timer.running && (!t.seen.running || t.seen.interval != timer.interval)) {
            t.due = now_ + timer.interval;
        }
        t.seen = timer;
    }
}

int FightRun::step(std::int64_t limitMs) {
    sync();
    const bool heroRuns = Runs(timers_[0].seen);
    const bool oppRuns = Runs(timers_[1].seen);
    if (!heroRuns && !oppRuns) {
        return 0;
    }
    // The hero's timer wins a tie.
    const int next = heroRuns && (!oppRuns || timers_[0].due <= timers_[1].due) ? 0 : 1;
    const int other = 1 - next;
    Timer& t = timers_[next];
    const Side side = kSides[next];
    const int quiet = engine_.quietTicks(side);
    if (quiet > 0) {
        // Quiet ticks before the other side's next tick (the hero's also at the same moment), never past
        // the limit where ticking would have stopped.
        const bool otherRuns = Runs(timers_[other].seen);
        const std::int64_t otherDue = timers_[other].due;
        int count = 0;
        std::int64_t at = t.due;
        while (count < quiet) {
            if (count > 0 && at - t.seen.interval >= limitMs) {
                break;
            }
            if (otherRuns && (at > otherDue || (at == otherDue && side != Side::Hero))) {
                break;
            }
            ++count;
            at += t.seen.interval;
        }
        if (count > 0) {
            now_ = t.due + static_cast<std::int64_t>(count - 1) * t.seen.interval;
            t.due += static_cast<std::int64_t>(count) * t.seen.interval;
            engine_.skipQuietTicks(side, count);
            return count;
        }
    }
    now_ = t.due;
    t.due += t.seen.interval;
    if (side == Side::Hero) {
        engine_.heroTick();
    } else {
        engine_.opponentTick();
    }
    if (heroActs_) {
        ComputerHeroActs(engine_);
    }
    sync();
    return 1;
}

int FightRun::runUntilDecided(std::int64_t limitMs) {
    int ticks = 0;
    while (engine_.outcome() == FightOutcome::None && now_ < limitMs) {
        const int fired = step(limitMs);
        if (fired == 0) {
            break;
        }
        ticks += fired;
    }
    return ticks;
}
