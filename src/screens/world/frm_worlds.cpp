#include "screens/world/frm_worlds.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/world/tournaments.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/world/frm_town_parts.h"

namespace {
const QColor kLockColor{192, 64, 0};
} // namespace

frmWorlds::frmWorlds(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(ScreenName(ScreenId::Worlds));
    SetupScreen(*this, 419, 313, /*inTaskBar=*/false);
    backdrop = MakeBackdrop(ctx, this, 0, 0, 419, 313);
    lblTitle = MakeText(this, 16, 16, kAreaListTitle, 15.75, true);
    Line1 = MakeRule(this, 16, 400, 48);
    imgWorld = MakePicture(this, 16, 56, 231, 209);
    lblName = MakeText(this, 256, 56, QString(), 14.25, true);
    lblType = MakeText(this, 256, 88, QString(), 9.75, true);
    lblRarity = MakeText(this, 256, 120, QString(), 9.75, true);
    lblLocked = MakeText(this, 256, 232, kLockedCaption, 14.25, true);
    lblLocked->setTextColor(kLockColor);
    const int xs[] = {24, 120, 208, 304};
    for (int i = 0; i < 4; ++i) {
        lbl3[i] = MakeText(this, xs[i], 276, kListOptions[i], 12, true);
    }
    menu = MakeScreenMenu(ctx, *this, {lbl3[0], lbl3[1], lbl3[2], lbl3[3]}, ListOption::Return, 0, backdrop);
    // Option 0 is current, but nothing is drawn highlighted until the player moves or points.
    menu->clearHighlight();
    connect(menu, &MenuController::activated, this, &frmWorlds::activate);
    showArea(kTownAreaIndex);
}

void frmWorlds::showArea(int index) {
    index_ = index;
    const AreaView view = ShowArea(ctx_.state, index);
    imgWorld->setPixmap(LibraryPixmap(ctx_, PicGroup::battle, view.picture));
    SetCaption(lblName, view.name);
    SetCaption(lblType, QStringLiteral("Type:  ") + view.typeCaption);
    SetCaption(lblRarity, view.rarity);
    lblLocked->setVisible(view.locked);
}

void frmWorlds::activate(int option) {
    switch (option) {
    case ListOption::Previous:
        showArea(StepArea(index_, -1));
        return;
    case ListOption::Next:
        showArea(StepArea(index_, 1));
        return;
    case ListOption::Ok:
        break;
    default:
        menu->setActive(false);
        close();
        return;
    }
    const AreaMove move = ChooseArea(ctx_.state, index_);
    if (move == AreaMove::Nothing) {
        return;
    }
    menu->setActive(false);
    close();
    if (move != AreaMove::Stay) {
        enter();
    }
}

// The new area is set in the game state; a map already on screen loads it when the list has closed,
// otherwise the map opens on it. The area's music plays.
void frmWorlds::enter() {
    PlayTrack(ctx_, ctx_.state.MusicTrack);
    if (!ctx_.navigator) {
        return;
    }
    if (!ctx_.navigator->isLoaded(ScreenId::Map)) {
        OpenScreen(ctx_, ScreenId::Map);
    }
    // The title goes once the map is there to take over.
    if (ctx_.navigator->isLoaded(ScreenId::Map)) {
        ctx_.navigator->close(ScreenId::Title);
    }
}

void ShowWorlds(GameContext& ctx) {
    frmWorlds list(ctx);
    ShowModalScreen(ctx, ScreenId::Worlds, list);
}
