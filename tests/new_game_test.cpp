/*
 * Tests the new-game trainer carousel and StartNewGame on a TestGame's state. The carousel
 * position is kept in GameState.NewGameCarousel, so it survives ShowCarouselTrainer and
 * StartNewGame. StartNewGame returns which screen comes next and resets progress, while keeping
 * settings and save-slot names.
 */
#include <gtest/gtest.h>

#include "rules/core/new_game.h"
#include "support/test_game.h"

TEST(NewGameCarousel, StartsOnFrankAndWrapsBothWays) {
    TestGame game;
    GameState& s = game.state();
    ShowCarouselTrainer(s);
    EXPECT_EQ(s.TrainerName, QStringLiteral("Frank"));
    EXPECT_EQ(s.TrainerPic, 16);
    // Stepping back from Frank wraps to Nina, the last of the seven.
    StepCarousel(s, -1);
    EXPECT_EQ(s.TrainerName, QStringLiteral("Nina"));
    EXPECT_EQ(s.TrainerPic, 6);
    StepCarousel(s, +1);
    EXPECT_EQ(s.TrainerName, QStringLiteral("Frank"));
    // Seven steps forward from Frank pass every trainer and end on Frank again.
    const char* order[] = {"Marlee", "Jo", "Kan", "Ryu", "Paula", "Nina", "Frank"};
    const int pics[] = {15, 24, 8, 35, 11, 6, 16};
    for (int i = 0; i < 7; ++i) {
        StepCarousel(s, +1);
        EXPECT_EQ(s.TrainerName, QLatin1String(order[i]));
        EXPECT_EQ(s.TrainerPic, pics[i]);
        EXPECT_EQ(CarouselTrainer(s).pic, pics[i]);
    }
}

TEST(NewGameCarousel, PositionOutlivesTheScreenAndANewGame) {
    TestGame game;
    GameState& s = game.state();
    for (int i = 0; i < 3; ++i) {
        StepCarousel(s, +1);
    }
    // Leaving the screen and opening it again shows Kan once more.
    ShowCarouselTrainer(s);
    EXPECT_EQ(s.TrainerName, QStringLiteral("Kan"));
    StartNewGame(s, true);
    ShowCarouselTrainer(s);
    EXPECT_EQ(s.TrainerName, QStringLiteral("Kan"));
    // ShowCarouselTrainer brings an out-of-range position back below 7.
    s.NewGameCarousel = 200; // never out of the roster
    ShowCarouselTrainer(s);
    EXPECT_LT(s.NewGameCarousel, 7);
}

TEST(NewGameStart, TrainingStartsTheTutorialInTown) {
    TestGame game;
    GameState& s = game.state();
    s.AreaId = 5;
    s.StoryStep = 50;
    // With training, the game goes to the town map with area 0 and story step 0. Without training,
    // it goes to the area list with area 2 and step 50.
    EXPECT_EQ(StartNewGame(s, true), NewGameNext::TownMap);
    EXPECT_EQ(s.AreaId, 0);
    EXPECT_EQ(s.StoryStep, 0);
    PlaceHeroAtStart(s);
    EXPECT_EQ(s.HeroX, 4);
    EXPECT_EQ(s.HeroY, 22);
}

TEST(NewGameStart, WithoutTrainingTheAreaListPicksTheStart) {
    TestGame game;
    GameState& s = game.state();
    EXPECT_EQ(StartNewGame(s, false), NewGameNext::AreaList);
    EXPECT_EQ(s.AreaId, 2);
    EXPECT_EQ(s.StoryStep, 50);
}

TEST(NewGameStart, AfterAnOldGameStartsEmptyWithTitlesAndSettingsUntouched) {
    TestGame game;
    GameState& s = game.state();
    game.useDefaultKeys();
    s.MidiEnabled = 1;
    s.BackgroundTile = 4;
    s.SaveSlotNames[2] = QStringLiteral("Kan lv 6");
    s.ChickenPower = {5, 6, 7};
    s.ChickenName = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    s.Cash = 300;
    s.Snacks = 3;
    s.GameLevel = 6;
    // One step from Frank lands on Marlee, and StartNewGame keeps that trainer.
    StepCarousel(s, +1);
    StartNewGame(s, true);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_FALSE(s.slotOccupied(slot));
        EXPECT_TRUE(s.ChickenName[slot].isEmpty());
    }
    EXPECT_EQ(s.Cash, 0);
    EXPECT_EQ(s.Snacks, 0);
    EXPECT_EQ(s.GameLevel, 0);
    EXPECT_EQ(s.SaveSlotNames[2], QStringLiteral("Kan lv 6"));
    // 13 comes from useDefaultKeys and survives the new game.
    EXPECT_EQ(s.KeySelect, 13);
    EXPECT_EQ(s.MidiEnabled, 1);
    EXPECT_EQ(s.BackgroundTile, 4);
    EXPECT_EQ(s.TrainerName, QStringLiteral("Marlee"));
}
