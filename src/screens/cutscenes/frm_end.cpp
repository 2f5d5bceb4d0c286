/*
 * Plays the story scenes through an EndingPlayer and closes the screen once the player reports an
 * end. Each tick and each key first advances the player, then redraws from its view and timer, and
 * only then checks the end, so the last frame is on screen before the close. ShowEnd runs the
 * screen modally and, if the end was ToTitle, closes the map and opens the title.
 */
#include "screens/cutscenes/frm_end.h"

#include "platform/dialogs.h"
#include "rules/core/game_context.h"
#include "screens/kit/navigator.h"

frmEnd::frmEnd(GameContext& ctx)
    : CutsceneScreen(ctx, ScreenName(ScreenId::End),
                     {
                         {ScenePlace::Player, {208, 368, 41, 65}},
                         {ScenePlace::Other, {560, 368, 41, 65}},
                         {ScenePlace::Joiner, {280, 368, 41, 65}},
                         {ScenePlace::Joiner2, {200, 424, 41, 65}},
                     }),
      player_(ctx) {
    // The first frame and the timer state are drawn before the screen is shown.
    draw(player_.view(), player_.timer());
}

void frmEnd::tick() {
    const CutsceneEnd end = player_.tick();
    draw(player_.view(), player_.timer());
    finish(end);
}

void frmEnd::pressKey() {
    const CutsceneEnd end = player_.keyPressed();
    draw(player_.view(), player_.timer());
    finish(end);
}

void frmEnd::finish(CutsceneEnd end) {
    if (end == CutsceneEnd::None) {
        return;
    }
    // Recorded before close so that ShowEnd can still read it after showModal returns.
    toTitle_ = end == CutsceneEnd::ToTitle;
    close();
}

void ShowEnd(GameContext& ctx) {
    bool toTitle = false;
    {
        frmEnd screen(ctx);
        if (ctx.navigator) {
            ctx.navigator->add(ScreenId::End, &screen);
        }
        ctx.dialogs->showModal(screen);
        // Read inside the block, while the screen object still exists; it is destroyed at the
        // closing brace.
        toTitle = screen.leadsToTitle();
    }
    // The story game is over: the map goes, the title takes over.
    if (toTitle && ctx.navigator) {
        ctx.navigator->close(ScreenId::Map);
        OpenScreen(ctx, ScreenId::Title);
    }
}
