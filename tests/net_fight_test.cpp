/*
 * Tests the networked fight through NetFightRig on one end of a connected FakeLink pair, with
 * NetFightRecorder keeping what the listener was shown. SetUp fills the hero's slot 0 and the
 * opponent's stats, and Start begins the fight and clears the outgoing messages, so each test
 * compares only the wire messages that its own steps caused. Random draws are queued with
 * game.random.push before the step that uses them. Received traffic is fed in as FightMessage
 * values, and the effects are read back from GameState, the recorder and link.sent. The last test
 * checks ParseFightMessage on its own, with no fight.
 */
#include <gtest/gtest.h>

#include "rules/arcade_net/net_fight.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "screens/fight/fight_words.h"
#include "support/fake_link.h"
#include "support/net_fight_rig.h"
#include "support/test_game.h"

#include <algorithm>

namespace {

// Maps a side to the recorder's array slot: hero 0, opponent 1.
int Index(Side side) {
    return side == Side::Hero ? 0 : 1;
}

// Remembers what the networked fight showed.
struct NetFightRecorder : FightListener {
    // A networked fight never names the opponent's trainer on the message line.
    void say(FightLine line) override { said.push_back(FightLineText(line, names)); }
    void refreshed(const FightDisplay& d) override { shown = d; }
    void speedBarChanged(Side side, int value) override { bars[Index(side)] = value; }
    void guardChanged(Side side, bool on, GuardLabel label) override {
        guardOn[Index(side)] = on;
        guardText[Index(side)] = GuardCaption(label);
    }
    void timerChanged(Side side, TickTimer timer) override { timers[Index(side)] = timer; }
    void fightDecided(FightOutcome outcome) override { decided.push_back(outcome); }
    void opponentTaunted(const QString& text) override { taunts.push_back(text); }
    QString lastSaid() const { return said.empty() ? QString() : said.back(); }

    std::vector<QString> said;
    FightDisplay shown;
    // Starting at -1 lets a test tell a bar that was never reported from a bar reported as 0.
    std::array<int, 2> bars{-1, -1};
    std::array<bool, 2> guardOn{};
    std::array<QString, 2> guardText;
    std::array<TickTimer, 2> timers{};
    std::vector<FightOutcome> decided;
    std::vector<QString> taunts;
    // A default-constructed state that is passed to FightLineText when building each message line.
    GameState names;
};

class NetFightTest : public ::testing::Test {
protected:
    // These numbers set up the expected values in the tests: a max HP of 30 gives HeroHP 30 at
    // start, speed 40 at rank 5 gives the 390 ms hero interval, and OppMaxHP 20 becomes both OppHP
    // and the cap on the peer's 'O' reports.
    void SetUp() override {
        GameState& s = game.state();
        s.ChickenPower[0] = 20;
        s.ChickenDefense[0] = 20;
        s.ChickenSpeed[0] = 40;
        s.ChickenHP[0] = 12; // the networked fight ignores the slot's HP
        s.ChickenMaxHP[0] = 30;
        s.ChickenAttack[0] = 5;
        s.ChickenArmor[0] = 1;
        s.ChickenType[0] = ChickenTypeId::Earth;
        s.ChickenRank[0] = 5;
        s.TrainerPic = 0; // no trainer bonuses
        s.Snacks = 2;
        s.GameType = 1;
        s.OppMaxHP = 20;
        s.OppPower = 20;
        s.OppDefense = 20;
        s.OppSpeed = 30;
        s.OppType = ChickenTypeId::Earth;
        s.OppTrainerPic = 0;
        s.ChickenRank[1] = 6;
        // Joins the rig's link to a peer, so the messages the fight sends have another end.
        FakeLink::Connect(peer, link);
    }

    // Clears what start sent so that a test's Sent() holds only its own messages.
    void Start() {
        fight.start();
        link.sent.clear();
    }
    // Ticks the hero's bar full; no draw is made on the way at behavior 50.
    void FillBar() {
        // From an empty bar the tenth tick reaches 10, as
        // HeroTickReportsBarGuardAndBehaviorInOrder shows with "A10^". The bound keeps a stuck bar
        // from looping, and the assert then fails the test.
        for (int i = 0; i < 10 && !fight.engine().canCommand(); ++i) {
            fight.engine().heroTick();
        }
        ASSERT_TRUE(fight.engine().canCommand());
        link.sent.clear();
    }
    // Builds a message with no text, as if it came from the peer.
    void Receive(char code, int value) { fight.receive(FightMessage{code, value, {}}); }
    std::vector<QByteArray> Sent() const { return link.sent; }

