#pragma once

#include "rules/fight/fight_engine.h"

// The computer opponent: it acts the moment its own bar fills, never waits and never refuses.
class ComputerOpponent : public Opponent {
public:
    void takeBlow(FightEngine& fight, int damage) override;
    bool decidesWinHere() const override { return true; }
    bool ticksHere() const override { return true; }
    void tick(FightEngine& fight) override;

    // Its choice on a full bar: Snack when low, then a rare special, then mostly Attack, else Defend.
    static OpponentAction choose(FightEngine& fight);
};
