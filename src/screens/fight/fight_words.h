#pragma once

#include <QString>

#include "rules/fight/fight_engine.h"

// How the fight screen words what the rules report.

// The message line; the opponent's snack names its trainer from `state`.
QString FightLineText(FightLine line, const GameState& state);
// "DEFEND" (the form's own word), "Defend" or "Regen".
QString GuardCaption(GuardLabel label);
QString SnackCaption(int snacks);
// "+ 1 Attack", "+ 2 Attack", "- 1 Attack"; empty for 0 (the label is hidden).
QString BehaviorModifierCaption(int modifier);