    TestGame game;
    FakeLink link;
    FakeLink peer;
    NetFightRecorder seen;
    NetFightRig fight{game.ctx, seen, link};
};

// NetFightActive is cleared first so the check proves that start sets it. The other values also
// come from start: full HP of 30, OppHP 20 and a running 390 ms timer for the hero only.
TEST_F(NetFightTest, LoadingTakesTheOpponentFromTheHandshake) {
    game.state().NetFightActive = kFalse;
    fight.start();
    const GameState& s = game.state();
    EXPECT_EQ(s.NetFightActive, kTrue);
    EXPECT_EQ(s.HeroHP, 30) << "a networked fight starts at full health";
    EXPECT_EQ(fight.engine().startHP(), 30);
    EXPECT_EQ(s.OppHP, 20);
    EXPECT_EQ(s.OppAttack, 6);
    EXPECT_EQ(s.OppArmor, 2);
    EXPECT_EQ(s.FightMode, FightModeId::Multiplayer) << "no arcade shortcut to a win";
    EXPECT_EQ(seen.timers[0], (TickTimer{true, 390}));
    EXPECT_FALSE(seen.timers[1].running) << "the opponent ticks on the other machine";
    EXPECT_TRUE(link.sent.empty());
}

// At rank 20 the hero ticks every 290 ms. A received 'R' 2 doubles the normal 390 formula to 780,
// empties the bar and plays Freeze. Once the bar is full again the 290 interval comes back.
TEST_F(NetFightTest, RankTwentyHeroTicksQuicklyUntilFrozen) {
    game.state().ChickenRank[0] = 20;
    Start();
    EXPECT_EQ(seen.timers[0].interval, 290);
    Receive('R', 2);
    EXPECT_EQ(seen.timers[0].interval, 2 * 390) << "Freeze doubles the speed formula, not the quick tick";
    EXPECT_EQ(seen.bars[0], 0);
    EXPECT_EQ(game.sound.effects.back(), Effect::Freeze);
    FillBar();
    EXPECT_EQ(fight.engine().hero().timer.interval, 290);
}

// Ticks one to nine each send only their bar value. The tick that fills the bar also sends guard
// code 4 and the behavior value, in that order.
TEST_F(NetFightTest, HeroTickReportsBarGuardAndBehaviorInOrder) {
    Start();
    for (int i = 1; i <= 9; ++i) {
        fight.engine().heroTick();
        EXPECT_EQ(link.sent.back(), EncodeNumber('A', i));
    }
    link.sent.clear();
    fight.engine().heroTick();
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"A10^", "Q4^", "Y52^"}));
}

// With behavior set to 30, the draw of 51 on the filling tick makes the chicken refuse. The guard
// report still goes out, but no 'Y' is sent.
TEST_F(NetFightTest, ARefusingChickenSendsNoBehavior) {
    game.state().GameType = 1;
    Start();
    fight.engine().setBehavior(Side::Hero, 30);
    for (int i = 0; i < 9; ++i) {
        fight.engine().heroTick();
    }
    link.sent.clear();
    game.random.push(51);
    fight.engine().heroTick();
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"A10^", "Q4^"}));
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Your chicken refuses to fight"));
}

// The hit of 4 takes HP to 26, which Regen reports as "O26^" along with guard 3. The next tick's
// gain to 27 happens before the bar report "A1^", and no HP report follows it.
TEST_F(NetFightTest, RegenGainComesFirstOnEveryTickAndIsNotSent) {
    game.state().ChickenType[0] = ChickenTypeId::Aqua;
    Start();
    FillBar();
    game.random.push(0); // hit sound
    Receive('H', 4);
    link.sent.clear();
    fight.engine().selectCommand(Command::Special);
    ASSERT_TRUE(fight.engine().carryOut());
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"O26^", "Q3^"}));
    link.sent.clear();
    game.random.push(1); // below 10 x rank: +1 HP
    fight.engine().heroTick();
    EXPECT_EQ(game.state().HeroHP, 27);
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"A1^"}));
}

