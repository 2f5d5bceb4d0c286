#pragma once

#include "rules/fight/fight_engine.h"

// The computer opponent: it acts the moment its own bar fills, never waits and never refuses.
class ComputerOpponent : public Opponent {
public:
    void takeBlow(FightEngine& fight, int damage) override;
    bool decidesWinHere() const override { return true; }
    bool ticksHere() const override { return true; }
    void tick(FightEngine& fight) override;
    bool hearsHeroTicks() const override { return false; }
    bool ticksQuietly() const override { return true; }

    // Its choice on a full bar: Snack when low, then a rare special, then mostly Attack, else Defend.
    static OpponentAction choose(FightEngine& fight);
};

// The hero's command on a full bar chosen the way the computer chooses its own, for fights the computer
// plays on both sides: Snack when low, then a rare special, then mostly Attack, else Defend.
int ChooseHeroCommand(FightEngine& fight);
// While the hero waits for a command, carries out the chosen one; a special the rules refuse (Regen at
// full HP) becomes an attack, so the hero never stays waiting.
void ComputerHeroActs(FightEngine& fight);
