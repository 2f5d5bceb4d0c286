/*
 * Builds the small mode menu for the current FightMode and opens the chosen screen. kModeMenus
 * gives one row per FightMode, each with a heading and two choices, each naming the screen to
 * open. activate closes the menu before opening the next screen. The arcade row's network entry
 * switches FightMode to Multiplayer and reopens this same screen, so it then shows the host and
 * connect choices.
 */
#include "screens/core/frm_story.h"

#include "platform/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "screens/kit/game_menu.h"
#include "screens/kit/navigator.h"
#include "screens/kit/pixel_picture.h"

#include <QFrame>

namespace {
// A choice opens its screen once the menu has closed; the multiplayer entry shows the menu again.
struct ModeChoice {
    const char* caption;
    ScreenId screen;
};

struct ModeMenu {
    const char* heading;
    std::array<ModeChoice, 2> choices;
};

// Rows by FightMode: story, arcade, multiplayer.
const std::array<ModeMenu, 3> kModeMenus{{
    {"Story Mode", {{{"Start A New Game", ScreenId::New}, {"Resume A Game", ScreenId::Game}}}},
    {"Arcade Mode", {{{"One Player", ScreenId::Arcade}, {"Mutplayer (TCP/IP)", ScreenId::Story}}}},
    {"Multplayer Mode", {{{"Host A Game", ScreenId::Server}, {"Connect To A Game", ScreenId::Client}}}},
}};

// Any FightMode outside 0..2 falls back to the story row; for example, 5 or -1 gives row 0.
const ModeMenu& modeMenuFor(int fightMode) {
    return kModeMenus.at(fightMode >= 0 && fightMode < static_cast<int>(kModeMenus.size()) ? fightMode : 0);
}

// Return is the third menu item, after the two mode choices.
constexpr int kReturnItem = 2;
} // namespace

frmStory::frmStory(GameContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmStory"));
    SetupScreen(*this, 210, 178, /*inTaskBar=*/false);
    backdrop = MakeBackdrop(ctx, this, 8, 8, 193, 161);
    // Lets the backdrop report pointer moves without a button held.
    backdrop->setMouseTracking(true);

    const ModeMenu& mode = modeMenuFor(ctx.state.FightMode);
    LabelStyle heading;
    heading.pointSize = 14.25;
    heading.bold = true;
    lbl[1] = MakeLabel(this, 24, 24, 0, 0, QString::fromLatin1(mode.heading), heading);

    Line1 = MakeRule(this, 24, 184, 56);

    LabelStyle choice;
    choice.pointSize = 12;
    choice.bold = true;
    for (int i = 0; i < 2; ++i) {
        // Each choice is centred on x = 104; for example, a label 120 pixels wide is moved to x =
        // 44.
        lbl3[i] = MakeLabel(this, 0, 72 + 24 * i, 0, 0, QString::fromLatin1(mode.choices[i].caption), choice);
        lbl3[i]->move(104 - lbl3[i]->width() / 2, lbl3[i]->y());
    }
    lbl3[kReturnItem] = MakeLabel(this, 80, 144, 0, 0, QStringLiteral("Return"), choice);

    // The menu holds both choices and Return, passes Return's index, and starts on item 0.
    menu = MakeScreenMenu(ctx, *this, {lbl3[0], lbl3[1], lbl3[2]}, kReturnItem, 0, backdrop);
    connect(menu, &MenuController::activated, this, &frmStory::activate);
}

// Return only closes. A choice closes this screen first, then opens its target.
void frmStory::activate(int cursor) {
    menu->setActive(false);
    close();
    if (cursor == kReturnItem) {
        return;
    }
    // FightMode is read again at activation; at() range-checks the cursor against the two choices.
    const ScreenId screen = modeMenuFor(ctx_.state.FightMode).choices.at(cursor).screen;
    if (screen == ScreenId::Game) {
        // Resume opens the save screen with SaveMode cleared.
        ctx_.state.SaveMode = kFalse; // the save screen loads
    } else if (screen == ScreenId::Story) {
        // Reopening the Story screen with Multiplayer selects the third row of kModeMenus.
        ctx_.state.FightMode = FightModeId::Multiplayer;
    }
    OpenScreen(ctx_, screen);
}

// The menu lives on the stack while shown modally.
void ShowStory(GameContext& ctx) {
    frmStory story(ctx);
    ShowModalScreen(ctx, ScreenId::Story, story);
}