// Each command's messages, in the order the other machine must see them.
TEST_F(NetFightTest, CommandsSendTheirMessagesInOrder) {
    // draws are queued just before the command. woundFirst takes a hit of 4 first so that HP is
    // below max, which is why regen and snack report 26 and 30.
    struct Case {
        const char* name;
        byte_t type;
        int command;
        std::vector<int> draws;
        std::vector<QByteArray> sent;
        bool woundFirst;
    };
    const std::vector<Case> cases{
        {"attack hits", ChickenTypeId::Earth, Command::Attack, {50, 5, 0}, {"H3^"}, false},
        {"attack misses", ChickenTypeId::Earth, Command::Attack, {51}, {"H0^"}, false},
        {"defend", ChickenTypeId::Earth, Command::Defend, {}, {"Q1^"}, false},
        {"block", ChickenTypeId::Earth, Command::Special, {}, {"Q2^"}, false},
        {"freeze", ChickenTypeId::Arctic, Command::Special, {}, {"R2^"}, false},
        {"regen", ChickenTypeId::Aqua, Command::Special, {}, {"O26^", "Q3^"}, true},
        {"jump", ChickenTypeId::Sky, Command::Special, {4, 0}, {"Q1^", "H2^"}, false},
        {"sneak", ChickenTypeId::Dark, Command::Special, {4, 0}, {"H4^"}, false},
        {"flame", ChickenTypeId::Demon, Command::Special, {3, 0}, {"R1^", "H3^"}, false},
        {"snack", ChickenTypeId::Earth, Command::Snack, {}, {"O30^"}, true},
        {"snack at full health", ChickenTypeId::Earth, Command::Snack, {}, {}, false},
    };
    // Each case gets its own game, link pair and rig, copied from the fixture's state. This way no
    // HP, bar or queued draw carries over from one case to the next.
    for (const Case& c : cases) {
        TestGame g;
        g.state() = game.state();
        g.state().ChickenType[0] = c.type;
        FakeLink l;
        FakeLink p;
        FakeLink::Connect(p, l);
        NetFightRecorder r;
        NetFightRig f(g.ctx, r, l);
        f.start();
        // Ten ticks fill the bar, so carryOut accepts the command.
        for (int i = 0; i < 10; ++i) {
            f.engine().heroTick();
        }
        if (c.woundFirst) {
            g.random.push(0); // hit sound
            f.receive({'H', 4, {}});
        }
        l.sent.clear();
        for (int d : c.draws) {
            g.random.push(d);
        }
        f.engine().selectCommand(c.command);
        ASSERT_TRUE(f.engine().carryOut()) << c.name;
        EXPECT_EQ(l.sent, c.sent) << c.name;
        // Damage is never subtracted here; only the peer's "O" changes the opponent's HP.
        EXPECT_EQ(g.state().OppHP, 20) << c.name;
        EXPECT_TRUE(r.decided.empty()) << c.name;
        // No draws are left, which proves each command used exactly the draws listed for it.
        EXPECT_EQ(g.random.remaining(), 0u) << c.name;
    }
}

TEST_F(NetFightTest, RefusedCommandsSendNothing) {
    // Game type 2 refuses specials. With snacks at 0, the snack is refused for lack of snacks; the
    // hit taken before it keeps full health from being the reason.
    game.state().GameType = 2;
    game.state().ChickenType[0] = ChickenTypeId::Demon;
    Start();
    FillBar();
    fight.engine().selectCommand(Command::Special);
    fight.engine().carryOut();
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("Special Abilities Not Allowed!"));
    game.state().Snacks = 0;
    // Feeds the hit-sound draw, as the other received hits do.
    game.random.push(0);
    Receive('H', 3);
    link.sent.clear();
    fight.engine().selectCommand(Command::Snack);
    fight.engine().carryOut();
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("I'm all outta snacks..."));
    EXPECT_TRUE(link.sent.empty());
}

