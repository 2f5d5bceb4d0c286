/*
 * Tests what happens to the game state when a fight ends. SettleWin pays cash and experience by
 * stage and rank cap, with cash capped at 999. It ranks the fighter up by at most one rank using
 * thresholds by type, adds stat gains by type and trainer, advances story milestones and returns
 * the lines to show. FightWon and FightLost call the stop callback while the fight screen is still
 * open, then close it and set the music. They then either show the lines on the map's dialogue or,
 * after a story loss, open the title. setFighter puts one known chicken in the fighting slot so
 * each test changes only what it checks.
 */
#include <gtest/gtest.h>

#include "rules/core/picture_library.h"
#include "rules/core/tables.h"
#include "rules/fight/fight_outcome.h"
#include "screens/fight/fight_flow.h"
#include "support/test_game.h"

#include <QWidget>

namespace {
// A story chicken in slot 1 (the fighting slot) with the given rank, type and experience.
void setFighter(GameState& s, int rank, int type, int exp, int expNext) {
    // Slot 1 fights, with 40 max HP and 30 in every other stat, which the gains cases add to.
    s.ActiveChicken = 1;
    s.ChickenName[1] = QStringLiteral("Pecky");
    s.ChickenRank[1] = static_cast<byte_t>(rank);
    s.ChickenType[1] = static_cast<byte_t>(type);
    s.ChickenExp[1] = static_cast<int16>(exp);
    s.ChickenExpNext[1] = static_cast<int16>(expNext);
    s.ChickenMaxHP[1] = 40;
    s.ChickenPower[1] = 30;
    s.ChickenDefense[1] = 30;
    s.ChickenSpeed[1] = 30;
    s.ChickenHP[1] = 40;
    // HeroHP is the fighter's HP during the fight; a win writes it back to ChickenHP.
    s.HeroHP = 40;
}
} // namespace

TEST(FightOutcomeWin, RewardsByStageAndRankCap) {
    struct Case {
        int stage;
        int rank;
        int exp;
        int cash;
    };
    // Each case is stage, rank, experience gained and cash gained. Stages 0 to 5 pay 1, 2, 4 … 32
    // experience and 2, 4 … 64 cash; stage 6 pays 100 and 100; stages 7 and up pay nothing.
    // Experience is withheld above a rank cap per stage while cash is still paid. For example, at
    // stage 3, rank 7 gains 8 experience and $16, but rank 8 gains only the $16.
    const Case cases[] = {
        {0, 2, 1, 2},   {0, 3, 0, 2},     {1, 3, 2, 4},     {1, 4, 2, 4},    {1, 5, 0, 4},  {2, 6, 4, 8},
        {2, 7, 0, 8},   {3, 7, 8, 16},    {3, 8, 0, 16},    {4, 8, 16, 32},  {4, 9, 0, 32}, {5, 9, 32, 64},
        {5, 10, 0, 64}, {6, 1, 100, 100}, {6, 9, 100, 100}, {6, 10, 0, 100}, {7, 5, 0, 0},  {8, 1, 0, 0},
        {9, 1, 0, 0},   {10, 1, 0, 0},    {11, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " rank " << c.rank);
        GameState s;
        s.FightMode = 0;
        s.Stage = static_cast<byte_t>(c.stage);
        s.Cash = 10;
        // An ExpNext of 999 keeps a rank-up out of these cases.
        setFighter(s, c.rank, 1, 5, 999);
        SettleWin(s);
        EXPECT_EQ(s.ChickenExp[1], 5 + c.exp);
        EXPECT_EQ(s.Cash, 10 + c.cash);
    }
}

TEST(FightOutcomeWin, CashIsCappedAt999) {
    struct Case {
        int before;
        int stage;
        int after;
    };
    for (const Case c :
         {Case{990, 5, 999}, Case{935, 5, 999}, Case{934, 5, 998}, Case{999, 6, 999}, Case{999, 8, 999}}) {
        GameState s;
        s.Cash = static_cast<int16>(c.before);
        s.Stage = static_cast<byte_t>(c.stage);
        setFighter(s, 1, 1, 0, 999);
        SettleWin(s);
        EXPECT_EQ(s.Cash, c.after) << c.before << " at stage " << c.stage;
    }
}

