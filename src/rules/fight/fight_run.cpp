#include "rules/fight/fight_run.h"

#include "rules/fight/computer_opponent.h"

#include <algorithm>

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
    const bool runs[2] = {Runs(timers_[0].seen), Runs(timers_[1].seen)};
    if (!runs[0] && !runs[1]) {
        return 0;
    }
    // Each side's first tick that does more than raise its bar, and the earliest of them (the hero's on a
    // tie). Quiet ticks of the two sides touch nothing the other reads, so all those before it can be fired
    // side by side in one go.
    int quiet[2] = {0, 0};
    std::int64_t eventAt[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (runs[i]) {
            quiet[i] = engine_.quietTicks(kSides[i]);
            eventAt[i] = timers_[i].due + static_cast<std::int64_t>(quiet[i]) * timers_[i].seen.interval;
        }
    }
    const int event = runs[0] && (!runs[1] || eventAt[0] <= eventAt[1]) ? 0 : 1;
    int fired = 0;
    for (int i = 0; i < 2; ++i) {
        if (quiet[i] == 0) {
            continue;
        }
        Timer& t = timers_[i];
        // Ticks before the event, the hero's also at its moment; none from the limit on, where ticking stops
        // one tick later (the plain step below fires that one).
        const std::int64_t before = std::min(eventAt[event] + (i == 0 ? 1 : 0), limitMs);
        const int interval = t.seen.interval;
        // At most the quiet ticks' own span, so the division stays in 32 bits.
        const int span = static_cast<int>(
            std::min<std::int64_t>(before - t.due, static_cast<std::int64_t>(quiet[i]) * interval));
        if (span <= 0) {
            continue;
        }
        const int count = (span + interval - 1) / interval;
        const std::int64_t last = t.due + static_cast<std::int64_t>(count - 1) * interval;
        now_ = fired == 0 ? last : std::max(now_, last);
        t.due = last + interval;
        engine_.skipQuietTicks(kSides[i], count);
        fired += count;
    }
    if (fired > 0) {
        return fired;
    }
    const int next = runs[0] && (!runs[1] || timers_[0].due <= timers_[1].due) ? 0 : 1;
    Timer& t = timers_[next];
    now_ = t.due;
    t.due += t.seen.interval;
    if (next == 0) {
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
    // Picks up whatever changed since the run was made; from here on only the run's own ticks change timers.
    sync();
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
