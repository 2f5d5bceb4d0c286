/*
 * Tests for the options screen frmOptions, which edits six control keys, the background tile,
 * three check boxes and the music and effects loudness. The fixture loads default settings, then
 * sets tile 4, a custom name and track 3. It routes message boxes through WatchingDialogs, which
 * notes whether the screen was visible at each message; screens must come from open() so that
 * watch points at the current one. Tests drive the screen with mapped keys and clicks on its
 * labels. They check which changes wait for OK, which take effect at once (tile preview,
 * loudness), what Cancel restores, and the bytes written to config.ini and the extra settings
 * file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include "platform/game_pads.h"
#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/extra_settings.h"
#include "rules/core/picture_library.h"
#include "rules/core/settings.h"
#include "screens/core/frm_options.h"
#include "support/test_game.h"

namespace {
// Records whether the controls screen was still on view when each message box came up.
class WatchingDialogs : public ScriptedDialogs {
public:
    MsgResult messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override {
        // Records visibility before delegating, so a test can tell whether the screen hid before
        // or after its message appeared; false when nothing is watched.
        screenVisibleAtMessage.push_back(watched && watched->isVisible());
        return ScriptedDialogs::messageBox(text, buttons, icon, title);
    }
    QWidget* watched = nullptr;
    std::vector<bool> screenVisibleAtMessage;
};

class FrmOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Defaults come first so the three values set next are not overwritten; tests look for
        // tile 4, the custom name and track 3 later.
        SetDefaultSettings(game.state());
        game.state().BackgroundTile = 4;
        game.state().CustomName = QStringLiteral("Lady Cluck");
        game.state().MusicTrack = 3;
        // Without this, messages would go to the TestGame's own dialogs and WatchingDialogs would
        // record nothing.
        game.ctx.dialogs = &dialogs;
    }
    std::unique_ptr<frmOptions> open() {
        auto screen = std::make_unique<frmOptions>(game.ctx);
        // Each call repoints the watch at the new screen, so visibility is always recorded for the
        // screen most recently opened.
        dialogs.watched = screen.get();
        screen->show();
        return screen;
    }
    void press(frmOptions& screen, int vk) {
        QTest::keyClick(&screen, static_cast<Qt::Key>(QtKeyFromVirtualKey(vk)));
    }
    // Key codes in the order Right, Left, Up, Down, Select, Taunt, as shown by the captions and
    // the stored keys checked after OK.
    QStringList captions(const frmOptions& screen) const {
        QStringList out;
        for (const GameLabel* label : screen.lbl2) {
            out << label->text();
        }
        return out;
    }
    TestGame game;
    WatchingDialogs dialogs;
};
} // namespace

TEST_F(FrmOptionsTest, OpensWithTheCurrentSettings) {
    game.state().KeyRight = 68;
    game.state().DrawWeather = 0;
    auto screen = open();
    EXPECT_EQ(screen->size(), QSize(419, 338));
    // Only Right was changed, to 68; the other five show their default codes.
    EXPECT_EQ(captions(*screen), (QStringList{"68", "37", "38", "40", "13", "32"}));
    // The scroll bar shows tile 4 within a range of 0 to 13.
    EXPECT_EQ(screen->pick->value(), 4);
    EXPECT_EQ(screen->pick->minimum(), 0);
    EXPECT_EQ(screen->pick->maximum(), 13);
    EXPECT_EQ(screen->pick->geometry(), QRect(280, 160, 49, 9));
    EXPECT_EQ(screen->back->geometry(), QRect(280, 112, 48, 48));
    // DrawWeather 0 leaves box 1 clear, while box 0 (Midi) and box 2 stay ticked.
    EXPECT_TRUE(screen->chkDebug1[0]->isChecked());
    EXPECT_FALSE(screen->chkDebug1[1]->isChecked());
    EXPECT_TRUE(screen->chkDebug1[2]->isChecked());
    EXPECT_EQ(screen->chkDebug1[0]->text(), QStringLiteral("Enable Midi"));
    EXPECT_EQ(screen->chkDebug1[1]->pos(), QPoint(160, 312));
    EXPECT_EQ(screen->lbl3[frmOptions::Change]->text(), QStringLiteral("( Change )"));
    EXPECT_EQ(screen->lbl3[frmOptions::Cancel]->text(), QStringLiteral("( Cancel)"));
    EXPECT_EQ(screen->lbl3[frmOptions::Defaults]->pos(), QPoint(256, 264));
    EXPECT_EQ(screen->lbl[7]->text(), QStringLiteral("Taunt:"));
    EXPECT_EQ(screen->lbl[7]->pos(), QPoint(32, 200));
    EXPECT_EQ(screen->lbl2[5]->pos(), QPoint(112, 200));
    EXPECT_FALSE(screen->capturing());
    // The menu opens on OK, index 0, and only that label is dark red.
    EXPECT_EQ(screen->menu().cursor(), frmOptions::OK);
    EXPECT_EQ(screen->lbl3[frmOptions::OK]->textColor(), GameColor::DarkRed);
    EXPECT_EQ(screen->lbl3[frmOptions::Cancel]->textColor(), GameColor::Black);
}

TEST_F(FrmOptionsTest, MenuKeysWrapAndTheMouseMovesTheCursor) {
    game.state().KeyRight = 68; // D
    game.state().KeyDown = 83;  // S
    auto screen = open();
    struct Step {
        int vk;
        int cursor;
    };
    // On Music and Effects, Right and Left (here D and the arrow Left) change the loudness instead of moving.
    const Step steps[] = {{68, 1}, {83, 2}, {68, 3}, {83, 4}, {68, 4}, {83, 5}, {83, 0},
                          {37, 5}, {38, 4}, {37, 4}, {37, 4}, {39, 4}, {40, 4}};
    // Cursor indices are OK 0, Change 3, Music 4, Effects 5. D and S are the Right and Down keys
    // here, and the cursor wraps 5 to 0 and 0 to 5. On Music, D is held at 100 and Left lowers it
    // twice to 80. Arrow Right and arrow Down are no longer bound, so they do nothing.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.vk);
        press(*screen, step.vk);
        EXPECT_EQ(screen->menu().cursor(), step.cursor);
    }
    EXPECT_EQ(screen->musicVolume->value(), 80) << "100, +10 held at the top, then -10 twice";
    EXPECT_EQ(screen->effectsVolume->value(), 100);
    ASSERT_FALSE(game.sound.volumes.empty());
    // The sound layer receives a (music, effects) pair on every change, so the new loudness is
    // heard without waiting for OK.
    EXPECT_EQ(game.sound.volumes.back(), std::make_pair(80, 100)) << "heard at once";
    // Moving the cursor plays no effect.
    EXPECT_TRUE(game.sound.effects.empty());
    // Hovering a label is enough to move the cursor and the highlight onto it.
    QTest::mouseMove(screen->lbl3[frmOptions::Cancel], QPoint(3, 3));
    EXPECT_EQ(screen->menu().cursor(), frmOptions::Cancel);
    EXPECT_EQ(screen->lbl3[frmOptions::Cancel]->textColor(), GameColor::DarkRed);
    EXPECT_EQ(screen->lbl3[frmOptions::Defaults]->textColor(), GameColor::Black);
}

TEST_F(FrmOptionsTest, CaptureFollowsEveryRuleOfTheKeys) {
    auto screen = open();
    // From OK (0), Up wraps to Effects (5), then Music (4), then Change (3).
    for (int i = 0; i < 3; ++i) {
        press(*screen, Vk::Up); // past Effects and Music to "( Change )"
    }
    // Return on Change starts capture at slot 0, Right, plays effect 2 and marks only Right's
    // caption dark red.
    press(*screen, Vk::Return);
    ASSERT_TRUE(screen->capturing());
    EXPECT_EQ(game.sound.effects, std::vector<int>{2});
    EXPECT_EQ(screen->lbl2[0]->textColor(), GameColor::DarkRed);
    EXPECT_EQ(screen->lbl2[1]->textColor(), GameColor::Black);

    struct Step {
        const char* what;
        int vk;
        int indexAfter;
        QStringList captions;
    };
    const Step steps[] = {
        {"Right with Down's key: ignored", 40, 0, {"39", "37", "38", "40", "13", "32"}},
        {"Right with its own key: taken", 39, 1, {"39", "37", "38", "40", "13", "32"}},
        {"Left with Right's new key: ignored", 39, 1, {"39", "37", "38", "40", "13", "32"}},
        {"Left with A", 65, 2, {"39", "65", "38", "40", "13", "32"}},
        {"Up with the Taunt key: taken, Taunt is not compared", 32, 3, {"39", "65", "32", "40", "13", "32"}},
        {"Down with the old Left key, now free", 37, 4, {"39", "65", "32", "37", "13", "32"}},
        {"Select with F8", Vk::F8, 5, {"39", "65", "32", "37", "119", "32"}},
        {"Taunt with Up's key: ignored", 32, 5, {"39", "65", "32", "37", "119", "32"}},
        {"Taunt with Select's key: ignored", Vk::F8, 5, {"39", "65", "32", "37", "119", "32"}},
        {"Taunt with T ends the capture", 84, 6, {"39", "65", "32", "37", "119", "84"}},
    };
    // A key already bound to another of the first five slots is refused, while a slot's own
    // current key is taken. Taunt is left out of the comparison, so Up can take 32. Once Left
    // changes, 37 is free for Down. Each key taken moves on one slot, and the sixth ends the
    // capture at index 6.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        press(*screen, step.vk);
        EXPECT_EQ(screen->captureIndex(), step.indexAfter);
        EXPECT_EQ(captions(*screen), step.captions);
    }
    EXPECT_FALSE(screen->capturing());
    // Each code has its key's name beside it.
    QStringList names;
    for (const GameLabel* name : screen->lblKeyName) {
        names << name->text();
    }
    EXPECT_EQ(names, (QStringList{"Right", "A", "Space", "Left", "F8", "T"}));
    EXPECT_EQ(screen->lblKeyName[0]->pos(), QPoint(172, 80));
    // While capturing, menu keys were stored as bindings rather than obeyed, so the cursor is
    // still on Change.
    EXPECT_EQ(screen->menu().cursor(), frmOptions::Change) << "menu keys were captured, not obeyed";
    for (const GameLabel* label : screen->lbl2) {
        EXPECT_EQ(label->textColor(), GameColor::Black);
    }
    // Refused keys are dropped silently, with no message.
    EXPECT_TRUE(dialogs.messages.empty());

    // The new keys drive the menu only after OK.
    for (int i = 0; i < 3; ++i) {
        // Plain arrow Down still drives the menu, because the captured keys are not stored before
        // OK.
        press(*screen, Vk::Down); // past Music and Effects to "( OK )"
    }
    EXPECT_EQ(screen->menu().cursor(), frmOptions::OK);
    press(*screen, Vk::Return);
    EXPECT_FALSE(screen->isVisible());
    const GameState& s = game.state();
    EXPECT_EQ(s.KeyRight, 39);
    EXPECT_EQ(s.KeyLeft, 65);
    EXPECT_EQ(s.KeyUp, 32);
    EXPECT_EQ(s.KeyDown, 37);
    EXPECT_EQ(s.KeySelect, 119);
    EXPECT_EQ(s.KeyTaunt, 84);
    // OK stores all six keys in game state and writes config.ini to match SettingsFileBytes of
    // that state.
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("config.ini"))), SettingsFileBytes(s));
}

TEST_F(FrmOptionsTest, EscapeDuringCaptureClosesThenRefusesTheKey) {
    auto screen = open();
    QTest::mouseClick(screen->lbl3[frmOptions::Change], Qt::LeftButton);
    ASSERT_TRUE(screen->capturing());
    // The tile moves to 5 as soon as the scroll bar steps.
    screen->pick->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(game.state().BackgroundTile, 5);
    // A is taken for Right; Escape then closes the screen as Cancel, and only afterwards is Escape
    // itself reported as a reserved key.
    press(*screen, 65);
    press(*screen, Vk::Escape);
    EXPECT_FALSE(screen->isVisible());
    // Cancel undoes both the tile preview and the captured A, so KeyRight stays 39.
    EXPECT_EQ(game.state().BackgroundTile, 4) << "cancelled";
    EXPECT_EQ(game.state().KeyRight, 39);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("The key you selected is reserved and cannot be used!"));
    EXPECT_FALSE(dialogs.screenVisibleAtMessage[0]) << "the message comes after the screen closed";
    // Effect 2 plays once for Change and once for Cancel; Cancel writes no config file.
    EXPECT_EQ(game.sound.effects, (std::vector<int>{2, 2})); // Change, then Cancel
    EXPECT_FALSE(QFile::exists(game.file(QStringLiteral("config.ini"))));
}

TEST_F(FrmOptionsTest, EscapeWithoutCaptureJustCancels) {
    auto screen = open();
    press(*screen, Vk::Escape);
    EXPECT_FALSE(screen->isVisible());
    // Escape moves the cursor to Cancel and closes the screen, with no message.
    EXPECT_EQ(screen->menu().cursor(), frmOptions::Cancel);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(game.sound.effects, std::vector<int>{2});
}

TEST_F(FrmOptionsTest, ScrollBarPreviewsAndCancelRestoresTheBackground) {
    PictureLibrary pictures;
    QImage marked(48, 48, QImage::Format_RGB32);
    marked.fill(Qt::magenta);
    // Tile picture 6 is replaced with solid magenta so the preview can be recognised by one pixel.
    pictures.replace(PicGroup::tile, 6, marked);
    game.ctx.pictures = &pictures;
    auto screen = open();
    screen->pick->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(game.state().BackgroundTile, 5) << "set at once";
    screen->pick->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(game.state().BackgroundTile, 6);
    // The 48x48 preview shows tile 6 at once; Cancel then restores tile 4 and writes no file.
    EXPECT_EQ(screen->back->pixmap().toImage().pixel(10, 10), QColor(Qt::magenta).rgb());

    QTest::mouseClick(screen->lbl3[frmOptions::Cancel], Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(game.state().BackgroundTile, 4);
    EXPECT_FALSE(QFile::exists(game.file(QStringLiteral("config.ini"))));
}

TEST_F(FrmOptionsTest, DefaultsThenOkWritesAutoTauntOffAndKeepsTheCustomName) {
    game.state().KeyRight = 68;
    game.state().DrawWeather = 0;
    game.state().MidiEnabled = 0;
    auto screen = open();
    // Defaults resets the captions and scroll bar on screen. The scroll bar's handler sets the
    // tile to 0 at once, while the keys wait for OK.
    QTest::mouseClick(screen->lbl3[frmOptions::Defaults], Qt::LeftButton);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(captions(*screen), (QStringList{"39", "37", "38", "40", "13", "32"}));
    EXPECT_EQ(game.state().BackgroundTile, 0) << "the scroll bar moved at once";
    EXPECT_EQ(game.state().KeyRight, 68) << "nothing stored before OK";
    QTest::mouseClick(screen->lbl3[frmOptions::OK], Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    // Each section header is followed by its values, each padded with a space on both sides, with
    // CRLF line ends; the custom name keeps its own line.
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("config.ini"))),
              QByteArray("[KEYS]\r\n 39 \r\n 37 \r\n 38 \r\n 40 \r\n 13 \r\n 32 \r\n[TILE]\r\n 0 \r\n"
                         "[DRAW WEATHER]\r\n 1 \r\n[MIDI ENABLED]\r\n 1 \r\n[AUTO TAUNT]\r\n 0 \r\n"
                         "[CUSTOM]\r\nLady Cluck\r\n"));
    // MidiEnabled went from 0 to 1, so OK starts track 3.
    EXPECT_EQ(game.sound.music, std::vector<int>{3}) << "music turned on starts MusicTrack";
    EXPECT_EQ(game.sound.effects, (std::vector<int>{2, 2}));
}

TEST_F(FrmOptionsTest, CheckBoxesTakeEffectOnOkAndMusicOffStopsIt) {
    auto screen = open();
    // Clicking box 0 (Midi) and box 1 (weather) clears both, but state changes only on OK.
    QTest::mouseClick(screen->chkDebug1[0], Qt::LeftButton);
    QTest::mouseClick(screen->chkDebug1[1], Qt::LeftButton);
    EXPECT_EQ(game.state().MidiEnabled, 1) << "only OK stores the boxes";
    press(*screen, Vk::Return);
    EXPECT_EQ(game.state().MidiEnabled, 0);
    EXPECT_EQ(game.state().DrawWeather, 0);
    EXPECT_EQ(game.state().AutoTaunt, 1);
    // Turning Midi off stops the music once and starts nothing.
    EXPECT_EQ(game.sound.stops, 1);
    EXPECT_TRUE(game.sound.music.empty());
}

TEST_F(FrmOptionsTest, AFailedSaveIsReportedAndTheNewValuesStay) {
    // Points the program folder into a folder that does not exist, so writing config.ini fails.
    game.ctx.programDir = game.file(QStringLiteral("not/there"));
    auto screen = open();
    QTest::mouseClick(screen->chkDebug1[2], Qt::LeftButton);
    press(*screen, Vk::Return);
    EXPECT_FALSE(screen->isVisible());
    // The failed save still leaves the new AutoTaunt value in game state, and one error message is
    // shown.
    EXPECT_EQ(game.state().AutoTaunt, 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("An error occured saving the current configuration.  Your "
                             "changes may be lost when you run the program again."));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
}

TEST_F(FrmOptionsTest, ShowOptionsOpensTheScreenModally) {
    bool sawScreen = false;
    // The hook runs while the screen is shown modally; it checks the registration, then presses
    // Escape to close it.
    dialogs.onModal = [&](QWidget& screen) {
        auto* options = qobject_cast<frmOptions*>(&screen);
        ASSERT_NE(options, nullptr);
        sawScreen = game.navigator.find(ScreenId::Options) == options;
        press(*options, Vk::Escape);
    };
    ShowOptions(game.ctx);
    EXPECT_TRUE(sawScreen);
    EXPECT_EQ(dialogs.modalScreens, std::vector<QString>{QStringLiteral("frmOptions")});
    // After ShowOptions returns, the screen is no longer registered.
    EXPECT_EQ(game.navigator.find(ScreenId::Options), nullptr) << "unloaded when closed";
}

// The three check boxes are red text on black, box and all, as the screen's bottom strip is black.
TEST_F(FrmOptionsTest, CheckBoxesAreRedOnBlack) {
    auto screen = open();
    for (QCheckBox* box : screen->chkDebug1) {
        SCOPED_TRACE(box->text().toStdString());
        const QImage shown = box->grab().toImage();
        int red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // A pixel counts as red when red is above 150 and green and blue are both below
                // 80.
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80) {
                    ++red;
                }
            }
        }
        EXPECT_GT(red, 20) << "red text";
        // Right of the text, where nothing is drawn but the fill.
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), GameColor::Black);
        // Two pixels in from the right edge, at mid-height and near the top, only the black fill
        // is drawn.
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, 1), GameColor::Black);
    }
}

// The note on the controls screen points to a guide that ships beside the program.
TEST(ControlsGuide, TheReadmeTheScreenNamesShipsBesideTheProgram) {
    // Reads the guide from the build output folder and looks for four strings the screen's note
    // relies on.
    const QByteArray guide = ReadFileBytes(QStringLiteral(VORLUND_OUT_DIR "/readme.html"));
    ASSERT_FALSE(guide.isEmpty());
    for (const char* part : {"<h2>Keys</h2>", "Auto Attack", "config.ini", "save/game.sv0"}) {
        EXPECT_TRUE(guide.contains(part)) << part;
    }
}

// The loudness sliders: heard as they move, written to the game's own file on OK, put back on Cancel;
// "config.ini" is written exactly as without them.
TEST_F(FrmOptionsTest, VolumesAreHeardAtOnceKeptOnOkAndPutBackOnCancel) {
    const QString extras = game.file(kExtraSettingsFile);
    {
        QFile board(extras);
        ASSERT_TRUE(board.open(QIODevice::WriteOnly));
        // One board entry and one other entry are preloaded, so the test can check that OK
        // rewrites the loudness and keeps both.
        board.write("\"board\",\"http://127.0.0.1:9/vorlund/chat/shoutbox.php\"\r\n\"later\",\"kept\"\r\n");
    }
    auto screen = open();
    // Moving a slider sends (40, 100) to the sound layer at once.
    screen->musicVolume->setValue(40);
    ASSERT_FALSE(game.sound.volumes.empty());
    EXPECT_EQ(game.sound.volumes.back(), std::make_pair(40, 100));
    QTest::mouseClick(screen->lbl3[frmOptions::Cancel], Qt::LeftButton);
    // Cancel sends the opening values back, and nothing from the cancelled session reaches the
    // file.
    EXPECT_EQ(game.sound.volumes.back(), std::make_pair(100, 100)) << "Cancel puts the loudness back";
    EXPECT_EQ(ReadExtraSettings(extras).musicVolume, 100);

    // Reassigning destroys the previous screen before this test goes on.
    screen = open();
    screen->effectsVolume->setValue(25);
    screen->musicVolume->setValue(0);
    EXPECT_EQ(game.sound.volumes.back(), std::make_pair(0, 25));
    press(*screen, Vk::Return);
    EXPECT_FALSE(screen->isVisible());
    const ExtraSettings kept = ReadExtraSettings(extras);
    EXPECT_EQ(kept.musicVolume, 0);
    EXPECT_EQ(kept.effectsVolume, 25);
    // The board address and the one other entry survive the rewrite.
    EXPECT_EQ(kept.boardAddress, QStringLiteral("http://127.0.0.1:9/vorlund/chat/shoutbox.php"));
    ASSERT_EQ(kept.others.size(), 1u);
    EXPECT_EQ(kept.others[0].second, QStringLiteral("kept"));
    // config.ini gets exactly the bytes it would without the loudness settings.
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("config.ini"))), SettingsFileBytes(game.state()));
    EXPECT_TRUE(dialogs.messages.empty());

    // Opened again, the sliders show what was kept.
    screen = open();
    // A newly opened screen loads its sliders from the values kept in the file.
    EXPECT_EQ(screen->musicVolume->value(), 0);
    EXPECT_EQ(screen->effectsVolume->value(), 25);
}

TEST_F(FrmOptionsTest, TheScreenSaysWhetherAPadIsConnected) {
    struct OnePad : GamePads {
        // With an empty name, the screen reads "none connected".
        QString connectedName() const override { return name; }
        QString name;
    } pads;
    game.ctx.pads = &pads;
    PictureLibrary pictures;
    game.ctx.pictures = &pictures;
    // This screen is a temporary that is destroyed at the end of the statement.
    EXPECT_EQ(open()->padStatus->text(), QStringLiteral("Game pad: none connected"));
    pads.name = QStringLiteral("Virtual <Pad>");
    auto screen = open();
    EXPECT_EQ(screen->padStatus->text(), QStringLiteral("Game pad: Virtual <Pad>"));
    // Plain text makes "<Pad>" show literally instead of being read as markup.
    EXPECT_EQ(screen->padStatus->textFormat(), Qt::PlainText);
    // Saves a screenshot only when the environment variable names a folder.
    if (qEnvironmentVariableIsSet("VORLUND_SCREENSHOTS")) {
        screen->grab().save(qEnvironmentVariable("VORLUND_SCREENSHOTS") + QStringLiteral("/frmOptions.png"));
    }
}
