/*
 * Checks the opponent generator, the multiplayer chicken builder and the story fight start against
 * scripted random draws. Each case builds a fresh TestGame and sets the GameState fields the code
 * reads. It queues the values the ScriptedRandom should return with push, then calls
 * GenerateOpponent, BuildMultiplayerChicken or StartFight. It compares the resulting state and the
 * recorded draws, each a low bound and a count, with a table of cases. The last test plays a whole
 * final through the modal-dialog hook and the navigator to see when the ending screen opens.
 */
#include <gtest/gtest.h>

#include "rules/core/picture_library.h"
#include "rules/fight/fight_clock.h"
#include "rules/fight/fight_setup.h"
#include "screens/fight/fight_flow.h"
#include "screens/fight/frm_fight.h"
#include "support/test_game.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {
// An inclusive range of drawn values, so that a table can be written as the ranges a rule allows
// rather than as low bounds and counts.
struct Range {
    int low;
    int high;
};

// The draws a generator call made after the trainer draw, as (low, high) pairs.
std::vector<Range> drawnRanges(const ScriptedRandom& random, std::size_t from) {
    std::vector<Range> ranges;
    for (std::size_t i = from; i < random.draws().size(); ++i) {
        const auto& d = random.draws()[i];
        // Each draw stores a low bound and a count, so the inclusive top is low + count - 1; a
        // draw of low 1 and count 19 becomes (1, 19), and a count of 1 gives a single value such
        // as (40, 40).
        ranges.push_back({d.low, d.low + d.count - 1});
    }
    return ranges;
}

void expectRanges(const std::vector<Range>& actual, const std::vector<Range>& expected) {
    // ASSERT rather than EXPECT, so that a draw list of the wrong length stops the check before
    // the loop indexes past either vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].low, expected[i].low) << "draw " << i;
        EXPECT_EQ(actual[i].high, expected[i].high) << "draw " << i;
    }
}

// The field order is the one every brace list below uses: maxHP, power, defense, speed, then armor
// before attack.
struct Opponent {
    int maxHP, power, defense, speed, armor, attack;
};

void expectOpponent(const GameState& s, const Opponent& o) {
    EXPECT_EQ(s.OppMaxHP, o.maxHP);
    EXPECT_EQ(s.OppPower, o.power);
    EXPECT_EQ(s.OppDefense, o.defense);
    EXPECT_EQ(s.OppSpeed, o.speed);
    EXPECT_EQ(s.OppArmor, o.armor);
    EXPECT_EQ(s.OppAttack, o.attack);
}
} // namespace

TEST(OpponentGenerator, RandomTrainerTableByDraw) {
    // Indexed by draw minus one, so draw 11 gives Ray with picture 23; the picture numbers are not
    // consecutive, so each one is listed.
    const std::pair<const char*, int> expected[19] = {
        {"Joey", 0},      {"Ralph", 1},   {"Tayo", 2},   {"Chris", 4},  {"Sandra", 7},
        {"Clarissa", 12}, {"Sai", 14},    {"Ron", 18},   {"Ren", 20},   {"Sonia", 21},
        {"Ray", 23},      {"Ken", 25},    {"Grace", 26}, {"Tommy", 27}, {"David", 29},
        {"Linda", 30},    {"Justin", 31}, {"Craig", 32}, {"Yori", 33}};
    for (int d = 1; d <= 19; ++d) {
        TestGame game;
        game.state().FightMode = 1;
        game.state().Stage = 9;
        // The pushed value answers the trainer draw; the fallback switch lets the later draws that
        // this case does not script go on.
        game.random.push(d);
        game.random.fallbackToLow(true);
        GenerateOpponent(game.ctx);
        // The trainer draw is 1 to 19 for every pushed value, so the whole table is reachable.
        EXPECT_EQ(game.random.draws().front().low, 1);
        EXPECT_EQ(game.random.draws().front().count, 19);
        EXPECT_EQ(game.state().OppTrainerName, QString::fromLatin1(expected[d - 1].first)) << d;
        EXPECT_EQ(game.state().OppTrainerPic, expected[d - 1].second) << d;
    }
}

