/*
 * Exercises the step rule and the map key handling on small maps that WalkGame writes into the
 * test game's directory as 0.map, 7.map and 8.map. step() calls StepHero directly. key() goes
 * through HandleMapKey, which also drives the story, the weather and the step lock, and it records
 * every place a step reports. walk() fires the lock before pressing, so a key is not swallowed by
 * the lock that an earlier step started. The last test calls ArriveAtPlace alone to check what
 * each place opens.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/keys.h"
#include "rules/world/map_file.h"
#include "rules/world/map_keys.h"
#include "rules/world/map_tables.h"
#include "rules/world/map_walk.h"
#include "rules/world/story_on_map.h"
#include "rules/world/weather.h"
#include "support/test_game.h"

namespace {

// Gives every cell the same tile, so a map differs only where SetTile changes it.
MapTiles plain(byte_t floor) {
    MapTiles map{};
    map.fill(floor);
    return map;
}

// A town with a wall at (3, 3) and a door at (10, 10); a ground floor with the same door and stairs at
// (20, 20); an upper floor with those stairs and a door at (30, 5).
struct WalkGame : TestGame {
    // The town floor 35, the ground floor 14 and the upper floor 15 are the plain tiles the hero
    // walks on in these tests.
    MapTiles town = plain(35);
    MapTiles ground = plain(14);
    MapTiles upper = plain(15);
    // A key-driven step starts this lock, and while it runs, movement keys do nothing.
    StepLock lock;
    Weather weather;
    StoryOnMap story{ctx};
    std::vector<Place> arrivals;

    WalkGame() {
        SetTile(town, 3, 3, 5);
        SetTile(town, 10, 10, TileId::Door);
        SetTile(ground, 10, 10, TileId::Door);
        SetTile(ground, 20, 20, TileId::StairsUp);
        SetTile(upper, 20, 20, TileId::StairsDown);
        SetTile(upper, 30, 5, TileId::Door);
        // The maps are written to disk because a door or stairs reads its target map from file,
        // and a missing file makes the step fail.
        EXPECT_TRUE(WriteMapFile(file("0.map"), town));
        EXPECT_TRUE(WriteMapFile(file("7.map"), ground));
        EXPECT_TRUE(WriteMapFile(file("8.map"), upper));
        useDefaultKeys();
        // StoryStep 50 is past the tutorial, so town steps open no speech unless a test lowers it.
        state().StoryStep = 50;
        // The hero starts at (2, 3), just west of the wall at (3, 3).
        place(Area::Town, 2, 3);
    }
    void place(byte_t area, int x, int y) {
        state().AreaId = area;
        // The current map lives in the state, so placing the hero also has to copy the matching
        // tiles.
        state().MapTiles = area == Area::Town ? town : area == Area::GroundFloor ? ground : upper;
        state().HeroX = static_cast<byte_t>(x);
        state().HeroY = static_cast<byte_t>(y);
    }
    StepResult step(int facing) { return StepHero(state(), facing, AppDir(ctx), random); }
    MapKeyResult key(int k) {
        const MapKeyResult r = HandleMapKey(ctx, k, story, lock, weather);
        // arrivals only collects places reached through key presses, never through step().
        if (r.step.place) {
            arrivals.push_back(*r.step.place);
        }
        return r;
    }
    // A key press after the step timer has fired.
    MapKeyResult walk(int k) {
        lock.fire();
        return key(k);
    }
};
} // namespace

// Right turns the hero to facing 2, but (3, 3) is the wall. So the hero turns from 3 to 2 without
// moving, no effect plays, the first cloud keeps its start and the lock stays idle.
TEST(MapWalk, BumpTurnsWithoutMovingSoundOrRedraw) {
    WalkGame g;
    g.state().HeroFacing = 3;
    const MapKeyResult r = g.key(Vk::Right);
    EXPECT_EQ(r.command, MapCommand::None);
    EXPECT_FALSE(r.step.moved);
    EXPECT_EQ(g.state().HeroFacing, 2);
    EXPECT_EQ(g.state().HeroX, 2);
    EXPECT_EQ(g.state().HeroY, 3);
    EXPECT_TRUE(g.sound.effects.empty());
    EXPECT_TRUE(g.arrivals.empty());
    EXPECT_FALSE(g.lock.running()) << "a bump does not hold the next step back";
    EXPECT_EQ(g.weather.clouds[0].left, kCloudStarts[0].left);
}

TEST(MapWalk, WalkingOffAnEdgeWrapsToTheOtherSide) {
    WalkGame g;
    const struct {
        int x, y, facing, toX, toY;
    } cases[] = {{1, 5, 0, 40, 5}, {7, 1, 1, 7, 30}, {40, 9, 2, 1, 9}, {12, 30, 3, 12, 1}};
    for (const auto& c : cases) {
        g.place(Area::Town, c.x, c.y);
        const StepResult r = g.step(c.facing);
        EXPECT_TRUE(r.moved);
        EXPECT_EQ(g.state().HeroX, c.toX);
        EXPECT_EQ(g.state().HeroY, c.toY);
        EXPECT_EQ(g.state().HeroFacing, c.facing);
    }
}

// HeroStep flips 0→1→0 with each step. A step taken from frame 0 plays effect 15, and one taken
// from frame 1 plays 16.
TEST(MapWalk, FootstepsAlternateWithTheWalkingFrame) {
    WalkGame g;
    g.state().HeroStep = 0;
    g.place(Area::Town, 20, 20);
    EXPECT_EQ(g.step(3).effects, std::vector<int>{15});
    EXPECT_EQ(g.state().HeroStep, 1);
    EXPECT_EQ(g.step(3).effects, std::vector<int>{16});
    EXPECT_EQ(g.state().HeroStep, 0);
}

TEST(MapWalk, DoorsLeadFromTownToGroundFloorAndBackAndFromUpperFloorToTown) {
    WalkGame g;
    g.place(Area::Town, 9, 10);
    g.state().HeroStep = 0;
    // Facing 2 from (9, 10) enters the door at (10, 10), and the hero lands at (10, 10) on the
    // ground floor. HeroStep 0 gives StepA, followed by Door.
    StepResult r = g.step(2);
    EXPECT_TRUE(r.moved && r.door && r.areaChanged);
    EXPECT_EQ(g.state().AreaId, Area::GroundFloor);
    EXPECT_EQ(g.state().MapTiles, g.ground);
    EXPECT_EQ(g.state().HeroX, 10);
    EXPECT_EQ(g.state().HeroY, 10);
    EXPECT_EQ(r.effects, (std::vector<int>{Effect::StepA, Effect::Door}));

    // Standing on the landing door does nothing more. Stepping up to (10, 9) and then back down
    // enters the door again.
    g.step(1); // off the door
    r = g.step(3);
    EXPECT_TRUE(r.door);
    EXPECT_EQ(g.state().AreaId, Area::Town);
    EXPECT_EQ(g.state().MapTiles, g.town);

    g.place(Area::UpperFloor, 29, 5);
    r = g.step(2);
    EXPECT_TRUE(r.door);
    EXPECT_EQ(g.state().AreaId, Area::Town) << "a door upstairs leads to the town, not the ground floor";
    EXPECT_EQ(g.state().MapTiles, g.town);
}

TEST(MapWalk, StairsSwitchTheFloorsWithoutTheDoorSound) {
    WalkGame g;
    // Facing 3 from (20, 19) enters StairsUp at (20, 20), and the hero lands on StairsDown at the
    // same cell. With HeroStep 1 only StepB plays.
    g.place(Area::GroundFloor, 20, 19);
    g.state().HeroStep = 1;
    StepResult r = g.step(3);
    EXPECT_TRUE(r.areaChanged);
    EXPECT_FALSE(r.door);
    EXPECT_EQ(g.state().AreaId, Area::UpperFloor);
    EXPECT_EQ(g.state().MapTiles, g.upper);
    EXPECT_EQ(r.effects, std::vector<int>{Effect::StepB});
    // Moving east to (21, 20) and then back west onto the stairs takes the hero down again.
    g.step(2);
    g.step(0);
    EXPECT_EQ(g.state().AreaId, Area::GroundFloor);
    EXPECT_EQ(g.state().MapTiles, g.ground);
}

TEST(MapWalk, DoorToAMissingMapLeavesTheGameWhereItWas) {
    WalkGame g;
    // With 7.map gone the door's target cannot be read. The step must leave position, frame, map,
    // sounds and lock as they were, and the failure must name the file.
    ASSERT_TRUE(QFile::remove(g.file("7.map")));
    g.place(Area::Town, 9, 10);
    g.state().HeroStep = 0;
    const MapKeyResult r = g.key(Vk::Right);
    EXPECT_EQ(r.command, MapCommand::StepFailed);
    EXPECT_TRUE(r.step.failure.contains("7.map")) << r.step.failure.toStdString();
    EXPECT_EQ(g.state().AreaId, Area::Town);
    EXPECT_EQ(g.state().HeroX, 9);
    EXPECT_EQ(g.state().HeroY, 10);
    EXPECT_EQ(g.state().HeroStep, 0);
    EXPECT_EQ(g.state().MapTiles, g.town);
    EXPECT_TRUE(g.sound.effects.empty());
    EXPECT_FALSE(g.lock.running());
}

TEST(MapWalk, UpperFloorJumpPairWithItsSound) {
    WalkGame g;
    // Entering (15, 12) from the west jumps the hero to (5, 3) with two effects, the last being
    // 12. Entering (5, 3) from below jumps back to (15, 12).
    g.place(Area::UpperFloor, 14, 12);
    StepResult r = g.step(2);
    EXPECT_TRUE(r.jumped);
    EXPECT_EQ(g.state().HeroX, 5);
    EXPECT_EQ(g.state().HeroY, 3);
    EXPECT_EQ(r.effects.size(), 2u);
    EXPECT_EQ(r.effects.back(), 12);

    g.step(3); // (5, 4)
    r = g.step(1);
    EXPECT_TRUE(r.jumped);
    EXPECT_EQ(g.state().HeroX, 15);
    EXPECT_EQ(g.state().HeroY, 12);

    // The same cell on the ground floor is plain floor, so the hero just walks onto it.
    g.place(Area::GroundFloor, 14, 12);
    r = g.step(2);
    EXPECT_FALSE(r.jumped) << "only the upper floor jumps";
    EXPECT_EQ(g.state().HeroX, 15);
}

TEST(MapKeys, DialogueBoxTakesEveryKeyFirst) {
    WalkGame g;
    // While the box is open, every key returns Dialogue, including movement keys, and nothing else
    // changes.
    g.story.box.open = true;
    for (int k : {Vk::Escape, Vk::Return, Vk::F5, Vk::Right}) {
        EXPECT_EQ(g.key(k).command, MapCommand::Dialogue);
    }
    EXPECT_TRUE(g.sound.effects.empty());
    EXPECT_EQ(g.state().HeroX, 2);
    EXPECT_EQ(g.state().HeroFacing, 0);
}

TEST(MapKeys, ScreensOpenWithTheClickSoundEvenWhileTheStepTimerRuns) {
    WalkGame g;
    // A running lock does not hold back screen keys. Each one plays Select, and F5 in town also
    // sets SaveMode.
    g.lock.start();
    const struct {
        int key;
        MapCommand command;
    } cases[] = {{Vk::Return, MapCommand::Menu}, {Vk::Escape, MapCommand::Menu},
                 {Vk::F8, MapCommand::Options},  {Vk::F3, MapCommand::AreaList},
                 {Vk::F2, MapCommand::Status},   {Vk::F5, MapCommand::Save}};
    for (const auto& c : cases) {
        g.sound.effects.clear();
        EXPECT_EQ(g.key(c.key).command, c.command) << "key " << c.key;
        EXPECT_EQ(g.sound.effects, std::vector<int>{Effect::Select});
    }
    EXPECT_EQ(g.state().SaveMode, kTrue);
}

TEST(MapKeys, SavingOnlyInTownAndItsBuildings) {
    WalkGame g;
    // Areas 0, 7 and 8 save. Areas 1 through 6 refuse and leave SaveMode false.
    for (int area = 0; area <= 8; ++area) {
        g.state().AreaId = static_cast<byte_t>(area);
        g.state().SaveMode = kFalse;
        const MapCommand expected = (area == 0 || area >= 7) ? MapCommand::Save : MapCommand::SaveRefused;
        EXPECT_EQ(g.key(Vk::F5).command, expected) << "area " << area;
        EXPECT_EQ(g.state().SaveMode, expected == MapCommand::Save ? kTrue : kFalse);
    }
    EXPECT_STREQ(kOnlySaveInTown, "I can only save in town.");
}

TEST(MapKeys, StepRunsTheStoryRulesAndLeavesTheRedrawAndThePlaceToTheScreen) {
    WalkGame g;
    g.state().StoryStep = 20;
    g.state().HeroStep = 0;
    // StoryStep 20 is within the tutorial. The step lands on Clarissa's cell and plays StepA,
    // moves the first cloud 5 to the left, starts the lock and opens the speech. The place is only
    // reported back in r.step.place.
    g.place(Area::Town, 13, 21); // Clarissa's cell is (14, 21)
    const MapKeyResult r = g.key(Vk::Right);
    EXPECT_EQ(r.command, MapCommand::Stepped);
    EXPECT_EQ(r.step.place, Place::Clarissa);
    EXPECT_FALSE(r.caught) << "no wild chicken in town";
    EXPECT_EQ(g.sound.effects, std::vector<int>{Effect::StepA});
    EXPECT_EQ(g.weather.clouds[0].left, kCloudStarts[0].left - 5);
    EXPECT_TRUE(g.lock.running());
    EXPECT_TRUE(g.story.box.open) << "the tutorial's speech of step 20";

    g.story.box.open = false;
    g.state().StoryStep = 50;
    // walk() fires the lock that the previous step started, so Down actually steps.
    g.walk(Vk::Down);
    EXPECT_FALSE(g.story.box.open) << "no tutorial once it is over";
}

TEST(MapKeys, HoldingAKeyStepsOnceUntilTheTimerFires) {
    WalkGame g;
    g.place(Area::Town, 20, 20);
    EXPECT_EQ(g.key(Vk::Down).command, MapCommand::Stepped);
    // While the lock runs, every movement key returns None and leaves the position and facing
    // alone. Only fire() lets the next press step.
    for (int repeat = 0; repeat < 5; ++repeat) {
        EXPECT_EQ(g.key(Vk::Down).command, MapCommand::None);
        EXPECT_EQ(g.key(Vk::Left).command, MapCommand::None);
    }
    EXPECT_EQ(g.state().HeroY, 21);
    EXPECT_EQ(g.state().HeroFacing, 3) << "a locked key does not even turn the hero";
    g.lock.fire();
    EXPECT_EQ(g.key(Vk::Down).command, MapCommand::Stepped);
    EXPECT_EQ(g.state().HeroY, 22);
    EXPECT_EQ(StepLock::kIntervalMs, 135);
    EXPECT_EQ(g.key(Vk::Space).command, MapCommand::None) << "any other key does nothing";
}

TEST(MapKeys, EveryPlaceFiresOncePerArrival) {
    // Each place is tried from one cell north of it, with a wall just east of it, so Right bumps
    // without moving. Down arrives, Right turns, Down leaves and Up comes back.
    for (const PlaceCell& cell : kPlaceCells) {
        SCOPED_TRACE(testing::Message()
                     << "place at " << int(cell.area) << " (" << int(cell.x) << ", " << int(cell.y) << ")");
        WalkGame g;
        g.place(cell.area, cell.x, cell.y - 1);
        // A uniform floor removes the town's door and wall, leaving only the added wall and the
        // place rule to act.
        g.state().MapTiles = plain(14);
        SetTile(g.state().MapTiles, cell.x + 1, cell.y, 5);
        g.walk(Vk::Down);
        EXPECT_EQ(g.arrivals, std::vector<Place>{cell.place});
        g.walk(Vk::Right); // a bump on the place: no second talk
        g.walk(Vk::Down);  // off it
        EXPECT_EQ(g.arrivals.size(), 1u);
        g.walk(Vk::Up); // back on
        EXPECT_EQ(g.arrivals.size(), 2u);
    }
}

TEST(MapPlaces, WhatEachPlaceOpens) {
    TestGame game;
    GameState& s = game.state();
    // Gives the first chickens slots power 5 and leaves the rest at zero. It resets ChoosePurpose
    // to 0 and ActiveChicken to 2, so each call starts alike.
    const auto arrive = [&](Place p, int chickens) {
        s.ChickenPower = {};
        for (int k = 0; k < chickens; ++k) {
            s.ChickenPower[static_cast<std::size_t>(k)] = 5;
        }
        s.ChoosePurpose = 0;
        s.ActiveChicken = 2;
        return ArriveAtPlace(s, p);
    };
    // Healing with no chickens gives a message. Two chickens open the chooser with purpose 2. One
    // chicken goes straight to the service screen with purpose 4 and selects slot 0.
    PlaceOutcome o = arrive(Place::Healing, 0);
    EXPECT_EQ(o.action, PlaceAction::Message);
    EXPECT_EQ(o.message, "I dont have any chickens to heal.");
    o = arrive(Place::Healing, 2);
    EXPECT_EQ(o.action, PlaceAction::ChickenChooser);
    EXPECT_EQ(s.ChoosePurpose, 2);
    EXPECT_EQ(s.ActiveChicken, 2);
    o = arrive(Place::Healing, 1);
    EXPECT_EQ(o.action, PlaceAction::ServiceScreen);
    EXPECT_EQ(s.ChoosePurpose, 4);
    EXPECT_EQ(s.ActiveChicken, 0);

    // The desk follows the same pattern. No chicken gives a message, three open the chooser with
    // purpose 1, and one opens the tournament list with slot 0 active.
    o = arrive(Place::TournamentDesk, 0);
    EXPECT_EQ(o.action, PlaceAction::Message);
    EXPECT_EQ(o.message, "I need to catch a chicken before I can enter a tournament.");
    o = arrive(Place::TournamentDesk, 3);
    EXPECT_EQ(o.action, PlaceAction::ChickenChooser);
    EXPECT_EQ(s.ChoosePurpose, 1);
    o = arrive(Place::TournamentDesk, 1);
    EXPECT_EQ(o.action, PlaceAction::TournamentList);
    EXPECT_EQ(s.ActiveChicken, 0);
    EXPECT_EQ(s.ChoosePurpose, 0);

    // Arriving at each of these places with no chickens gives the listed action and ChoosePurpose.
    const struct {
        Place place;
        PlaceAction action;
        int purpose;
    } simple[] = {{Place::Slaughterhouse, PlaceAction::ServiceScreen, 1},
                  {Place::AttackTraining, PlaceAction::ServiceScreen, 2},
                  {Place::DefenseTraining, PlaceAction::ServiceScreen, 3},
                  {Place::SnackShop, PlaceAction::SnackShop, 0},
                  {Place::CommunityBoard, PlaceAction::AskCommunityBoard, 0},
                  {Place::Ken, PlaceAction::Talk, 0},
                  {Place::Ron, PlaceAction::Talk, 0}};
    for (const auto& c : simple) {
        o = arrive(c.place, 0);
        EXPECT_EQ(o.action, c.action);
        EXPECT_EQ(s.ChoosePurpose, c.purpose);
    }
}
