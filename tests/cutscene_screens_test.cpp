/*
 * Tests the two cutscene screens as widgets driven by their script players, then the community
 * board's address lookup, its local check, its unreachable page and a failed module load. Each
 * screen test puts a callback in `game.dialogs.onModal`, so when `OpenScreen` shows the screen
 * modally the test drives it with `tick()` and key clicks while it is open. Afterwards the test
 * checks the music that was recorded and the screens the navigator was asked to open.
 * `expectDrawn` compares the widgets with `player().view()` after every step, so each widget test
 * also checks that screen and player stay in step.
 */
#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "rules/core/extra_settings.h"
#include "rules/core/picture_library.h"
#include "rules/core/tables.h"
#include "rules/tools/board_module.h"
#include "screens/cutscenes/frm_end.h"
#include "screens/cutscenes/frm_intro.h"
#include "screens/kit/navigator.h"
#include "screens/tools/frm_magazine.h"
#include "support/test_game.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {
// Pictures as the game has them, so the screens draw real backdrops and figures.

// Checks that the screen draws what its player says, control by control.
void expectDrawn(const CutsceneScreen& screen, const CutsceneView& view) {
    // The text must match exactly, but portrait and backdrop are only checked for being present or
    // absent (null pixmap versus `kNoPicture`), not for which picture is drawn.
    EXPECT_EQ(screen.Label2->text(), view.line);
    EXPECT_EQ(screen.Image1->pixmap().isNull(), view.portrait == kNoPicture);
    EXPECT_EQ(screen.Image2->pixmap().isNull(), view.backdrop == kNoPicture);
    for (int place = 0; place < kFigurePlaces; ++place) {
        // Some places have no control. Such a place must never be asked to show a figure.
        // `isVisibleTo(&screen)` judges visibility relative to the screen, so the check does not
        // depend on whether the screen itself is on show.
        if (screen.pic[place]) {
            EXPECT_EQ(screen.pic[place]->isVisibleTo(&screen), view.figures[place].visible())
                << "pic " << place;
        } else {
            EXPECT_FALSE(view.figures[place].visible()) << "no control for pic " << place;
        }
    }
}

} // namespace

TEST(IntroScreen, PlaysFromTheTitleEntryAndAnyKeyCloses) {
    TestGame game;
    // Real pictures are set, so the pixmaps checked by `expectDrawn` come from the game's library.
    game.ctx.pictures = &GamePictures();
    bool ran = false;
    // An ASSERT inside the callback only returns from the callback, so `ran` is checked after
    // `OpenScreen` to prove the callback ran at all.
    game.dialogs.onModal = [&](QWidget& w) {
        auto* intro = qobject_cast<frmIntro*>(&w);
        ASSERT_NE(intro, nullptr);
        ran = true;
        // Fixed layout of the 800 by 600 screen: line label, backdrop, portrait.
        EXPECT_EQ(intro->size(), QSize(800, 600));
        EXPECT_EQ(intro->Label2->geometry(), QRect(112, 520, 665, 57));
        EXPECT_EQ(intro->Image2->geometry(), QRect(16, 16, 769, 465));
        EXPECT_EQ(intro->Image1->geometry(), QRect(24, 504, 72, 72));
        // A person's box is widened round its centre to hold the figure at twice its size.
        EXPECT_EQ(intro->pic[3]->geometry(), QRect(573, 376, 42, 60));
        // `pic[5]` keeps a square 36 by 36 box, unlike the widened person's box above.
        EXPECT_EQ(intro->pic[5]->geometry(), QRect(496, 384, 36, 36));
        EXPECT_TRUE(intro->Label2->wordWrap());
        // 21 pixels is the same size `EveryLineFitsItsLabel` measures every script line with, so
        // lines that fit there fit here.
        EXPECT_EQ(QFontInfo(intro->Label2->font()).pixelSize(), 21);
        EXPECT_TRUE(intro->tmrShow->isActive());
        // The timer runs at 6000 ms, but the test calls `tick()` itself instead of waiting for it.
        EXPECT_EQ(intro->tmrShow->interval(), 6000);
        expectDrawn(*intro, intro->player().view());
        SaveShot(*intro, QStringLiteral("intro_00_jo"));
        // After loop index 13 the screen shows script step 13, Kitty's line in the intro script
        // tests; index 19 is step 19, Kan's line.
        for (int step = 0; step < 20; ++step) {
            intro->tick();
            expectDrawn(*intro, intro->player().view());
            if (step == 13) {
                SaveShot(*intro, QStringLiteral("intro_13_kitty"));
            }
            if (step == 19) {
                SaveShot(*intro, QStringLiteral("intro_19_kan"));
            }
        }
        // Any key closes the intro (Q here): the player closes, the timer stops and the widget
        // hides.
        QTest::keyClick(intro, Qt::Key_Q);
        EXPECT_TRUE(intro->player().closed());
        EXPECT_FALSE(intro->tmrShow->isActive());
        EXPECT_FALSE(intro->isVisible());
    };
    OpenScreen(game.ctx, ScreenId::Intro);
    EXPECT_TRUE(ran);
    // Exactly one modal screen was opened. Music 1 was started on load and music 2 on closing.
    EXPECT_EQ(game.dialogs.modalScreens, std::vector<QString>{QStringLiteral("frmIntro")});
    EXPECT_EQ(game.sound.music, (std::vector<int>{1, 2}));
}