TEST(OpponentGenerator, MusicIsTheStagePlusFour) {
    // Each of stages 0 to 11 must set MusicTrack and make exactly one music request of stage + 4;
    // stage 9, for example, plays track 13.
    for (int stage = 0; stage < 12; ++stage) {
        TestGame game;
        game.state().FightMode = 1;
        game.state().Stage = static_cast<byte_t>(stage);
        game.random.fallbackToLow(true);
        GenerateOpponent(game.ctx);
        EXPECT_EQ(game.state().MusicTrack, stage + 4);
        ASSERT_EQ(game.sound.music.size(), 1u);
        EXPECT_EQ(game.sound.music.back(), stage + 4);
    }
}

TEST(OpponentGenerator, StoryRangesByStageAtBothEnds) {
    struct Case {
        int stage;
        Range maxHP, power, defense, speed;
        int snacks, armor, attack;
    };
    const Case cases[] = {
        {0, {4, 4}, {3, 4}, {3, 4}, {3, 5}, 0, 0, 1},
        {1, {8, 10}, {6, 8}, {6, 8}, {5, 10}, 0, 1, 2},
        {2, {12, 15}, {9, 12}, {9, 12}, {10, 15}, 0, 1, 4},
        {3, {15, 20}, {12, 15}, {12, 15}, {15, 20}, 1, 2, 5},
        {4, {20, 25}, {15, 18}, {15, 18}, {20, 25}, 1, 2, 7},
        {5, {25, 30}, {18, 22}, {18, 22}, {25, 30}, 1, 3, 8},
        {6, {40, 40}, {30, 30}, {30, 30}, {30, 30}, 2, 3, 10},
        {7, {50, 50}, {35, 35}, {35, 35}, {40, 40}, 3, 3, 10},
    };
    for (const Case& c : cases) {
        for (const bool high : {false, true}) {
            SCOPED_TRACE(testing::Message() << "stage " << c.stage << (high ? " high" : " low"));
            TestGame game;
            GameState& s = game.state();
            // FightMode 0 is the story path, whose ranges follow the stage; the arcade test below
            // uses FightMode 1 and a difficulty instead.
            s.FightMode = 0;
            s.Stage = static_cast<byte_t>(c.stage);
            s.GameLevel = 6;
            // At stage 6 the champion depends on the player's picture (see
            // TownChampionForEveryTrainer), so the picture is fixed.
            s.TrainerPic = Pic::Frank;
            const auto pick = [high](Range r) { return high ? r.high : r.low; };
            // Pushed in draw order: the trainer draw (5), the type draw (3, inside 1..6 because
            // GameLevel is 6), then HP, power, defense and speed at one end of their ranges; at
            // stage 2 high this is 15, 12, 12, 15.
            game.random.push({5, 3, pick(c.maxHP), pick(c.power), pick(c.defense), pick(c.speed)});
            GenerateOpponent(game.ctx);
            // Starting at index 1 skips the trainer draw; stages 6 and 7 have one-value ranges,
            // yet each stat is still drawn, with a count of 1.
            expectRanges(drawnRanges(game.random, 1), {{1, 6}, c.maxHP, c.power, c.defense, c.speed});
            expectOpponent(s,
                           {pick(c.maxHP), pick(c.power), pick(c.defense), pick(c.speed), c.armor, c.attack});
            EXPECT_EQ(s.OppSnacks, c.snacks);
        }
    }
}

