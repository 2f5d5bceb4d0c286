/*
 * Tests wild chickens on the map. SpawnTick decides each tick whether a chicken comes out in the
 * current area, and ChickenStep moves it one cell. CatchCheck reacts when the chicken reaches the
 * hero's cell, and the keep flow (CheckChickenName, AskChickenName, FillCaughtChicken,
 * KeepChicken, DialogOk, DialogNo) names it into a slot. WildChickenTimers holds a spawn timer and
 * a chicken timer: after SpawnTick in a wild area exactly one runs, and a catch stops the chicken
 * timer and starts the spawn timer. TestGame's random source replays pushed values and records
 * each draw's range, so every test scripts the draws it expects.
 */
#include <gtest/gtest.h>

#include "rules/core/tables.h"
#include "rules/world/dialogue.h"
#include "rules/world/wild_chicken.h"
#include "support/test_game.h"

namespace {

// Occupies a slot with a plain chicken, enough for the party rules.
void FillSlot(GameState& s, int slot, int rank = 1, int type = 1) {
    // Only power, rank, type and name are set. The "Old<slot>" name lets a test see that the slot
    // was left untouched.
    s.ChickenPower[slot] = 5;
    s.ChickenRank[slot] = static_cast<byte_t>(rank);
    s.ChickenType[slot] = static_cast<byte_t>(type);
    s.ChickenName[slot] = QStringLiteral("Old%1").arg(slot);
}

// A chicken out in the Desert on the hero's cell.
void ChickenOnHero(GameState& s, WildChickenTimers& timers, int area = 1) {
    // The area number doubles as the chicken's type, so area 1 gives an Earth chicken. The chicken
    // timer runs and the spawn timer is stopped, the state a catch needs.
    s.AreaId = static_cast<byte_t>(area);
    s.HeroX = 12;
    s.HeroY = 9;
    s.WildChickenX = 12;
    s.WildChickenY = 9;
    s.WildChickenType = static_cast<byte_t>(area);
    timers.spawn.running = false;
    timers.chicken.running = true;
}

} // namespace

// The thresholds follow as 101 minus the spawn count: 71 spawning rolls in area 1 mean rolls from
// 30 up, and 11 in area 6 mean rolls from 90 up. The step interval shortens area by area, from 800
// ms down to 100 ms.
TEST(WildChickenSpawn, OddsPerAreaOverEveryDraw) {
    // Every value of the 1..100 draw once: exactly (101 - threshold) of them bring a chicken out.
    const int expectedSpawns[] = {71, 61, 51, 36, 26, 11};
    const int expectedStepMs[] = {800, 500, 300, 300, 200, 100};
    for (int area = 1; area <= 6; ++area) {
        SCOPED_TRACE(testing::Message() << "area " << area);
        TestGame game;
        GameState& s = game.state();
        s.AreaId = static_cast<byte_t>(area);
        int spawns = 0;
        for (int r = 1; r <= 100; ++r) {
            WildChickenTimers timers;
            // Pushed in draw order: x, then y, then the 1..100 roll.
            game.random.push({7, 21, r});
            SpawnTick(s, game.random, timers);
            // Position and type are set even when the roll brings no chicken out.
            EXPECT_EQ(s.WildChickenX, 7);
            EXPECT_EQ(s.WildChickenY, 21);
            EXPECT_EQ(s.WildChickenType, area);
            EXPECT_NE(timers.chicken.running, timers.spawn.running);
            if (timers.chicken.running) {
                ++spawns;
                EXPECT_EQ(timers.chicken.interval, expectedStepMs[area - 1]);
            }
        }
        EXPECT_EQ(spawns, expectedSpawns[area - 1]);
        // The draws are a cell anywhere on the map, then the roll.
        const auto& d = game.random.draws();
        ASSERT_GE(d.size(), 3u);
        EXPECT_EQ(d[0].low, 1);
        EXPECT_EQ(d[0].count, kMapWidth);
        EXPECT_EQ(d[1].count, kMapHeight);
        EXPECT_EQ(d[2].count, 100);
    }
}

