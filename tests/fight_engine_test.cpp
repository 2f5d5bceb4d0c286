/*
 * Drives FightEngine tick by tick, with scripted random draws and a listener that records every
 * report, to pin down the fight rules. These rules are speed-based tick intervals, a ten-tick bar
 * that must fill before each command, hit chance and damage, Defend and the per-type specials with
 * their behavior costs, snacks, and behavior growth and refusal. They also include trainer
 * bonuses, the computer opponent's choices, and the win and death checks. FightVariant options are
 * exercised with an opponent that only records what it receives. SetUp gives both chickens a
 * shared baseline, and each test changes only what its numbers need.
 */
#include <gtest/gtest.h>

#include "rules/core/tables.h"
#include "rules/fight/computer_opponent.h"
#include "rules/fight/fight_clock.h"
#include "rules/fight/fight_engine.h"
#include "screens/fight/fight_words.h"
#include "support/test_game.h"

#include <memory>
#include <optional>

namespace {

// Maps a side to its slot in the recorder's two-element arrays: the hero is 0 and the opponent is
// 1.
int Index(Side side) {
    return side == Side::Hero ? 0 : 1;
}

// Remembers everything the engine tells the screen.
struct FightRecorder : FightListener {
    // Keeps a pointer to the live game state, so lines are worded with current names, such as "Ray
    // used a snack.".
    explicit FightRecorder(const GameState& state) : state(&state) {}
    // Kept as the screen words it, so the expectations read as the player sees them.
    void say(FightLine line) override { said.push_back(FightLineText(line, *state)); }
    // Stores the latest full display and counts refreshes. The special-refusal test compares this
    // count to show that a refused special draws nothing.
    void refreshed(const FightDisplay& d) override {
        shown = d;
        ++refreshes;
    }
    void speedBarChanged(Side side, int value) override { bars[Index(side)] = value; }
    void guardChanged(Side side, bool on, GuardLabel label) override {
        guardOn[Index(side)] = on;
        guardText[Index(side)] = GuardCaption(label);
    }
    void timerChanged(Side side, TickTimer timer) override { timers[Index(side)] = timer; }
    void commandsHighlighted(int selected) override { highlighted = selected; }
    void fightDecided(FightOutcome outcome) override { decided.push_back(outcome); }

    QString lastSaid() const { return said.empty() ? QString() : said.back(); }

    const GameState* state;
    std::vector<QString> said;
    FightDisplay shown;
    int refreshes = 0;
    // -1 bars and a -2 highlight mark values the engine has not reported yet.
    std::array<int, 2> bars{-1, -1};
    std::array<bool, 2> guardOn{};
    std::array<QString, 2> guardText;
    std::array<TickTimer, 2> timers{};
    int highlighted = -2;
    std::vector<FightOutcome> decided;
};

// An opponent on another machine: blows and hero news are only recorded.
struct RemoteOpponent : Opponent {
    void takeBlow(FightEngine&, int damage) override { blows.push_back(damage); }
    bool decidesWinHere() const override { return false; }
    bool ticksHere() const override { return false; }
    void heroNews(FightEngine&, HeroNews what, int value) override { news.push_back({what, value}); }
    std::vector<int> blows;
    std::vector<std::pair<HeroNews, int>> news;
};

constexpr byte_t kNoTrainer = 0; // a picture index without fight bonuses

class FightEngineTest : public ::testing::Test {
protected:
    // Baseline: power 20 against defense 20 gives a hit chance of 50. Hero speed 40 ticks every
    // 390 ms and the opponent's 30 every 490 ms. Hero attack 5 and armor 1 face opponent attack 4
    // and armor 1, and the hero's rank is 5. GameType 1 allows specials and starts both behaviors
    // at 50, and FightMode 0 keeps Shift-Q from winning.
    void SetUp() override {
        GameState& s = game.state();
        s.ActiveChicken = 0;
        s.ChickenPower[0] = 20;
        s.ChickenDefense[0] = 20;
        s.ChickenSpeed[0] = 40;
        s.ChickenHP[0] = 30;
        s.ChickenMaxHP[0] = 30;
        s.ChickenAttack[0] = 5;
        s.ChickenArmor[0] = 1;
        s.ChickenType[0] = ChickenTypeId::Earth;
        s.ChickenRank[0] = 5;
        s.ChickenName[0] = QStringLiteral("Pecky");
        s.TrainerPic = kNoTrainer;
        s.Snacks = 2;
        s.OppMaxHP = 20;
        s.OppPower = 20;
        s.OppDefense = 20;
        s.OppSpeed = 30;
        s.OppAttack = 4;
        s.OppArmor = 1;
        s.OppType = ChickenTypeId::Earth;
        s.OppSnacks = 0;
        s.OppTrainerName = QStringLiteral("Ray");
        s.OppTrainerPic = 23;
        s.Stage = 8; // Hills: no chicken type matches it
        s.GameType = 1;
        s.FightMode = 0;
    }

    GameState& s() { return game.state(); }
    ScriptedRandom& random() { return game.random; }
    std::vector<int>& effects() { return game.sound.effects; }

    // Builds a fresh engine on every call, so tests may begin several fights in one loop. With no
    // opponent given, the fixture's ComputerOpponent plays, and start() loads HP and starts both
    // timers.
    void begin(Opponent* opponent = nullptr, FightVariant variant = {}) {
        engine = std::make_unique<FightEngine>(game.ctx, seen, opponent ? *opponent : computer, variant);
        engine->start();
    }
    // Ten hero ticks without a refusal or Regen draw.
    void fillHeroBar() {
        // This only holds while behavior is above 30 and Regen is off; otherwise the fill would
        // need draws that no test pushed here.
        for (int i = 0; i < kSpeedBarFull; ++i) {
            engine->heroTick();
        }
    }
    void beginWaiting() {
        begin();
        fillHeroBar();
        ASSERT_TRUE(engine->canCommand());
    }
    // Nine opponent ticks that do not fill its bar.
    void opponentTicks(int count) {
        // A tick that filled the bar would let the computer opponent choose, which consumes draws.
        for (int i = 0; i < count; ++i) {
            engine->opponentTick();
        }
    }
    // carryOut also returns true for a refused special or an uneaten snack; those keep the turn,
    // so canCommand stays true afterward.
    void command(int which) {
        engine->selectCommand(which);
        ASSERT_TRUE(engine->carryOut());
    }
    // The bar restarts empty after every command, so each new command needs another full fill.
    void waitAgain() {
        fillHeroBar();
        ASSERT_TRUE(engine->canCommand());
    }