TEST(FightOutcomeWin, RankTenNeverGainsOrRanksUp) {
    for (int stage = 0; stage < 12; ++stage) {
        GameState s;
        s.Stage = static_cast<byte_t>(stage);
        // 1,200 experience against 999 needed would rank up any lower rank. Rank 10 must gain no
        // experience, rank, max HP or new-level line at any stage.
        setFighter(s, 10, 2, 1200, 999);
        const auto lines = SettleWin(s);
        EXPECT_EQ(s.ChickenExp[1], 1200) << stage;
        EXPECT_EQ(s.ChickenRank[1], 10) << stage;
        EXPECT_EQ(s.ChickenMaxHP[1], 40) << stage;
        for (const QString& line : lines) {
            EXPECT_FALSE(line.endsWith(kNewLevelSuffix)) << stage;
        }
    }
}

TEST(FightOutcomeWin, AtMostOneRankUpPerFight) {
    GameState s;
    s.FightMode = 0;
    s.TrainerPic = Pic::Paula;
    s.Stage = 6;
    s.GameLevel = 6;
    // Caught with a first threshold of 10; each rank-up sets the threshold by the rank it leaves.
    setFighter(s, 1, ChickenTypeId::Earth, 0, 10);
    SettleWin(s); // 100 experience: enough for several ranks
    EXPECT_EQ(s.ChickenRank[1], 2);
    EXPECT_EQ(s.ChickenExpNext[1], 20);
    s.Stage = 8; // a win worth nothing still brings the next rank
    struct Step {
        int rank;
        int expNext;
    };
    for (const Step step : {Step{3, 34}, Step{4, 60}, Step{5, 100}, Step{6, 150}, Step{6, 150}}) {
        SettleWin(s);
        EXPECT_EQ(s.ChickenRank[1], step.rank);
        EXPECT_EQ(s.ChickenExpNext[1], step.expNext);
    }
    EXPECT_EQ(s.ChickenExp[1], 100);
}

TEST(FightOutcomeWin, ThresholdsByTypeAndRank) {
    // Thresholds by row, with the column being the rank left behind minus one; leaving rank 9 sets
    // 999.
    const int table[3][9] = {
        {20, 34, 60, 100, 150, 220, 300, 400, 999},
        {20, 40, 70, 110, 170, 240, 320, 420, 999},
        {22, 46, 80, 120, 170, 250, 340, 440, 999},
    };
    // Index 0 is unused. Types 1 and 5 share row 0, types 2 and 4 row 1, and types 3 and 6 row 2.
    const int rowOfType[7] = {-1, 0, 1, 2, 1, 0, 2};
    for (int type = 1; type <= 6; ++type) {
        for (int rank = 1; rank <= 9; ++rank) {
            GameState s;
            // Stage 9 pays nothing, so experience equal to ExpNext (500 = 500) is what triggers
            // the rank-up.
            s.Stage = 9;
            setFighter(s, rank, type, 500, 500);
            SettleWin(s);
            EXPECT_EQ(s.ChickenRank[1], rank + 1) << "type " << type << " rank " << rank;
            EXPECT_EQ(s.ChickenExpNext[1], table[rowOfType[type]][rank - 1])
                << "type " << type << " rank " << rank;
        }
    }
}

TEST(FightOutcomeWin, GainsByTypeAndTrainer) {
    struct Case {
        int trainer;
        int type;
        int hp, power, defense, speed;
    };
    // Each trainer moves one point from one stat to another. For example, an Arctic chicken's
    // 4/3/3/3 becomes 4/3/2/4 under Kan and 5/3/2/3 under Paula.
    const Case cases[] = {
        // The bare rates of each type under the custom trainer.
        {Pic::Custom, 1, 4, 3, 4, 2},
        {Pic::Custom, 2, 4, 3, 3, 3},
        {Pic::Custom, 3, 4, 2, 3, 4},
        {Pic::Custom, 4, 4, 3, 2, 4},
        {Pic::Custom, 5, 4, 4, 2, 3},
        {Pic::Custom, 6, 4, 3, 3, 3},
        // Each trainer's modifier on an Arctic chicken (4 / 3 / 3 / 3).
        {Pic::Kan, 2, 4, 3, 2, 4},
        {Pic::Paula, 2, 5, 3, 2, 3},
        {Pic::Nina, 2, 5, 2, 3, 3},
        {Pic::Marlee, 2, 4, 2, 4, 3},
        {Pic::Frank, 2, 4, 4, 3, 2},
        {Pic::Jo, 2, 4, 4, 2, 3},
        {Pic::Ryu, 2, 3, 3, 3, 4},
        {Pic::Myst, 2, 4, 3, 3, 3},
        // A rank-up of a Sky chicken uses the Sky rates, not the Aqua ones its arcade build used.
        {Pic::Ryu, 4, 3, 3, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trainer " << c.trainer << " type " << c.type);
        GameState s;
        s.TrainerPic = static_cast<byte_t>(c.trainer);
        s.Stage = 0;
        // Experience 30 at 30 needed ranks the chicken up, and stage 0 still pays rank 2 $2 and 1
        // experience, so two lines come back.
        setFighter(s, 2, c.type, 30, 30);
        s.HeroHP = 17;
        const auto lines = SettleWin(s);
        EXPECT_EQ(s.ChickenMaxHP[1], 40 + c.hp);
        EXPECT_EQ(s.ChickenPower[1], 30 + c.power);
        EXPECT_EQ(s.ChickenDefense[1], 30 + c.defense);
        EXPECT_EQ(s.ChickenSpeed[1], 30 + c.speed);
        EXPECT_EQ(s.ChickenHP[1], 17) << "a rank-up raises max HP, not HP";
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("We won $"))) << "what the fight paid comes first";
        EXPECT_EQ(lines[1], QStringLiteral("Pecky has gained a new level!"));
    }
}

