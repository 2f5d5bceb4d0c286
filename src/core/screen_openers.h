#pragma once

#include <functional>

struct GameContext;

using ScreenOpener = std::function<void(GameContext&)>;

// How the title screen and the mode menu open the screens they lead to, in one place. Each entry shows
// its screen the way the menus expect (modally, except the two lobbies) and returns when that is done.
// A screen that is not in the game yet opens nothing. Tests swap entries for recorders.
struct ScreenOpeners {
    ScreenOpener frmNew;        // new game
    ScreenOpener frmGame;       // load / save screen (the caller sets SaveMode)
    ScreenOpener frmArcade;     // arcade options
    ScreenOpener frmServer;     // host lobby, not modal
    ScreenOpener frmClient;     // client lobby, not modal
    ScreenOpener frmSaveEdit;   // save editor (after the password)
    ScreenOpener frmMain;       // map editor
    ScreenOpener frmCalculator; // stats calculator
    ScreenOpener frmIntro;      // intro cutscene
    ScreenOpener frmOptions;    // controls screen
};

// The game's own openers.
ScreenOpeners DefaultScreenOpeners();

// Runs an opener; a failure while opening is reported as "Error!  " followed by its description, and the
// player stays where they were.
void OpenScreen(GameContext& ctx, const ScreenOpener& opener);
