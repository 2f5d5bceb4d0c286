/*
 * Checks the mode menu screen (frmStory): its heading and three choices for each FightMode, how
 * keys and the mouse move its cursor with wrap-around, and which screen each choice opens. The
 * fixture's RecordingNavigator opens only the Story screen for real. For every other screen it
 * records an Opened snapshot: whether a Select click had already played, whether the menu under
 * test was still visible, and the FightMode and SaveMode at that moment. Nested menus run through
 * the scripted dialogs' onModal hook, which is called each time ShowStory or a choice shows a menu
 * modally. The visibility snapshot only means something while `current` points at the menu under
 * test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <stdexcept>

#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "screens/core/frm_story.h"
#include "support/test_game.h"

namespace {
// State captured at the moment a screen is opened, so the order can be checked: the click sound,
// the menu closing and the mode changes must all come before the open.
struct Opened {
    QString screen;
    bool selectPlayedBefore;
    bool menuVisible;
    int fightMode;
    int saveMode;
};

class ModeMenuTest : public testing::Test {
protected:
    ModeMenuTest() {
        // Gives the key bindings known values before any test reads KeyDown, KeySelect or KeyUp
        // from the state.
        g.useDefaultKeys();
        // The mode menu itself opens for real (the multiplayer entry shows it again); the rest is recorded.
        g.ctx.navigator = &navigator;
        // played is true only when the most recent effect is Select, so a click played after the
        // open, or no click at all, records false.
        navigator.onOpen = [this](ScreenId screen) {
            const GameState& s = g.ctx.state;
            const bool played = !g.sound.effects.empty() && g.sound.effects.back() == Effect::Select;
            opened.push_back(
                {ScreenName(screen), played, current && current->isVisible(), s.FightMode, s.SaveMode});
        };
    }
    // Converts the game's virtual-key code with QtKeyFromVirtualKey, so tests can press the same
    // codes the state stores as bindings.
    void press(QWidget& screen, int vk) { QTest::keyClick(&screen, Qt::Key(QtKeyFromVirtualKey(vk))); }
    // Moves the pointer to the widget's centre; the mouse test shows the window must be active
    // before such moves reach the menu.
    void hover(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    TestGame g;
    RecordingNavigator navigator{g.ctx, {ScreenId::Story}};
    std::vector<Opened> opened;
    // While this is null, every snapshot records menuVisible as false.
    frmStory* current = nullptr;
};

std::vector<QString> captions(const frmStory& menu) {
    // Heading first (lbl[1]), then the three choices lbl3[0..2], in the same order as the rows of
    // the expected tables.
    return {menu.lbl[1]->text(), menu.lbl3[0]->text(), menu.lbl3[1]->text(), menu.lbl3[2]->text()};
}
} // namespace

// For each FightMode 0..2, a freshly built menu must show that row's texts, put the cursor on the
// first choice (DarkRed, the others Black) and keep a fixed 210 x 178 size.
TEST_F(ModeMenuTest, HeadingAndChoicesFollowFightMode) {
    const std::vector<std::vector<QString>> expected{
        {"Story Mode", "Start A New Game", "Resume A Game", "Return"},
        {"Arcade Mode", "One Player", "Mutplayer (TCP/IP)", "Return"},
        {"Multplayer Mode", "Host A Game", "Connect To A Game", "Return"},
    };
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        g.state().FightMode = static_cast<byte_t>(mode);
        frmStory menu(g.ctx);
        EXPECT_EQ(captions(menu), expected[mode]);
        EXPECT_EQ(menu.menu->cursor(), 0);
        EXPECT_EQ(menu.lbl3[0]->textColor(), GameColor::DarkRed);
        EXPECT_EQ(menu.lbl3[1]->textColor(), GameColor::Black);
        EXPECT_EQ(menu.lbl3[2]->textColor(), GameColor::Black);
        // The two choices sit centred on the menu's middle.
        for (int i = 0; i < 2; ++i) {
            // A tolerance of 1 absorbs QRect::center's rounding for an even width inside the
            // 210-wide menu.
            EXPECT_NEAR(menu.lbl3[i]->geometry().center().x(), 104, 1) << i;
        }
        EXPECT_EQ(menu.size(), QSize(210, 178));
    }
}

TEST_F(ModeMenuTest, EachChoiceOpensItsScreenAfterTheMenuClosed) {
    struct Case {
        int fightMode;
        int steps; // presses of the down key before select
        const char* screen;
        int fightModeAfter;
    };
    // An empty screen name marks Return, which closes the menu and opens nothing. In the last case
    // three Down presses go 0 → 1 → 2 → 0, so the menu wraps back to "Start A New Game". Arcade's
    // second choice shows another menu, so the next test covers it.
    const Case cases[] =
        {
            {0, 0, "frmNew", 0}, {0, 1, "frmGame", 0},   {0, 2, "", 0},          {1, 0, "frmArcade", 1},
            {1, 2, "", 1},       {2, 0, "frmServer", 2}, {2, 1, "frmClient", 2}, {2, 2, "", 2},
            {0, 3, "frmNew", 0}, // wraps back to the first choice
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.fightMode << " steps " << c.steps);
        // The fixture lives across the loop, so the recordings and the mode are reset before each
        // case.
        opened.clear();
        g.sound.effects.clear();
        g.state().FightMode = static_cast<byte_t>(c.fightMode);
        // Starts at kTrue so the frmGame case proves the menu itself switches SaveMode to kFalse
        // before opening.
        g.state().SaveMode = kTrue;
        frmStory menu(g.ctx);
        current = &menu;
        menu.show();
        for (int i = 0; i < c.steps; ++i) {
            press(menu, g.state().KeyDown);
        }
        press(menu, g.state().KeySelect);
        EXPECT_FALSE(menu.isVisible());
        // Exactly one Select: the Down presses before it play nothing.
        EXPECT_EQ(g.sound.effects, std::vector<int>{Effect::Select});
        EXPECT_EQ(g.state().FightMode, c.fightModeAfter);
        if (*c.screen == '\0') {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        // ASSERT ends this case before opened[0] is read.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].screen, QString::fromLatin1(c.screen));
        EXPECT_TRUE(opened[0].selectPlayedBefore);
        EXPECT_FALSE(opened[0].menuVisible);
        if (opened[0].screen == "frmGame") {
            EXPECT_EQ(opened[0].saveMode, kFalse); // the save screen opens for loading
        }
        // Cleared so no snapshot reads a menu that is destroyed at the end of this iteration.
        current = nullptr;
    }
}

// In Arcade mode the second choice shows the mode menu again, modally, as the multiplayer menu.
// Pressing Return there opens nothing, yet FightMode stays 2. Each click adds one Select, so two
// are recorded.
TEST_F(ModeMenuTest, MutplayerLeadsToTheMultiplayerMenuAndItsReturnKeepsTheMode) {
    g.state().FightMode = 1;
    std::vector<std::vector<QString>> shown;
    // Called for each modal showing: the first is the arcade menu and the second the multiplayer
    // menu it leads to.
    g.dialogs.onModal = [&](QWidget& screen) {
        auto& menu = dynamic_cast<frmStory&>(screen);
        shown.push_back(captions(menu));
        if (shown.size() == 1) {
            QTest::mouseClick(menu.lbl3[1], Qt::LeftButton); // "Mutplayer (TCP/IP)"
        } else {
            QTest::mouseClick(menu.lbl3[2], Qt::LeftButton); // Return
        }
    };
    // ShowStory returns only after both modal menus have closed through the clicks above.
    ShowStory(g.ctx);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1],
              (std::vector<QString>{"Multplayer Mode", "Host A Game", "Connect To A Game", "Return"}));
    EXPECT_EQ(g.dialogs.modalScreens, (std::vector<QString>{"frmStory", "frmStory"}));
    EXPECT_EQ(g.state().FightMode, 2);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(g.sound.effects, (std::vector<int>{Effect::Select, Effect::Select}));
}

// Same nested path by keys. In the first menu, Down and Select pick "Mutplayer (TCP/IP)". In the
// second, Down then Up return to index 0, and Select opens frmServer with FightMode already 2.
TEST_F(ModeMenuTest, MultiplayerMenuHostsThroughTheSecondMenu) {
    g.state().FightMode = 1;
    int menus = 0;
    g.dialogs.onModal = [&](QWidget& screen) {
        ++menus;
        press(screen, g.state().KeyDown);
        if (menus == 2) {
            press(screen, g.state().KeyUp); // back to "Host A Game"
        }
        press(screen, g.state().KeySelect);
    };
    ShowStory(g.ctx);
    EXPECT_EQ(menus, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, "frmServer");
    EXPECT_EQ(opened[0].fightMode, 2);
}

// In every mode, Escape after moving the cursor closes the menu, plays one Select, keeps the mode
// and opens nothing.
TEST_F(ModeMenuTest, EscapePlaysTheClickAndClosesWithoutOpening) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        g.sound.effects.clear();
        g.state().FightMode = static_cast<byte_t>(mode);
        frmStory menu(g.ctx);
        menu.show();
        press(menu, g.state().KeyDown);
        press(menu, Vk::Escape);
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(g.sound.effects, std::vector<int>{Effect::Select});
        EXPECT_EQ(g.state().FightMode, mode);
        EXPECT_TRUE(opened.empty());
    }
}

// With WASD bindings: W from 0 wraps to 2, and A also moves up; S then D steps 0 → 1 → 2; three S
// presses come round to 0. The arrows are ignored, so the cursor stays on 0, and S then W returns
// to 0. The highlight follows the cursor, no sound plays and the menu stays open.
TEST_F(ModeMenuTest, KeysWrapBothWaysWithTheConfiguredBindings) {
    // Bindings other than the arrows: the arrows then do nothing.
    g.state().KeyRight = 'D';
    g.state().KeyDown = 'S';
    g.state().KeyLeft = 'A';
    g.state().KeyUp = 'W';
    g.state().KeySelect = Vk::Space;
    struct Case {
        std::vector<int> keys;
        int cursor;
    };
    const Case cases[] = {
        {{'W'}, 2},      {{'A'}, 2}, {{'S', 'D'}, 2}, {{'S', 'S', 'S'}, 0}, {{Vk::Down, Vk::Right}, 0},
        {{'S', 'W'}, 0},
    };
    for (const Case& c : cases) {
        frmStory menu(g.ctx);
        menu.show();
        for (int key : c.keys) {
            press(menu, key);
        }
        EXPECT_EQ(menu.menu->cursor(), c.cursor);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(menu.lbl3[i]->textColor(), i == c.cursor ? GameColor::DarkRed : GameColor::Black) << i;
        }
        EXPECT_TRUE(menu.isVisible());
    }
    EXPECT_TRUE(g.sound.effects.empty());
}

// Hovering a choice moves the cursor there. After clearHighlight, moving over the backdrop
// restores the highlight on the current item without moving the cursor. Down from 2 wraps to 0,
// and a click picks its own choice whatever the cursor, so lbl3[1] opens frmGame.
TEST_F(ModeMenuTest, MouseOverChoicesAndBackdrop) {
    frmStory menu(g.ctx);
    menu.show();
    // Shown as the modal showing does: active, so it sees the mouse.
    menu.activateWindow();
    // Fails the test instead of hovering over an inactive window whose mouse moves would not
    // count.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    hover(menu.lbl3[2]);
    EXPECT_EQ(menu.menu->cursor(), 2);
    EXPECT_EQ(menu.lbl3[2]->textColor(), GameColor::DarkRed);
    EXPECT_EQ(menu.lbl3[0]->textColor(), GameColor::Black);

    // The backdrop brings back the highlight of the current item.
    menu.menu->clearHighlight();
    QTest::mouseMove(menu.backdrop, QPoint(10, 150)); // a corner clear of the items
    EXPECT_EQ(menu.menu->cursor(), 2);
    EXPECT_EQ(menu.lbl3[2]->textColor(), GameColor::DarkRed);

    // From "Return" to "Start A New Game" by keys: only the first choice stays highlighted.
    press(menu, g.state().KeyDown);
    EXPECT_EQ(menu.lbl3[0]->textColor(), GameColor::DarkRed);
    EXPECT_EQ(menu.lbl3[1]->textColor(), GameColor::Black);
    EXPECT_EQ(menu.lbl3[2]->textColor(), GameColor::Black);

    // The click acts on the second choice directly, although the cursor sits on the first.
    QTest::mouseClick(menu.lbl3[1], Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, "frmGame");
}

// When an opener throws, the menu still closes and the exception text is shown as a single message
// box after the prefix "Error!  " (two spaces).
TEST_F(ModeMenuTest, AFailingScreenIsReportedAndThePlayerIsBack) {
    g.navigator.setOpener(
        ScreenId::New, [](GameContext&) { throw std::runtime_error("no memory for the new game screen"); });
    // Swaps out the recording navigator so the real opening path, with its error handling, runs
    // with the throwing opener.
    g.ctx.navigator = &g.navigator;
    frmStory menu(g.ctx);
    menu.show();
    press(menu, g.state().KeySelect);
    EXPECT_FALSE(menu.isVisible());
    ASSERT_EQ(g.dialogs.messages.size(), 1u);
    EXPECT_EQ(g.dialogs.messages[0].text, "Error!  no memory for the new game screen");
}
