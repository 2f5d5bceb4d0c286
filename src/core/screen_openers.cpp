/*
 * Fills the menu table with the game's screen openers, with no-ops for screens not yet in the
 * game. OpenScreen runs one opener and turns a thrown std::exception into an error box instead of
 * ending the program.
 */
#include "core/screen_openers.h"

#include "arcade_net/frm_arcade.h"
#include "core/frm_options.h"
#include "core/game_context.h"
#include "platform/dialogs.h"
#include "tools/frm_calculator.h"

#include <exception>

namespace {
// For a screen that comes with a later part of the game.
void OpensNothingYet(GameContext&) {}
} // namespace

ScreenOpeners DefaultScreenOpeners() {
    ScreenOpeners openers;
    openers.frmNew = OpensNothingYet;
    openers.frmGame = OpensNothingYet;
    openers.frmArcade = ShowArcade;
    openers.frmServer = OpensNothingYet;
    openers.frmClient = OpensNothingYet;
    openers.frmSaveEdit = OpensNothingYet;
    openers.frmMain = OpensNothingYet;
    openers.frmCalculator = ShowCalculator;
    openers.frmIntro = OpensNothingYet;
    openers.frmOptions = ShowOptions;
    return openers;
}

void OpenScreen(GameContext& ctx, const ScreenOpener& opener) {
    // An empty entry, such as one a test cleared, opens nothing.
    if (!opener) {
        return;
    }
    try {
        opener(ctx);
    } catch (const std::exception& error) {
        ctx.dialogs->messageBox(QStringLiteral("Error!  ") + QString::fromLocal8Bit(error.what()));
    }
}
