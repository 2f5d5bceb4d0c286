/*
 * Runs a computer fight as a modal screen and turns its end into game effects. StartFight makes
 * the opponent and the screen and hooks its win and loss callbacks; each callback stops the
 * fight's timers, closes it, applies WinFight or LoseFight to the state, and CarryOut then shows
 * story lines, closes the map, switches music and may open the title, in that order. Only after
 * the modal call returns is the screen deleted and, for a won final, the ending opened.
 */
#include "ui/fight_flow.h"

#include "core/game_context.h"
#include "core/sound.h"
#include "fight/computer_opponent.h"
#include "fight/frm_fight.h"
#include "platform/dialogs.h"
#include "ui/navigator.h"

#include <QPointer>

namespace {
void stopAndClose(const FightScreen& fight) {
    // Timers stop before the close, so none fires on a screen that is closing.
    if (fight.stopAllTimers) {
        fight.stopAllTimers();
    }
    fight.widget.close();
}
} // namespace

void CarryOut(GameContext& ctx, const AfterFight& after) {
    for (const QString& line : after.storyLines) {
        ShowStoryMessage(ctx, line);
    }
    if (after.closeMap && ctx.navigator) {
        ctx.navigator->close(ScreenId::Map);
    }
    PlayTrack(ctx, after.music);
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
    ComputerOpponent computer;
    // The screen deletes itself when it closes; the guard sees that.
    QPointer<frmFight> fight = new frmFight(ctx, computer);
    // Held by reference in the win callback; this works because the callbacks run only inside
    // showModal below, while this frame is still alive.
    bool ending = false;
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
    // If the screen already deleted itself, the guard is null and this deletes nothing.
    delete fight.data();
    // The ending follows only the fight that won the final, once its screen has gone.
    if (ending) {
        OpenScreen(ctx, ScreenId::End);
    }
}