TEST(FightOutcomeWin, StoryMilestonesAndTheirLines) {
    GameState town;
    town.FightMode = 0;
    town.Stage = 6;
    town.GameLevel = 6;
    // Stage 6 pays 100, so 100 + 100 ≥ 150 and this chicken ranks up. GameLevel also goes from 6
    // to 7, and the champion line sits between the winnings and the new level.
    setFighter(town, 5, 1, 100, 150);
    const auto lines = SettleWin(town);
    EXPECT_EQ(town.GameLevel, 7);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("We won $")));
    EXPECT_EQ(lines[1],
              QStringLiteral("Yes!  I am now the town champion.  All I have to do is enter the final "
                             "tournament and beat Myst to win this years title."));
    EXPECT_EQ(lines[2], QStringLiteral("Pecky has gained a new level!")) << "each line is read in turn";

    GameState final;
    final.FightMode = 0;
    final.Stage = 7;
    final.GameLevel = 7;
    final.Cash = 50;
    // Stage 7 pays nothing and 200 < 300, so the only change is GameLevel going from 7 to 8, with
    // no lines.
    setFighter(final, 6, 1, 200, 300);
    EXPECT_TRUE(SettleWin(final).empty());
    EXPECT_EQ(final.GameLevel, 8);
    EXPECT_EQ(final.Cash, 50);
    EXPECT_EQ(final.ChickenExp[1], 200);

    GameState arcade;
    arcade.FightMode = 1;
    arcade.Stage = 6;
    setFighter(arcade, 5, 1, 0, 999);
    SettleWin(arcade);
    EXPECT_EQ(arcade.GameLevel, 0) << "arcade wins are not story milestones";
    EXPECT_EQ(arcade.Cash, 100);
}

TEST(FightOutcomeWin, AnActiveChickenOutOfRangePaysSlotZeroWhichFought) {
    GameState s;
    s.FightMode = FightModeId::Story;
    s.Stage = 0;
    // Traced: the fighter in slot 0 gets HeroHP 7 and experience 19 + 1 = 20. That reaches its 20
    // needed, so it goes to rank 2, while slots 1 and 2 keep their values.
    s.ActiveChicken = 3;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        s.ChickenPower[slot] = 10;
        s.ChickenType[slot] = ChickenTypeId::Earth;
        s.ChickenRank[slot] = 1;
        s.ChickenExp[slot] = 19;
        s.ChickenExpNext[slot] = 20;
        s.ChickenHP[slot] = 30;
        s.ChickenMaxHP[slot] = 30;
        s.ChickenName[slot] = QStringLiteral("Slot%1").arg(slot);
    }
    s.HeroHP = 7;
    const GameState before = s;
    const std::vector<QString> lines = SettleWin(s);
    EXPECT_EQ(s.ChickenHP[0], 7) << "the fighter's HP is written back";
    EXPECT_EQ(s.ChickenExp[0], 20);
    EXPECT_EQ(s.ChickenRank[0], 2) << "the fighter ranks up";
    EXPECT_EQ(lines, (std::vector<QString>{QStringLiteral("We won $2 and 1 experience."),
                                           QStringLiteral("Slot0 has gained a new level!")}));
    for (int slot : {1, 2}) {
        EXPECT_EQ(s.ChickenHP[slot], before.ChickenHP[slot]) << slot;
        EXPECT_EQ(s.ChickenExp[slot], before.ChickenExp[slot]) << slot;
        EXPECT_EQ(s.ChickenRank[slot], before.ChickenRank[slot]) << slot;
    }
}