// The threshold roll itself spawns and the roll just below does not, for each wild area.
TEST(WildChickenSpawn, ThresholdIsTheFirstSpawningRoll) {
    for (const WildArea& a : kWildAreas) {
        for (const int r : {a.spawnThreshold - 1, a.spawnThreshold}) {
            TestGame game;
            game.state().AreaId = a.area;
            WildChickenTimers timers;
            game.random.push({1, 1, r});
            SpawnTick(game.state(), game.random, timers);
            EXPECT_EQ(timers.chicken.running, r == a.spawnThreshold) << "area " << int(a.area) << " r " << r;
        }
    }
}

// Town, buildings and out-of-range areas stop the chicken timer before any draw is made.
TEST(WildChickenSpawn, TownAndBuildingsStopTheChickenWithoutDrawing) {
    for (const int area : {0, 7, 8, 9, 200}) {
        TestGame game;
        game.state().AreaId = static_cast<byte_t>(area);
        WildChickenTimers timers;
        timers.chicken.running = true;
        SpawnTick(game.state(), game.random, timers); // an unscripted draw would fail the test
        EXPECT_FALSE(timers.chicken.running) << area;
        EXPECT_TRUE(game.random.draws().empty());
    }
}

// Draws 1 to 4 step left, right, up and down, with facings 0, 2, 1 and 3. A step off an edge wraps
// to the opposite one: 1 and 40 in x, 1 and 30 in y.
TEST(WildChickenWalk, StepsAndWrapsAtEveryEdge) {
    struct Case {
        int x, y, draw;
        int wantX, wantY, wantFacing;
    };
    const Case cases[] = {
        {10, 10, 1, 9, 10, 0}, {10, 10, 2, 11, 10, 2}, {10, 10, 3, 10, 9, 1}, {10, 10, 4, 10, 11, 3},
        {1, 5, 1, 40, 5, 0},   {40, 5, 2, 1, 5, 2},    {7, 1, 3, 7, 30, 1},   {7, 30, 4, 7, 1, 3},
    };
    for (const Case& c : cases) {
        TestGame game;
        GameState& s = game.state();
        s.AreaId = 3;
        s.WildChickenX = static_cast<byte_t>(c.x);
        s.WildChickenY = static_cast<byte_t>(c.y);
        WildChickenTimers timers;
        timers.chicken.running = true;
        game.random.push(c.draw);
        ChickenStep(s, game.random, timers);
        SCOPED_TRACE(testing::Message() << "from " << c.x << "," << c.y << " draw " << c.draw);
        EXPECT_EQ(s.WildChickenX, c.wantX);
        EXPECT_EQ(s.WildChickenY, c.wantY);
        EXPECT_EQ(s.WildChickenFacing, c.wantFacing);
        EXPECT_TRUE(timers.chicken.running);
    }
}

// The chicken ignores the map's cells. In town it still takes one step and then stops its own
// timer.
TEST(WildChickenWalk, WalksThroughWallsAndStopsItselfInTownAfterOneStep) {
    TestGame game;
    GameState& s = game.state();
    s.AreaId = 1;
    s.mapCell(11, 10) = 5; // impassable for the hero, not for the chicken
    s.WildChickenX = 10;
    s.WildChickenY = 10;
    WildChickenTimers timers;
    timers.chicken.running = true;
    game.random.push(2);
    ChickenStep(s, game.random, timers);
    EXPECT_EQ(s.WildChickenX, 11);

    s.AreaId = 0;
    game.random.push(4);
    ChickenStep(s, game.random, timers);
    EXPECT_EQ(s.WildChickenY, 11);
    EXPECT_FALSE(timers.chicken.running);
}

// A catch needs both the same cell and a running chicken timer. Failing either returns nothing and
// leaves the timers as they were.
TEST(WildChickenCatch, OnlyAChickenThatIsOutOnTheHerosCell) {
    TestGame game;
    GameState& s = game.state();
    WildChickenTimers timers;
    ChickenOnHero(s, timers);
    s.WildChickenX = 13; // one cell off
    EXPECT_FALSE(CatchCheck(s, timers));
    EXPECT_TRUE(timers.chicken.running);

    s.WildChickenX = 12;
    timers.chicken.running = false; // no chicken out: a stale position catches nothing
    EXPECT_FALSE(CatchCheck(s, timers));

    timers.chicken.running = true;
    const auto caught = CatchCheck(s, timers);
    ASSERT_TRUE(caught);
    EXPECT_TRUE(caught->question);
    EXPECT_EQ(caught->text, QStringLiteral("We caught the Earth chicken!  Do we want to keep it?"));
    EXPECT_FALSE(timers.chicken.running);
    EXPECT_TRUE(timers.spawn.running);
}

