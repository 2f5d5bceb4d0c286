/*
 * Picks taunt lines from GameState's taunt list and re-arms both taunt timers. Each firing method
 * draws that timer's next interval after choosing its line.
 */
#include "rules/fight/fight_taunts.h"

#include "platform/random.h"
#include "rules/core/game_state.h"

FightTaunts::FightTaunts(const GameState& state, Random& random) : state_(state), random_(random) {}

QString FightTaunts::line() {
    return state_.TauntTexts[random_.Range(0, kTauntCount - 1)];
}

QString FightTaunts::opponentFired() {
    // The line is drawn before the next wait, as the fight has always drawn them.
    const QString said = line();
    opponentTimer.interval = random_.Range(kShortestMs, kLongestMs);
    return said;
}

std::optional<QString> FightTaunts::heroFired() {
    std::optional<QString> said;
    // Only an AutoTaunt of exactly 1 speaks, but the timer is re-armed either way.
    if (state_.AutoTaunt == 1) {
        said = heroLine();
    }
    heroTimer.interval = random_.Range(kShortestMs, kLongestMs);
    return said;
}

QString FightTaunts::heroLine() {
    return heroSource ? heroSource() : line();
}
