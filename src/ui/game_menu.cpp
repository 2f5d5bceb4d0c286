/*
 * Builds a MenuController on the player's bindings: its key source is a lambda that reads the
 * current keys from ctx.state each time it is called.
 */
#include "ui/game_menu.h"

#include "core/game_context.h"
#include "core/sound.h"

MenuController* MakeGameMenu(GameContext& ctx, std::vector<GameLabel*> items, QColor normal, QColor highlight,
                             QObject* parent) {
    const auto keys = [&ctx] {
        const GameState& s = ctx.state;
        return MenuKeys{s.KeyRight, s.KeyLeft, s.KeyUp, s.KeyDown, s.KeySelect};
    };
    return new MenuController(
        keys, [&ctx] { PlaySelectSound(ctx); }, std::move(items), normal, highlight, parent);
}
