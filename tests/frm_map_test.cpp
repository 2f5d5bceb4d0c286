#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QTest>

#include "core/picture_library.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "support/test_game.h"
#include "ui/navigator.h"
#include "world/frm_map.h"
#include "world/map_file.h"
#include "world/map_tables.h"

namespace {
const QString kShipped = QStringLiteral(VORLUND_OUT_DIR "/");

// A game with the shipped town maps in its folder, standing in the town.
struct MapGame : TestGame {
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
    void press(frmMap& map, int vk) { QTest::keyClick(&map, static_cast<Qt::Key>(QtKeyFromVirtualKey(vk))); }
};
} // namespace

TEST(WorldMapScreen, OpensOnTheGivenPlaceWithTownMusicAndServesTheDialogue) {
    MapGame g;
    g.state().HeroFacing = 0;
    OpenScreen(g.ctx, ScreenId::Map);
    auto* map = g.navigator.find<frmMap>(ScreenId::Map);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->size(), QSize(800, 600));
    EXPECT_EQ(map->main->geometry(), QRect(40, 32, 719, 540));
    EXPECT_EQ(g.state().HeroFacing, 3);
    EXPECT_EQ(g.state().MusicTrack, 3);
    EXPECT_EQ(g.sound.music.back(), 3);
    EXPECT_EQ(g.ctx.dialogue, map);
    EXPECT_FALSE(map->dialogueOpen());
    // The view shows the town's start cell under the hero, drawn the renderer's way.
    MapRenderer renderer(PictureLibrary{});
    QImage expected = MapRenderer::blankView();
    renderer.drawView(g.state(), false, expected);
    EXPECT_EQ(map->view(), expected);
    map->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g.navigator.isLoaded(ScreenId::Map));
}

TEST(WorldMapScreen, SavingOutsideTownIsRefusedInTheDialogueBoxWhichTakesTheKeys) {
    MapGame g(Area::Desert, 1, 1);
    frmMap map(g.ctx);
    g.sound.effects.clear();
    g.press(map, 116); // F5
    EXPECT_TRUE(map.dialogueOpen());
    EXPECT_EQ(map.Label2->text(), "I can only save in town.");
    EXPECT_EQ(map.Label1->text(), "Frank");
    EXPECT_EQ(g.state().DialogMode, 1);
    EXPECT_EQ(g.sound.effects, std::vector<int>{2});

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
    g.press(map, Vk::Up);
    EXPECT_EQ(g.state().AreaId, Area::GroundFloor);
    EXPECT_EQ(g.state().HeroY, 21);
    EXPECT_EQ(g.sound.effects.back(), 11) << "the door sound";
    EXPECT_TRUE(map.moveTrue.isActive());
    EXPECT_EQ(map.moveTrue.interval(), 135);
    EXPECT_TRUE(map.moveTrue.isSingleShot());
    g.press(map, Vk::Up);
    EXPECT_EQ(g.state().HeroY, 21) << "one step per 135 ms";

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
    g.press(map, Vk::Up);
    ASSERT_EQ(g.state().HeroY, 3);
    EXPECT_TRUE(map.dialogueOpen());
    EXPECT_EQ(map.Label2->text(), "I dont have any chickens to heal.");
}

TEST(WorldMapScreen, WeatherFollowsTheSettingAndTheArea) {
    MapGame g;
    g.state().DrawWeather = 1;
    frmMap town(g.ctx);
    EXPECT_TRUE(town.Timer1.isActive());
    EXPECT_EQ(town.Timer1.interval(), 400);
    MapGame inside(Area::GroundFloor, 5, 5);
    inside.state().DrawWeather = 1;
    frmMap indoors(inside.ctx);
    EXPECT_FALSE(indoors.Timer1.isActive());
    EXPECT_FALSE(indoors.weather.clouds[0].visible);
}

TEST(WorldMapScreen, KeysAndPlacesOpenTheirScreens) {
    MapGame g(Area::GroundFloor, 6, 4);
    RecordingNavigator recorder(g.ctx);
    g.ctx.navigator = &recorder;
    g.state().ChickenPower[0] = 5;
    frmMap map(g.ctx);
    g.press(map, Vk::Escape);
    g.press(map, 114); // F3
    g.press(map, 113); // F2
    g.press(map, 116); // F5
    g.press(map, 119); // F8
    EXPECT_EQ(recorder.opened,
              (std::vector<ScreenId>{ScreenId::Options2, ScreenId::Worlds, ScreenId::Character,
                                     ScreenId::Game, ScreenId::Options}));
    EXPECT_EQ(g.state().SaveMode, kTrue);

    recorder.opened.clear();
    g.press(map, Vk::Up); // the healing mat with one chicken
    EXPECT_EQ(recorder.opened, std::vector<ScreenId>{ScreenId::Kill});
    EXPECT_EQ(g.state().ChoosePurpose, 4);
    EXPECT_EQ(g.state().ActiveChicken, 0);
}

TEST(WorldMapScreen, QuittingFromTheMenuGoesToTheTitle) {
    MapGame g;
    RecordingNavigator recorder(g.ctx);
    g.ctx.navigator = &recorder;
    recorder.onOpen = [&](ScreenId id) {
        if (id == ScreenId::Options2) {
            g.state().QuitToTitle = kTrue;
        }
    };
    auto* map = new frmMap(g.ctx);
    map->setAttribute(Qt::WA_DeleteOnClose);
    map->show();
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
    QTest::mouseClick(map.add0, Qt::LeftButton, Qt::NoModifier, {8, 8});
    EXPECT_EQ(g.sound.effects, std::vector<int>{2});
}