    TestGame game;
    FightRecorder seen{game.state()};
    ComputerOpponent computer;
    std::unique_ptr<FightEngine> engine;
};

// --- loading, intervals, game types ---------------------------------------------------------------

TEST_F(FightEngineTest, LoadingSetsHPBehaviorRatingsAndStartsBothTimers) {
    // Loading copies ChickenHP into HeroHP and startHP, resets OppHP to OppMaxHP (3 becomes 20),
    // and clears a leftover opponent block.
    s().ChickenHP[0] = 22;
    s().OppHP = 3;
    s().OppBlockActive = kTrue;
    begin();
    EXPECT_EQ(s().HeroHP, 22);
    EXPECT_EQ(engine->startHP(), 22);
    EXPECT_EQ(s().OppHP, 20);
    EXPECT_EQ(s().OppBlockActive, kFalse);
    EXPECT_EQ(engine->hero().behavior, 50);
    EXPECT_EQ(engine->opponent().behavior, 50);
    // 390 and 490 come from speeds 40 and 30 (see TickInterval below).
    EXPECT_EQ(seen.timers[0], (TickTimer{true, 390}));
    EXPECT_EQ(seen.timers[1], (TickTimer{true, 490}));
    EXPECT_EQ(seen.guardText[0], QStringLiteral("DEFEND"));
    EXPECT_FALSE(seen.guardOn[1]);
    EXPECT_EQ(SnackCaption(seen.shown.snacks), QStringLiteral("2 Snack(s) Left"));
    EXPECT_EQ(seen.shown.heroAttack, 5);
    EXPECT_EQ(seen.shown.opponentArmor, 1);
    EXPECT_TRUE(seen.said.empty());
}

TEST(TickInterval, SpeedFormulaAndItsFloor) {
    struct Case {
        int speed;
        int interval;
    };
    // Every case fits 790 minus ten per point of speed, raised to a floor of 10. For example, 40
    // gives 390, 5 gives 740, and 79 gives 0, which is raised to 10.
    for (const Case c : {Case{40, 390}, Case{5, 740}, Case{0, 790}, Case{30, 490}, Case{78, 10}, Case{79, 10},
                         Case{255, 10}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(TickIntervalForSpeed(c.speed), c.interval);
    }
    // A full bar is ten ticks: speed 40 fills in 3.9 s, speed 5 in 7.4 s.
    EXPECT_EQ(10 * TickIntervalForSpeed(40), 3900);
    EXPECT_EQ(10 * TickIntervalForSpeed(5), 7400);
}

// GameType 2 forbids specials and 3 starts the opponent at behavior 100. Types 0 and 7 play as
// type 1.
TEST_F(FightEngineTest, GameTypeSetsStartingBehaviorAndOtherValuesPlayAsDeathmatch) {
    struct Case {
        int gameType;
        int behavior;
        bool specialsAllowed;
    };
    for (const Case c :
         {Case{1, 50, true}, Case{2, 50, false}, Case{3, 100, true}, Case{0, 50, true}, Case{7, 50, true}}) {
        SCOPED_TRACE(c.gameType);
        s().GameType = static_cast<byte_t>(c.gameType);
        seen = FightRecorder{game.state()};
        beginWaiting();
        EXPECT_EQ(engine->opponent().behavior, c.behavior);
        command(Command::Special); // Earth's Block
        // A refused special keeps the turn, so canCommand stays true exactly when specials are
        // forbidden.
        EXPECT_EQ(engine->canCommand(), !c.specialsAllowed);
        EXPECT_EQ(seen.lastSaid() == QStringLiteral("Special Abilities Not Allowed!"), !c.specialsAllowed);
    }
}

// Commands are ignored until the first fill: carryOut returns false and nothing is said.
TEST_F(FightEngineTest, FirstCommandOnlyAfterTheBarHasFilledOnce) {
    begin();
    for (int tick = 0; tick < kSpeedBarFull - 1; ++tick) {
        EXPECT_FALSE(engine->canCommand());
        EXPECT_FALSE(engine->carryOut());
        engine->heroTick();
    }
    EXPECT_FALSE(engine->carryOut());
    EXPECT_TRUE(seen.said.empty());
    EXPECT_EQ(seen.bars[0], 9);
    engine->heroTick();
    EXPECT_TRUE(engine->canCommand());
    // The tenth tick resets the bar to 0, stops the hero timer until a command is carried out,
    // highlights Attack and grows behavior from 50 to 52.
    EXPECT_EQ(seen.bars[0], 0);
    EXPECT_FALSE(seen.timers[0].running);
    EXPECT_EQ(seen.highlighted, Command::Attack);
    EXPECT_EQ(engine->hero().behavior, 52);
    // A stopped timer's late tick changes nothing.
    engine->heroTick();
    EXPECT_EQ(seen.bars[0], 0);
}

// --- hero Attack ------------------------------------------------------------------------------------

TEST_F(FightEngineTest, AttackHitChanceBounds) {
    struct Case {
        int power;
        int defense;
        int draw;
        bool hits;
    };
    // The cases fit a chance of 50 + power − defense, with a hit when the draw is at most the
    // chance. For example, 20 vs 20 gives 50, so 50 hits and 51 misses, and 60 vs 10 gives 100.
    const Case cases[] = {
        {20, 20, 50, true}, {20, 20, 51, false}, {60, 10, 100, true}, // chance 100: always
        {5, 60, 1, false},                                            // chance -5: never
        {0, 50, 1, false},                                            // chance 0: never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " vs " << c.defense << " draw " << c.draw);
        s().ChickenPower[0] = static_cast<byte_t>(c.power);
        s().OppDefense = static_cast<byte_t>(c.defense);
        effects().clear();
        beginWaiting();
        random().push(c.draw);
        if (c.hits) {
            // A hit takes two more draws: the die (5) and then the draw that picks the hit sound.
            // Damage is 5 − armor 1 = 4, so OppHP goes from 20 to 16.
            random().push({5, 0});
        }
        command(Command::Attack);
        EXPECT_EQ(random().remaining(), 0u);
        EXPECT_EQ(s().OppHP, c.hits ? 16 : 20);
        EXPECT_EQ(seen.lastSaid(), c.hits ? QStringLiteral("Wham!") : QStringLiteral("Miss!"));
        EXPECT_EQ(effects().back(), c.hits ? 4 : Effect::Miss);
        EXPECT_TRUE(seen.timers[0].running);
    }
}

TEST_F(FightEngineTest, DamageIsAtLeastOne) {
    struct Case {
        int die;
        int oppArmor;
        int damage;
    };
    // Damage is the die minus the opponent's armor, floored at 1. So 5 − 1 gives 4, 1 − 1 gives 1,
    // and 3 − 7 gives 1.
    for (const Case c : {Case{5, 1, 4}, Case{1, 1, 1}, Case{3, 7, 1}, Case{5, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << "die " << c.die << " armor " << c.oppArmor);
        s().OppArmor = static_cast<byte_t>(c.oppArmor);
        beginWaiting();
        random().push({1, c.die, 0});
        command(Command::Attack);
        EXPECT_EQ(s().OppHP, 20 - c.damage);
    }
}

// Behavior 10 would subtract from attack, but attack 0 keeps a modifier of 0 instead of going
// negative.
TEST_F(FightEngineTest, AttackRatingZeroStillRollsAOneFacedDie) {
    s().ChickenAttack[0] = 0;
    begin();
    engine->setBehavior(Side::Hero, 10);
    engine->refresh();
    EXPECT_EQ(engine->hero().attack, 0);
    EXPECT_EQ(engine->hero().behaviorModifier, 0);
    engine->setBehavior(Side::Hero, 50);
    fillHeroBar();
    random().push({1, 1, 0});
    command(Command::Attack);
    // The second draw is the die, and its count of 1 shows a one-faced die. Its 1 minus armor 1 is
    // floored to 1 damage, so OppHP goes from 20 to 19.
    EXPECT_EQ(random().draws()[1].count, 1);
    EXPECT_EQ(s().OppHP, 19);
}

// --- Defend and the specials -------------------------------------------------------------------------

TEST_F(FightEngineTest, DefendGuardsAtEightHundredWithTheGuardSound) {
    // Defend switches to the guard interval and adds 2 armor (1 becomes 3). Both last only until
    // the next fill.
    beginWaiting();
    command(Command::Defend);
    EXPECT_EQ(seen.timers[0], (TickTimer{true, kGuardInterval}));
    EXPECT_TRUE(seen.guardOn[0]);
    EXPECT_EQ(effects().back(), Effect::Block);
    EXPECT_EQ(engine->hero().armor, 3);
    // The next fill switches the guard off and the interval back to normal.
    fillHeroBar();
    EXPECT_FALSE(seen.guardOn[0]);
    EXPECT_EQ(seen.guardText[0], QStringLiteral("Defend"));
    EXPECT_EQ(seen.timers[0].interval, 390);
    EXPECT_EQ(engine->hero().armor, 1);
}

TEST_F(FightEngineTest, SpecialRefusalsKeepTheTurn) {
    struct Case {
        int type;
        byte_t trainer;
        int behavior;
        bool allowed;
    };
    // Each pair puts a just-too-low behavior next to a just-enough one. The costs seen here are
    // Earth 0, Arctic 10, Aqua 18, Sky 8, Dark 8 and Demon 10, and the Paula rows are each 2
    // lower.
    const Case cases[] = {
        {ChickenTypeId::Earth, kNoTrainer, 0, true},   {ChickenTypeId::Arctic, kNoTrainer, 9, false},
        {ChickenTypeId::Arctic, kNoTrainer, 10, true}, {ChickenTypeId::Aqua, kNoTrainer, 17, false},
        {ChickenTypeId::Sky, kNoTrainer, 7, false},    {ChickenTypeId::Sky, kNoTrainer, 8, true},
        {ChickenTypeId::Dark, kNoTrainer, 7, false},   {ChickenTypeId::Demon, kNoTrainer, 9, false},
        {ChickenTypeId::Arctic, Pic::Paula, 8, true},  {ChickenTypeId::Arctic, Pic::Paula, 7, false},
        {ChickenTypeId::Aqua, Pic::Paula, 16, true},   {ChickenTypeId::Aqua, Pic::Paula, 15, false},
        {ChickenTypeId::Sky, Pic::Paula, 6, true},     {ChickenTypeId::Demon, Pic::Paula, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " trainer " << int(c.trainer) << " behavior " << c.behavior);
        s().ChickenType[0] = static_cast<byte_t>(c.type);
        s().TrainerPic = c.trainer;
        s().ChickenHP[0] = 10; // so Regen may start
        seen = FightRecorder{game.state()};
        beginWaiting();
        engine->setBehavior(Side::Hero, c.behavior);
        const int refreshes = seen.refreshes;
        // Low fallback answers any draw a special makes with its lowest value, so Sky and Dark
        // hits and Regen need no script per row.
        random().fallbackToLow(true);
        if (c.type == ChickenTypeId::Aqua) {
            // Regen is refused at start HP (10 here), so the Aqua row lowers HP first.
            s().HeroHP = 5;
        }
        command(Command::Special);
        random().fallbackToLow(false);
        EXPECT_EQ(engine->canCommand(), !c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(seen.lastSaid(), QStringLiteral("Your chicken wont listen."));
            EXPECT_EQ(engine->hero().behavior, c.behavior);
            EXPECT_EQ(seen.refreshes, refreshes); // a refused special skips the refresh
        } else {
            EXPECT_EQ(engine->hero().behavior, c.behavior - engine->specialCost());
        }
    }
}

TEST_F(FightEngineTest, SurvivalRefusesEverySpecial) {
    s().GameType = 2;
    for (int type = ChickenTypeId::Earth; type <= ChickenTypeId::Demon; ++type) {
        SCOPED_TRACE(type);
        s().ChickenType[0] = static_cast<byte_t>(type);
        beginWaiting();
        command(Command::Special);
        EXPECT_EQ(seen.lastSaid(), QStringLiteral("Special Abilities Not Allowed!"));
        EXPECT_TRUE(engine->canCommand());
        // 52 shows the fill's +2 stayed and nothing was charged for the refused special.
        EXPECT_EQ(engine->hero().behavior, 52);
    }
}

TEST_F(FightEngineTest, EarthBlockAddsGuardAndRankBonusUntilTheNextFill) {
    s().ChickenRank[0] = 10;
    beginWaiting();
    engine->setBehavior(Side::Hero, 0);
    command(Command::Special);
    EXPECT_TRUE(engine->heroBlockActive());
    EXPECT_EQ(seen.timers[0], (TickTimer{true, kGuardInterval}));
    EXPECT_EQ(effects().back(), Effect::Block);
    // 1 base + 2 guard + (rank 10 / 5 + 1) = 6, and Block costs nothing, so behavior stays 0.
    EXPECT_EQ(engine->hero().armor, 1 + 2 + (10 / 5 + 1));
    EXPECT_EQ(engine->hero().behavior, 0);
    engine->setBehavior(Side::Hero, 50);
    fillHeroBar();
    EXPECT_FALSE(engine->heroBlockActive());
    EXPECT_EQ(engine->hero().armor, 1);
}

// Freeze works on the opponent's bar mid-fill: five ticks in and while it guards.
TEST_F(FightEngineTest, ArcticFreezeResetsAndSlowsTheOpponent) {
    s().ChickenType[0] = ChickenTypeId::Arctic;
    beginWaiting();
    opponentTicks(5);
    engine->opponentActs(OpponentAction::Defend);
    ASSERT_TRUE(seen.guardOn[1]);
    command(Command::Special);
    EXPECT_EQ(seen.bars[1], 0);
    // Freeze empties the opponent's bar, doubles its interval from 490 to 980, and drops its
    // Defend guard.
    EXPECT_EQ(seen.timers[1], (TickTimer{true, 2 * 490}));
    EXPECT_FALSE(seen.guardOn[1]);
    EXPECT_EQ(seen.guardText[1], QStringLiteral("Defend"));
    EXPECT_EQ(effects().back(), Effect::Freeze);
    // Freeze costs 10 behavior (52 becomes 42), and the hero's own timer keeps running.
    EXPECT_EQ(engine->hero().behavior, 42);
    EXPECT_TRUE(seen.timers[0].running);
    // The slow interval lasts until its bar fills.
    opponentTicks(9);
    EXPECT_EQ(seen.timers[1].interval, 2 * 490);
    // On the filling tick, the computer draws 50 (no special), then 50 (attack), then 100 (a
    // miss). The reset on that fill brings the interval back to 490.
    random().push({50, 50, 100}); // no special; attack; miss
    engine->opponentTick();
    EXPECT_EQ(seen.timers[1].interval, 490);
}

// Start HP is 20 of a maximum of 30. Regen needs HP below start HP, not below the maximum.
TEST_F(FightEngineTest, AquaRegenOnlyBelowStartHPAndOnlyUpToIt) {
    s().ChickenType[0] = ChickenTypeId::Aqua;
    s().ChickenHP[0] = 20; // wounded: StartHP 20 of max 30
    beginWaiting();
    command(Command::Special);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("You cannot regenerate."));
    EXPECT_TRUE(engine->canCommand());

    s().HeroHP = 18;
    command(Command::Special);
    EXPECT_EQ(seen.timers[0], (TickTimer{true, kRegenInterval}));
    EXPECT_TRUE(seen.guardOn[0]);
    EXPECT_EQ(seen.guardText[0], QStringLiteral("Regen"));
    // Regen costs 18 behavior: 52 becomes 34.
    EXPECT_EQ(engine->hero().behavior, 52 - 18);
    // Each tick draws; below 10 x rank (rank 5: 50) it heals 1, never above StartHP.
    random().push(49);
    engine->heroTick();
    EXPECT_EQ(s().HeroHP, 19);
    random().push(50);
    engine->heroTick();
    EXPECT_EQ(s().HeroHP, 19);
    random().push({1, 1});
    engine->heroTick();
    engine->heroTick();
    EXPECT_EQ(s().HeroHP, 20);
    EXPECT_EQ(seen.shown.heroHP, 20);
}

// Sky needs no hit draw. Die 5 minus armor 1 gives 4 damage (20 becomes 16), and it also guards at
// the guard interval for a cost of 8.
TEST_F(FightEngineTest, SkyJumpAlwaysHitsAndGuards) {
    s().ChickenType[0] = ChickenTypeId::Sky;
    s().OppDefense = 200; // an Attack could never hit
    beginWaiting();
    random().push({5, 2});
    command(Command::Special);
    EXPECT_EQ(s().OppHP, 16);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Wham!"));
    EXPECT_TRUE(seen.guardOn[0]);
    EXPECT_EQ(seen.timers[0], (TickTimer{true, kGuardInterval}));
    EXPECT_EQ(engine->hero().behavior, 52 - 8);
    EXPECT_EQ(effects().back(), 7);
}

// Dark deals the die in full despite armor 9 (3 damage: 20 becomes 17). It costs 8 and sets no
// guard, so the interval stays 390.
TEST_F(FightEngineTest, DarkSneakIgnoresArmor) {
    s().ChickenType[0] = ChickenTypeId::Dark;
    s().OppArmor = 9;
    beginWaiting();
    random().push({3, 0});
    command(Command::Special);
    EXPECT_EQ(s().OppHP, 17);
    EXPECT_EQ(engine->hero().behavior, 44);
    EXPECT_EQ(seen.timers[0], (TickTimer{true, 390}));
}

// The guard's 3 armor counts in the hit before Flame removes it.
TEST_F(FightEngineTest, DemonFlameAddsRankBonusAndTakesTheGuardAfterReadingIt) {
    s().ChickenType[0] = ChickenTypeId::Demon;
    s().ChickenRank[0] = 7; // + 1 + Int(7 / 3)
    beginWaiting();
    engine->opponentActs(OpponentAction::Defend);
    engine->refresh();
    ASSERT_EQ(engine->opponent().armor, 3);
    random().push({5, 0});
    command(Command::Special);
    // 5 + 1 + Int(7/3) = 8, minus guarded armor 3, is 5 damage. Then the guard is gone and armor
    // is back to 1.
    EXPECT_EQ(s().OppHP, 20 - (5 + 1 + 2 - 3));
    EXPECT_FALSE(seen.guardOn[1]);
    EXPECT_EQ(engine->opponent().armor, 1);
    EXPECT_EQ(engine->hero().behavior, 42);
}

// --- snacks ------------------------------------------------------------------------------------------

TEST_F(FightEngineTest, SnackTable) {
    struct Case {
        byte_t trainer;
        int hp;
        int snacks;
        const char* message;
        int hpAfter;
        int snacksAfter;
    };
    // With no trainer a snack heals 8 (20 becomes 28), and with Marlee it heals 12 (10 becomes
    // 22). Both are capped at max HP 30. Full HP or no snacks only prints a line and keeps the
    // turn.
    const Case cases[] = {
        {kNoTrainer, 20, 2, "Used a snack", 28, 1},
        {Pic::Marlee, 10, 2, "Used a snack", 22, 1},
        {kNoTrainer, 25, 1, "Used a snack", 30, 0},
        {Pic::Marlee, 25, 1, "Used a snack", 30, 0},
        {kNoTrainer, 30, 2, "I dont need to use a snack...", 30, 2},
        {kNoTrainer, 20, 0, "I'm all outta snacks...", 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trainer " << int(c.trainer) << " hp " << c.hp);
        s().TrainerPic = c.trainer;
        s().ChickenHP[0] = static_cast<byte_t>(c.hp);
        s().Snacks = static_cast<byte_t>(c.snacks);
        beginWaiting();
        command(Command::Snack);
        EXPECT_EQ(seen.lastSaid(), QString::fromLatin1(c.message));
        EXPECT_EQ(s().HeroHP, c.hpAfter);
        EXPECT_EQ(s().Snacks, c.snacksAfter);
        // Only an eaten snack uses the turn.
        EXPECT_EQ(engine->canCommand(), c.snacks == c.snacksAfter);
        EXPECT_EQ(SnackCaption(seen.shown.snacks),
                  QString::number(c.snacksAfter) + QStringLiteral(" Snack(s) Left"));
    }
}

// HP above the maximum counts as not needing a snack and is not clamped down.
TEST_F(FightEngineTest, SnackNeverLowersAnHPAboveTheMaximum) {
    s().ChickenHP[0] = 35; // more than max HP 30
    beginWaiting();
    command(Command::Snack);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("I dont need to use a snack..."));
    EXPECT_EQ(s().HeroHP, 35);
    EXPECT_EQ(s().Snacks, 2);
}

// --- behavior ----------------------------------------------------------------------------------------

TEST_F(FightEngineTest, BehaviorThresholdsOnEffectiveAttack) {
    struct Case {
        int behavior;
        int attack;
        int heroAttack;
        const char* heroLabel;
        int oppAttack; // opponent's attack rating is 4
        const char* oppLabel;
    };
    // The hero's attack gets +1 at behavior 80 or more, +2 at 100, and −1 at 30 or less, floored
    // at 1 (attack 2 becomes 1, attack 1 stays 1). The opponent's rows get the bonuses but never
    // the penalty.
    const Case cases[] = {
        {79, 5, 5, "", 4, ""},
        {80, 5, 6, "+ 1 Attack", 5, "+ 1 Attack"},
        {99, 5, 6, "+ 1 Attack", 5, "+ 1 Attack"},
        {100, 5, 7, "+ 2 Attack", 6, "+ 2 Attack"},
        {31, 5, 5, "", 4, ""},
        {30, 5, 4, "- 1 Attack", 4, ""},
        {0, 2, 1, "- 1 Attack", 4, ""},
        {30, 1, 1, "", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "behavior " << c.behavior << " attack " << c.attack);
        s().ChickenAttack[0] = static_cast<byte_t>(c.attack);
        begin();
        engine->setBehavior(Side::Hero, c.behavior);
        engine->setBehavior(Side::Opponent, c.behavior);
        engine->refresh();
        EXPECT_EQ(seen.shown.heroAttack, c.heroAttack);
        EXPECT_EQ(BehaviorModifierCaption(seen.shown.heroModifier), QString::fromLatin1(c.heroLabel));
        EXPECT_EQ(seen.shown.opponentAttack, c.oppAttack);
        EXPECT_EQ(BehaviorModifierCaption(seen.shown.opponentModifier), QString::fromLatin1(c.oppLabel));
        EXPECT_EQ(seen.shown.heroBehavior, c.behavior);
    }
}

TEST_F(FightEngineTest, BehaviorGrowsOnEachFillNeverPastOneHundred) {
    struct Case {
        byte_t trainer;
        int before;
        int after;
        const char* label;
    };
    // A fill adds 2 with no trainer, 3 with Jo and 2 with Kan, and is capped at 100. So 99 becomes
    // 100, and Myst's 97 + 3 also stops at 100.
    const Case cases[] = {
        {kNoTrainer, 79, 81, "+ 1 Attack"},
        {kNoTrainer, 99, 100, "+ 2 Attack"},
        {Pic::Jo, 50, 53, ""},
        {Pic::Myst, 97, 100, "+ 2 Attack"},
        {Pic::Kan, 50, 52, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trainer " << int(c.trainer) << " behavior " << c.before);
        s().TrainerPic = c.trainer;
        begin();
        engine->setBehavior(Side::Hero, c.before);
        fillHeroBar();
        EXPECT_EQ(engine->hero().behavior, c.after);
        EXPECT_EQ(BehaviorModifierCaption(seen.shown.heroModifier), QString::fromLatin1(c.label));
    }
}

TEST_F(FightEngineTest, MisbehavingChickenRefusesByTrainerOdds) {
    struct Case {
        byte_t trainer;
        int behavior;
        std::optional<int> draw;
        bool refuses;
    };
    // A refusal draw happens only at behavior 30 or less. With no trainer a draw above 50 refuses,
    // and with Jo or Myst a draw above 25 does. At behavior 0, a draw of 100 refuses.
    const Case cases[] = {
        {kNoTrainer, 30, 51, true}, {kNoTrainer, 30, 50, false},        {kNoTrainer, 0, 100, true},
        {Pic::Jo, 30, 26, true},    {Pic::Jo, 30, 25, false},           {Pic::Myst, 30, 26, true},
        {Pic::Myst, 30, 25, false}, {Pic::Jo, 31, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trainer " << int(c.trainer) << " behavior " << c.behavior);
        s().TrainerPic = c.trainer;
        seen = FightRecorder{game.state()};
        begin();
        engine->setBehavior(Side::Hero, c.behavior);
        // The behavior-31 row pushes nothing, and remaining() of 0 proves no draw was taken.
        if (c.draw) {
            random().push(*c.draw);
        }
        fillHeroBar();
        EXPECT_EQ(random().remaining(), 0u);
        EXPECT_EQ(engine->canCommand(), !c.refuses);
        // A refusal still empties the bar and leaves the hero timer running toward the next fill.
        EXPECT_EQ(seen.bars[0], 0);
        if (c.refuses) {
            EXPECT_EQ(seen.lastSaid(), QStringLiteral("Your chicken refuses to fight"));
            EXPECT_TRUE(seen.timers[0].running);
            EXPECT_EQ(engine->hero().behavior, c.behavior);
        } else {
            EXPECT_GT(engine->hero().behavior, c.behavior);
        }
    }
}

// Regen runs on this hero's ticks, and a refused turn ends the guard but keeps the Regen interval.
TEST_F(FightEngineTest, RefusalKeepsTheGuardIntervalAndSkipsRegen) {
    s().ChickenType[0] = ChickenTypeId::Aqua;
    s().ChickenHP[0] = 20;
    beginWaiting();
    s().HeroHP = 10;
    command(Command::Special); // Regen at 1200
    engine->setBehavior(Side::Hero, 20);
    random().fallbackToLow(true); // Regen draws heal
    for (int i = 0; i < 9; ++i) {
        engine->heroTick();
    }
    random().fallbackToLow(false);
    ASSERT_EQ(s().HeroHP, 19);
    // At behavior 20 the filling tick draws for refusal, and 100 refuses. In the default variant
    // Regen runs after that check, so this tick makes no Regen draw and HP stays 19.
    random().push(100); // refuses; no Regen draw follows
    engine->heroTick();
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Your chicken refuses to fight"));
    EXPECT_EQ(seen.timers[0], (TickTimer{true, kRegenInterval}));
    EXPECT_EQ(seen.guardText[0], QStringLiteral("Defend"));
    EXPECT_EQ(random().remaining(), 0u);
    EXPECT_EQ(s().HeroHP, 19);
}

// --- trainer bonuses ---------------------------------------------------------------------------------

TEST_F(FightEngineTest, TrainerBonusesWithAndWithoutGuard) {
    struct Case {
        byte_t trainer;
        bool guard;
        int attack;
        int armor;
    };
    // Kan, Myst and Custom add 1 attack, and Nina adds 1 armor at all times. A guard adds 2, and
    // Ryu and Myst make it 4 (1 + 4 = 5). Marlee, Jo, Paula and Frank add nothing here.
    const Case cases[] = {
        {kNoTrainer, false, 5, 1}, {kNoTrainer, true, 5, 3},   {Pic::Kan, false, 6, 1},
        {Pic::Myst, false, 6, 1},  {Pic::Custom, false, 6, 1}, {Pic::Nina, false, 5, 2},
        {Pic::Nina, true, 5, 4},   {Pic::Ryu, false, 5, 1},    {Pic::Ryu, true, 5, 5},
        {Pic::Myst, true, 6, 5},   {Pic::Marlee, true, 5, 3},  {Pic::Jo, false, 5, 1},
        {Pic::Paula, false, 5, 1}, {Pic::Frank, false, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trainer " << int(c.trainer) << " guard " << c.guard);
        s().TrainerPic = c.trainer;
        beginWaiting();
        if (c.guard) {
            command(Command::Defend);
        }
        engine->setBehavior(Side::Hero, 50);
        engine->refresh();
        EXPECT_EQ(seen.shown.heroAttack, c.attack);
        EXPECT_EQ(seen.shown.heroArmor, c.armor);
        // The computer opponent never gets trainer bonuses.
        EXPECT_EQ(seen.shown.opponentAttack, 4);
        EXPECT_EQ(seen.shown.opponentArmor, 1);
    }
}

TEST_F(FightEngineTest, FranksNatureOnlyWhereTypeIsStagePlusOne) {
    s().TrainerPic = Pic::Frank;
    for (int stage = 0; stage <= 11; ++stage) {
        for (int type = ChickenTypeId::Earth; type <= ChickenTypeId::Demon; ++type) {
            SCOPED_TRACE(testing::Message() << "stage " << stage << " type " << type);
            s().Stage = static_cast<byte_t>(stage);
            s().ChickenType[0] = static_cast<byte_t>(type);
            begin();
            // Frank's +1 attack and armor apply only in stages 0–5, when the type equals stage +
            // 1. SetUp's Stage 8 matches no type.
            const int bonus = (stage <= 5 && type == stage + 1) ? 1 : 0;
            EXPECT_EQ(seen.shown.heroAttack, 5 + bonus);
            EXPECT_EQ(seen.shown.heroArmor, 1 + bonus);
        }
    }
}

// The opponent's Block bonus reads the hero's rank: 1 + 2 + (10 / 5 + 1) = 6.
TEST_F(FightEngineTest, OpponentBlockBonusUsesTheHeroRank) {
    s().ChickenRank[0] = 10;
    begin();
    engine->opponentActs(OpponentAction::Special); // Earth: Block
    EXPECT_EQ(s().OppBlockActive, kTrue);
    EXPECT_EQ(effects().back(), Effect::Block);
    EXPECT_EQ(seen.timers[1].interval, kGuardInterval);
    engine->refresh();
    EXPECT_EQ(engine->opponent().armor, 1 + 2 + 3);
}

// --- the computer opponent ---------------------------------------------------------------------------

TEST_F(FightEngineTest, OpponentChoiceOrderAndSnackThreshold) {
    struct Case {
        int maxHP;
        int hp;
        int snacks;
        int behavior;
        int gameType;
        std::vector<int> draws;
        OpponentAction action;
    };
    // The computer eats a snack, with no draw, when HP is at most a fifth of its maximum
    // (truncated) and snacks remain. With 40 the limit is 8, with 35 it is 7, and with 4 it is 0.
    // Otherwise a first draw above 90 picks the special, which the behavior-49 and Survival rows
    // never take. Then a second draw of 90 or less attacks, and anything above 90 defends.
    const Case cases[] = {
        {40, 8, 2, 100, 1, {}, OpponentAction::Snack},
        {40, 9, 2, 50, 1, {50, 50}, OpponentAction::Attack},
        {40, 8, 0, 50, 1, {91}, OpponentAction::Special},
        {4, 1, 3, 50, 1, {50, 90}, OpponentAction::Attack}, // Int(0.8) is 0: never eats
        {35, 7, 1, 50, 1, {}, OpponentAction::Snack},
        {35, 8, 1, 50, 1, {90, 91}, OpponentAction::Defend},
        {40, 40, 0, 49, 1, {100, 90}, OpponentAction::Attack},
        {40, 40, 0, 49, 1, {100, 91}, OpponentAction::Defend},
        {40, 40, 0, 100, 2, {100, 10}, OpponentAction::Attack}, // Survival: no special
        {40, 40, 0, 100, 2, {100, 95}, OpponentAction::Defend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxHP << " hp " << c.hp << " behavior " << c.behavior);
        s().OppMaxHP = static_cast<byte_t>(c.maxHP);
        s().OppSnacks = static_cast<byte_t>(c.snacks);
        s().GameType = static_cast<byte_t>(c.gameType);
        begin();
        s().OppHP = static_cast<int16>(c.hp);
        engine->setBehavior(Side::Opponent, c.behavior);
        for (int d : c.draws) {
            random().push(d);
        }
        EXPECT_EQ(ComputerOpponent::choose(*engine), c.action);
        EXPECT_EQ(random().remaining(), 0u);
    }
}

TEST_F(FightEngineTest, OpponentTurnResetsItsSideThenActs) {
    begin();
    engine->opponentActs(OpponentAction::Special); // Block: guard on, Block bonus, 800
    opponentTicks(9);
    EXPECT_EQ(seen.bars[1], 9);
    // The reset runs before the choice: Block and guard end, the interval returns to 490, and
    // behavior grows to 52. The chance is 50 from 20 vs 20, and die 4 − hero armor 1 = 3 damage.
    random().push({50, 50, 50, 4, 0}); // no special; attack; hit roll 50 of chance 50; die 4; sound
    engine->opponentTick();
    EXPECT_EQ(seen.bars[1], 0);
    EXPECT_EQ(s().OppBlockActive, kFalse);
    EXPECT_FALSE(seen.guardOn[1]);
    EXPECT_EQ(seen.timers[1].interval, 490);
    EXPECT_EQ(engine->opponent().behavior, 52);
    EXPECT_EQ(s().HeroHP, 30 - 3);
    EXPECT_EQ(seen.shown.heroHP, 27);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Wham!"));
    EXPECT_EQ(effects().back(), 4);
}

TEST_F(FightEngineTest, OpponentSnackHealsUpToMaxAndSaysWho) {
    s().OppMaxHP = 40;
    s().OppSnacks = 2;
    begin();
    s().OppHP = 8;
    opponentTicks(10);
    // HP 8 is a fifth of 40, so the filling tick eats: +8 gives 16. The second snack is capped, 36
    // becoming 40.
    EXPECT_EQ(s().OppHP, 16);
    EXPECT_EQ(s().OppSnacks, 1);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Ray used a snack."));
    s().OppHP = 36;
    engine->opponentActs(OpponentAction::Snack);
    EXPECT_EQ(s().OppHP, 40);
}

TEST_F(FightEngineTest, OpponentMissAndHit) {
    struct Case {
        int oppPower;
        int draw;
        bool hits;
    };
    // The cases fit 50 + OppPower − hero defense 20. Power 20 gives 50, 80 gives 110 so 100 hits,
    // and 0 gives 30 so 31 misses.
    for (const Case c : {Case{20, 50, true}, Case{20, 51, false}, Case{80, 100, true}, Case{0, 31, false}}) {
        SCOPED_TRACE(testing::Message() << "power " << c.oppPower << " draw " << c.draw);
        s().OppPower = static_cast<byte_t>(c.oppPower);
        begin();
        random().push(c.draw);
        if (c.hits) {
            random().push({1, 5}); // die below armor + 1: 1 HP
        }
        engine->opponentActs(OpponentAction::Attack);
        EXPECT_EQ(s().HeroHP, c.hits ? 29 : 30);
        EXPECT_EQ(seen.lastSaid(), c.hits ? QStringLiteral("Wham!") : QStringLiteral("Miss!"));
        EXPECT_EQ(effects().back(), c.hits ? 1 : Effect::Miss);
    }
}

TEST_F(FightEngineTest, OpponentSpecials) {
    struct Case {
        int type;
        std::vector<int> draws;
        int heroHP;
        int interval;
        bool guard;
        const char* guardText;
    };
    // Opponent attack 4 at behavior 50 - 10 cost; hero armor 1; Stage 8 gives Flame + 1 + 2.
    const Case cases[] = {
        {ChickenTypeId::Arctic, {}, 30, 490, false, "DEFEND"},
        {ChickenTypeId::Aqua, {}, 30, kRegenInterval, true, "Regen"},
        {ChickenTypeId::Sky, {4, 0}, 27, kGuardInterval, true, "DEFEND"},
        {ChickenTypeId::Dark, {4, 0}, 26, 490, false, "DEFEND"},
        {ChickenTypeId::Demon, {4, 0}, 24, 490, false, "DEFEND"},
    };
    // Arctic only touches the hero's bar and Aqua only starts Regen. The die 4 rows deal 4 − 1 = 3
    // for Sky, 4 for Dark (armor ignored) and 4 + 1 + 2 − 1 = 6 for Demon.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        s().OppType = static_cast<byte_t>(c.type);
        begin();
        for (int d : c.draws) {
            random().push(d);
        }
        engine->opponentActs(OpponentAction::Special);
        EXPECT_EQ(s().HeroHP, c.heroHP);
        EXPECT_EQ(seen.timers[1].interval, c.interval);
        EXPECT_EQ(seen.guardOn[1], c.guard);
        EXPECT_EQ(seen.guardText[1], QString::fromLatin1(c.guardText));
        EXPECT_EQ(engine->opponent().behavior, 50 - kSpecialCost[c.type - 1]);
    }
}

TEST_F(FightEngineTest, OpponentFlameReadsTheHeroGuardThenTakesIt) {
    s().OppType = ChickenTypeId::Demon;
    s().Stage = 3; // + 1 + Int(3 / 3)
    beginWaiting();
    command(Command::Defend);
    ASSERT_EQ(engine->hero().armor, 3);
    random().push({4, 0});
    engine->opponentActs(OpponentAction::Special);
    // Stage 3 gives 4 + 1 + 1 = 6, minus the hero's guarded armor 3, which is 3 damage. Then the
    // hero's guard is taken.
    EXPECT_EQ(s().HeroHP, 30 - (4 + 2 - 3));
    EXPECT_FALSE(seen.guardOn[0]);
}

TEST_F(FightEngineTest, OpponentRegenByStage) {
    struct Case {
        int stage;
        int draw;
        bool heals;
    };
    // The cases fit a heal on draws below 10 × Stage. Stage 0 never heals, stage 3 splits at 29
    // and 30, and stage 11's 110 covers 100.
    for (const Case c : {Case{0, 1, false}, Case{3, 29, true}, Case{3, 30, false}, Case{11, 100, true}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " draw " << c.draw);
        s().Stage = static_cast<byte_t>(c.stage);
        s().OppType = ChickenTypeId::Aqua;
        begin();
        engine->opponentActs(OpponentAction::Special);
        s().OppHP = 15;
        random().push(c.draw);
        engine->opponentTick();
        EXPECT_EQ(s().OppHP, c.heals ? 16 : 15);
    }
    // Never above max HP.
    begin();
    // Stage 8 lets draw 1 heal, but OppHP is already at its maximum of 20, so it stays.
    engine->opponentActs(OpponentAction::Special);
    random().push(1);
    engine->opponentTick();
    EXPECT_EQ(s().OppHP, 20);
}

TEST_F(FightEngineTest, OpponentFreezeWhileTheHeroWaitsWithAFullBar) {
    s().OppType = ChickenTypeId::Arctic;
    beginWaiting();
    engine->opponentActs(OpponentAction::Special);
    EXPECT_EQ(effects().back(), Effect::Freeze);
    EXPECT_EQ(seen.bars[0], 0);
    // Freeze empties the waiting hero's bar and doubles 390 to 780. The timer stays stopped
    // because the hero still waits to command.
    EXPECT_EQ(seen.timers[0], (TickTimer{false, 780}));
    // The hero may still act at once; the doubled interval paces the bar that follows.
    ASSERT_TRUE(engine->canCommand());
    random().push(100);
    command(Command::Attack);
    // The command restarts the timer at 780. The fill that follows sets the interval back to 390.
    EXPECT_EQ(seen.timers[0], (TickTimer{true, 780}));
    fillHeroBar();
    EXPECT_EQ(seen.timers[0], (TickTimer{false, 390}));
    // A command that sets its own interval wins over the doubled one.
    engine->opponentActs(OpponentAction::Special);
    command(Command::Defend);
    EXPECT_EQ(seen.timers[0], (TickTimer{true, kGuardInterval}));
}

TEST_F(FightEngineTest, OpponentFreezeWhileTheHeroFillsRestartsItsBar) {
    s().OppType = ChickenTypeId::Arctic;
    begin();
    for (int i = 0; i < 6; ++i) {
        engine->heroTick();
    }
    engine->opponentActs(OpponentAction::Special);
    EXPECT_EQ(seen.bars[0], 0);
    // Six ticks of progress are lost and the timer runs at 780, so a full ten more ticks are
    // needed.
    EXPECT_EQ(seen.timers[0], (TickTimer{true, 780}));
    for (int i = 0; i < 9; ++i) {
        engine->heroTick();
    }
    EXPECT_FALSE(engine->canCommand());
    engine->heroTick();
    EXPECT_TRUE(engine->canCommand());
}

// --- end of the fight --------------------------------------------------------------------------------

TEST_F(FightEngineTest, WinCheckEndsTheFight) {
    // Die 5 − armor 1 = 4 against 3 HP takes OppHP below zero, and the check floors it at 0.
    beginWaiting();
    s().OppHP = 3;
    random().push({1, 5, 0});
    command(Command::Attack);
    EXPECT_EQ(s().OppHP, 0);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("You have won the fight!"));
    EXPECT_EQ(seen.decided, std::vector<FightOutcome>{FightOutcome::Won});
    // The win stops both timers and reports the outcome once. Later ticks move neither bar and
    // decide nothing more.
    EXPECT_EQ(seen.timers[0], (TickTimer{false, 0}));
    EXPECT_FALSE(seen.timers[1].running);
    EXPECT_FALSE(engine->canCommand());
    EXPECT_FALSE(engine->carryOut());
    engine->heroTick();
    engine->opponentTick();
    EXPECT_EQ(seen.bars[0], 0);
    EXPECT_EQ(seen.bars[1], 0);
    EXPECT_EQ(seen.decided.size(), 1u);
}

TEST_F(FightEngineTest, OverkillShowsZeroHP) {
    s().ChickenAttack[0] = 30;
    beginWaiting();
    s().OppHP = 2;
    random().push({1, 30, 0});
    command(Command::Attack);
    EXPECT_EQ(s().OppHP, 0);
    EXPECT_EQ(seen.shown.opponentHP, 0);
}

// Die 40 − armor 1 = 39 against 5 HP floors HeroHP at 0 and loses the fight.
TEST_F(FightEngineTest, DeathCheckEndsTheFightAndFloorsHP) {
    s().OppAttack = 40;
    begin();
    s().HeroHP = 5;
    random().push({1, 40, 3});
    engine->opponentActs(OpponentAction::Attack);
    EXPECT_EQ(s().HeroHP, 0);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Your chicken has died."));
    EXPECT_EQ(seen.decided, std::vector<FightOutcome>{FightOutcome::Lost});
    EXPECT_FALSE(seen.timers[0].running);
    EXPECT_FALSE(seen.timers[1].running);
    // The last draw, 3, picks the hit sound played after the death check.
    EXPECT_EQ(effects().back(), 3); // the hit sound follows the check
    EXPECT_FALSE(engine->winAtOnce());
}

// winAtOnce does nothing unless FightMode is 1, where it zeroes OppHP and reports the win.
TEST_F(FightEngineTest, ShiftQWinsOnlyInArcade) {
    begin();
    EXPECT_FALSE(engine->winAtOnce());
    EXPECT_EQ(s().OppHP, 20);
    EXPECT_TRUE(seen.decided.empty());
    s().FightMode = 1;
    EXPECT_TRUE(engine->winAtOnce());
    EXPECT_EQ(s().OppHP, 0);
    EXPECT_EQ(seen.decided, std::vector<FightOutcome>{FightOutcome::Won});
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("You have won the fight!"));
}

// With AutoAttack on, the filling tick replaces the selected Snack with Attack and carries it out.
// toggleAutoAttack returns the new setting and stores it in AutoAttack.
TEST_F(FightEngineTest, AutoAttackActsTheMomentTheBarFills) {
    s().AutoAttack = kTrue;
    begin();
    engine->selectCommand(Command::Snack);
    for (int i = 0; i < 9; ++i) {
        engine->heroTick();
    }
    random().push(100);
    engine->heroTick();
    EXPECT_EQ(engine->selectedCommand(), Command::Attack);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Miss!"));
    EXPECT_TRUE(seen.timers[0].running);
    EXPECT_FALSE(engine->toggleAutoAttack());
    EXPECT_EQ(s().AutoAttack, kFalse);
    EXPECT_TRUE(engine->toggleAutoAttack());
    EXPECT_EQ(s().AutoAttack, kTrue);

    // Switched on while the hero already waits with a full bar: it attacks at once instead of stalling.
    engine->toggleAutoAttack();
    for (int i = 0; i < 10; ++i) {
        engine->heroTick();
    }
    ASSERT_TRUE(engine->canCommand());
    engine->selectCommand(Command::Defend);
    random().fallbackToLow(true); // the lowest draws: a hit
    EXPECT_TRUE(engine->toggleAutoAttack());
    EXPECT_FALSE(engine->canCommand());
    EXPECT_EQ(engine->selectedCommand(), Command::Attack);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Wham!"));
    EXPECT_TRUE(seen.timers[0].running) << "the bar fills again";
}

TEST_F(FightEngineTest, CommandSelectionWraps) {
    begin();
    engine->selectPrevious();
    // Selection wraps: from Attack, selectPrevious goes to Snack and selectNext goes back.
    EXPECT_EQ(engine->selectedCommand(), Command::Snack);
    EXPECT_EQ(seen.highlighted, Command::Snack);
    engine->selectNext();
    EXPECT_EQ(engine->selectedCommand(), Command::Attack);
    engine->selectNext();
    EXPECT_EQ(engine->selectedCommand(), Command::Defend);
}

// A whole fight on the simulated clock: every draw is its lowest value, so both sides always hit for 1.
TEST_F(FightEngineTest, WholeFightOnTheClockIsWonByTheFasterChicken) {
    // With OppMaxHP 5 and every draw at its lowest, each hit deals 1, so five hero hits win. The
    // opponent's fills at 4.9, 9.8 and 14.7 s come before 19.5 s.
    s().AutoAttack = kTrue;
    s().OppMaxHP = 5;
    random().fallbackToLow(true);
    begin();
    FightClock clock(*engine);
    clock.runUntilDecided(600000);
    EXPECT_EQ(engine->outcome(), FightOutcome::Won);
    EXPECT_EQ(s().OppHP, 0);
    // The hero fills every 3.9 s and needs five hits; the opponent (4.9 s) has landed three.
    EXPECT_EQ(clock.now(), 5 * 3900);
    EXPECT_EQ(s().HeroHP, 30 - 3);
}

// --- the same rules with the opponent elsewhere ------------------------------------------------------

TEST_F(FightEngineTest, RemoteOpponentGetsTheBlowInsteadOfLosingHP) {
    RemoteOpponent remote;
    s().ChickenRank[0] = 20;
    s().ChickenHP[0] = 10;
    // At rank 20, rank20Interval replaces the speed's 390 with 290. startAtFullHP loads 30 instead
    // of ChickenHP 10.
    begin(&remote, FightVariant{.regenBeforeBar = true,
                                .rank20Interval = 290,
                                .opponentTrainerBonuses = true,
                                .startAtFullHP = true});
    EXPECT_EQ(s().HeroHP, 30);
    EXPECT_EQ(seen.timers[0], (TickTimer{true, 290}));
    EXPECT_FALSE(seen.timers[1].running);
    fillHeroBar();
    // The fill sends twelve news items: ten SpeedBar values ending at 10, then BarFull, then the
    // new behavior 52.
    ASSERT_EQ(remote.news.size(), 12u);
    EXPECT_EQ(remote.news[9], std::make_pair(HeroNews::SpeedBar, 10));
    EXPECT_EQ(remote.news[10], std::make_pair(HeroNews::BarFull, 0));
    EXPECT_EQ(remote.news[11], std::make_pair(HeroNews::Behavior, 52));
    s().OppHP = 1;
    random().push({1, 5, 0});
    command(Command::Attack);
    // The blow is die 5 − armor 1 = 4. It goes to the remote side, and OppHP stays 1.
    EXPECT_EQ(remote.blows, std::vector<int>{4});
    EXPECT_EQ(s().OppHP, 1);
    EXPECT_TRUE(seen.decided.empty()); // the win comes with the opponent's HP report
    // A miss is reported as a blow of 0.
    waitAgain();
    random().push(100);
    command(Command::Attack);
    EXPECT_EQ(remote.blows.back(), 0);
    // What a Freeze doubles is the speed's interval, not the rank-20 one.
    EXPECT_EQ(engine->normalInterval(Side::Hero), 290);
    // A Freeze doubles speedInterval, not normalInterval.
    EXPECT_EQ(engine->speedInterval(Side::Hero), 390);
}

TEST_F(FightEngineTest, RemoteOpponentTrainerBonusesAndRegenFirst) {
    RemoteOpponent remote;
    s().OppTrainerPic = Pic::Kan;
    begin(&remote, FightVariant{.regenBeforeBar = true, .opponentTrainerBonuses = true});
    EXPECT_EQ(seen.shown.opponentAttack, 5);
    s().OppTrainerPic = Pic::Ryu;
    engine->setGuard(Side::Opponent, true, GuardLabel::Defend);
    engine->refresh();
    // opponentTrainerBonuses gives the opponent trainer bonuses: Kan's +1 attack (4 becomes 5),
    // and with Ryu a guard worth 4 armor.
    EXPECT_EQ(seen.shown.opponentArmor, 1 + 4);

    // With Regen first, a refusing tick still draws for Regen before the refusal draw.
    s().ChickenType[0] = ChickenTypeId::Aqua;
    s().ChickenHP[0] = 20;
    begin(&remote, FightVariant{.regenBeforeBar = true});
    fillHeroBar();
    s().HeroHP = 10;
    command(Command::Special);
    engine->setBehavior(Side::Hero, 10);
    random().fallbackToLow(true);
    for (int i = 0; i < 9; ++i) {
        engine->heroTick();
    }
    random().fallbackToLow(false);
    // With regenBeforeBar, the filling tick draws for Regen first (1 heals 19 to 20) and then for
    // refusal (100 refuses).
    random().push({1, 100});
    engine->heroTick();
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Your chicken refuses to fight"));
    EXPECT_EQ(s().HeroHP, 20);
    EXPECT_EQ(random().remaining(), 0u);
}

} // namespace