TEST(IntroScreen, ClosesItselfAfterTheLastStep) {
    TestGame game;
    game.dialogs.onModal = [&](QWidget& w) {
        auto& intro = static_cast<frmIntro&>(w);
        // 45 ticks carry out steps 0 to 44, step 44 only holding the last line; the 46th tick
        // carries out step 45, which closes.
        for (int i = 0; i < 45; ++i) {
            intro.tick();
        }
        EXPECT_TRUE(intro.isVisible()) << "the last line stays six seconds more";
        intro.tick();
        EXPECT_FALSE(intro.isVisible());
    };
    OpenScreen(game.ctx, ScreenId::Intro);
    // Closing by running out of steps plays the same title music as closing by a key.
    EXPECT_EQ(game.sound.music, (std::vector<int>{1, 2}));
}

TEST(EndScreen, SceneBeforeAFightSkipsOnAKey) {
    TestGame game;
    game.ctx.pictures = &GamePictures();
    // Paula at level 7 has a scene before a fight, which opens on Paula's line to Myst.
    game.state().TrainerPic = Pic::Paula;
    game.state().GameLevel = 7;
    game.dialogs.onModal = [&](QWidget& w) {
        auto* end = qobject_cast<frmEnd*>(&w);
        ASSERT_NE(end, nullptr);
        // The four scene places, each with its own fixed box.
        EXPECT_EQ(end->pic[ScenePlace::Player]->geometry(), QRect(208, 368, 41, 65));
        EXPECT_EQ(end->pic[ScenePlace::Other]->geometry(), QRect(560, 368, 41, 65));
        EXPECT_EQ(end->pic[ScenePlace::Joiner]->geometry(), QRect(280, 368, 41, 65));
        EXPECT_EQ(end->pic[ScenePlace::Joiner2]->geometry(), QRect(200, 424, 41, 65));
        expectDrawn(*end, end->player().view());
        EXPECT_TRUE(end->Label2->text().startsWith(QStringLiteral("Show yourself Myst!")));
        end->tick();
        // One tick, then Space, skips the scene. Below level 8 the screen does not lead to the
        // title.
        QTest::keyClick(end, Qt::Key_Space);
        EXPECT_FALSE(end->isVisible());
        EXPECT_FALSE(end->leadsToTitle());
    };
    RecordingNavigator navigator(game.ctx, {ScreenId::End});
    game.ctx.navigator = &navigator;
    OpenScreen(game.ctx, ScreenId::End);
    EXPECT_EQ(game.sound.music, (std::vector<int>{1, 2}));
    // An empty `opened` list shows that closing asked the navigator for no further screen.
    EXPECT_TRUE(navigator.opened.empty()) << "the fight follows; no title";
}

