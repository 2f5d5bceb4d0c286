/*
 * Checks the title screen (frmTitle): which screens opening it closes and which music it starts,
 * the layout of its eight items, cursor movement by keys and mouse, and what each item opens. It
 * also covers the Save Editor's password gate, how Exit restores the desktop resolution, and focus
 * handover to an open lobby. The fixture puts recorders into the context: RecordingDisplay logs
 * resolution requests, TitleDialogs logs input-box titles and defaults, and a RecordingNavigator
 * opens the title and mode menu for real but only records the screens they lead to. openTitle goes
 * through ShowTitle and then replaces endProgram with a counter, so Exit never ends the test run.
 * The title window that ShowTitle creates is deleted by the fixture's destructor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <QApplication>
#include <QTest>
#include <memory>

#include "platform/display.h"
#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/picture_library.h"
#include "screens/core/frm_story.h"
#include "screens/core/frm_title.h"
#include "support/test_game.h"

namespace {
class RecordingDisplay : public DisplayBackend {
public:
    // Reports 1280 x 1024 as the current size and accepts every request, keeping the whole list so
    // tests can compare it exactly.
    QSize currentSize() override { return {1280, 1024}; }
    bool setSize(QSize size) override {
        requests.push_back(size);
        return true;
    }
    std::vector<QSize> requests;
};

// Also records the input box's title, which the scripted dialogs drop.
class TitleDialogs : public ScriptedDialogs {
public:
    // Logs the title and default text, then returns the next scripted answer from the base class.
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override {
        inputTitles.push_back(title);
        inputDefaults.push_back(defaultText);
        return ScriptedDialogs::inputBox(prompt, title, defaultText);
    }
    std::vector<QString> inputTitles;
    std::vector<QString> inputDefaults;
};

// Captions from top to bottom; each index is the cursor value of that item.
const std::vector<QString> kItemCaptions{"Story Mode",       "Arcade/Multiplayer Mode",
                                         "Save Editor",      "Map Editor",
                                         "Stats Calculator", "Play Intro",
                                         "Options",          "Exit"};

class TitleTest : public testing::Test {
protected:
    TitleTest() {
        g.useDefaultKeys();
        g.ctx.dialogs = &dialogs;
        g.ctx.display = &display;
        g.ctx.navigator = &navigator;
        navigator.onOpen = [this](ScreenId screen) {
            const bool played = !g.sound.effects.empty() && g.sound.effects.back() == Effect::Select;
            // Without the suffix, a list of bare screen names also proves that the Select click
            // played before each open.
            opened.push_back(ScreenName(screen) + (played ? "" : " (no click first)"));
        };
    }
    // ShowTitle creates the title, so the fixture frees it here; deleting a null pointer does
    // nothing.
    ~TitleTest() override { delete navigator.find(ScreenId::Title); }

    // Opens the title with recorders in place of the screens it leads to and of the program's end.
    frmTitle& openTitle() {
        // A second call reuses the existing title window, as the first test shows.
        ShowTitle(g.ctx);
        auto* title = qobject_cast<frmTitle*>(navigator.find(ScreenId::Title));
        EXPECT_NE(title, nullptr);
        // Installed after ShowTitle so it covers this title; it demands exit code 0 and counts
        // each end.
        g.ctx.endProgram = [this](int code) {
            EXPECT_EQ(code, 0);
            ++ends;
        };
        return *title;
    }
    void press(QWidget& screen, int vk) { QTest::keyClick(&screen, Qt::Key(QtKeyFromVirtualKey(vk))); }
    // Passing -1 expects every item White, as when nothing is highlighted.
    void expectHighlight(const frmTitle& title, int cursor) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(title.Label3[i]->textColor(), i == cursor ? GameColor::Red : GameColor::White) << i;
        }
    }

    TestGame g;
    // The title and the mode menu open for real; the screens they lead to are recorded.
    RecordingNavigator navigator{g.ctx, {ScreenId::Title, ScreenId::Story}};
    TitleDialogs dialogs;
    RecordingDisplay display;
    std::vector<QString> opened;
    int ends = 0;
};
} // namespace

// Opening the title hides and unloads every screen in kGameScreens, while another screen such as
// the calculator stays visible. It switches MusicTrack from 7 to 2 and plays it. Opening it again
// after a game reuses the same window, brings the cursor back from 2 to 0, closes the map screen
// and plays track 2 a second time.
TEST_F(TitleTest, OpeningClosesTheGameScreensAndStartsTheMenuMusic) {
    std::vector<std::unique_ptr<QWidget>> screens;
    for (ScreenId id : kGameScreens) {
        screens.push_back(std::make_unique<QWidget>());
        screens.back()->show();
        navigator.add(id, screens.back().get());
    }
    QWidget other;
    other.show();
    navigator.add(ScreenId::Calculator, &other);
    g.state().MusicTrack = 7;

    frmTitle& title = openTitle();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const std::string name = ScreenName(kGameScreens[i]).toStdString();
        EXPECT_FALSE(screens[i]->isVisible()) << name;
        EXPECT_FALSE(navigator.isLoaded(kGameScreens[i])) << name;
    }
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(g.state().MusicTrack, 2);
    EXPECT_EQ(g.sound.music, std::vector<int>{2});
    EXPECT_TRUE(title.isVisible());
    expectHighlight(title, 0);

    // Coming back from a game: the same window, cursor back on the first item, music again.
    press(title, g.state().KeyDown);
    press(title, g.state().KeyDown);
    auto map = std::make_unique<QWidget>();
    map->show();
    navigator.add(ScreenId::Map, map.get());
    g.state().MusicTrack = 11;
    // MusicTrack 11 here is overwritten too: the second opening sets track 2 again.
    ShowTitle(g.ctx);
    EXPECT_EQ(navigator.find(ScreenId::Title), &title);
    EXPECT_FALSE(map->isVisible());
    EXPECT_EQ(title.menu->cursor(), 0);
    expectHighlight(title, 0);
    EXPECT_EQ(g.state().MusicTrack, 2);
    EXPECT_EQ(g.sound.music, (std::vector<int>{2, 2}));
}

// The window is a fixed 800 x 600 and frameless. Item tops are 40 apart for the first five (160 to
// 320), then 56, 56 and 64 apart. Each item is centred on x 400, half the width, within 1.
TEST_F(TitleTest, ItemsAndCaptions) {
    frmTitle& title = openTitle();
    EXPECT_EQ(title.size(), QSize(800, 600));
    EXPECT_EQ(title.windowTitle(), "Vorlund");
    EXPECT_TRUE(title.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(title.Label2->text(), "Vorlund");
    EXPECT_EQ(title.Label1->text(), "Version 1.03 FINAL");
    const int tops[] = {160, 200, 240, 280, 320, 376, 432, 496};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(title.Label3[i]->text(), kItemCaptions[i]);
        EXPECT_EQ(title.Label3[i]->y(), tops[i]);
        EXPECT_NEAR(title.Label3[i]->geometry().center().x(), 400, 1) << i;
        // Every item fits its whole caption.
        EXPECT_GE(title.Label3[i]->width(),
                  title.Label3[i]->fontMetrics().horizontalAdvance(kItemCaptions[i]));
    }
    EXPECT_FALSE(title.lbl[0]->text().isEmpty());
    // Plain text, so any markup characters in the footer are shown as they are.
    EXPECT_EQ(title.lbl[0]->textFormat(), Qt::PlainText);
}

namespace {
// Relative luminance as the web's contrast rules define it.
double Luminance(const QColor& c) {
    // Scales a 0..255 channel to 0..1, then linearises it: values up to 0.03928 are divided by
    // 12.92, others go through the 2.4 power curve. For example 0 gives 0 and 255 gives 1.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives luminance 1 and black 0.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
} // namespace

// The footer stands on the bottom of the title picture: its colour must stand out from the stone there.
TEST_F(TitleTest, FooterReadsOverThePictureBehindIt) {
    PictureLibrary pictures;
    // Loads the pictures from the build output folder; the assertion requires the returned
    // collection to be empty.
    ASSERT_TRUE(pictures.loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"), [] {}).isEmpty());
    g.ctx.pictures = &pictures;
    frmTitle& title = openTitle();
    // As the picture box draws it.
    const QImage shown = title.picture1->grab().toImage();
    // Moves the footer's rectangle into the picture's coordinates by subtracting the picture's
    // position, then clips it to the grabbed image.
    const QRect under = title.lbl[0]->geometry().translated(-title.picture1->pos()).intersected(shown.rect());
    ASSERT_FALSE(under.isEmpty());
    // Accumulates the luminance of each pixel under the footer; divided by the pixel count below,
    // it gives the mean.
    double sum = 0;
    for (int y = under.top(); y <= under.bottom(); ++y) {
        for (int x = under.left(); x <= under.right(); ++x) {
            sum += Luminance(shown.pixelColor(x, y));
        }
    }
    // A footer that fills its own background stands on that instead.
    const double background = title.lbl[0]->autoFillBackground()
                                  ? Luminance(title.lbl[0]->palette().color(QPalette::Window))
                                  : sum / (under.width() * under.height());
    const double text = Luminance(title.lbl[0]->textColor());
    // Contrast ratio (lighter + 0.05) / (darker + 0.05). For example, white text (1.0) on a mean
    // of 0.2 gives 1.05 / 0.25 = 4.2, below the 4.5 required.
    const double contrast = (std::max(text, background) + 0.05) / (std::min(text, background) + 0.05);
    EXPECT_GE(contrast, 4.5) << "text " << text << " on " << background;
}

// Up from 0 wraps to Exit (7), and Left twice goes 7 then 6. Eight presses of virtual key 40
// (Down) over eight items come back to 0. The custom S, D, S moves to 3, arrows do nothing once
// rebound, and Escape neither moves the cursor nor closes the title. No case plays a sound, opens
// a screen or ends the program.
TEST_F(TitleTest, KeysMoveTheCursorWithWrapUnderAnyBindings) {
    struct Case {
        const char* name;
        bool customKeys;
        std::vector<int> keys;
        int cursor;
    };
    const Case cases[] = {
        {"down", false, {Vk::Down}, 1},
        {"right", false, {Vk::Right, Vk::Right}, 2},
        {"up wraps to Exit", false, {Vk::Up}, 7},
        {"left wraps", false, {Vk::Left, Vk::Left}, 6},
        {"down wraps to the first", false, {Vk::Up, Vk::Down}, 0},
        {"eight steps come round", false, {40, 40, 40, 40, 40, 40, 40, 40}, 0},
        {"custom down/right", true, {'S', 'D', 'S'}, 3},
        {"custom up wraps", true, {'W'}, 7},
        {"arrows ignored when rebound", true, {Vk::Down, Vk::Right}, 0},
        {"escape does nothing", false, {Vk::Down, Vk::Escape}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Custom cases overwrite the shared bindings, so every case first restores the defaults.
        g.useDefaultKeys();
        if (c.customKeys) {
            g.state().KeyRight = 'D';
            g.state().KeyDown = 'S';
            g.state().KeyLeft = 'A';
            g.state().KeyUp = 'W';
            g.state().KeySelect = Vk::Space;
        }
        // The same title window is reused each time; this relies on ShowTitle resetting the cursor
        // to 0, as the first test checks.
        frmTitle& title = openTitle();
        for (int key : c.keys) {
            press(title, key);
        }
        EXPECT_EQ(title.menu->cursor(), c.cursor);
        expectHighlight(title, c.cursor);
    }
    EXPECT_TRUE(g.sound.effects.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ends, 0);
}

// Hovering item 4 moves the cursor there. Over the picture every highlight clears, but the cursor
// stays on 4, so Down then highlights 5.
TEST_F(TitleTest, MouseOverItemsAndOverThePicture) {
    frmTitle& title = openTitle();
    QTest::mouseMove(title.Label3[4], title.Label3[4]->rect().center());
    EXPECT_EQ(title.menu->cursor(), 4);
    expectHighlight(title, 4);

    // Over the picture every item turns white and the cursor stays.
    QTest::mouseMove(title.picture1, QPoint(30, 540));
    EXPECT_EQ(title.menu->cursor(), 4);
    expectHighlight(title, -1);

    press(title, g.state().KeyDown);
    expectHighlight(title, 5);
    EXPECT_TRUE(opened.empty());
}

// Items 3 to 6 open their screen directly. Each is tried with a click and again by keys: the
// cursor goes back to 0, Down is pressed item times, then Select.
TEST_F(TitleTest, ClickAndSelectOpenTheirScreensAfterTheClick) {
    struct Case {
        int item;
        const char* screen;
    };
    const Case cases[] = {{3, "frmMain"}, {4, "frmCalculator"}, {5, "frmIntro"}, {6, "frmOptions"}};
    frmTitle& title = openTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        opened.clear();
        QTest::mouseClick(title.Label3[c.item], Qt::LeftButton);
        EXPECT_EQ(title.menu->cursor(), c.item);
        EXPECT_EQ(opened, std::vector<QString>{QString::fromLatin1(c.screen)});

        opened.clear();
        // The click left the cursor on the item, so it is put back before the key path.
        title.menu->setCursor(0);
        for (int i = 0; i < c.item; ++i) {
            press(title, g.state().KeyDown);
        }
        press(title, g.state().KeySelect);
        EXPECT_EQ(opened, std::vector<QString>{QString::fromLatin1(c.screen)});
    }
    EXPECT_EQ(ends, 0);
}

// Select on item 0 sets FightMode 0 and shows the mode menu modally. There the scripted Down and
// Select pick "Resume A Game", which opens frmGame with SaveMode switched to kFalse. Clicking item
// 1 shows the arcade menu. Down and Select there pick "Mutplayer (TCP/IP)", which shows the
// multiplayer menu, and the same keys there pick "Connect To A Game", so frmClient opens with
// FightMode 2.
TEST_F(TitleTest, StoryAndArcadeItemsSetTheModeAndShowTheModeMenu) {
    frmTitle& title = openTitle();
    std::vector<QString> headings;
    dialogs.onModal = [&](QWidget& screen) {
        auto& menu = dynamic_cast<frmStory&>(screen);
        headings.push_back(menu.lbl[1]->text());
        press(menu, g.state().KeyDown);
        press(menu, g.state().KeySelect);
    };
    g.state().SaveMode = kTrue;
    press(title, g.state().KeySelect);
    EXPECT_EQ(g.state().FightMode, 0);
    EXPECT_EQ(g.state().SaveMode, kFalse);
    EXPECT_EQ(opened, std::vector<QString>{"frmGame"});

    // Arcade, then "Mutplayer (TCP/IP)", then "Connect To A Game" in the multiplayer menu.
    opened.clear();
    QTest::mouseClick(title.Label3[1], Qt::LeftButton);
    EXPECT_EQ(headings, (std::vector<QString>{"Story Mode", "Arcade Mode", "Multplayer Mode"}));
    EXPECT_EQ(g.state().FightMode, 2);
    EXPECT_EQ(opened, std::vector<QString>{"frmClient"});
    // Three modal menus in all: the story menu, the arcade menu and the nested multiplayer menu.
    EXPECT_EQ(dialogs.modalScreens, (std::vector<QString>{"frmStory", "frmStory", "frmStory"}));
}

// The Save Editor item asks for a password in an input box titled "Password Required." with an
// empty default. Only the exact answer opens frmSaveEdit. Lower case, an empty answer, cancel
// (nullopt), a trailing space and a shorter prefix are all refused, and no message box is shown.
TEST_F(TitleTest, PasswordOpensTheSaveEditorOnlyWhenExact) {
    struct Case {
        std::optional<QString> answer;
        bool opens;
    };
    const Case cases[] = {
        {QStringLiteral("MOLTQ"), true}, {QStringLiteral("moltq"), false},  {QStringLiteral(""), false},
        {std::nullopt, false},           {QStringLiteral("MOLTQ "), false}, {QStringLiteral("MOLT"), false},
    };
    frmTitle& title = openTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("<cancel>")).toStdString());
        opened.clear();
        dialogs.inputPrompts.clear();
        dialogs.inputTitles.clear();
        // One scripted answer is queued per click and used by that click's input box.
        dialogs.inputs.push_back(c.answer);
        QTest::mouseClick(title.Label3[2], Qt::LeftButton);
        EXPECT_EQ(dialogs.inputPrompts,
                  std::vector<QString>{"Enter the password that you were given when you beat the game:  "});
        EXPECT_EQ(dialogs.inputTitles, std::vector<QString>{"Password Required."});
        EXPECT_EQ(dialogs.inputDefaults.back(), QString());
        EXPECT_EQ(opened, c.opens ? std::vector<QString>{"frmSaveEdit"} : std::vector<QString>{});
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// In these cases, Exit asks the display to return to SavedScreenWidth x SavedScreenHeight only
// when ResolutionSwitched is set. A command line of exactly "nores" skips the request, while
// "NORES" and "nores x" still restore. endProgram runs once in every case.
TEST_F(TitleTest, ExitRestoresTheDesktopUnlessNoresAndEndsTheProgram) {
    struct Case {
        const char* commandLine;
        flag16 switched;
        std::vector<QSize> requests;
    };
    const Case cases[] = {
        {"", kTrue, {QSize(1280, 1024)}},
        {"nores", kTrue, {}},
        {"NORES", kTrue, {QSize(1280, 1024)}},
        {"nores x", kTrue, {QSize(1280, 1024)}},
        // Never switched: nothing to restore (and certainly no switch to 800 x 600 on the way out).
        {"", kFalse, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        display.requests.clear();
        ends = 0;
        g.state().CommandLine = QString::fromLatin1(c.commandLine);
        g.state().ResolutionSwitched = c.switched;
        g.state().SavedScreenWidth = 1280;
        g.state().SavedScreenHeight = 1024;
        frmTitle& title = openTitle();
        // Up from the first item wraps to Exit.
        press(title, g.state().KeyUp);
        press(title, g.state().KeySelect);
        EXPECT_EQ(display.requests, c.requests);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(opened.empty());
    }

    // Without a display backend Exit still ends the program.
    g.ctx.display = nullptr;
    ends = 0;
    g.state().CommandLine.clear();
    QTest::mouseClick(openTitle().Label3[7], Qt::LeftButton);
    EXPECT_EQ(ends, 1);
}

// passFocusToLobby returns the lobby only when NetRole matches an open lobby window: 1 with
// Server, 2 with Client. A mismatched lobby, no open lobby or role 0 gives nullptr. Activating the
// title then leaves the active window on that lobby, or on the title itself.
TEST_F(TitleTest, FocusGoesToAnOpenLobbyOfTheCurrentRole) {
    struct Case {
        const char* name;
        int netRole;
        std::optional<ScreenId> lobby; // the lobby window that is open, if any
        bool handsOver;
    };
    const Case cases[] = {
        {"host lobby", 1, ScreenId::Server, true},
        {"client lobby", 2, ScreenId::Client, true},
        {"wrong lobby for the role", 1, ScreenId::Client, false},
        {"role left set after the lobby closed", 2, std::nullopt, false},
        {"no role", 0, ScreenId::Server, false},
    };
    frmTitle& title = openTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.state().NetRole = static_cast<byte_t>(c.netRole);
        QWidget lobby;
        lobby.resize(200, 100);
        if (c.lobby) {
            lobby.show();
            navigator.add(*c.lobby, &lobby);
        }
        // Lets the lobby's show take effect before the title looks for it.
        QApplication::processEvents();
        EXPECT_EQ(title.passFocusToLobby(), c.handsOver ? &lobby : nullptr);

        // The real path: the title becoming the active window.
        title.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(c.handsOver ? &lobby : static_cast<QWidget*>(&title)));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), c.handsOver ? &lobby : static_cast<QWidget*>(&title));
        // Closes any lobby so the next case starts with none; the lobby widget itself is a local
        // of this iteration.
        navigator.closeAll({ScreenId::Server, ScreenId::Client});
    }
}

// Uses the game's own navigator, so the calculator and options screens are really built and shown
// modally; onModal closes each one at once so the click returns.
TEST_F(TitleTest, TheGameOpenersShowTheScreensThatExistModally) {
    struct Case {
        int item;
        const char* screen;
    };
    const Case cases[] = {{4, "frmCalculator"}, {6, "frmOptions"}};
    g.ctx.navigator = &g.navigator;
    ShowTitle(g.ctx);
    // The fixture's destructor only deletes a title that the recording navigator knows, so this
    // test owns the title itself.
    std::unique_ptr<frmTitle> title(g.navigator.find<frmTitle>(ScreenId::Title));
    ASSERT_NE(title, nullptr);
    dialogs.onModal = [](QWidget& screen) { screen.close(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        dialogs.modalScreens.clear();
        QTest::mouseClick(title->Label3[c.item], Qt::LeftButton);
        EXPECT_EQ(dialogs.modalScreens, std::vector<QString>{QString::fromLatin1(c.screen)});
    }
}
