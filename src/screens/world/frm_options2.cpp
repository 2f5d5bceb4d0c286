/*
 * Builds the game menu of six labels from kGameMenuOptions, with Return as Escape's choice.
 * ActivateGameMenu turns a choice into an action. The menu closes before that action runs, so any
 * screen it opens is shown after this one is gone and the map's afterScreen sees the result.
 */
#include "screens/world/frm_options2.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/world/in_game_menu.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/world/frm_town_parts.h"

frmOptions2::frmOptions2(GameContext& ctx, QWidget* parent)
    : TownScreen(ctx,
                 {ScreenId::Options2, {419, 313}, {8, 8, 401, 297}, {24, 24}, kGameMenuTitle, 15.75, 392},
                 parent) {
    for (int i = 0; i < int(lbl3.size()); ++i) {
        // Labels stand 36 px apart from y 72, centred on x 209; kGameMenuOptions needs at least
        // six entries.
        lbl3[i] = MakeText(this, 209, 72 + 36 * i, kGameMenuOptions[i], 14.25, false, true);
    }
    setMenu({lbl3[0], lbl3[1], lbl3[2], lbl3[3], lbl3[4], lbl3[5]}, GameMenuOption::Return);
}

void frmOptions2::activate(int option) {
    // Closing first means every choice, including a refused save or quitting, leaves the menu
    // closed; the refusal message then shows over the map.
    closeScreen();
    switch (ActivateGameMenu(ctx_.state, option, *ctx_.dialogs)) {
    case GameMenuAction::OpenStatus:
        OpenScreen(ctx_, ScreenId::Character);
        break;
    case GameMenuAction::OpenAreas:
        OpenScreen(ctx_, ScreenId::Worlds);
        break;
    case GameMenuAction::OpenSave:
        OpenScreen(ctx_, ScreenId::Game);
        break;
    case GameMenuAction::SaveRefused:
        ShowStoryMessage(ctx_, kSaveOnlyInTown);
        break;
    case GameMenuAction::OpenOptions:
        OpenScreen(ctx_, ScreenId::Options);
        break;
    default:
        // Quitting: the map acts on QuitToTitle once the menu has closed.
        break;
    }
}

void ShowOptions2(GameContext& ctx) {
    frmOptions2 gameMenu(ctx);
    ShowModalScreen(ctx, ScreenId::Options2, gameMenu);
}
