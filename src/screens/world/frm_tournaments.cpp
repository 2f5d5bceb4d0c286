#include "screens/world/frm_tournaments.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/world/tournaments.h"
#include "screens/fight/fight_flow.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/world/frm_town_parts.h"

namespace {
const QColor kLockColor{192, 64, 0};
} // namespace

frmTournaments::frmTournaments(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(ScreenName(ScreenId::Tournaments));
    SetupScreen(*this, 409, 313, /*inTaskBar=*/false);
    backdrop = MakeBackdrop(ctx, this, 0, 0, 409, 313);
    lblTitle = MakeText(this, 16, 16, kTournamentListTitle, 15.75, true);
    Line1 = MakeRule(this, 16, 392, 48);
    imgWorld = MakePicture(this, 16, 56, 231, 209);
    lblName = MakeText(this, 256, 56, QString(), 14.25, true);
    lblExpCaption = MakeText(this, 256, 96, QStringLiteral("Experience:"), 8.25, true);
    lblExp = MakeText(this, 344, 96, QString(), 8.25, true);
    lblCashCaption = MakeText(this, 256, 112, QStringLiteral("Cash:"), 8.25, true);
    lblCash = MakeText(this, 344, 112, QString(), 8.25, true);
    LabelStyle description;
    lblDescription = MakeLabel(this, 256, 144, 133, 88, QString(), description);
    lblDescription->setWordWrap(true);
    lblLocked = MakeText(this, 279, 240, kLockedCaption, 12, true);
    lblLocked->setTextColor(kLockColor);
    const int xs[] = {24, 120, 208, 300};
    for (int i = 0; i < 4; ++i) {
        lbl3[i] = MakeText(this, xs[i], 276, kListOptions[i], 12, true);
    }
    menu = MakeScreenMenu(ctx, *this, {lbl3[0], lbl3[1], lbl3[2], lbl3[3]}, ListOption::Return, 0, backdrop);
    menu->clearHighlight();
    connect(menu, &MenuController::activated, this, &frmTournaments::activate);
    OpenTournamentList(ctx.state);
    showStage();
}

void frmTournaments::showStage() {
    const TournamentView view = ShowTournament(ctx_.state, ctx_.state.Stage);
    imgWorld->setPixmap(LibraryPixmap(ctx_, PicGroup::battle, view.picture));
    SetCaption(lblName, view.name);
    SetCaption(lblExp, view.experience);
    SetCaption(lblCash, view.cash);
    lblDescription->setText(view.description);
    lblLocked->setVisible(view.locked);
}

void frmTournaments::activate(int option) {
    switch (option) {
    case ListOption::Previous:
        StepTournament(ctx_.state, -1);
        showStage();
        return;
    case ListOption::Next:
        StepTournament(ctx_.state, 1);
        showStage();
        return;
    case ListOption::Ok:
        break;
    default:
        menu->setActive(false);
        close();
        return;
    }
    const TournamentEntry entry = EnterTournament(ctx_.state);
    if (entry == TournamentEntry::Nothing) {
        return;
    }
    menu->setActive(false);
    close();
    if (entry == TournamentEntry::CutsceneThenFight) {
        OpenScreen(ctx_, ScreenId::End);
    }
    StartFight(ctx_);
}

void ShowTournaments(GameContext& ctx) {
    frmTournaments list(ctx);
    ShowModalScreen(ctx, ScreenId::Tournaments, list);
}
