/*
 * Loads the tile map for the current area and wraps that load for two callers: entering an area
 * from the list and loading the area the game state already holds. Wild areas are generated from
 * the Random source, file areas are read and checked tile by tile, and a failure is shown through
 * Dialogs when the context has one.
 */
#include "rules/world/map_area.h"

#include "platform/dialogs.h"
#include "platform/random.h"
#include "rules/core/game_context.h"
#include "rules/world/map_file.h"
#include "rules/world/map_generator.h"
#include "rules/world/map_tables.h"

AreaLoad LoadArea(GameState& state, const Folders& folders, Random& random) {
    const int area = state.AreaId;
    if (IsWildArea(area)) {
        GenerateWildArea(state.MapTiles, area, random);
        return {};
    }
    if (!IsFileArea(area)) {
        return {};
    }
    QString error;
    const QString path = folders.find(MapFileName(area));
    const auto map = ReadMapFile(path, &error);
    if (!map) {
        return {false, error};
    }
    // Every cell is checked before MapTiles is assigned, so one bad tile leaves the current map
    // whole.
    for (int x = 1; x <= kMapWidth; ++x) {
        for (int y = 1; y <= kMapHeight; ++y) {
            const int tile = TileAt(*map, x, y);
            if (!TileHasPicture(tile)) {
                return {false, QStringLiteral("The map file %1 is damaged: column %2, row %3 holds %4, "
                                              "a tile without a picture.")
                                   .arg(path)
                                   .arg(x)
                                   .arg(y)
                                   .arg(tile)};
            }
        }
    }
    state.MapTiles = *map;
    return {};
}

AreaMove EnterArea(GameContext& ctx, int index) {
    GameState& s = ctx.state;
    // A full copy of the state, so a failed load undoes everything ChooseArea changed, not just
    // the map.
    const GameState before = s;
    const AreaMove move = ChooseArea(s, index);
    // Other moves, non-file areas and a context without Random skip the load here and keep
    // ChooseArea's result.
    if ((move != AreaMove::EnterTown && move != AreaMove::EnterWild) || !IsFileArea(s.AreaId) ||
        !ctx.random) {
        return move;
    }
    const AreaLoad load = LoadArea(s, GameFolders(ctx), *ctx.random);
    if (load.ok) {
        return move;
    }
    s = before;
    if (ctx.dialogs) {
        ctx.dialogs->messageBox(load.message, MsgButtons::Ok, MsgIcon::Error);
    }
    return AreaMove::Nothing;
}

bool LoadMapArea(GameContext& ctx) {
    if (!ctx.random) {
        // Without a Random source nothing is loaded and success is reported.
        return true;
    }
    const AreaLoad load = LoadArea(ctx.state, GameFolders(ctx), *ctx.random);
    if (!load.ok && ctx.dialogs) {
        ctx.dialogs->messageBox(load.message, MsgButtons::Ok, MsgIcon::Error);
    }
    return load.ok;
}
