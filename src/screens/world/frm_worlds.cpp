#include "screens/world/frm_worlds.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/world/map_area.h"
#include "rules/world/tournaments.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"
#include "screens/world/frm_town_parts.h"

namespace {
constexpr int kRarityWidth = 419 - 16 - 256;
} // namespace

frmWorlds::frmWorlds(GameContext& ctx, QWidget* parent)
    : TownList(ctx,
               {{ScreenId::Worlds, {419, 313}, {0, 0, 419, 313}, {16, 16}, kAreaListTitle, 15.75, 400},
                304,
                {256, 232},
                14.25},
               parent) {
    lblType = MakeText(this, 256, 88, QString(), 9.75, true);
    // Centred in the column right of the picture, up to the list's right margin.
    LabelStyle rarity;
    rarity.pointSize = 9.75;
    rarity.bold = true;
    rarity.alignment = Qt::AlignHCenter | Qt::AlignTop;
    lblRarity = MakeLabel(this, 256, 120, kRarityWidth, 17, QString(), rarity);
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

void frmWorlds::step(int delta) {
    showArea(StepArea(index_, delta));
}

void frmWorlds::choose() {
    const AreaMove move = EnterArea(ctx_, index_);
    if (move == AreaMove::Nothing) {
        return;
    }
    closeScreen();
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