// Areas 1 to 6 map to the types in this order.
TEST(WildChickenCatch, QuestionNamesEveryType) {
    const char* names[] = {"Earth", "Arctic", "Aqua", "Sky", "Dark", "Demon"};
    for (int area = 1; area <= 6; ++area) {
        TestGame game;
        WildChickenTimers timers;
        ChickenOnHero(game.state(), timers, area);
        const auto caught = CatchCheck(game.state(), timers);
        ASSERT_TRUE(caught);
        EXPECT_EQ(caught->text, QStringLiteral("We caught the %1 chicken!  Do we want to keep it?")
                                    .arg(QLatin1String(names[area - 1])));
    }
}

// Room is judged by the last slot alone. A filled last slot refuses the chicken even though slots
// 0 and 1 are empty, with a plain message instead of a question, and the timers are reset as for a
// catch.
TEST(WildChickenCatch, FullLastSlotGivesNoRoomEvenWithALowerSlotEmpty) {
    TestGame game;
    GameState& s = game.state();
    FillSlot(s, 2); // a hand-edited save can leave a gap below
    WildChickenTimers timers;
    ChickenOnHero(s, timers);
    const auto caught = CatchCheck(s, timers);
    ASSERT_TRUE(caught);
    EXPECT_FALSE(caught->question);
    EXPECT_EQ(caught->text, QStringLiteral("Sorry but I dont have room for this chicken.  Time to go to the "
                                           "slaughterhouse I guess."));
    EXPECT_TRUE(timers.spawn.running);
    EXPECT_FALSE(timers.chicken.running);
}

// Blank-only input counts as Empty rather than Unreadable. Six characters are allowed and seven
// are TooLong. A comma anywhere is refused, but a double quote only at the start, and a blank only
// at either end, so inner blanks and quotes are allowed.
TEST(ChickenName, RefusalsAndAcceptedNames) {
    struct Case {
        const char* name;
        NameRefusal want;
    };
    const Case cases[] = {
        {"", NameRefusal::Empty},
        {"   ", NameRefusal::Empty},
        {"Peck", NameRefusal::None},
        {"Clucky", NameRefusal::None},
        {"Cluckyy", NameRefusal::TooLong},
        {"Ab,c", NameRefusal::Comma},
        {",", NameRefusal::Comma},
        {"\"Bob", NameRefusal::LeadingQuote},
        {"Bo\"b", NameRefusal::None},
        {"A b", NameRefusal::None},
        // Whatever the save file could not read back is refused where it is typed.
        {" Peck", NameRefusal::Unreadable},
        {"Peck ", NameRefusal::Unreadable},
        {"Pe\nck", NameRefusal::Unreadable},
        {"\xe9\xb8\xa1", NameRefusal::Unreadable},
        {"H\xc3\xa9n", NameRefusal::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckChickenName(QString::fromUtf8(c.name)), c.want) << c.name;
    }
}

// A cancelled box (nullopt) is handled like an empty name. Each re-ask puts the last refusal's
// reason and a blank line before the prompt, and the first acceptable answer is returned after
// exactly as many prompts as answers read.
TEST(ChickenName, AsksAgainUntilTheNameIsAcceptable) {
    TestGame game;
    game.dialogs.inputs = {std::nullopt, QStringLiteral(""), QStringLiteral("Feathers"),
                           QStringLiteral("Pe,ck"), QStringLiteral("Peck")};
    EXPECT_EQ(AskChickenName(game.dialogs), QStringLiteral("Peck"));
    EXPECT_TRUE(game.dialogs.inputs.empty());
    ASSERT_EQ(game.dialogs.inputPrompts.size(), 5u);
    const QString prompt =
        QStringLiteral("Enter a new name for your chicken (6 char max, dont use any commas!): ");
    EXPECT_EQ(game.dialogs.inputPrompts[0], prompt);
    // Each time it asks again, the box says why the last answer would not do.
    const QString why[] = {QStringLiteral("Your chicken needs a name."),
                           QStringLiteral("Your chicken needs a name."),
                           QStringLiteral("That name is too long: 6 characters at the most."),
                           QStringLiteral("A name cannot hold a comma.")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(game.dialogs.inputPrompts[i + 1], why[i] + QStringLiteral("\n\n") + prompt);
    }
    // Both Unreadable answers, the leading blank and the other one, get the same reason prefix.
    game.dialogs.inputPrompts.clear();
    game.dialogs.inputs = {QStringLiteral(" Peck"), QString::fromUtf8("\xe9\xb8\xa1"), QStringLiteral("\"Pk"),
                           QStringLiteral("Peck")};
    EXPECT_EQ(AskChickenName(game.dialogs), QStringLiteral("Peck"));
    ASSERT_EQ(game.dialogs.inputPrompts.size(), 4u);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(game.dialogs.inputPrompts[i].startsWith(
            QStringLiteral("A name cannot start or end with a blank")));
    }
    EXPECT_TRUE(
        game.dialogs.inputPrompts[3].startsWith(QStringLiteral("A name cannot start with a double quote.")));
}

