/*
 * Tests for the new-game screen frmNew, run inside a TestGame whose navigator is replaced by a
 * RecordingNavigator. The recorder logs each screen opened along with the game state at that
 * moment. Tests build the screen, press mapped virtual keys or click its four menu labels, then
 * check the layout, the trainer carousel kept in game state, menu wrapping, and where OK leads
 * with or without Training Mode. Before OK, the fixture's `current` must point at the screen so
 * the recorder can tell whether the screen was already hidden when the next one opened. The town
 * map is written only for the training test that must succeed; the last test leaves it out to
 * reach the failure path.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QTest>

#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/sound.h"
#include "screens/core/frm_new.h"
#include "screens/kit/navigator.h"
#include "support/test_game.h"

#include "rules/world/map_file.h"

namespace {

// The town's map in the program folder, where a training game loads it from.
void WriteTownMap(const QString& appDir) {
    // Scans tile codes upward from 0 for the first one that has a picture, counts as a map tile
    // and is not impassable, giving up at 255.
    int tile = 0;
    while (tile < 255 && !(TileHasPicture(tile) && IsMapTile(tile) && !IsImpassable(tile))) {
        ++tile;
    }
    MapTiles map;
    // Every cell holds that one tile, so any start position the training game picks is on walkable
    // ground.
    map.fill(static_cast<byte_t>(tile));
    // An ASSERT in a void helper only returns from the helper; the calling test is marked failed
    // but goes on running.
    ASSERT_TRUE(WriteMapFile(MapFilePath(appDir, 0), map));
}

class NewGameScreenTest : public testing::Test {
protected:
    NewGameScreenTest() {
        // Default keys make KeyLeft, KeyRight, KeySelect and the others hold the codes that
        // press() sends.
        g.useDefaultKeys();
        g.ctx.navigator = &navigator;
        // Snapshots area, story step and hero position at the moment a screen opens, so the tests
        // see the state the new-game screen set before handing over.
        navigator.onOpen = [this](ScreenId id) {
            const GameState& s = g.state();
            // Reports false whenever current is null, so tests that check visibility must set
            // current first.
            opened.push_back({id, s.AreaId, s.StoryStep, s.HeroX, s.HeroY, current && current->isVisible()});
        };
    }
    // Converts a virtual key code to its Qt key and sends a press and release to the screen.
    void press(QWidget& screen, int vk) { QTest::keyClick(&screen, Qt::Key(QtKeyFromVirtualKey(vk))); }
    struct Opened {
        ScreenId id;
        int area, step, heroX, heroY;
        bool newGameStillVisible;
    };
    TestGame g;
    RecordingNavigator navigator{g.ctx};
    std::vector<Opened> opened;
    frmNew* current = nullptr;
};

// Returns the index of the one menu label drawn in dark red, or -1 if none is; a second red label
// fails the test, and the later index is returned.
int highlighted(const frmNew& screen) {
    int found = -1;
    for (int i = 0; i < 4; ++i) {
        if (screen.lbl3[i]->textColor() == GameColor::DarkRed) {
            EXPECT_EQ(found, -1) << "two items highlighted";
            found = i;
        }
    }
    return found;
}

} // namespace

TEST_F(NewGameScreenTest, LayoutToThePixel) {
    frmNew screen(g.ctx);
    EXPECT_EQ(screen.size(), QSize(419, 313));
    EXPECT_EQ(screen.backdrop->geometry(), QRect(8, 8, 401, 297));
    EXPECT_EQ(screen.lbl[1]->pos(), QPoint(24, 16));
    EXPECT_EQ(screen.Line1->geometry(), QRect(24, 48, 369, 1));
    EXPECT_EQ(screen.imgPic->geometry(), QRect(24, 64, 62, 65));
    // Captions sit at even label indices with their values beside them; Name's value is label 12,
    // because label 1 is the title at (24, 16).
    const int captions[] = {0, 2, 4, 6};
    const int values[] = {12, 3, 5, 7};
    const char* texts[] = {"Name:", "Special:", "Strength:", "Weakness:"};
    for (int row = 0; row < 4; ++row) {
        // Rows step down 16 pixels from y=64, so row 2, "Strength:", sits at (96, 96).
        EXPECT_EQ(screen.lbl[captions[row]]->pos(), QPoint(96, 64 + 16 * row));
        EXPECT_EQ(screen.lbl[captions[row]]->text(), QLatin1String(texts[row]));
        EXPECT_EQ(screen.lbl[values[row]]->geometry(), QRect(176, 64 + 16 * row, 209, 17));
        EXPECT_EQ(screen.lbl[values[row]]->textColor(), GameColor::White);
    }
    EXPECT_EQ(screen.chkHard->geometry(), QRect(176, 128, 209, 17));
    EXPECT_EQ(screen.chkHard->text(), QStringLiteral("Training Mode - Learn How To Play"));
    EXPECT_FALSE(screen.chkHard->isChecked());
    // Red text on black: the box's right end, past its caption, is black.
    screen.show();
    const QImage shot = screen.grab().toImage();
    // Samples 205 pixels into the 209-wide box, halfway down, which is past the end of its
    // caption.
    EXPECT_EQ(QColor(shot.pixel(176 + 205, 128 + 8)), GameColor::Black);
    EXPECT_EQ(screen.lblHelp->geometry(), QRect(32, 152, 348, 109));
    EXPECT_TRUE(screen.lblHelp->wordWrap());
    const QPoint items[] = {{24, 272}, {80, 272}, {144, 272}, {328, 272}};
    const char* itemTexts[] = {"<---", "(OK)", "--->", "(Return)"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(screen.lbl3[i]->pos(), items[i]);
        EXPECT_EQ(screen.lbl3[i]->text(), QLatin1String(itemTexts[i]));
    }
    EXPECT_EQ(highlighted(screen), 0);
}

TEST_F(NewGameScreenTest, ShowsTheTrainerFromTheRoster) {
    frmNew screen(g.ctx);
    EXPECT_EQ(screen.lbl[12]->text(), QStringLiteral("Frank"));
    EXPECT_EQ(screen.lbl[3]->text(), QStringLiteral("Nature"));
    EXPECT_EQ(screen.lbl[5]->text(), QStringLiteral("Power"));
    EXPECT_EQ(screen.lbl[7]->text(), QStringLiteral("Speed"));
    EXPECT_TRUE(screen.lblHelp->text().startsWith(QStringLiteral("Frank")));
    // Constructing the screen on its own writes the shown trainer's name and picture number into
    // game state.
    EXPECT_EQ(g.state().TrainerName, QStringLiteral("Frank"));
    EXPECT_EQ(g.state().TrainerPic, 16);
}

TEST_F(NewGameScreenTest, MenuKeysWrapBothWays) {
    frmNew screen(g.ctx);
    for (int i = 0; i < 4; ++i) {
        // Four Right presses from item 0 go round all four items and back to 0; Left then wraps
        // from 0 to 3, and Down and Up behave like Right and Left.
        press(screen, g.state().KeyRight);
    }
    EXPECT_EQ(screen.menu->cursor(), 0);
    press(screen, g.state().KeyLeft);
    EXPECT_EQ(screen.menu->cursor(), 3);
    EXPECT_EQ(highlighted(screen), 3);
    press(screen, g.state().KeyDown);
    EXPECT_EQ(screen.menu->cursor(), 0);
    press(screen, g.state().KeyUp);
    EXPECT_EQ(screen.menu->cursor(), 3);
}

TEST_F(NewGameScreenTest, CarouselWrapsAndIsKeptBetweenOpenings) {
    {
        frmNew screen(g.ctx);
        // The cursor starts on "<---", so Select steps back from Frank to Nina, picture 6, and
        // plays the Select effect once.
        press(screen, g.state().KeySelect); // "<---" from Frank
        EXPECT_EQ(screen.lbl[12]->text(), QStringLiteral("Nina"));
        EXPECT_EQ(g.state().TrainerPic, 6);
        EXPECT_EQ(g.sound.effects, std::vector<int>{Effect::Select});
        // Two Right presses move the cursor from index 0 to index 2, "--->".
        press(screen, g.state().KeyRight);
        press(screen, g.state().KeyRight);
        press(screen, g.state().KeySelect); // "--->" from Nina
        EXPECT_EQ(screen.lbl[12]->text(), QStringLiteral("Frank"));
        // Three more Selects on "--->" step forward from Frank to Kan.
        for (int i = 0; i < 3; ++i) {
            press(screen, g.state().KeySelect);
        }
        EXPECT_EQ(screen.lbl[12]->text(), QStringLiteral("Kan"));
        EXPECT_EQ(screen.lbl[3]->text(), QStringLiteral("Command"));
        screen.show();
        // 27 is the Escape virtual key; it acts as "(Return)", hiding the screen without opening
        // another.
        press(screen, 27); // Escape: "(Return)"
        EXPECT_FALSE(screen.isVisible());
        EXPECT_TRUE(opened.empty());
    }
    // A new screen shows the last trainer chosen, since the choice lives in game state, but its
    // cursor starts again at item 0.
    frmNew again(g.ctx);
    EXPECT_EQ(again.lbl[12]->text(), QStringLiteral("Kan"));
    EXPECT_EQ(g.state().TrainerName, QStringLiteral("Kan"));
    EXPECT_EQ(again.menu->cursor(), 0);
    EXPECT_EQ(highlighted(again), 0);
}

TEST_F(NewGameScreenTest, OkInTrainingModeOpensTheTownWithTheTutorial) {
    // Cash and a chicken are given beforehand, so the test can see that starting training clears
    // both.
    g.state().Cash = 500;
    g.state().ChickenPower[0] = 9;
    WriteTownMap(AppDir(g.ctx));
    frmNew screen(g.ctx);
    current = &screen;
    screen.show();
    // By keys alone: the taunt key ticks Training Mode.
    press(screen, g.state().KeyTaunt);
    ASSERT_TRUE(screen.chkHard->isChecked());
    press(screen, g.state().KeyTaunt);
    EXPECT_FALSE(screen.chkHard->isChecked());
    press(screen, g.state().KeyTaunt);
    // After three taunt presses the box is ticked; Right moves the cursor from "<---" to "(OK)".
    press(screen, g.state().KeyRight);
    press(screen, g.state().KeySelect);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ScreenId::Map);
    EXPECT_EQ(opened[0].area, 0);
    EXPECT_EQ(opened[0].step, 0);
    // Training starts in area 0, story step 0, with the hero at (4, 22).
    EXPECT_EQ(opened[0].heroX, 4);
    EXPECT_EQ(opened[0].heroY, 22);
    EXPECT_FALSE(opened[0].newGameStillVisible);
    EXPECT_EQ(g.state().Cash, 0);
    EXPECT_FALSE(g.state().hasChicken());
    EXPECT_EQ(g.sound.music.size(), 1u);
}

TEST_F(NewGameScreenTest, OkWithoutTrainingOpensTheAreaList) {
    frmNew screen(g.ctx);
    current = &screen;
    screen.show();
    // Clicking "(OK)" with the box clear opens the area list with area 2 and story step 50 already
    // set.
    QTest::mouseClick(screen.lbl3[1], Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, ScreenId::Worlds);
    EXPECT_EQ(opened[0].area, 2);
    EXPECT_EQ(opened[0].step, 50);
    EXPECT_FALSE(opened[0].newGameStillVisible);
    EXPECT_EQ(g.state().TrainerName, QStringLiteral("Frank"));
}

TEST(NewGameScreen, OpensModallyThroughTheNavigator) {
    // Uses a plain TestGame and its own navigator; the modal hook checks that the shown screen is
    // registered as ScreenId::New while it is up.
    TestGame game;
    game.ctx.navigator = &game.navigator;
    QString shown;
    game.dialogs.onModal = [&](QWidget& screen) {
        shown = screen.objectName();
        EXPECT_EQ(game.navigator.find(ScreenId::New), &screen);
    };
    OpenScreen(game.ctx, ScreenId::New);
    EXPECT_EQ(shown, QStringLiteral("frmNew"));
}

TEST_F(NewGameScreenTest, ATownMapThatCannotLoadKeepsThePlayerHere) {
    frmNew screen(g.ctx);
    current = &screen;
    screen.show();
    // Training Mode is ticked but no map file was written, so loading fails: nothing opens, the
    // screen stays up and one non-empty message is shown.
    screen.chkHard->setChecked(true);
    QTest::mouseClick(screen.lbl3[1], Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(screen.isVisible());
    ASSERT_EQ(g.dialogs.messages.size(), 1u);
    EXPECT_FALSE(g.dialogs.messages[0].text.isEmpty());
}