TEST(OpponentGenerator, ArcadeRangesByDifficultyAtBothEnds) {
    struct Case {
        int difficulty;
        Range maxHP, power, defense, speed;
        int armor, attack;
    };
    const Case cases[] = {
        {0, {4, 5}, {3, 4}, {3, 4}, {3, 4}, 0, 1},          {1, {8, 10}, {6, 8}, {6, 8}, {6, 8}, 1, 2},
        {2, {12, 15}, {9, 12}, {9, 12}, {9, 12}, 1, 4},     {3, {15, 20}, {12, 15}, {12, 15}, {12, 15}, 2, 5},
        {4, {20, 25}, {15, 18}, {15, 18}, {15, 18}, 2, 7},  {5, {25, 30}, {18, 22}, {18, 22}, {20, 40}, 3, 8},
        {6, {30, 35}, {20, 40}, {20, 40}, {20, 40}, 3, 10},
    };
    for (const Case& c : cases) {
        for (const bool high : {false, true}) {
            SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (high ? " high" : " low"));
            TestGame game;
            GameState& s = game.state();
            s.FightMode = 1;
            s.Stage = 2;
            // Preset so the checks below can show that the arcade path leaves the snack count and
            // the game type as the caller set them.
            s.OppSnacks = 7;
            s.GameType = 2;
            const auto pick = [high](Range r) { return high ? r.high : r.low; };
            game.random.push({11, 4, pick(c.maxHP), pick(c.power), pick(c.defense), pick(c.speed)});
            ArcadeOpponentChoice choice;
            choice.difficulty = c.difficulty;
            GenerateOpponent(game.ctx, choice);
            expectRanges(drawnRanges(game.random, 1), {{1, 6}, c.maxHP, c.power, c.defense, c.speed});
            expectOpponent(s,
                           {pick(c.maxHP), pick(c.power), pick(c.defense), pick(c.speed), c.armor, c.attack});
            EXPECT_EQ(s.OppType, 4);
            EXPECT_EQ(s.OppSnacks, 7) << "the caller's snacks stay";
            EXPECT_EQ(s.GameType, 2) << "arcade keeps the game type its screen set";
            EXPECT_EQ(s.OppTrainerName, QStringLiteral("Ray"));
        }
    }
}

