#pragma once

#include <QString>
#include <array>

#include "rules/core/game_state.h"

struct GameContext;

inline const QString kTauntLoadError = QStringLiteral(
    "An error has occured loading or creating the file 'taunt.ini'.  It may be corrupt.  To recreate this "
    "file, delete it from the installed directory and run the program again.");

// The 30 taunts built into the game, in their fixed order.
const std::array<QString, kTauntCount>& BuiltInTaunts();

// Fills DefaultTaunts, creates "taunt.ini" from them when the program folder has none, and reads the 30
// TauntTexts from it. Returns false when the file cannot be created, has too few taunts, or a taunt holds
// "^" (the field separator of the network messages).
[[nodiscard]] bool LoadTaunts(GameContext& ctx);