TEST(FightOutcomeWin, FightWonClosesTheScreenPostsLinesAndPlaysMusic) {
    // For both modes, slot 1 takes HP 12, and experience 10 + 100 ≥ 20 lifts it from rank 2 to 3.
    // The stop callback must run once, before the screen closes. Story sets music 3 and shows
    // three lines; arcade sets music 2 and shows none.
    for (const int mode : {0, 1}) {
        TestGame game;
        GameState& s = game.state();
        s.FightMode = static_cast<byte_t>(mode);
        s.Stage = 6;
        s.GameLevel = 6;
        setFighter(s, 2, 1, 10, 20);
        s.HeroHP = 12;
        RecordingDialogue dialogue;
        game.ctx.dialogue = &dialogue;
        const std::vector<QString>& shown = dialogue.lines;
        QWidget screen;
        screen.show();
        int stops = 0;
        bool stoppedBeforeClose = false;
        FightWon(game.ctx, {screen, [&] {
                                ++stops;
                                stoppedBeforeClose = screen.isVisible();
                            }});
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(stoppedBeforeClose);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(s.ChickenHP[1], 12);
        EXPECT_EQ(s.ChickenRank[1], 3);
        ASSERT_FALSE(game.sound.music.empty());
        EXPECT_EQ(game.sound.music.back(), mode == 0 ? 3 : 2);
        EXPECT_EQ(s.MusicTrack, mode == 0 ? 3 : 2);
        // Only a story game has a map whose dialogue box can show the lines.
        EXPECT_EQ(shown.size(), mode == 0 ? 3u : 0u);
    }
}

TEST(FightOutcomeLoss, NothingIsWrittenToTheSlot) {
    // After a loss with 0 HP, the slot and cash stay as they were, the fight screen and map close,
    // and music 2 plays. Story then opens the title; arcade opens no title.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "FightMode " << mode);
        TestGame game;
        PictureLibrary pictures;
        game.ctx.pictures = &pictures;
        GameState& s = game.state();
        s.FightMode = static_cast<byte_t>(mode);
        s.Stage = 4;
        s.Cash = 77;
        setFighter(s, 4, 3, 30, 100);
        s.HeroHP = 0;
        const GameState before = s;
        QWidget map;
        map.show();
        game.navigator.add(ScreenId::Map, &map);
        QWidget screen;
        screen.show();
        int stops = 0;
        FightLost(game.ctx, {screen, [&] { ++stops; }});
        EXPECT_EQ(stops, 1);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_FALSE(map.isVisible()) << "the map closes";
        EXPECT_EQ(s.ChickenHP[1], before.ChickenHP[1]);
        EXPECT_EQ(s.ChickenExp[1], before.ChickenExp[1]);
        EXPECT_EQ(s.ChickenRank[1], before.ChickenRank[1]);
        EXPECT_EQ(s.ChickenMaxHP[1], before.ChickenMaxHP[1]);
        EXPECT_EQ(s.Cash, 77);
        ASSERT_FALSE(game.sound.music.empty());
        EXPECT_EQ(game.sound.music.back(), 2);
        QWidget* title = game.navigator.find(ScreenId::Title);
        if (mode == 0) {
            ASSERT_NE(title, nullptr) << "a lost story game ends at the title";
            EXPECT_TRUE(title->isVisible());
            title->close();
        } else {
            EXPECT_EQ(title, nullptr) << "arcade goes back to its options";
        }
    }
}

TEST(FightOutcomeWin, TheWinningsLineSaysWhatWasWon) {
    // Zero experience reads "no experience", zero cash drops the cash part, and zero of both gives
    // an empty line.
    EXPECT_EQ(WinningsLine(25, 14), QStringLiteral("We won $25 and 14 experience."));
    EXPECT_EQ(WinningsLine(2, 0), QStringLiteral("We won $2 and no experience."));
    EXPECT_EQ(WinningsLine(0, 7), QStringLiteral("We won 7 experience."));
    EXPECT_TRUE(WinningsLine(0, 0).isEmpty());
}