// Stats are keyed by type as caught. Each listed trainer adds 1 to one stat and takes 1 from
// another, while Myst and Custom change nothing. Rank is 1 and any earlier experience is reset to
// 0.
TEST(CaughtChicken, StatsForEveryTypeAndTrainer) {
    // Max HP, power, defense, speed by type as caught, and each trainer's +1 / -1.
    const int base[6][4] = {{4, 3, 4, 2}, {4, 3, 3, 3}, {4, 2, 3, 4},
                            {4, 2, 3, 4}, {4, 4, 2, 3}, {4, 3, 3, 3}};
    const int expNext[6] = {8, 10, 12, 10, 8, 12};
    const int attack[6] = {1, 1, 2, 2, 2, 3};
    const int armor[6] = {0, 0, 0, 1, 1, 1};
    struct Adjust {
        int pic;
        int up, down; // stat index 0 max HP, 1 power, 2 defense, 3 speed; -1 none
    };
    const Adjust adjust[] = {{Pic::Paula, 0, 2}, {Pic::Marlee, 2, 1}, {Pic::Frank, 1, 3},
                             {Pic::Kan, 3, 2},   {Pic::Jo, 1, 2},     {Pic::Ryu, 3, 0},
                             {Pic::Nina, 0, 1},  {Pic::Myst, -1, -1}, {Pic::Custom, -1, -1}};
    for (const Adjust& a : adjust) {
        for (int type = 1; type <= 6; ++type) {
            int want[4];
            std::copy(std::begin(base[type - 1]), std::end(base[type - 1]), want);
            if (a.up >= 0) {
                ++want[a.up];
                --want[a.down];
            }
            TestGame game;
            GameState& s = game.state();
            s.TrainerPic = static_cast<byte_t>(a.pic);
            s.ChickenExp[1] = 77;
            FillCaughtChicken(s, 1, type, QStringLiteral("Peck"));
            SCOPED_TRACE(testing::Message() << "trainer " << a.pic << " type " << type);
            ExpectFreshChickenInSlot(
                s, 1, {type, 1, want[0], want[1], want[2], want[3], armor[type - 1], attack[type - 1]});
            EXPECT_EQ(s.ChickenExpNext[1], expNext[type - 1]);
            EXPECT_EQ(s.ChickenExp[1], 0);
            EXPECT_EQ(s.ChickenName[1], QStringLiteral("Peck"));
        }
    }
}

// Ryu on Earth: base 4, 3, 4, 2 with speed up and max HP down gives max HP 3 and speed 3. Frank on
// Sky: base 4, 2, 3, 4 with power up and speed down gives 3, 3, 3.
TEST(CaughtChicken, NamedExamples) {
    TestGame game;
    GameState& s = game.state();
    s.TrainerPic = Pic::Ryu;
    FillCaughtChicken(s, 0, ChickenTypeId::Earth, QStringLiteral("Rocky"));
    EXPECT_EQ(s.ChickenMaxHP[0], 3);
    EXPECT_EQ(s.ChickenHP[0], 3);
    EXPECT_EQ(s.ChickenSpeed[0], 3);
    s.TrainerPic = Pic::Frank;
    FillCaughtChicken(s, 1, ChickenTypeId::Sky, QStringLiteral("Wings"));
    EXPECT_EQ(s.ChickenPower[1], 3);
    EXPECT_EQ(s.ChickenDefense[1], 3);
    EXPECT_EQ(s.ChickenSpeed[1], 3);
}

