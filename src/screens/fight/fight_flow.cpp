/*
 * Runs a fight against the computer from the drawn opponent to its aftermath. StartFight builds
 * the session and a self-deleting screen, hooks the win and loss handlers, shows it modally, and
 * opens the ending only after the screen is gone. The win and loss handlers stop and close the
 * screen, settle the outcome in the game state, and carry out its messages, map closing, music and
 * title.
 */
#include "screens/fight/fight_flow.h"

#include "platform/dialogs.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/fight/fight_session.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/navigator.h"

#include <QPointer>

namespace {
void stopAndClose(const FightScreen& fight) {
    // The stop function is a std::function that may be empty, so it is checked before the call.
    if (fight.stopAllTimers) {
        fight.stopAllTimers();
    }
    fight.widget.close();
}
} // namespace

void CarryOut(GameContext& ctx, const AfterFight& after) {
    // Story messages come first, before the map closes and the music changes.
    for (const QString& line : after.storyLines) {
        ShowStoryMessage(ctx, line);
    }
    if (after.closeMap && ctx.navigator) {
        ctx.navigator->close(ScreenId::Map);
    }
    PlayTrack(ctx, after.music);
    // The title is opened last, after the map has closed and the track has been set.
    if (after.toTitle) {
        OpenScreen(ctx, ScreenId::Title);
    }
}

AfterFight FightWon(GameContext& ctx, const FightScreen& fight) {
    stopAndClose(fight);
    AfterFight after = WinFight(ctx.state);
    CarryOut(ctx, after);
    return after;
}

AfterFight FightLost(GameContext& ctx, const FightScreen& fight) {
    stopAndClose(fight);
    AfterFight after = LoseFight(ctx.state);
    CarryOut(ctx, after);
    return after;
}

void StartFight(GameContext& ctx, const ArcadeOpponentChoice& arcade) {
    GenerateOpponent(ctx, arcade);
    // The session is held until the end of this function, so it outlives the screen, which is
    // deleted at the delete below.
    const std::unique_ptr<FightSession> session = FightSession::AgainstComputer(ctx);
    // The screen deletes itself when it closes; the guard sees that.
    QPointer<frmFight> fight = new frmFight(ctx, *session);
    session->start();
    bool ending = false;
    // `ending` is captured by reference; the handler can only run during showModal, while this
    // frame is alive.
    fight->onEnemyDead = [&ctx, &ending, fight] {
        if (fight) {
            ending = FightWon(ctx, {*fight, [fight] { fight->stopAllTimers(); }}).ending;
        }
    };
    fight->onHeroDead = [&ctx, fight] {
        if (fight) {
            FightLost(ctx, {*fight, [fight] { fight->stopAllTimers(); }});
        }
    };
    ctx.dialogs->showModal(*fight);
    // If the screen has already deleted itself, the guard is null and deleting null does nothing;
    // otherwise it goes here, before the session it observes.
    delete fight.data();
    // The ending follows only the fight that won the final, once its screen has gone.
    if (ending) {
        OpenScreen(ctx, ScreenId::End);
    }
}