// A hit of 0 plays Miss, and every received hit is answered with the hero's HP. After the queued
// draw, a hit of 7 takes 30 down to 23 and updates the display.
TEST_F(NetFightTest, ReceivedHitsAnswerWithTheHeroHP) {
    Start();
    Receive('H', 0);
    EXPECT_EQ(game.sound.effects.back(), Effect::Miss);
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"O30^"}));
    link.sent.clear();
    game.random.push(2);
    Receive('H', 7);
    EXPECT_EQ(game.state().HeroHP, 23);
    EXPECT_EQ(game.sound.effects.back(), 7) << "a hit sound";
    EXPECT_EQ(seen.shown.heroHP, 23);
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"O23^"}));
    EXPECT_TRUE(seen.decided.empty());

    // A blow larger than any HP cannot wrap the 16-bit HP around.
    link.sent.clear();
    game.random.push(0);
    // 32767 is the largest 'H' payload that ParseFightMessage accepts. HP stops at 0, the fight is
    // lost, the hero timer stops and "O0^" still goes out.
    Receive('H', 32767);
    EXPECT_EQ(game.state().HeroHP, 0);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("You have lost the fight!"));
    EXPECT_EQ(seen.decided, (std::vector<FightOutcome>{FightOutcome::Lost}));
    EXPECT_EQ(seen.timers[0], (TickTimer{false, 0}));
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"O0^"}));
}

// The peer's 'O' report sets OppHP and the display. 999 is clamped to the announced 20, and a
// report of 0 wins the fight and ends commanding.
TEST_F(NetFightTest, TheOpponentsHPReportDecidesTheWin) {
    Start();
    Receive('O', 12);
    EXPECT_EQ(game.state().OppHP, 12);
    EXPECT_EQ(seen.shown.opponentHP, 12);
    // No more than the max HP it announced.
    Receive('O', 999);
    EXPECT_EQ(game.state().OppHP, 20);
    EXPECT_TRUE(seen.decided.empty());
    Receive('O', 0);
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("You have won the fight!"));
    EXPECT_EQ(seen.decided, (std::vector<FightOutcome>{FightOutcome::Won}));
    EXPECT_FALSE(fight.engine().canCommand());
}

// Both end messages are shown when the kills cross, but only the first outcome, Lost, is reported.
TEST_F(NetFightTest, CrossingKillsShowBothMessages) {
    Start();
    game.random.push(0);
    Receive('H', 30);
    Receive('O', 0);
    EXPECT_EQ(seen.said[seen.said.size() - 2], QStringLiteral("You have lost the fight!"));
    EXPECT_EQ(seen.lastSaid(), QStringLiteral("You have won the fight!"));
    EXPECT_EQ(seen.decided, (std::vector<FightOutcome>{FightOutcome::Lost})) << "decided once";
}

// Q1 turns the guard on with "DEFEND" and Q4 turns it off with "Defend". Q2 sets the block flag
// and plays Block, and Q3 shows "Regen".
TEST_F(NetFightTest, GuardsBarsAndTaunts) {
    Start();
    Receive('A', 7);
    EXPECT_EQ(seen.bars[1], 7);
    Receive('Y', 100);
    EXPECT_EQ(seen.shown.opponentBehavior, 100);
    EXPECT_EQ(BehaviorModifierCaption(seen.shown.opponentModifier), QStringLiteral("+ 2 Attack"));
    Receive('Q', 1);
    EXPECT_TRUE(seen.guardOn[1]);
    EXPECT_EQ(seen.guardText[1], QStringLiteral("DEFEND"));
    Receive('Q', 4);
    EXPECT_FALSE(seen.guardOn[1]);
    EXPECT_EQ(seen.guardText[1], QStringLiteral("Defend"));
    Receive('Q', 2);
    EXPECT_EQ(game.state().OppBlockActive, kTrue);
    EXPECT_EQ(game.sound.effects.back(), Effect::Block);
    // The Block bonus counts from the next refresh, with the hero's rank: 2 + 2 guard + 5 / 5 + 1.
    Receive('A', 8);
    EXPECT_EQ(seen.shown.opponentArmor, 6);
    Receive('Q', 4);
    EXPECT_EQ(game.state().OppBlockActive, kFalse);
    Receive('Q', 3);
    EXPECT_EQ(seen.guardText[1], QStringLiteral("Regen"));

    // The opponent's Flame takes the hero's guard away and ends its guard interval.
    FillBar();
    fight.engine().selectCommand(Command::Defend);
    fight.engine().carryOut();
    EXPECT_EQ(seen.timers[0].interval, kGuardInterval);
    Receive('R', 1);
    EXPECT_FALSE(seen.guardOn[0]);
    EXPECT_EQ(seen.timers[0].interval, 390);

    // A taunt's words come in the message's text field, not in its number.
    fight.receive(FightMessage{'T', 0, QStringLiteral("Booo!")});
    EXPECT_EQ(seen.taunts, (std::vector<QString>{QStringLiteral("Booo!")}));
}