TEST(EndScreen, EndingRunsIntoTheCreditsAndLeavesForTheTitle) {
    TestGame game;
    game.ctx.pictures = &GamePictures();
    game.state().TrainerPic = Pic::Frank;
    // Frank at level 8 plays his ending, then the credits.
    game.state().GameLevel = 8;
    game.dialogs.onModal = [&](QWidget& w) {
        auto& end = static_cast<frmEnd&>(w);
        SaveShot(end, QStringLiteral("end_frank_099"));
        // Return is pressed before every tick to show that keys do nothing until
        // `kCreditsLastStep`. Steps 104 and 110 fall in Frank's ending; 1009 and 1011 are credit
        // steps, the latter THE END.
        while (end.player().step() < kCreditsLastStep) {
            QTest::keyClick(&end, Qt::Key_Return);
            ASSERT_TRUE(end.isVisible())
                << "no key ends the ending before THE END, step " << end.player().step();
            end.tick();
            expectDrawn(end, end.player().view());
            const int step = end.player().step();
            if (step == 104 || step == 110) {
                SaveShot(end, QStringLiteral("end_frank_%1").arg(step));
            }
            if (step == 1009 || step == 1011) {
                SaveShot(end, QStringLiteral("credits_%1").arg(step));
            }
        }
        EXPECT_EQ(end.Label2->text(), QStringLiteral("THE END"));
        // Only at THE END does a key close, and then the screen leads to the title.
        QTest::keyClick(&end, Qt::Key_Return);
        EXPECT_FALSE(end.isVisible());
        EXPECT_TRUE(end.leadsToTitle());
    };
    RecordingNavigator navigator(game.ctx, {ScreenId::End});
    game.ctx.navigator = &navigator;
    OpenScreen(game.ctx, ScreenId::End);
    EXPECT_EQ(navigator.opened, std::vector<ScreenId>{ScreenId::Title});
    // Keys in the ending play no music, so track 16 from loading is the only one recorded.
    EXPECT_EQ(game.sound.music, std::vector<int>{16});
}

TEST(EndScreen, ScenesDrawAsTheirPlayersSay) {
    // One scene of each kind at a few steps; VORLUND_SHOTS keeps pictures of them for a person to look at.
    struct Case {
        int trainer;
        int level;
        int ticks;
        const char* name;
    };
    for (const Case& c : {Case{Pic::Nina, 6, 2, "scene_nina_town"}, Case{Pic::Kan, 7, 1, "scene_kan_final"},
                          Case{Pic::Ryu, 8, 9, "end_ryu_142"}, Case{Pic::Kan, 8, 5, "end_kan_22"}}) {
        TestGame game;
        game.ctx.pictures = &GamePictures();
        game.state().TrainerPic = static_cast<byte_t>(c.trainer);
        game.state().GameLevel = static_cast<byte_t>(c.level);
        // The screen is built and shown directly rather than through `OpenScreen`, so no modal
        // callback is involved and the test ticks it itself.
        frmEnd end(game.ctx);
        end.show();
        for (int i = 0; i < c.ticks; ++i) {
            end.tick();
        }
        expectDrawn(end, end.player().view());
        EXPECT_FALSE(end.Label2->text().isEmpty());
        SaveShot(end, QString::fromLatin1(c.name));
    }
}