TEST(OpponentGenerator, CustomOpponentTakesItsValuesAndTypeChoice) {
    struct Case {
        int typeChoice;
        int expectedType;
        bool extraDraw;
    };
    // Type choices 0, 3 and 5 give types 1, 4 and 6 with no draw; choice 6 makes one more draw for
    // the type.
    const Case cases[] = {{6, 5, true}, {0, 1, false}, {3, 4, false}, {5, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type choice " << c.typeChoice);
        TestGame game;
        GameState& s = game.state();
        s.FightMode = 1;
        s.Stage = 8;
        // Difficulty "Godlike" draws first; the custom values replace them.
        game.random.push({1, 2, 30, 20, 20, 20});
        if (c.extraDraw) {
            game.random.push(5);
        }
        ArcadeOpponentChoice choice;
        choice.difficulty = 6;
        choice.custom = true;
        choice.maxHP = 100;
        choice.power = 50;
        choice.defense = 7;
        choice.speed = 33;
        choice.attack = 10;
        choice.armor = 3;
        choice.typeChoice = c.typeChoice;
        GenerateOpponent(game.ctx, choice);
        // Nothing left in the script shows that every pushed value was taken, so the custom path
        // still makes all the difficulty draws.
        EXPECT_EQ(game.random.remaining(), 0u);
        expectOpponent(s, {100, 50, 7, 33, 3, 10});
        EXPECT_EQ(s.OppType, c.expectedType);
        if (c.extraDraw) {
            expectRanges(drawnRanges(game.random, 6), {{1, 6}});
        } else {
            // Without the type draw the six draws are the trainer, type and four stat draws of
            // difficulty 6.
            EXPECT_EQ(game.random.draws().size(), 6u);
        }
    }
}

TEST(OpponentGenerator, StoryTypeIsLimitedByGameLevel) {
    struct Case {
        int gameLevel;
        int highestType;
    };
    // Past the town title GameLevel counts beyond the six types; the draw stays within them.
    const Case cases[] = {{0, 1}, {1, 1}, {3, 3}, {6, 6}, {7, 6}, {8, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "GameLevel " << c.gameLevel);
        TestGame game;
        game.state().FightMode = 0;
        game.state().Stage = 0;
        game.state().GameLevel = static_cast<byte_t>(c.gameLevel);
        // Pushing the top of the range shows that the drawn value itself becomes OppType.
        game.random.push({1, c.highestType});
        game.random.fallbackToLow(true);
        GenerateOpponent(game.ctx);
        // The first draw after the trainer is the type draw: GameLevel 0 still allows type 1, and
        // 7 or 8 stay at 1..6.
        expectRanges({drawnRanges(game.random, 1).front()}, {{1, c.highestType}});
        EXPECT_EQ(game.state().OppType, c.highestType);
    }
}

TEST(OpponentGenerator, TownChampionForEveryTrainer) {
    struct Case {
        int player;
        const char* champion;
        int pic;
        int type;
    };
    // The champion follows the player's picture: Marlee and Frank meet Jo, Kan and Paula meet
    // Frank, the rest meet Paula, each with a type of their own.
    const Case cases[] = {
        {Pic::Marlee, "Jo", 24, 6},   {Pic::Frank, "Jo", 24, 6},  {Pic::Kan, "Frank", 16, 5},
        {Pic::Paula, "Frank", 16, 5}, {Pic::Ryu, "Paula", 11, 4}, {Pic::Jo, "Paula", 11, 4},
        {Pic::Nina, "Paula", 11, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player);
        TestGame game;
        GameState& s = game.state();
        s.FightMode = 0;
        s.Stage = 6;
        s.GameLevel = 6;
        s.TrainerPic = static_cast<byte_t>(c.player);
        game.random.push({1, 2, 40, 30, 30, 30});
        GenerateOpponent(game.ctx);
        EXPECT_EQ(s.OppTrainerName, QString::fromLatin1(c.champion));
        EXPECT_EQ(s.OppTrainerPic, c.pic);
        EXPECT_EQ(s.OppType, c.type);
        expectOpponent(s, {40, 30, 30, 30, 3, 10});
        EXPECT_EQ(s.OppSnacks, 2);
    }
}

TEST(OpponentGenerator, FinalIsAlwaysMystWithADemon) {
    // Every roster trainer meets the same final opponent, so no case depends on the player's
    // picture.
    for (const TrainerInfo& player : kRoster) {
        TestGame game;
        GameState& s = game.state();
        s.FightMode = 0;
        s.Stage = 7;
        s.GameLevel = 7;
        s.TrainerPic = player.pic;
        // The type draw of 1 is made but ignored: OppType is 6 whatever it draws.
        game.random.push({3, 1, 50, 35, 35, 40});
        GenerateOpponent(game.ctx);
        EXPECT_EQ(s.OppTrainerName, QStringLiteral("Myst"));
        EXPECT_EQ(s.OppTrainerPic, 17);
        EXPECT_EQ(s.OppType, 6);
        expectOpponent(s, {50, 35, 35, 40, 3, 10});
        EXPECT_EQ(s.OppSnacks, 3);
    }
}

TEST(OpponentGenerator, StoryFightsPlayAsDeathmatchWhateverArcadeLeft) {
    // Story fights set GameType to 1 whatever value an earlier arcade game left behind, 0 through
    // 3 here.
    for (const int leftOver : {0, 1, 2, 3}) {
        TestGame game;
        game.state().FightMode = 0;
        game.state().Stage = 1;
        game.state().GameLevel = 2;
        game.state().GameType = static_cast<byte_t>(leftOver);
        game.random.fallbackToLow(true);
        GenerateOpponent(game.ctx);
        EXPECT_EQ(game.state().GameType, 1);
    }
}

TEST(MultiplayerBuilder, RankListIndexTenIsRankTwenty) {
    struct Case {
        int index;
        int rank;
    };
    // List indexes 0 to 9 are ranks 1 to 10; only index 10 jumps, to rank 20.
    for (const Case c : {Case{0, 1}, Case{4, 5}, Case{9, 10}, Case{10, 20}}) {
        EXPECT_EQ(RankFromListIndex(c.index), c.rank);
    }
}

TEST(MultiplayerBuilder, BuildsSlotZeroFromTheChoices) {
    struct Case {
        const char* what;
        MultiplayerChoice choice;
        std::vector<int> draws;
        int trainerPic;
        const char* trainerName;
        int type, rank, maxHP, power, defense, speed, armor, attack;
    };
    // The choice fields, in order: rank list index, trainer index, type index, game type index,
    // snack index, and an optional stage.
    const Case cases[] = {
        // Rank 20 Earth: 80 / 60 / 80 / 40 before Frank's power +20, speed -20.
        {"rank 20 Earth Frank",
         {10, 0, 0, 0, 3, std::nullopt},
         {},
         16,
         "Frank",
         1,
         20,
         80,
         80,
         80,
         20,
         6,
         20},
        {"rank 20 Earth Myst", {10, 6, 0, 0, 3, std::nullopt}, {}, 17, "Myst", 1, 20, 80, 60, 100, 20, 6, 20},
        // A Sky chicken grows at the Aqua rates: Ryu rank 10 gives 30 / 20 / 30 / 50.
        {"Sky rank 10 Ryu", {9, 4, 3, 1, 5, std::nullopt}, {}, 35, "Ryu", 4, 10, 30, 20, 30, 50, 3, 10},
        {"Sky rank 5 Nina", {4, 7, 3, 2, 0, std::nullopt}, {}, 6, "Nina", 4, 5, 25, 5, 15, 20, 1, 5},
        {"random trainer and type",
         {2, 8, 6, 0, 10, std::nullopt},
         {4, 2},
         8,
         "Kan",
         2,
         3,
         12,
         9,
         6,
         12,
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        GameState& s = game.state();
        // Set before the build so that slot 1, the cash and the stage can show afterwards what was
        // reset and what was kept.
        s.ChickenPower[1] = 9;
        s.Cash = 300;
        s.Stage = 5;
        // Only entries chosen as random draw: in the last case 4 picks picture 8 (Kan, the fourth
        // of the eight in the next test) and 2 picks type 2.
        for (int d : c.draws) {
            game.random.push(d);
        }
        BuildMultiplayerChicken(s, game.random, c.choice);
        // Every scripted draw must be used, and none beyond them, so a fixed choice makes no draw.
        EXPECT_EQ(game.random.remaining(), 0u);
        EXPECT_EQ(s.TrainerPic, c.trainerPic);
        EXPECT_EQ(s.TrainerName, QString::fromLatin1(c.trainerName));
        ExpectFreshChickenInSlot(s, 0,
                                 {c.type, c.rank, c.maxHP, c.power, c.defense, c.speed, c.armor, c.attack});
        EXPECT_EQ(s.GameType, c.choice.gameTypeIndex + 1);
        EXPECT_EQ(s.Snacks, c.choice.snackIndex);
        EXPECT_EQ(s.ActiveChicken, 0);
        EXPECT_FALSE(s.slotOccupied(1)) << "the game is reset first";
        EXPECT_EQ(s.Cash, 0);
        EXPECT_EQ(s.Stage, 5) << "the client's stage comes from the host";
    }
}

TEST(MultiplayerBuilder, RandomTrainerDrawsOneToEight) {
    // Trainer pictures by draw 1 to 8, the order of the random-trainer draw.
    const int pics[8] = {16, 15, 24, 8, 35, 11, 17, 6};
    for (int d = 1; d <= 8; ++d) {
        TestGame game;
        // The second value answers the type draw, because type index 6 in the choice is the random
        // entry.
        game.random.push({d, 1});
        BuildMultiplayerChicken(game.state(), game.random, {0, 8, 6, 0, 0, std::nullopt});
        EXPECT_EQ(game.random.draws().front().low, 1);
        EXPECT_EQ(game.random.draws().front().count, 8);
        EXPECT_EQ(game.state().TrainerPic, pics[d - 1]);
    }
}

TEST(MultiplayerBuilder, HostChoosesTheStageOrDrawsAnyOfTwelve) {
    TestGame chosen;
    // A chosen stage is stored as it stands and makes no draw.
    BuildMultiplayerChicken(chosen.state(), chosen.random, {0, 0, 0, 0, 0, 11});
    EXPECT_EQ(chosen.state().Stage, 11);

    TestGame drawn;
    drawn.random.push(11);
    // The random stage choice draws 0..11 (low 0, count 12), so all twelve stages are possible.
    BuildMultiplayerChicken(drawn.state(), drawn.random, {0, 0, 0, 0, 0, kRandomStageChoice});
    ASSERT_EQ(drawn.random.draws().size(), 1u);
    EXPECT_EQ(drawn.random.draws()[0].low, 0);
    EXPECT_EQ(drawn.random.draws()[0].count, 12);
    EXPECT_EQ(drawn.state().Stage, 11);
}

namespace {
// A story hero in slot 0 strong or weak enough to decide the final the way the test wants.
void setStoryHero(GameState& s, bool strong) {
    s.FightMode = 0;
    s.Stage = 7;
    s.GameLevel = 7;
    s.TrainerPic = Pic::Frank;
    s.TrainerName = QStringLiteral("Frank");
    s.ActiveChicken = 0;
    s.ChickenName[0] = QStringLiteral("Pecky");
    s.ChickenType[0] = ChickenTypeId::Earth;
    s.ChickenRank[0] = 10;
    // HP starts at its maximum; the strong hero has 250 HP, 200 power and defense and 70 speed,
    // the weak one 1 in each.
    s.ChickenMaxHP[0] = s.ChickenHP[0] = strong ? 250 : 1;
    s.ChickenPower[0] = strong ? 200 : 1;
    s.ChickenDefense[0] = strong ? 200 : 1;
    s.ChickenSpeed[0] = strong ? 70 : 1;
    s.ChickenAttack[0] = 10;
    s.ChickenArmor[0] = 3;
    s.AutoAttack = kTrue;
}
} // namespace

TEST(StartFight, TheEndingFollowsAWonFinalOnceTheFightHasClosed) {
    for (const bool strong : {true, false}) {
        SCOPED_TRACE(strong ? "won" : "lost");
        TestGame game;
        PictureLibrary pictures;
        // The context holds only a pointer, so the library is a local that lives until the case
        // ends.
        game.ctx.pictures = &pictures;
        game.random.fallbackToLow(true);
        setStoryHero(game.state(), strong);
        QPointer<QWidget> fightSeen;
        // The hook runs for every modal screen StartFight shows; all but the fight screen are left
        // alone.
        game.dialogs.onModal = [&](QWidget& screen) {
            if (screen.objectName() != QLatin1String("frmFight")) {
                return;
            }
            auto& fight = static_cast<frmFight&>(screen);
            fightSeen = &fight;
            // The clock advances the fight engine for at most 10 * 60 * 1000 = 600000 ms of fight
            // time, until one side is down.
            FightClock clock(fight.engine());
            clock.runUntilDecided(10 * 60 * 1000);
            // The loser's death timer must already be running; a 1 ms interval lets the real event
            // loop finish the fight at once.
            QTimer* outcome = strong ? fight.tmrEnemyDead : fight.tmrHeroDead;
            ASSERT_TRUE(outcome->isActive());
            outcome->setInterval(1);
            // qWaitFor keeps events flowing for up to 5 s until the QPointer is null, meaning the
            // widget is deleted, or the widget is hidden.
            EXPECT_TRUE(
                QTest::qWaitFor([&fightSeen] { return !fightSeen || !fightSeen->isVisible(); }, 5000));
        };
        int endings = 0;
        bool fightGoneAtEnding = false;
        // The ending opener counts calls and records whether the fight widget had already been
        // deleted when the ending opened.
        game.navigator.setOpener(ScreenId::End, [&](GameContext&) {
            ++endings;
            fightGoneAtEnding = fightSeen.isNull();
        });
        StartFight(game.ctx);
        EXPECT_EQ(game.state().OppTrainerName, QStringLiteral("Myst"));
        EXPECT_EQ(endings, strong ? 1 : 0);
        if (strong) {
            EXPECT_TRUE(fightGoneAtEnding);
            EXPECT_EQ(game.state().GameLevel, 8);
            EXPECT_EQ(game.state().MusicTrack, 3);
        } else {
            EXPECT_EQ(game.state().GameLevel, 7);
            EXPECT_EQ(game.state().MusicTrack, 2);
            QWidget* title = game.navigator.find(ScreenId::Title);
            ASSERT_NE(title, nullptr) << "a lost story fight ends at the title";
            EXPECT_TRUE(title->isVisible());
            // Closing the title keeps its window from outliving the case.
            title->close();
        }
    }
}