// Slots 0 and 1 are taken, so the Arctic chicken goes to slot 2. Kan raises speed and lowers
// defense, giving 4, 3, 2, 4 from base 4, 3, 3, 3. The too-long first name costs a second prompt,
// and accepting restarts the spawn timer.
TEST(KeepChicken, OkNamesTheChickenIntoTheLowestEmptySlot) {
    TestGame game;
    GameState& s = game.state();
    s.TrainerPic = Pic::Kan;
    s.TrainerName = QStringLiteral("Kan");
    s.StoryStep = 50;
    FillSlot(s, 0);
    FillSlot(s, 1);
    WildChickenTimers timers;
    ChickenOnHero(s, timers, 2);
    DialogueBox box;
    const auto caught = CatchCheck(s, timers);
    ASSERT_TRUE(caught && caught->question);
    AskQuestion(s, box, TrainerSpeech(s, caught->text));
    timers.spawn.running = false; // as if the spawn timer had been stopped again, to see the keep restart it
    game.dialogs.inputs = {QStringLiteral("TooLongName"), QStringLiteral("Frosty")};
    DialogOk(game.ctx, box, timers);
    EXPECT_FALSE(box.open);
    EXPECT_TRUE(timers.spawn.running);
    ExpectFreshChickenInSlot(s, 2, {2, 1, 4, 3, 2, 4, 0, 1});
    EXPECT_EQ(s.ChickenName[2], QStringLiteral("Frosty"));
    EXPECT_EQ(s.ChickenName[1], QStringLiteral("Old1"));
    ASSERT_EQ(game.dialogs.inputPrompts.size(), 2u);
}

// No releases the chicken without a name prompt and restarts the spawn timer.
TEST(KeepChicken, NoReleasesAndAsksNothing) {
    TestGame game;
    GameState& s = game.state();
    s.StoryStep = 50;
    WildChickenTimers timers;
    ChickenOnHero(s, timers);
    DialogueBox box;
    AskQuestion(s, box, TrainerSpeech(s, CatchCheck(s, timers)->text));
    timers.spawn.running = false;
    DialogNo(game.ctx, box, timers);
    EXPECT_FALSE(box.open);
    EXPECT_TRUE(timers.spawn.running);
    EXPECT_FALSE(s.hasChicken());
    EXPECT_TRUE(game.dialogs.inputPrompts.empty());
}

// OK keeps nothing unless the area is wild and the catch question is still the box's content, and
// in neither case is a name asked.
TEST(KeepChicken, NothingOutsideAWildAreaOrAfterAMessageReplacedTheQuestion) {
    for (const bool replaced : {false, true}) {
        TestGame game;
        GameState& s = game.state();
        s.StoryStep = 50;
        WildChickenTimers timers;
        ChickenOnHero(s, timers);
        DialogueBox box;
        AskQuestion(s, box, TrainerSpeech(s, CatchCheck(s, timers)->text));
        if (replaced) {
            ShowMessage(s, box, TrainerSpeech(s, QStringLiteral("I can only save in town.")));
            EXPECT_TRUE(box.noVisible);
        } else {
            s.AreaId = 0;
        }
        DialogOk(game.ctx, box, timers);
        EXPECT_FALSE(s.hasChicken()) << replaced;
        EXPECT_TRUE(game.dialogs.inputPrompts.empty());
    }
}

// Called directly with every slot full, KeepChicken returns kNoRoomLine and leaves slot 0
// untouched. It still restarts the spawn timer and asks for no name.
TEST(KeepChicken, AFullPartyIsNeverOverwritten) {
    TestGame game;
    GameState& s = game.state();
    s.AreaId = 1;
    s.DialogMode = 2;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        FillSlot(s, slot);
    }
    WildChickenTimers timers;
    timers.spawn.running = false;
    const auto line = KeepChicken(s, game.dialogs, timers);
    EXPECT_EQ(line, kNoRoomLine);
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Old0"));
    EXPECT_TRUE(timers.spawn.running);
    EXPECT_TRUE(game.dialogs.inputPrompts.empty());
}