// The board's address: "vorlund.ini" first, then the variable, then the board on this machine.
TEST(CommunityBoard, AddressComesFromTheFileThenTheVariableThenTheDefault) {
    TestGame game;
    const QString path = game.file(kExtraSettingsFile);
    // Each call starts from a clean state: it deletes the file and writes it anew only if `file`
    // is non-null (`QByteArray()` means no file, as opposed to an empty one). It sets or clears
    // the variable. Afterwards it clears the variable again so later cases and tests do not
    // inherit it.
    const auto addressWith = [&](const QByteArray& file, const char* variable) {
        QFile::remove(path);
        if (!file.isNull()) {
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        if (variable) {
            qputenv(kBoardAddressVariable, variable);
        } else {
            qunsetenv(kBoardAddressVariable);
        }
        const QString address = BoardAddress(ReadExtraSettings(path));
        qunsetenv(kBoardAddressVariable);
        return address;
    };
    const QString fromFile = QStringLiteral("http://127.0.0.1:8124/vorlund/chat/shoutbox.php");
    const char* fromVariable = "http://127.0.0.1:8123/vorlund/chat/shoutbox.php";
    struct Case {
        const char* what;
        QByteArray file;
        const char* variable;
        QString expected;
    };
    // The file wins over the variable, and names the reader does not know are skipped. A line with
    // an unclosed quote is ignored, so the variable is used. A blank (whitespace-only) value,
    // whether in the variable or in the file, falls back to the default.
    const Case cases[] = {
        {"nothing set", QByteArray(), nullptr, kBoardAddress},
        {"a blank variable", QByteArray(), "  ", kBoardAddress},
        {"the variable", QByteArray(), fromVariable, QString::fromLatin1(fromVariable)},
        {"the file", "\"board\",\"" + fromFile.toLatin1() + "\"\r\n", fromVariable, fromFile},
        {"the file among names it does not know",
         "\"scale\",\"2\"\r\n\"board\",\"" + fromFile.toLatin1() + "\"\r\n\"later\",\"x\"\r\n", nullptr,
         fromFile},
        {"a damaged file", "\"board\",\"http://127.0.0.1:8124/vorlund\r\n", fromVariable,
         QString::fromLatin1(fromVariable)},
        {"a blank address in the file", "\"board\",\"  \"\r\n", nullptr, kBoardAddress},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addressWith(c.file, c.variable), c.expected) << c.what;
    }
    // The default board lives on this machine.
    EXPECT_TRUE(kBoardAddress.startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_TRUE(kBoardAddress.endsWith(QStringLiteral("/vorlund/chat/shoutbox.php")));
}

// The board's texts speak of the internet only where the board is elsewhere.
TEST(CommunityBoard, ABoardOnThisMachineIsNotCalledOnline) {
    // Loopback IPv4, `localhost` and bracketed IPv6 loopback count as local.
    for (const char* local :
         {"http://127.0.0.1:8765/vorlund/chat/shoutbox.php", "http://localhost:1/x", "http://[::1]:8765/x"}) {
        EXPECT_TRUE(BoardIsLocal(QString::fromLatin1(local))) << local;
    }
    for (const char* remote :
         {"http://board.example.org:8765/x", "https://192.0.2.7/x", "http://127.example/"}) {
        EXPECT_FALSE(BoardIsLocal(QString::fromLatin1(remote))) << remote;
    }
}

TEST(CommunityBoard, TheUnreachablePageNamesTheAddressAsText) {
    // Markup in the address must come out as entities, so it is shown as text and never run.
    const QString page = BoardUnreachablePage(QStringLiteral("http://127.0.0.1:1/<script>x()</script>"));
    EXPECT_TRUE(page.contains(QStringLiteral("http://127.0.0.1:1/&lt;script&gt;x()&lt;/script&gt;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    // The page names both places an address can be set, the settings file and the variable.
    EXPECT_TRUE(page.contains(kExtraSettingsFile));
    EXPECT_TRUE(page.contains(QString::fromLatin1(kBoardAddressVariable)));
}

TEST(CommunityBoard, MissingModuleIsReportedAndTheGameGoesOn) {
    TestGame game;
    // The module path does not exist. Loading fails with exactly one message, opens no modal
    // screen, and leaves the Magazine opener registered, so the game goes on.
    OpenBoardFrom(game.ctx, game.file(QStringLiteral("no_such_board.so")));
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        game.dialogs.messages[0].text.startsWith(QStringLiteral("The community board could not be loaded.")));
    EXPECT_TRUE(game.dialogs.modalScreens.empty());
    EXPECT_TRUE(game.navigator.hasOpener(ScreenId::Magazine));
}
