#pragma once

#include <QString>

#include "platform/folders.h"
#include "rules/core/game_state.h"
#include "rules/world/tournaments.h"

struct GameContext;
class Random;

struct AreaLoad {
    bool ok = true;
    QString message; // why the map could not be loaded, to show the player
};
// Fills state.MapTiles for state.AreaId: the town and the floors from their files, the wild areas by the
// generator, ids 9..255 leave the map as it is. A file that is missing, short, bad or holds a number
// without a picture leaves the map untouched and says so.
AreaLoad LoadArea(GameState& state, const Folders& folders, Random& random);

// Loads the area the game state holds from the program's folder; says why when it cannot.
bool LoadMapArea(GameContext& ctx);

// The area list's move (ChooseArea), made only when the new area's map can be loaded: a town whose map
// file is missing or damaged leaves the game as it was, says why, and counts as Nothing.
AreaMove EnterArea(GameContext& ctx, int index);
