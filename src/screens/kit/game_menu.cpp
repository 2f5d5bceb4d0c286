/*
 * Builds MenuControllers on the game's key bindings and select sound. MakeScreenMenu adds the
 * screen colours, cursor, back item, hover area and a key preview on the screen.
 */
#include "screens/kit/game_menu.h"

#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"

MenuController* MakeGameMenu(GameContext& ctx, std::vector<GameLabel*> items, QColor normal, QColor highlight,
                             QObject* parent) {
    // Reads the bindings from the state each time it is called, so rebinding needs no new menu.
    const auto keys = [&ctx] {
        const GameState& s = ctx.state;
        return MenuKeys{s.KeyRight, s.KeyLeft, s.KeyUp, s.KeyDown, s.KeySelect};
    };
    return new MenuController(
        keys, [&ctx] { PlaySelectSound(ctx); }, std::move(items), normal, highlight, parent);
}

MenuController* MakeScreenMenu(GameContext& ctx, QWidget& screen, std::vector<GameLabel*> items, int backItem,
                               int cursor, QWidget* hoverArea) {
    MenuController* menu = MakeGameMenu(ctx, std::move(items), GameColor::Black, GameColor::DarkRed, &screen);
    menu->setBackItem(backItem);
    menu->setCursor(cursor);
    menu->highlightOnHover(hoverArea);
    InstallKeyPreview(screen, [menu](int vk, Qt::KeyboardModifiers) { return menu->handleKey(vk); });
    return menu;
}
