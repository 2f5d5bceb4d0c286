#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/sim_clock.h"

struct GameState;
class Random;

// Who says what in a fight, and when: the opponent taunts on a timer of its own; the hero taunts by the
// taunt key, and on a second timer while Auto Taunt is on. Each timer draws its next interval, 6.0 to 11.0 s,
// when it fires; both start at 6 s. The lines come from the game's taunt list.
class FightTaunts {
public:
    FightTaunts(const GameState& state, Random& random);

    TickTimer opponentTimer{true, kFirstMs};
    TickTimer heroTimer{true, kFirstMs};

    // Where the hero's lines come from instead of the taunt list (a two-player fight sends them to the
    // other player as it picks them).
    std::function<QString()> heroSource;

    // The opponent's timer fired: its line.
    QString opponentFired();
    // The hero's timer fired: a line when Auto Taunt is on.
    std::optional<QString> heroFired();
    // A line for the hero (the taunt key).
    QString heroLine();

    static constexpr int kFirstMs = 6000;
    static constexpr int kShortestMs = 6000;
    static constexpr int kLongestMs = 10999;

private:
    QString line();
    const GameState& state_;
    Random& random_;
};