// With Kan set before Start, the displayed opponent attack is 7 rather than the 6 of the first
// test. The trainer is then changed mid-fight, and the expected armor 2 + 2 + 2 is checked only
// after the 'A' report refreshes the display.
TEST_F(NetFightTest, OpponentTrainerBonusesCountOnThisScreen) {
    game.state().OppTrainerPic = Pic::Kan;
    Start();
    EXPECT_EQ(seen.shown.opponentAttack, 7);
    game.state().OppTrainerPic = Pic::Ryu;
    Receive('Q', 1);
    Receive('A', 1);
    EXPECT_EQ(seen.shown.opponentArmor, 2 + 2 + 2);
}

// giveUp sets the hero's HP to 1 without sending anything or refreshing the display. The next hit
// of 1 then ends the fight as Lost and reports "O0^".
TEST_F(NetFightTest, GivingUpLosesOnTheNextHit) {
    Start();
    fight.net().giveUp();
    EXPECT_EQ(game.state().HeroHP, 1);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(seen.shown.heroHP, 30) << "the display is not refreshed";
    game.random.push(0);
    Receive('H', 1);
    EXPECT_EQ(seen.decided, (std::vector<FightOutcome>{FightOutcome::Lost}));
    EXPECT_EQ(Sent(), (std::vector<QByteArray>{"O0^"}));
}

// The taunt "a^b" is returned whole but sent as "Tab^", because '^' closes each message on the
// wire. With UseDefaultTauntsOnly set, the draw of 7 picks built-in taunt 7. finish clears both
// flags and stops all later sending, taunts and ticks alike.
TEST_F(NetFightTest, TauntsComeFromTheChosenListAndGoOut) {
    GameState& s = game.state();
    for (int i = 0; i < kTauntCount; ++i) {
        s.DefaultTaunts[i] = QStringLiteral("built-in %1").arg(i);
        s.TauntTexts[i] = QStringLiteral("own %1").arg(i);
    }
    s.TauntTexts[4] = QStringLiteral("a^b");
    Start();
    game.random.push(4);
    EXPECT_EQ(fight.net().heroTaunt(), QStringLiteral("a^b"));
    EXPECT_EQ(link.sent.back(), QByteArray("Tab^"));
    s.UseDefaultTauntsOnly = 1;
    game.random.push(7);
    EXPECT_EQ(fight.net().heroTaunt(), QStringLiteral("built-in 7"));
    EXPECT_EQ(link.sent.back(), QByteArray("Tbuilt-in 7^"));
    fight.net().finish();
    EXPECT_EQ(s.NetFightActive, kFalse);
    EXPECT_EQ(s.UseDefaultTauntsOnly, 0);
    // The fight screen may outlive the lobby for a moment: nothing more goes out on its connection.
    link.sent.clear();
    game.random.push(1);
    fight.net().heroTaunt();
    fight.engine().heroTick();
    EXPECT_TRUE(link.sent.empty());
}

// The first character is the code and the rest is the payload. The cases accept A up to 10, Y up
// to 100 and H from 0 to 32767, plus Q4, R1 and an empty T. They reject Q0, Q5, R3, a non-number
// and the unknown code Z.
TEST(NetFightMessages, PayloadsAreRangeChecked) {
    struct Case {
        const char* wire;
        bool valid;
    };
    const std::vector<Case> cases{
        {"A0", true},     {"A10", true},     {"A11", false}, {"Y100", true}, {"Y101", false}, {"H0", true},
        {"H32767", true}, {"H32768", false}, {"H-1", false}, {"O5", true},   {"Ox", false},   {"Q0", false},
        {"Q4", true},     {"Q5", false},     {"R1", true},   {"R3", false},  {"T", true},     {"Z1", false},
    };
    for (const Case& c : cases) {
        const QByteArray wire(c.wire);
        EXPECT_EQ(ParseFightMessage({wire[0], wire.mid(1)}).has_value(), c.valid) << c.wire;
    }
}

} // namespace
