/*
 * Builds the snack shop screen from two centred labels, buying a snack and OK, which form its
 * menu. Each activation goes to ActivateSnackShop, and FinishService plays the answer's sound and,
 * when the screen closes, shows its message over the map.
 */
#include "screens/world/frm_items.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/world/town_services.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/world/frm_town_parts.h"

frmItems::frmItems(GameContext& ctx, QWidget* parent)
    : TownScreen(ctx, {ScreenId::Items, {210, 149}, {0, 0, 210, 149}, {24, 16}, kSnackShopTitle, 14.25, 185},
                 parent) {
    lbl3[0] = MakeText(this, 105, 64, kBuySnackCaption, 12, true, true);
    lbl3[1] = MakeText(this, 105, 104, kOkCaption, 12, true, true);
    // Escape chooses the OK item.
    setMenu({lbl3[0], lbl3[1]}, kShopOkOption);
}

void frmItems::activate(int option) {
    FinishService(ctx_, *this, *menu, ActivateSnackShop(ctx_.state, option));
}

void ShowItems(GameContext& ctx) {
    frmItems shop(ctx);
    ShowModalScreen(ctx, ScreenId::Items, shop);
}
