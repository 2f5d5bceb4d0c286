/*
 * Builds the service screen: its title and three option captions come from ServiceTitle and
 * ServiceOptionCaption for the current game state, with an OK line below them. Each choice goes to
 * ActivateService with the game's dialogs, and FinishService carries out the answer.
 */
#include "screens/world/frm_kill.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/world/town_services.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/world/frm_town_parts.h"

frmKill::frmKill(GameContext& ctx, QWidget* parent)
    : TownScreen(
          ctx, {ScreenId::Kill, {210, 212}, {0, 0, 210, 212}, {24, 16}, ServiceTitle(ctx.state), 14.25, 185},
          parent) {
    for (int i = 0; i < 3; ++i) {
        // The three service lines stand 28 px apart from y 64, so at 64, 92 and 120; OK sits lower
        // at 168.
        lbl3[i] = MakeText(this, 105, 64 + 28 * i, ServiceOptionCaption(ctx.state, i), 11.25, true, true);
    }
    lbl3[kServiceOkOption] = MakeText(this, 105, 168, kOkCaption, 12, true, true);
    setMenu({lbl3[0], lbl3[1], lbl3[2], lbl3[3]}, kServiceOkOption);
}

void frmKill::activate(int option) {
    FinishService(ctx_, *this, *menu, ActivateService(ctx_.state, option, *ctx_.dialogs));
}

void ShowKill(GameContext& ctx) {
    frmKill service(ctx);
    ShowModalScreen(ctx, ScreenId::Kill, service);
}
