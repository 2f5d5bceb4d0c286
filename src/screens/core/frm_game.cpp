/*
 * Builds the save/load screen from a backdrop, heading, rule, five slot captions and a Return
 * item, then hands those captions to a menu controller whose activated signal drives activate.
 * activate leaves the outcome to ActivateSaveScreen: Stay keeps the screen open, and anything else
 * closes it. After a load it also opens the map and closes the title. ShowGame runs the screen
 * modally.
 */
#include "screens/core/frm_game.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/saved_games.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"

#include <QFrame>

frmGame::frmGame(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(ScreenName(ScreenId::Game));
    SetupScreen(*this, 419, 313, /*inTaskBar=*/false);
    backdrop = MakeBackdrop(ctx, this, 8, 8, 401, 297);
    backdrop->setMouseTracking(true);

    LabelStyle heading;
    heading.pointSize = 15.75;
    heading.bold = true;
    lbl[1] = MakeLabel(this, 24, 24, 0, 0, SaveScreenHeading(ctx.state), heading);

    Line1 = MakeRule(this, 24, 392, 56);

    LabelStyle slot;
    slot.family = QStringLiteral("Comic Sans MS");
    slot.pointSize = 14.25;
    for (int i = 0; i < kSaveSlotCount; ++i) {
        // Slots are stacked 32 pixels apart from y=80, so slot 0 sits at 80 and slot 4 at 208.
        lbl3[i] = MakeLabel(this, 24, 80 + 32 * i, 0, 0, SlotCaption(ctx.state, i), slot);
    }
    LabelStyle back;
    back.pointSize = 14.25;
    lbl3[kSaveScreenReturnItem] = MakeLabel(this, 169, 272, 0, 0, kSaveScreenReturn, back);

    menu = MakeScreenMenu(ctx, *this, {lbl3[0], lbl3[1], lbl3[2], lbl3[3], lbl3[4], lbl3[5]},
                          kSaveScreenReturnItem, 0, backdrop);
    connect(menu, &MenuController::activated, this, &frmGame::activate);
}

void frmGame::activate(int item) {
    const SaveScreenStep step = ActivateSaveScreen(ctx_, item);
    // Staying leaves the screen open, so the highlight is restored for the next choice.
    if (step == SaveScreenStep::Stay) {
        menu->highlight();
        return;
    }
    menu->setActive(false);
    close();
    if (step == SaveScreenStep::Loaded && ctx_.navigator) {
        // The map opens on the loaded area and position; the title goes once the map is there to take over.
        OpenScreen(ctx_, ScreenId::Map);
        // The title closes only if the map really opened, so a failed map leaves the title
        // showing.
        if (ctx_.navigator->isLoaded(ScreenId::Map)) {
            ctx_.navigator->close(ScreenId::Title);
        }
    }
}

void ShowGame(GameContext& ctx) {
    // The screen lives on this stack frame, so it exists only until ShowModalScreen returns.
    frmGame screen(ctx);
    ShowModalScreen(ctx, ScreenId::Game, screen);
}
