/*
 * Builds the tournament list on TownList, with experience, cash and a word-wrapped description
 * beside the picture. OpenTournamentList prepares the state, then showStage shows the tournament
 * at Stage. The arrows call StepTournament and repaint, and OK asks EnterTournament whether and
 * how to start. A fight starts only after the list has closed.
 */
#include "screens/world/frm_tournaments.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/world/tournaments.h"
#include "screens/fight/fight_flow.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"
#include "screens/world/frm_town_parts.h"

frmTournaments::frmTournaments(GameContext& ctx, QWidget* parent)
    : TownList(
          ctx,
          {{ScreenId::Tournaments, {409, 313}, {0, 0, 409, 313}, {16, 16}, kTournamentListTitle, 15.75, 392},
           300,
           {279, 240},
           12},
          parent) {
    lblExpCaption = MakeText(this, 256, 96, QStringLiteral("Experience:"), 8.25, true);
    lblExp = MakeText(this, 344, 96, QString(), 8.25, true);
    lblCashCaption = MakeText(this, 256, 112, QStringLiteral("Cash:"), 8.25, true);
    lblCash = MakeText(this, 344, 112, QString(), 8.25, true);
    LabelStyle description;
    lblDescription = MakeLabel(this, 256, 144, 133, 88, QString(), description);
    lblDescription->setWordWrap(true);
    // The list is opened on the state before the first showStage reads Stage.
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
    // The locked note shows only when ShowTournament reports the tournament as locked.
    lblLocked->setVisible(view.locked);
}

void frmTournaments::step(int delta) {
    StepTournament(ctx_.state, delta);
    showStage();
}

void frmTournaments::choose() {
    const TournamentEntry entry = EnterTournament(ctx_.state);
    // Nothing keeps the list open exactly as it was.
    if (entry == TournamentEntry::Nothing) {
        return;
    }
    closeScreen();
    // A cutscene plays first on the end screen; if that hands the game to the title, the fight is
    // skipped.
    if (entry == TournamentEntry::CutsceneThenFight) {
        OpenScreen(ctx_, ScreenId::End);
        // Should a scene hand the game to the title, no fight may open over it.
        if (ctx_.navigator && ctx_.navigator->isLoaded(ScreenId::Title)) {
            return;
        }
    }
    // The fight starts after closeScreen, so it never opens over the list.
    StartFight(ctx_);
}

void ShowTournaments(GameContext& ctx) {
    frmTournaments list(ctx);
    ShowModalScreen(ctx, ScreenId::Tournaments, list);
}
