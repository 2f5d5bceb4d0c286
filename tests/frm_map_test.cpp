/*
 * Exercises the world map screen, frmMap: walking with keys, doors, the step timer, the dialogue
 * box, clouds, wild chickens, places that open other screens, and whole story runs from a new game
 * to the ending. MapGame copies the built map files into a TestGame folder, loads an area and puts
 * the hero on a cell. The tests then send virtual keys and read GameState, the recorded sounds,
 * the navigator and the dialogue labels. Timers are run by hand: lock.fire() ends the wait between
 * steps, the story timer handlers are called directly, and StoryPlay links them to a SimClock.
 * Modal screens are answered with key clicks inside the dialogs' onModal callback.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTest>

#include "platform/keys.h"
#include "platform/sim_clock.h"
#include "platform/ui/widgets.h"
#include "rules/core/picture_library.h"
#include "rules/core/saved_games.h"
#include "rules/cutscenes/ending_script.h"
#include "rules/world/map_area.h"
#include "rules/world/map_file.h"
#include "rules/world/map_tables.h"
#include "rules/world/tournaments.h"
#include "screens/core/frm_game.h"
#include "screens/core/frm_new.h"
#include "screens/cutscenes/frm_end.h"
#include "screens/fight/fight_flow.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/navigator.h"
#include "screens/world/dialogue_box_view.h"
#include "screens/world/frm_map.h"
#include "screens/world/frm_tournaments.h"
#include "screens/world/frm_worlds.h"
#include "screens/world/story_map_host.h"
#include "support/test_game.h"

namespace {
// The build output folder that holds the map files to copy. It ends in a slash so that file names
// can be appended.
const QString kShipped = QStringLiteral(VORLUND_OUT_DIR "/");

// A game with the shipped town maps in its folder, standing in the town.
struct MapGame : TestGame {
    // The maps are copied before LoadArea, which reads the area's map file from the game folder.
    // StoryStep 50 is past the opening speech, which greets only at step 0. The hero's cell is set
    // after loading, so the given cell replaces wherever loading put him.
    explicit MapGame(byte_t area = Area::Town, int x = kTownStartX, int y = kTownStartY) {
        for (const char* name : {"0.map", "7.map", "8.map"}) {
            EXPECT_TRUE(QFile::copy(kShipped + name, file(name)));
        }
        useDefaultKeys();
        random.fallbackToLow(true);
        state().TrainerPic = 16;
        state().TrainerName = "Frank";
        state().StoryStep = 50;
        state().AreaId = area;
        EXPECT_TRUE(LoadArea(state(), AppDir(ctx), random).ok);
        state().HeroX = static_cast<byte_t>(x);
        state().HeroY = static_cast<byte_t>(y);
    }
    // Turns a virtual key code into a Qt key and clicks it on the screen.
    void press(frmMap& map, int vk) { QTest::keyClick(&map, static_cast<Qt::Key>(QtKeyFromVirtualKey(vk))); }
};
} // namespace

TEST(WorldMapScreen, OpensOnTheGivenPlaceWithTownMusicAndServesTheDialogue) {
    MapGame g;
    g.state().HeroFacing = 0;
    // Opening through the navigator faces the hero with HeroFacing 3 and starts track 3 in town,
    // both in the state and on the sound output.
    OpenScreen(g.ctx, ScreenId::Map);
    auto* map = g.navigator.find<frmMap>(ScreenId::Map);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->size(), QSize(800, 600));
    EXPECT_EQ(map->main->geometry(), QRect(40, 32, 719, 540));
    EXPECT_EQ(g.state().HeroFacing, 3);
    EXPECT_EQ(g.state().MusicTrack, 3);
    EXPECT_EQ(g.sound.music.back(), 3);
    // ctx.dialogue points at this screen's story, so other code, such as a fight's outcome, can
    // speak in the map's box.
    EXPECT_EQ(g.ctx.dialogue, &map->story->story);
    EXPECT_FALSE(map->dialogueOpen());
    // The view shows the town's start cell under the hero, drawn the renderer's way.
    MapRenderer renderer(PictureLibrary{});
    QImage expected = MapRenderer::blankView();
    renderer.drawView(g.state(), false, expected);
    EXPECT_EQ(map->view(), expected);
    map->close();
    // close() only posts the deletion. Sending the posted DeferredDelete events destroys the
    // screen, and only then does the navigator stop listing it as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g.navigator.isLoaded(ScreenId::Map));
}

TEST(WorldMapScreen, SavingOutsideTownIsRefusedInTheDialogueBoxWhichTakesTheKeys) {
    MapGame g(Area::Desert, 1, 1);
    frmMap map(g.ctx);
    // Clears the sounds made while the screen was built, so only what F5 plays is checked.
    g.sound.effects.clear();
    g.press(map, Vk::F5);
    EXPECT_TRUE(map.dialogueOpen());
    EXPECT_EQ(map.story->view->Label2->text(), "I can only save in town.");
    EXPECT_EQ(map.story->view->Label1->text(), "Frank");
    EXPECT_EQ(g.state().DialogMode, 1);
    EXPECT_EQ(g.sound.effects, std::vector<int>{2});

    // While the box is open, Escape and the arrows are swallowed. Only the select key (Return
    // here) closes the box.
    g.press(map, Vk::Escape);
    g.press(map, Vk::Right);
    EXPECT_TRUE(map.dialogueOpen()) << "with the box open, Esc and the arrows do nothing";
    EXPECT_EQ(g.state().HeroX, 1);
    g.press(map, Vk::Return);
    EXPECT_FALSE(map.dialogueOpen());
    EXPECT_EQ(g.state().HeroX, 1) << "the key that closes the box does not walk";
}

TEST(WorldMapScreen, WalkingThroughTheStoreDoorAndTheStepTimer) {
    MapGame g(Area::Town, 11, 22);
    frmMap map(g.ctx);
    g.sound.effects.clear();
    // Stepping up from (11, 22) goes through the store door: the area becomes GroundFloor, the
    // hero is on row 21, and the door sound plays. moveTrue starts as a 135 ms single shot, and a
    // second press before it ends is ignored.
    g.press(map, Vk::Up);
    EXPECT_EQ(g.state().AreaId, Area::GroundFloor);
    EXPECT_EQ(g.state().HeroY, 21);
    EXPECT_EQ(g.sound.effects.back(), 11) << "the door sound";
    EXPECT_TRUE(map.moveTrue.isActive());
    EXPECT_EQ(map.moveTrue.interval(), 135);
    EXPECT_TRUE(map.moveTrue.isSingleShot());
    g.press(map, Vk::Up);
    EXPECT_EQ(g.state().HeroY, 21) << "one step per 135 ms";

    // fire() ends the step wait at once, so the test does not wait 135 ms before the next press.
    map.lock.fire();
    g.press(map, Vk::Up);
    EXPECT_EQ(g.state().HeroY, 20);
    map.lock.fire();
    g.press(map, Vk::Up); // onto the counter's mat; the snack shop is not in the game yet
    EXPECT_EQ(g.state().HeroY, 19);
    EXPECT_FALSE(map.dialogueOpen());
}

TEST(WorldMapScreen, HealingWithoutAChickenIsAMessage) {
    MapGame g(Area::GroundFloor, 6, 4);
    frmMap map(g.ctx);
    // (6, 3) is the healing mat. All ChickenPower values are still 0, so the mat only says there
    // is no chicken.
    g.press(map, Vk::Up);
    ASSERT_EQ(g.state().HeroY, 3);
    EXPECT_TRUE(map.dialogueOpen());
    EXPECT_EQ(map.story->view->Label2->text(), "I dont have any chickens to heal.");
}

TEST(WorldMapScreen, WeatherFollowsTheSettingAndTheArea) {
    MapGame g;
    // DrawWeather 1 starts the 400 ms Timer1 in any area. Indoors the clouds are hidden, but the
    // timer keeps running.
    g.state().DrawWeather = 1;
    frmMap town(g.ctx);
    EXPECT_TRUE(town.Timer1.isActive());
    EXPECT_EQ(town.Timer1.interval(), 400);
    MapGame inside(Area::GroundFloor, 5, 5);
    inside.state().DrawWeather = 1;
    frmMap indoors(inside.ctx);
    EXPECT_TRUE(indoors.Timer1.isActive()) << "so the clouds are out again when the hero leaves the building";
    EXPECT_FALSE(indoors.weather.clouds[0].visible);
    // Out through the door: the cloud tick brings them back, no menu needed.
    inside.state().AreaId = Area::Town;
    // With fallback off, the tick draws the queued values: one 2 for each cloud.
    inside.random.fallbackToLow(false);
    for (std::size_t k = 0; k < indoors.weather.clouds.size(); ++k) {
        inside.random.push(2);
    }
    // Emitting timeout directly runs one cloud tick without waiting 400 ms.
    emit indoors.Timer1.timeout({});
    EXPECT_TRUE(indoors.weather.clouds[0].visible);
}

TEST(WorldMapScreen, KeysAndPlacesOpenTheirScreens) {
    MapGame g(Area::GroundFloor, 6, 4);
    // RecordingNavigator notes each screen it is asked to open. ChickenPower[0] = 5 gives the game
    // exactly one chicken.
    RecordingNavigator recorder(g.ctx);
    g.ctx.navigator = &recorder;
    g.state().ChickenPower[0] = 5;
    frmMap map(g.ctx);
    // Escape opens Options2, F3 opens Worlds, F2 opens Character, F5 opens Game and F8 (code 119)
    // opens Options. F5 is allowed on GroundFloor, unlike in the Desert, and it sets SaveMode.
    g.press(map, Vk::Escape);
    g.press(map, Vk::F3);
    g.press(map, Vk::F2);
    g.press(map, Vk::F5);
    g.press(map, 119); // F8
    EXPECT_EQ(recorder.opened,
              (std::vector<ScreenId>{ScreenId::Options2, ScreenId::Worlds, ScreenId::Character,
                                     ScreenId::Game, ScreenId::Options}));
    EXPECT_EQ(g.state().SaveMode, kTrue);

    recorder.opened.clear();
    // With exactly one chicken, the mat goes straight to Kill with purpose 4 and chicken 0. There
    // is no Choose screen in between.
    g.press(map, Vk::Up); // the healing mat with one chicken
    EXPECT_EQ(recorder.opened, std::vector<ScreenId>{ScreenId::Kill});
    EXPECT_EQ(g.state().ChoosePurpose, 4);
    EXPECT_EQ(g.state().ActiveChicken, 0);
}

TEST(WorldMapScreen, QuittingFromTheMenuGoesToTheTitle) {
    MapGame g;
    RecordingNavigator recorder(g.ctx);
    g.ctx.navigator = &recorder;
    // The callback runs while Options2 is open, so QuitToTitle is set as if the player had chosen
    // to quit. When the menu returns, the map opens Title, sets QuitToTitle back, switches to
    // track 2 and closes itself.
    recorder.onOpen = [&](ScreenId id) {
        if (id == ScreenId::Options2) {
            g.state().QuitToTitle = kTrue;
        }
    };
    // Made on the heap with WA_DeleteOnClose because the map closes itself. The posted deletion is
    // run at the end.
    auto* map = new frmMap(g.ctx);
    map->setAttribute(Qt::WA_DeleteOnClose);
    map->show();
    // Return opens the menu (Options2), the same as Escape does in the earlier test.
    g.press(*map, Vk::Return);
    EXPECT_EQ(recorder.opened, (std::vector<ScreenId>{ScreenId::Options2, ScreenId::Title}));
    EXPECT_EQ(g.state().QuitToTitle, kFalse);
    EXPECT_EQ(g.sound.music.back(), 2);
    EXPECT_FALSE(map->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WorldMapScreen, MinimiseImageClicks) {
    MapGame g;
    frmMap map(g.ctx);
    g.sound.effects.clear();
    // A click on the add0 image plays effect 2.
    QTest::mouseClick(map.add0, Qt::LeftButton, Qt::NoModifier, {8, 8});
    EXPECT_EQ(g.sound.effects, std::vector<int>{2});
}

namespace {
// The first map tile with a picture that stops the hero, or lets him pass.
byte_t FirstTile(bool impassable) {
    // Scans tile numbers upward from 0 and returns the first that has a picture, is a map tile and
    // matches the passability asked for. It never stops if no tile matches.
    int tile = 0;
    while (!(TileHasPicture(tile) && IsMapTile(tile) && IsImpassable(tile) == impassable)) {
        ++tile;
    }
    return static_cast<byte_t>(tile);
}

// The direction key that walks from (fx, fy) onto the neighbouring (tx, ty).
int KeyToward(int fx, int fy, int tx, int ty) {
    // Used only between neighbours: any change in x decides left or right, otherwise the change in
    // y decides up or down.
    if (tx < fx) {
        return Vk::Left;
    }
    if (tx > fx) {
        return Vk::Right;
    }
    return ty < fy ? Vk::Up : Vk::Down;
}

// A walkable neighbour of (x, y) that is no door, stairs or place, to step onto (x, y) from.
QPoint WalkableNeighbour(const GameState& s, int x, int y) {
    // Tries the cells below, above, to the left and to the right, in that order, and returns the
    // first one that fits. If none fits, the test is marked failed and the target cell itself is
    // returned so the caller can go on.
    for (const QPoint d : {QPoint(0, 1), QPoint(0, -1), QPoint(-1, 0), QPoint(1, 0)}) {
        const int nx = x + d.x();
        const int ny = y + d.y();
        if (nx < 1 || ny < 1 || nx > kMapWidth || ny > kMapHeight) {
            continue;
        }
        const int tile = s.mapCell(nx, ny);
        if (!IsImpassable(tile) && tile != 4 && tile != 33 && tile != 34 && !PlaceAt(s.AreaId, nx, ny)) {
            return {nx, ny};
        }
    }
    ADD_FAILURE() << "no way onto " << x << "," << y;
    return {x, y};
}

// A Desert chicken out on (x, y), which holds `tile`.
void PutChickenOut(frmMap& map, GameState& s, int x, int y, byte_t tile) {
    // Writes the chicken's tile first, so the test decides whether the chicken's cell can be
    // entered. Setting the story's chicken timer and calling sync() makes the screen's tmrChicken
    // run.
    s.mapCell(x, y) = tile;
    s.WildChickenX = static_cast<byte_t>(x);
    s.WildChickenY = static_cast<byte_t>(y);
    s.WildChickenType = 1;
    map.story->story.timers.chicken = {true, 800};
    map.story->sync();
}

// Puts the hero beside (x, y) and walks him onto it.
void StepOnto(MapGame& g, frmMap& map, int x, int y) {
    const QPoint from = WalkableNeighbour(g.state(), x, y);
    g.state().HeroX = static_cast<byte_t>(from.x());
    g.state().HeroY = static_cast<byte_t>(from.y());
    // Ends any step wait left from earlier moves, so the key below always walks.
    map.lock.fire();
    g.press(map, KeyToward(from.x(), from.y(), x, y));
}
} // namespace

TEST(WorldMapStory, OpeningSpeechGreetsAFreshTrainingGameInTownOnly) {
    struct Case {
        byte_t area;
        int step;
        bool greets;
    };
    // Only step 0 in town greets, and greeting moves StoryStep to 1. Step 1 in town and step 0 on
    // GroundFloor leave the step as it was.
    for (const Case c :
         {Case{Area::Town, 0, true}, Case{Area::Town, 1, false}, Case{Area::GroundFloor, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "area " << int(c.area) << " step " << c.step);
        MapGame g(c.area, 5, 5);
        g.state().StoryStep = static_cast<byte_t>(c.step);
        frmMap map(g.ctx);
        EXPECT_EQ(map.dialogueOpen(), c.greets);
        EXPECT_EQ(map.story->view->isVisibleTo(&map), c.greets);
        if (c.greets) {
            EXPECT_TRUE(map.story->view->Label2->text().startsWith("Hello.  I'm Frank"));
            EXPECT_EQ(g.state().StoryStep, 1);
        } else {
            EXPECT_EQ(g.state().StoryStep, c.step);
        }
    }
}

TEST(WorldMapStory, TownsfolkTalkOnTheirCells) {
    struct Case {
        byte_t area;
        int x, y;
        const char* speaker;
    };
    const Case cases[] = {
        {Area::Town, 5, 13, "Ken"}, {Area::Town, 22, 21, "Tony"}, {Area::GroundFloor, 16, 10, "Linda"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speaker);
        MapGame g(c.area, 5, 5);
        frmMap map(g.ctx);
        // Walks onto the person's cell from an open neighbour. The box then opens with that
        // person's name as speaker.
        StepOnto(g, map, c.x, c.y);
        ASSERT_EQ(QPoint(g.state().HeroX, g.state().HeroY), QPoint(c.x, c.y));
        ASSERT_TRUE(map.dialogueOpen());
        EXPECT_EQ(map.story->view->Label1->text(), QString::fromLatin1(c.speaker));
        EXPECT_FALSE(map.story->view->Label2->text().isEmpty());
    }
}

TEST(WorldMapStory, CatchingAfterAStepAsksToKeepAndNamesOnlyWhatASaveReadsBack) {
    MapGame g(Area::Desert, 10, 10);
    frmMap map(g.ctx);
    GameState& s = g.state();
    // The chicken stands on an open cell right beside the hero at (10, 10), so one step right
    // meets it.
    PutChickenOut(map, s, 11, 10, FirstTile(false));
    ASSERT_TRUE(map.story->tmrChicken.isActive());
    g.press(map, Vk::Right);
    ASSERT_EQ(s.HeroX, 11);
    ASSERT_TRUE(map.dialogueOpen());
    EXPECT_EQ(s.DialogMode, 2);
    // DialogMode 2 is the keep question, with lblBuy shown as its choice.
    EXPECT_TRUE(map.story->view->lblBuy->isVisibleTo(&map));
    EXPECT_FALSE(map.story->tmrChicken.isActive()) << "the caught chicken leaves the map";

    // The name prompt answers in turn. "Peck " and "Pe\nck" are refused, so the prompt appears
    // three times and "Peck" is stored. Keeping the chicken starts the random chicken timer again.
    g.dialogs.inputs = {QStringLiteral("Peck "), QStringLiteral("Pe\nck"), QStringLiteral("Peck")};
    g.press(map, s.KeySelect);
    EXPECT_FALSE(map.dialogueOpen());
    EXPECT_EQ(g.dialogs.inputPrompts.size(), 3u);
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Peck"));
    EXPECT_EQ(s.ChickenType[0], 1);
    EXPECT_TRUE(map.story->tmrRandChicken.isActive());
}

TEST(WorldMapStory, AChickenOnAnImpassableCellIsCaughtOnlyOnceItMoves) {
    MapGame g(Area::Desert, 10, 10);
    g.state().DrawWeather = 0;
    frmMap map(g.ctx);
    GameState& s = g.state();
    // The cell past the chicken, (12, 10), is open, so the chicken has somewhere to move.
    s.mapCell(12, 10) = FirstTile(false);
    PutChickenOut(map, s, 11, 10, FirstTile(true));

    g.press(map, Vk::Right);
    EXPECT_EQ(s.HeroX, 10) << "the wall stops the hero";
    EXPECT_FALSE(map.dialogueOpen());
    EXPECT_TRUE(map.story->tmrChicken.isActive());

    // It walks on through the wall; the hero goes round and meets it on open ground.
    g.random.push(2);
    // With 2 queued, the chicken timer moves the chicken from x 11 to 12. It may cross the wall
    // tile it stood on.
    map.story->chickenTimerFired();
    ASSERT_EQ(s.WildChickenX, 12);
    // The hero is put on the open cell below the chicken, and his step up meets it there.
    s.HeroX = 12;
    s.HeroY = 11;
    s.mapCell(12, 11) = FirstTile(false);
    map.lock.fire();
    g.press(map, Vk::Up);
    ASSERT_EQ(QPoint(s.HeroX, s.HeroY), QPoint(12, 10));
    EXPECT_TRUE(map.dialogueOpen());
    EXPECT_EQ(s.DialogMode, 2);
}

TEST(WorldMapStory, PlacesOpenTheirScreensForTheRightChicken) {
    struct Case {
        const char* what;
        byte_t area;
        int x, y;
        int chickens;
        ScreenId opens;
        int purpose, active;
    };
    // A purpose or active value of -1 means the 7 set before the step must stay. With one chicken
    // the desk opens Tournaments with chicken 0. With two, the desk and the healing mat go through
    // Choose with purpose 1 or 2.
    const Case cases[] = {
        {"desk, one chicken", Area::UpperFloor, 21, 13, 1, ScreenId::Tournaments, -1, 0},
        {"desk, two chickens", Area::UpperFloor, 21, 13, 2, ScreenId::Choose, 1, -1},
        {"healing, two chickens", Area::GroundFloor, 6, 3, 2, ScreenId::Choose, 2, -1},
        {"attack training", Area::UpperFloor, 12, 3, 1, ScreenId::Kill, 2, -1},
        {"snack shop", Area::GroundFloor, 11, 19, 0, ScreenId::Items, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapGame g(c.area, 5, 5);
        RecordingNavigator recorder(g.ctx);
        g.ctx.navigator = &recorder;
        g.state().ActiveChicken = 7;
        g.state().ChoosePurpose = 7;
        for (int slot = 0; slot < c.chickens; ++slot) {
            g.state().ChickenPower[slot] = 5;
        }
        frmMap map(g.ctx);
        StepOnto(g, map, c.x, c.y);
        EXPECT_EQ(recorder.opened, std::vector<ScreenId>{c.opens});
        EXPECT_EQ(g.state().ChoosePurpose, c.purpose < 0 ? 7 : c.purpose);
        EXPECT_EQ(g.state().ActiveChicken, c.active < 0 ? 7 : c.active);
    }
}

TEST(WorldMapStory, TheAreaListMovingTheHeroReloadsTheMapAndItsWildChicken) {
    for (const ScreenId via : {ScreenId::Worlds, ScreenId::Options2}) {
        SCOPED_TRACE(int(via));
        MapGame g;
        RecordingNavigator recorder(g.ctx);
        g.ctx.navigator = &recorder;
        // ChooseArea(..., 0) runs while Worlds or Options2 is open, as a player's choice would.
        // When the screen returns, the map loads the Desert's tiles and starts the 5000 ms wild
        // chicken timer, with no chicken out yet.
        recorder.onOpen = [&](ScreenId id) {
            if (id == via) {
                ChooseArea(g.state(), 0); // the Desert
            }
        };
        frmMap map(g.ctx);
        EXPECT_FALSE(map.story->tmrRandChicken.isActive()) << "no wild chicken in town";
        const auto town = g.state().MapTiles;
        // F3 opens Worlds and Escape opens Options2. Both must lead to the same reload.
        g.press(map, via == ScreenId::Worlds ? Vk::F3 : Vk::Escape);
        EXPECT_EQ(g.state().AreaId, Area::Desert);
        EXPECT_NE(g.state().MapTiles, town) << "the Desert is generated";
        EXPECT_TRUE(map.story->tmrRandChicken.isActive());
        EXPECT_EQ(map.story->tmrRandChicken.interval(), 5000);
        EXPECT_FALSE(map.story->tmrChicken.isActive());
    }
}

namespace {
// A whole story game driven through its screens, its timers on simulated time.
struct StoryPlay {
    StoryPlay() {
        for (const char* name : {"0.map", "7.map", "8.map"}) {
            EXPECT_TRUE(QFile::copy(kShipped + name, g.file(name)));
        }
        g.useDefaultKeys();
        g.random.fallbackToLow(true);
        // A real picture library, so that screenshots show drawn tiles. DrawWeather 0 keeps the
        // clouds out of the story run.
        g.ctx.pictures = &pictures;
        g.state().DrawWeather = 0;
        // Every modal screen the game opens is steered by modal() below.
        g.dialogs.onModal = [this](QWidget& screen) { modal(screen); };
        QDir().mkpath(QStringLiteral("/tmp/wire"));
    }
    // The destructor's body runs before the members are destroyed. The map is closed and deleted
    // while g, pictures and clock still exist.
    ~StoryPlay() {
        if (map) {
            map->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void modal(QWidget& screen) {
        screen.show();
        if (auto* fresh = qobject_cast<frmNew*>(&screen)) {
            // A new game is set up with chkHard ticked and then confirmed with the select key,
            // after KeyRight.
            fresh->chkHard->setChecked(true);
            key(screen, g.state().KeyRight);
            key(screen, g.state().KeySelect);
        } else if (auto* list = qobject_cast<frmWorlds*>(&screen)) {
            // Two Lefts reach the "--->" button. Each Return then shows the next area name, up to
            // 7 times, until lblName reads areaWanted. If it never matches, whatever is shown gets
            // confirmed.
            key(screen, Vk::Left);
            key(screen, Vk::Left); // "--->"
            for (int i = 0; i < 7 && list->lblName->text() != areaWanted; ++i) {
                key(screen, Vk::Return);
            }
            key(screen, Vk::Left); // "(OK)"
            key(screen, Vk::Return);
        }
    }
    static void key(QWidget& screen, int vk) { QTest::keyClick(&screen, Qt::Key(QtKeyFromVirtualKey(vk))); }
    void start() {
        OpenScreen(g.ctx, ScreenId::New);
        map = g.navigator.find<frmMap>(ScreenId::Map);
        ASSERT_NE(map, nullptr);
        // Each entry pairs a reader of a timer's state with the action to run when it is due. The
        // lambdas read map each time, so they work only after map is set here.
        clock.add([this] { return map->lock.timer; }, [this] { map->lock.fire(); });
        clock.add([this] { return map->story->story.timers.spawn; },
                  [this] { map->story->spawnTimerFired(); });
        clock.add([this] { return map->story->story.timers.chicken; },
                  [this] { map->story->chickenTimerFired(); });
    }
    void press(int vk) {
        key(*map, vk);
        // After each key, sync lets the clock see timers the key started or stopped.
        clock.sync();
    }
    bool boxOpen() const { return map->dialogueOpen(); }
    // "(OK)" until the box stays closed; how many lines were read.
    int readAll() {
        int lines = 0;
        // At most 60 presses, so a box that never closes cannot loop forever.
        while (boxOpen() && lines < 60) {
            press(g.state().KeySelect);
            ++lines;
        }
        return lines;
    }
    void goTo(const QString& area) {
        areaWanted = area;
        // F3 opens frmWorlds, which modal() steers to areaWanted.
        press(Vk::F3);
    }
    // Walks the shortest way over open ground (no doors, stairs or people) to (x, y); stops when the box
    // opens.
    void walkTo(int x, int y) {
        const GameState& s = g.state();
        const QPoint target(x, y);
        // A breadth-first search from the hero. cameFrom maps each reached cell to the cell it was
        // reached from, and the start maps to itself. The search ends when the target is reached
        // or no cells are left.
        std::map<std::pair<int, int>, QPoint> cameFrom;
        std::deque<QPoint> queue{QPoint(s.HeroX, s.HeroY)};
        cameFrom[{s.HeroX, s.HeroY}] = QPoint(s.HeroX, s.HeroY);
        while (!queue.empty() && !cameFrom.count({x, y})) {
            const QPoint at = queue.front();
            queue.pop_front();
            for (const QPoint d : {QPoint(0, 1), QPoint(0, -1), QPoint(-1, 0), QPoint(1, 0)}) {
                const QPoint n = at + d;
                if (n.x() < 1 || n.y() < 1 || n.x() > kMapWidth || n.y() > kMapHeight ||
                    cameFrom.count({n.x(), n.y()})) {
                    continue;
                }
                const int tile = s.mapCell(n.x(), n.y());
                const bool open = !IsImpassable(tile) && tile != 4 && tile != 33 && tile != 34 &&
                                  !PlaceAt(s.AreaId, n.x(), n.y());
                // The target itself may be a door, stairs, a person or a place, as long as it can
                // be entered, so a walk can end on one.
                if (open || (n == target && !IsImpassable(tile))) {
                    cameFrom[{n.x(), n.y()}] = at;
                    queue.push_back(n);
                }
            }
        }
        ASSERT_TRUE(cameFrom.count({x, y})) << "no way to " << x << "," << y;
        std::vector<QPoint> path;
        // Follows the links back from the target to the hero, which gives the path in reverse. It
        // is then walked from its last entry to its first.
        for (QPoint at = target; at != QPoint(s.HeroX, s.HeroY); at = cameFrom[{at.x(), at.y()}]) {
            path.push_back(at);
        }
        for (auto it = path.rbegin(); it != path.rend() && !boxOpen(); ++it) {
            // Moves the clock on by one step interval first, so the step lock has run out and each
            // press moves exactly one cell. The walk stops once a box opens, because keys then go
            // to the box.
            clock.advance(StepLock::kIntervalMs);
            press(KeyToward(s.HeroX, s.HeroY, it->x(), it->y()));
            ASSERT_EQ(QPoint(s.HeroX, s.HeroY), *it);
        }
    }
    void screenshot(const QString& name) {
        // Handles pending events so that paints are done before the grab.
        QCoreApplication::processEvents();
        EXPECT_TRUE(map->grab().save(QStringLiteral("/tmp/wire/") + name + QStringLiteral(".png")));
    }
    TestGame g;
    PictureLibrary pictures;
    SimClock clock;
    frmMap* map = nullptr;
    QString areaWanted;
};
} // namespace

TEST(StoryModeEndToEnd, ATrainingGameLearnsTheRopesAndCatchesADesertChicken) {
    StoryPlay play;
    play.start();
    GameState& s = play.g.state();
    ASSERT_EQ(s.AreaId, Area::Town);
    // A new game starts in town at (4, 22) with the opening speech. Its seven lines bring
    // StoryStep to 7.
    ASSERT_EQ(QPoint(s.HeroX, s.HeroY), QPoint(4, 22));
    ASSERT_TRUE(play.boxOpen()) << "the opening speech";
    play.screenshot(QStringLiteral("opening_speech"));
    EXPECT_EQ(play.readAll(), 7);
    EXPECT_EQ(s.StoryStep, 7);

    // Walking in town says nothing; the Desert is where the next lesson is.
    const QPoint besideStart = WalkableNeighbour(s, 4, 22);
    // Walking one cell in town opens no box, which shows the next lesson waits elsewhere.
    play.walkTo(besideStart.x(), besideStart.y());
    EXPECT_FALSE(play.boxOpen());
    play.goTo(QStringLiteral("Desert"));
    ASSERT_EQ(s.AreaId, Area::Desert);
    ASSERT_EQ(QPoint(s.HeroX, s.HeroY), QPoint(1, 1));
    ASSERT_TRUE(play.boxOpen()) << "the Desert's lesson starts on arrival, not after a step";
    // Six Desert lines bring the step to 13. Cells (2, 1) and (3, 1) are then made open, so the
    // walk to the chicken at (3, 1) has a path.
    EXPECT_EQ(play.readAll(), 6);
    s.mapCell(2, 1) = FirstTile(false);
    s.mapCell(3, 1) = FirstTile(false);
    EXPECT_EQ(s.StoryStep, 13) << "waiting for a chicken";

    // Five seconds on, a chicken comes out beside the hero.
    play.clock.advance(4000);
    EXPECT_FALSE(play.map->story->story.timers.chickenOut());
    play.g.random.push({3, 1, 30});
    play.clock.advance(1000);
    ASSERT_TRUE(play.map->story->story.timers.chickenOut());
    play.screenshot(QStringLiteral("wild_chicken"));
    play.walkTo(3, 1);
    ASSERT_TRUE(play.boxOpen());
    EXPECT_EQ(s.DialogMode, 2);
    EXPECT_TRUE(play.map->story->view->lblBuy->isVisible());
    play.screenshot(QStringLiteral("keep_question"));
    // "Sandy," is refused and "Sandy" is kept. The new chicken has full health.
    play.g.dialogs.inputs = {QStringLiteral("Sandy,"), QStringLiteral("Sandy")};
    play.press(s.KeySelect);
    EXPECT_FALSE(play.boxOpen());
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Sandy"));
    EXPECT_EQ(s.ChickenType[0], 1);
    EXPECT_EQ(s.ChickenHP[0], s.ChickenMaxHP[0]);

    // Back in town the lessons go on: the store, the inn, the tournament building.
    play.goTo(QStringLiteral("Town"));
    ASSERT_EQ(s.AreaId, Area::Town);
    // Back at the cell beside the start, one line is read and the step becomes 14. Each of the
    // three places then reads at least one line and moves the step on, ending at 50.
    play.walkTo(besideStart.x(), besideStart.y());
    ASSERT_TRUE(play.boxOpen());
    EXPECT_EQ(play.readAll(), 1);
    EXPECT_EQ(s.StoryStep, 14);
    for (const QPoint place : {QPoint(11, 22), QPoint(5, 7), QPoint(19, 15)}) {
        SCOPED_TRACE(testing::Message() << place.x() << "," << place.y());
        const int before = s.StoryStep;
        play.walkTo(place.x(), place.y());
        ASSERT_EQ(QPoint(s.HeroX, s.HeroY), place);
        ASSERT_TRUE(play.boxOpen());
        EXPECT_GT(play.readAll(), 0);
        EXPECT_GT(s.StoryStep, before);
    }
    EXPECT_EQ(s.StoryStep, 50);
    EXPECT_FALSE(play.boxOpen());
    EXPECT_GT(play.clock.now(), 5000);
}

TEST(WorldMapStory, AFightsOutcomeSpeaksInTheMapsBox) {
    MapGame g;
    frmMap map(g.ctx);
    // CarryOut puts the fight's lines into the map's box in order, spoken by the trainer, with
    // DialogMode 1.
    AfterFight after;
    after.storyLines = {QStringLiteral("Peck has gained a new level!"),
                        QStringLiteral("We won $2 and no experience.")};
    after.music = 3;
    CarryOut(g.ctx, after);
    ASSERT_TRUE(map.dialogueOpen());
    EXPECT_EQ(map.story->view->Label2->text(), QStringLiteral("Peck has gained a new level!"))
        << "the first line is read first";
    EXPECT_EQ(map.story->view->Label1->text(), QStringLiteral("Frank"));
    EXPECT_EQ(g.state().DialogMode, 1);
    g.press(map, g.state().KeySelect);
    ASSERT_TRUE(map.dialogueOpen());
    EXPECT_EQ(map.story->view->Label2->text(), QStringLiteral("We won $2 and no experience."))
        << "then the next, not lost";
    g.press(map, g.state().KeySelect);
    EXPECT_FALSE(map.dialogueOpen());
}

namespace {
// A rank-10 chicken in the fighting slot of a story game.
void GiveStrongChicken(GameState& s) {
    // Stats high enough that the tests can end each fight by setting OppHP to 0. ChickenExpNext
    // 999 keeps a level-up out of the fight's outcome.
    s.FightMode = FightModeId::Story;
    s.ActiveChicken = 0;
    s.ChickenName[0] = QStringLiteral("Peck");
    s.ChickenType[0] = ChickenTypeId::Earth;
    s.ChickenRank[0] = 10;
    s.ChickenPower[0] = 60;
    s.ChickenDefense[0] = 60;
    s.ChickenSpeed[0] = 60;
    s.ChickenMaxHP[0] = 60;
    s.ChickenHP[0] = 60;
    s.ChickenAttack[0] = 10;
    s.ChickenArmor[0] = 3;
    s.ChickenExpNext[0] = 999;
}
} // namespace

// A won game may fight the final again: Myst's scene, the fight, and back to the map; the ending does not
// play again and nothing opens over the title.
TEST(WorldMapRoads, AWonGameFightsTheFinalAgainAndComesBackToTheMap) {
    MapGame g(Area::UpperFloor, 30, 5);
    GameState& s = g.state();
    GiveStrongChicken(s);
    // A game already past the ending, standing at the final stage, on UpperFloor at (30, 5).
    s.GameLevel = kEndingGameLevel;
    s.Stage = kFinalStage;
    OpenScreen(g.ctx, ScreenId::Map);
    ASSERT_TRUE(g.navigator.isLoaded(ScreenId::Map));
    std::vector<QString> shown;
    g.dialogs.onModal = [&](QWidget& screen) {
        shown.push_back(screen.objectName());
        if (screen.objectName() == QStringLiteral("frmTournaments")) {
            auto& list = static_cast<frmTournaments&>(screen);
            EXPECT_EQ(list.lblName->text(), QStringLiteral("Castle"));
            // The list shows Castle. Down moves to "(OK)" and Return confirms it.
            QTest::keyClick(&list, Qt::Key_Down); // "(OK)"
            QTest::keyClick(&list, Qt::Key_Return);
        } else if (screen.objectName() == QStringLiteral("frmEnd")) {
            QTest::keyClick(&screen, Qt::Key_Return);
            EXPECT_FALSE(screen.isVisible()) << "Myst's scene closes on a key; the ending would not";
        } else if (screen.objectName() == QStringLiteral("frmFight")) {
            auto& fight = static_cast<frmFight&>(screen);
            s.OppHP = 0;
            // With OppHP 0, winCheck sets onEnemyDead. Calling it runs the win without playing the
            // fight.
            fight.engine().winCheck();
            ASSERT_TRUE(fight.onEnemyDead);
            fight.onEnemyDead();
        }
    };
    // The expected order of screens is the list, then Myst's scene, then the fight. No second
    // frmEnd is shown, GameLevel stays at the ending, and SceneLevel goes back to 0.
    OpenScreen(g.ctx, ScreenId::Tournaments);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("frmTournaments"), QStringLiteral("frmEnd"),
                                           QStringLiteral("frmFight")}));
    EXPECT_TRUE(g.navigator.isLoaded(ScreenId::Map)) << "back to the map";
    EXPECT_FALSE(g.navigator.isLoaded(ScreenId::Title));
    EXPECT_EQ(s.GameLevel, kEndingGameLevel);
    EXPECT_EQ(s.SceneLevel, 0);
}

// With the town's map file gone, choosing Town moves nothing: the hero stays in the Desert, on its tiles,
// and is told why.
TEST(WorldMapRoads, AMissingTownMapLeavesTheHeroWhereHeWas) {
    MapGame g(Area::Desert, 12, 9);
    GameState& s = g.state();
    s.GameLevel = 1;
    OpenScreen(g.ctx, ScreenId::Map);
    auto* map = g.navigator.find<frmMap>(ScreenId::Map);
    ASSERT_NE(map, nullptr);
    // The town's file is removed after the map has opened, so only the later move to Town fails.
    // before holds the state to compare against.
    ASSERT_TRUE(QFile::remove(g.file("0.map")));
    const GameState before = s;
    g.dialogs.onModal = [&](QWidget& screen) {
        if (screen.objectName() == QStringLiteral("frmWorlds")) {
            auto& list = static_cast<frmWorlds&>(screen);
            EXPECT_EQ(list.lblName->text(), QStringLiteral("Town"));
            QTest::keyClick(&list, Qt::Key_Down); // "(OK)"
            QTest::keyClick(&list, Qt::Key_Return);
            EXPECT_TRUE(list.isVisible()) << "the list stays open for another choice";
        }
    };
    // F3 opens the list, which tries Town and fails. Area, cell, tiles and music must all stay as
    // they were, and an error message names 0.map.
    g.press(*map, Vk::F3);
    EXPECT_EQ(s.AreaId, Area::Desert);
    EXPECT_EQ(s.HeroX, 12);
    EXPECT_EQ(s.HeroY, 9);
    EXPECT_EQ(s.MapTiles, before.MapTiles);
    EXPECT_EQ(s.MusicTrack, before.MusicTrack);
    ASSERT_FALSE(g.dialogs.messages.empty());
    EXPECT_TRUE(g.dialogs.messages.back().text.contains(QStringLiteral("0.map")));
    EXPECT_EQ(g.dialogs.messages.back().icon, MsgIcon::Error);
}

// The story's road on the real screens, from prepared games where walking would be long: a tournament
// win with its winnings, a save and a load, then the final, Myst's scene and the ending, to the title.
TEST(StoryModeEndToEnd, ATournamentWinASaveAndALoadThenTheFinalAndTheEnding) {
    MapGame g;
    GameState& s = g.state();
    GiveStrongChicken(s);
    // Every save slot starts empty, and Cash 10 gives a base to measure the winnings against.
    s.SaveSlotNames.fill(kEmptySlotTitle);
    s.Cash = 10;
    s.Stage = 0;
    OpenScreen(g.ctx, ScreenId::Map);
    auto* map = g.navigator.find<frmMap>(ScreenId::Map);
    ASSERT_NE(map, nullptr);
    int slot = 1;
    std::vector<QString> shown;
    g.dialogs.onModal = [&](QWidget& screen) {
        const QString name = screen.objectName();
        shown.push_back(name);
        if (name == QStringLiteral("frmTournaments")) {
            QTest::keyClick(&screen, Qt::Key_Down); // "(OK)"
            QTest::keyClick(&screen, Qt::Key_Return);
        } else if (name == QStringLiteral("frmFight")) {
            auto& fight = static_cast<frmFight&>(screen);
            s.OppHP = 0;
            fight.engine().winCheck();
            ASSERT_TRUE(fight.onEnemyDead);
            fight.onEnemyDead();
        } else if (name == QStringLiteral("frmGame")) {
            // Down is pressed slot times, so slot 1 picks the second file. Return confirms it.
            for (int i = 0; i < slot; ++i) {
                QTest::keyClick(&screen, Qt::Key_Down);
            }
            QTest::keyClick(&screen, Qt::Key_Return);
        } else if (name == QStringLiteral("frmEnd")) {
            // A scene before a fight closes on a key; the ending runs into its credits first.
            auto& end = static_cast<frmEnd&>(screen);
            QTest::keyClick(&end, Qt::Key_Return);
            // A scene before a fight closes on the first Return, so the loop is skipped. The
            // ending stays open and is ticked until its credits reach the last step, then a second
            // Return closes it.
            while (end.isVisible() && end.player().step() < kCreditsLastStep) {
                end.tick();
            }
            if (end.isVisible()) {
                QTest::keyClick(&end, Qt::Key_Return);
            }
            EXPECT_FALSE(end.isVisible());
        }
    };
    const auto readTheBox = [&] {
        QStringList lines;
        // Reads at most 10 lines. Each line's text is taken before the select key moves on.
        for (int i = 0; i < 10 && map->dialogueOpen(); ++i) {
            lines << map->story->view->Label2->text();
            g.press(*map, s.KeySelect);
        }
        return lines;
    };

    // The Desert tournament: won, and the box says what it paid.
    OpenScreen(g.ctx, ScreenId::Tournaments);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("frmTournaments"), QStringLiteral("frmFight")}));
    const QStringList said = readTheBox();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.front().startsWith(QStringLiteral("We won $"))) << said.front().toStdString();
    const int cashWon = s.Cash;
    EXPECT_GT(cashWon, 10);

    // Saved in town to FILE 2, the money spent, then loaded back.
    shown.clear();
    // F5 in town opens frmGame to save. Slot 1 is then named after the trainer, and its file
    // exists.
    g.press(*map, Vk::F5);
    ASSERT_EQ(shown, std::vector<QString>{QStringLiteral("frmGame")});
    EXPECT_EQ(s.SaveSlotNames[1], QStringLiteral("Frank"));
    EXPECT_TRUE(QFile::exists(SavedGamePath(g.ctx, 1)));
    // Cash is zeroed and SaveMode cleared, so opening Game loads. Loading slot 1 brings back the
    // winnings and leaves the map loaded.
    s.Cash = 0;
    s.SaveMode = kFalse;
    OpenScreen(g.ctx, ScreenId::Game);
    EXPECT_EQ(s.Cash, cashWon);
    EXPECT_TRUE(g.navigator.isLoaded(ScreenId::Map));

    // Later, the town title won: the final, Myst's scene, the fight, the ending and the title.
    shown.clear();
    // GameLevel 7 at the final stage plays the list, Myst's scene, the fight and the ending. The
    // game then ends on the title, with the map and the fight unloaded.
    s.GameLevel = 7;
    s.Stage = kFinalStage;
    OpenScreen(g.ctx, ScreenId::Tournaments);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("frmTournaments"), QStringLiteral("frmEnd"),
                                           QStringLiteral("frmFight"), QStringLiteral("frmEnd")}));
    EXPECT_EQ(s.GameLevel, kEndingGameLevel);
    EXPECT_TRUE(g.navigator.isLoaded(ScreenId::Title));
    EXPECT_FALSE(g.navigator.isLoaded(ScreenId::Map));
    EXPECT_FALSE(g.navigator.isLoaded(ScreenId::Fight)) << "nothing opens over the title";
}

// The player spends longer in a place's screen than a step lasts: the first key after it walks.
TEST(WorldMapScreen, TheFirstKeyAfterAPlacesScreenWalks) {
    MapGame g(Area::GroundFloor, 11, 18);
    // Every cell holds tile 14. Only the place at (11, 19) acts when the hero steps down from (11,
    // 18).
    g.state().MapTiles.fill(14);
    frmMap map(g.ctx);
    std::vector<QString> shown;
    g.dialogs.onModal = [&](QWidget& screen) { shown.push_back(screen.objectName()); };
    g.press(map, Vk::Down); // onto the snack shop's cell
    ASSERT_EQ(g.state().HeroY, 19);
    ASSERT_EQ(shown, std::vector<QString>{QStringLiteral("frmItems")});
    // No lock.fire() before this press. The hero walks only if the map has ended the step wait
    // after the shop's screen returned.
    g.press(map, Vk::Down);
    EXPECT_EQ(g.state().HeroY, 20) << "the key after the shop closed was not swallowed";
}

// The area list leaves the weather as it is; only the menu and the options set it again.
TEST(WorldMapScreen, TheAreaListLeavesTheWeatherAlone) {
    MapGame g;
    g.state().DrawWeather = 1;
    frmMap map(g.ctx);
    // Cloud state set by hand. It must come through F3 unchanged, with Timer1 still running.
    map.weather.clouds[0].visible = false;
    map.weather.clouds[0].left = 17;
    g.press(map, Vk::F3); // the list opens and closes without a move
    EXPECT_FALSE(map.weather.clouds[0].visible);
    EXPECT_EQ(map.weather.clouds[0].left, 17);
    EXPECT_TRUE(map.Timer1.isActive());
}

// Clouds seen from above: a little see-through, with their shadow on the ground.
TEST(WorldMapScreen, CloudsLetTheGroundShowAndCastAShadow) {
    MapGame g;
    g.state().DrawWeather = 0;
    // DrawWeather 0 so that no tick moves the cloud between the two grabs. The real pictures make
    // the ground and the cloud visible in them.
    PictureLibrary pictures;
    g.ctx.pictures = &pictures;
    frmMap map(g.ctx);
    map.show();
    const QImage clear = map.main->grab().toImage();
    Cloud& cloud = map.weather.clouds[0];
    cloud.visible = true;
    cloud.left = 200;
    cloud.top = 150;
    map.main->update();
    const QImage cloudy = map.main->grab().toImage();
    if (qEnvironmentVariableIsSet("VORLUND_SCREENSHOTS")) {
        cloudy.save(qEnvironmentVariable("VORLUND_SCREENSHOTS") + QStringLiteral("/clouds.png"));
    }
    const QImage picture = pictures.extra(QStringLiteral("cloud1"));
    ASSERT_FALSE(picture.isNull());
    // The cloud picture's centre, placed on screen at the cloud's top-left. A screen pixel unlike
    // both the bare picture and the clear ground shows the two were blended.
    const QPoint middle(picture.width() / 2, picture.height() / 2);
    const QPoint at = QPoint(cloud.left, cloud.top) + middle;
    EXPECT_NE(cloudy.pixel(at), picture.pixel(middle)) << "the ground shows through";
    EXPECT_NE(cloudy.pixel(at), clear.pixel(at));
    // Below and right of the cloud, past its own edge, the ground is darker.
    const QPoint shadow(cloud.left + picture.width() + 4, cloud.top + picture.height() / 2 + 20);
    bool darker = false;
    for (int dx = -8; dx <= 8 && !darker; ++dx) {
        const QPoint p = shadow + QPoint(dx, 0);
        darker = qGray(cloudy.pixel(p)) < qGray(clear.pixel(p));
    }
    EXPECT_TRUE(darker);
}
