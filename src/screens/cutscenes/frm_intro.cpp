/*
 * Plays the intro through an IntroPlayer: each timer step or key advances the player, the screen
 * redraws from its view and timer, and any end closes it.
 */
#include "screens/cutscenes/frm_intro.h"

#include "platform/dialogs.h"
#include "rules/core/game_context.h"
#include "screens/kit/navigator.h"

frmIntro::frmIntro(GameContext& ctx)
    : CutsceneScreen(ctx, ScreenName(ScreenId::Intro),
                     {
                         // The people's boxes are 42 wide, not 36, so their figures show at twice
                         // their size (42 x 60) round the same centres.
                         {0, {333, 320, 42, 60}},
                         {1, {293, 376, 42, 60}},
                         {3, {573, 376, 42, 60}},
                         {2, {456, 376, 36, 36}},
                         {4, {432, 400, 36, 36}},
                         {5, {496, 384, 36, 36}},
                     }),
      player_(ctx) {
    // The first line and the timer state are drawn before the screen is shown.
    draw(player_.view(), player_.timer());
}

void frmIntro::tick() {
    const CutsceneEnd end = player_.tick();
    draw(player_.view(), player_.timer());
    finish(end);
}

void frmIntro::pressKey() {
    const CutsceneEnd end = player_.keyPressed();
    draw(player_.view(), player_.timer());
    finish(end);
}

// Unlike the story scenes, every kind of end just closes; there is no title flag, and
// ShowModalScreen returns once the screen has gone.
void frmIntro::finish(CutsceneEnd end) {
    if (end != CutsceneEnd::None) {
        close();
    }
}

void ShowIntro(GameContext& ctx) {
    frmIntro screen(ctx);
    ShowModalScreen(ctx, ScreenId::Intro, screen);
}
