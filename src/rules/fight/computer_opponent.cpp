/*
 * Plays the computer's side of a fight, plus helpers that let the computer play the hero too. Each
 * opponent tick adds one step to its speed bar and may regenerate HP. On a full bar it resets the
 * bar, guard, Block flag and interval, raises behavior and acts through FightEngine::opponentActs.
 * Both sides choose by the same rule. At a fifth of max HP or below, with snacks left, it eats.
 * Otherwise a 10% draw gives a special when behavior is at least 50 outside Survival. Of the rest,
 * 90% attack and 10% defend.
 */
#include "rules/fight/computer_opponent.h"

#include "rules/core/game_context.h"

#include <algorithm>

// Subtracts without a floor; FightEngine::refresh clamps OppHP to 0 afterwards, and carryOut's
// winCheck then decides the fight.
void ComputerOpponent::takeBlow(FightEngine& fight, int damage) {
    GameState& s = fight.state();
    s.OppHP = static_cast<int16>(s.OppHP - damage);
}

OpponentAction ComputerOpponent::choose(FightEngine& fight) {
    GameState& s = fight.state();
    Random& random = *fight.context().random;
    // Int(max HP x 0.2) as a whole-number fifth: a 4 HP opponent never eats.
    if (s.OppHP <= s.OppMaxHP / 5 && s.OppSnacks > 0) {
        return OpponentAction::Snack;
    }
    // Two separate draws are made. The first gives a special on 91 to 100. Otherwise a second draw
    // gives Attack on 1 to 90 and Defend on 91 to 100.
    const int specialDraw = random.Range(1, 100);
    if (specialDraw > 90 && fight.opponent().behavior >= 50 && s.GameType != GameTypeId::Survival) {
        return OpponentAction::Special;
    }
    if (random.Range(1, 100) <= 90) {
        return OpponentAction::Attack;
    }
    return OpponentAction::Defend;
}

int ChooseHeroCommand(FightEngine& fight) {
    GameState& s = fight.state();
    Random& random = *fight.context().random;
    if (s.HeroHP <= s.ChickenMaxHP[fight.slot()] / 5 && s.Snacks > 0) {
        return Command::Snack;
    }
    const int specialDraw = random.Range(1, 100);
    if (specialDraw > 90 && fight.hero().behavior >= 50 && s.GameType != GameTypeId::Survival) {
        return Command::Special;
    }
    return random.Range(1, 100) <= 90 ? Command::Attack : Command::Defend;
}

void ComputerHeroActs(FightEngine& fight) {
    if (!fight.canCommand()) {
        return;
    }
    // A refused special, or a snack that does not heal, leaves the hero's timer stopped.
    // canCommand then still holds, and Attack is carried out in its place.
    fight.selectCommand(ChooseHeroCommand(fight));
    fight.carryOut();
    if (fight.canCommand()) {
        fight.selectCommand(Command::Attack);
        fight.carryOut();
    }
}

void ComputerOpponent::tick(FightEngine& fight) {
    GameState& s = fight.state();
    fight.setSpeedBar(Side::Opponent, fight.opponent().speedBar + 1);
    if (fight.opponent().guardLabel == GuardLabel::Regen) {
        const int draw = fight.context().random->Range(1, 100);
        // The chance grows with Stage: at stage 3, draws of 1 to 29 heal 1 HP, capped at max HP.
        if (draw < 10 * s.Stage) {
            s.OppHP = static_cast<int16>(std::min<int>(s.OppHP + 1, s.OppMaxHP));
        }
    }
    // Only an exactly full bar acts; the guard, Block flag and any slowed interval all end before
    // the choice is made.
    if (fight.opponent().speedBar == kSpeedBarFull) {
        fight.guardOff(Side::Opponent);
        fight.setSpeedBar(Side::Opponent, 0);
        s.OppBlockActive = kFalse;
        fight.setInterval(Side::Opponent, fight.normalInterval(Side::Opponent));
        fight.raiseBehavior(Side::Opponent);
        fight.opponentActs(choose(fight));
    }
    fight.refresh();
}
