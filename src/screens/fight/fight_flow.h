#pragma once

#include "rules/fight/fight_engine.h"
#include "rules/fight/fight_outcome.h"
#include "rules/fight/fight_setup.h"

#include <QWidget>
#include <functional>

struct GameContext;

// The fight screen as the outcome handles it.
struct FightScreen {
    QWidget& widget;
    std::function<void()> stopAllTimers;
};

// A story or arcade fight from start to end: the opponent is drawn, the fight screen runs against the
// computer until its outcome timer fires, the outcome is settled and carried out (the map's messages, the
// music, the title after a lost story fight, the ending after the won final).
void StartFight(GameContext& ctx, const ArcadeOpponentChoice& arcade = {});

// Carries out what follows a decided fight once its screen has closed, but the ending (the caller opens
// it after the fight screen is gone).
void CarryOut(GameContext& ctx, const AfterFight& after);

// The outcome timers' ends: stop and close the screen, settle, carry out. The ending is left to the caller.
AfterFight FightWon(GameContext& ctx, const FightScreen& fight);
AfterFight FightLost(GameContext& ctx, const FightScreen& fight);
