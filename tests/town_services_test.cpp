/*
 * Tests the town services: the snack shop, slaughter house, attack and defense training, and
 * healing center. Each test builds a GameState by hand and picks the service with ChoosePurpose.
 * It then calls ActivateService, or ActivateSnackShop, with an option index and a ScriptedDialogs
 * that records every question and replays queued answers. The returned ServiceResult (closes,
 * message, sound) and the changed cash, levels, HP or slots are then checked. Titles and option
 * lines are read from the same state through ServiceTitle and ServiceOptionCaption.
 */
#include <gtest/gtest.h>

#include "rules/core/sound.h"
#include "rules/world/town_services.h"
#include "support/test_game.h"

namespace {
// Fills every stat of a slot so it counts as occupied. Power is 5 + slot so slots can be told
// apart, attack level starts at 1 and armor at 0. Only rank and type feed the prices.
void putChicken(GameState& s, int slot, const char* name, int type, int rank) {
    s.ChickenName[slot] = QString::fromLatin1(name);
    s.ChickenType[slot] = static_cast<byte_t>(type);
    s.ChickenRank[slot] = static_cast<byte_t>(rank);
    s.ChickenPower[slot] = static_cast<byte_t>(5 + slot);
    s.ChickenDefense[slot] = 6;
    s.ChickenSpeed[slot] = 7;
    s.ChickenMaxHP[slot] = 10;
    s.ChickenHP[slot] = 10;
    s.ChickenAttack[slot] = 1;
    s.ChickenArmor[slot] = 0;
    s.ChickenExp[slot] = 3;
    s.ChickenExpNext[slot] = 20;
}
} // namespace

// The last column is the slaughter price for type 1. The second argument of SlaughterPrice
// multiplies it, so the rank-3 price of 7 times type 6 gives 42.
TEST(ServicePrices, FollowTheTableForEveryRank) {
    // rank: shower, bath, massage, slaughter per type unit
    const int table[][5] = {
        {1, 1, 1, 2, 2},   {2, 1, 2, 5, 5},   {3, 2, 4, 8, 7},    {4, 2, 5, 11, 10},  {5, 3, 7, 14, 12},
        {6, 3, 8, 17, 15}, {7, 3, 9, 20, 17}, {8, 4, 11, 23, 20}, {9, 4, 12, 26, 22}, {10, 5, 14, 29, 25},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(HealingPrice(0, row[0]), row[1]);
        EXPECT_EQ(HealingPrice(1, row[0]), row[2]);
        EXPECT_EQ(HealingPrice(2, row[0]), row[3]);
        EXPECT_EQ(SlaughterPrice(row[0], 1), row[4]);
    }
    // The same rule gives the rank-5 type-4 price of 12 x 4 = 48 used in the slaughter test.
    EXPECT_EQ(SlaughterPrice(3, 6), 42) << "a rank-3 Demon";
    // These agree with TrainingTable: attack costs 15 per current level (level 9 costs 135), and
    // defense costs 20 per level after the current one (level 1 costs 40).
    EXPECT_EQ(AttackTrainingPrice(2), 30);
    EXPECT_EQ(DefenseTrainingPrice(0), 20);
    EXPECT_EQ(DefenseTrainingPrice(2), 60);
}

// A snack costs $5 and at most 3 are held. The limit is checked before cash, so 3 snacks with $4
// gets kNoMoreSnacks. Every activation closes the shop, and a purchase leaves the message empty.
TEST(SnackShop, OneSnackPerVisitAndItsRefusals) {
    struct Case {
        int snacks, cash;
        QString message;
        int snacksAfter, cashAfter;
    };
    const Case cases[] = {
        {0, 5, {}, 1, 0},
        {2, 100, {}, 3, 95},
        {3, 100, kNoMoreSnacks, 3, 100},
        {3, 4, kNoMoreSnacks, 3, 4},
        {1, 4, kNotEnoughForThat, 1, 4},
        {0, 0, kNotEnoughForThat, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.snacks << " snacks, $" << c.cash);
        GameState s;
        s.Snacks = static_cast<byte_t>(c.snacks);
        s.Cash = static_cast<int16>(c.cash);
        const ServiceResult r = ActivateSnackShop(s, 0);
        EXPECT_TRUE(r.closes);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(s.Snacks, c.snacksAfter);
        EXPECT_EQ(s.Cash, c.cashAfter);
    }
    GameState s;
    s.Cash = 50;
    // The OK option closes the shop without buying.
    EXPECT_TRUE(ActivateSnackShop(s, kShopOkOption).closes);
    EXPECT_EQ(s.Cash, 50);
}

// Slot 0 is a rank-3 type-6 chicken and slot 1 a rank-10 type-1 chicken, at its top attack of 10
// and top armor of 3. Slot 2 is left empty, so every chicken purpose shows "Not Available" on the
// third line.
TEST(ServiceScreen, CaptionsForEachPurpose) {
    GameState s;
    putChicken(s, 0, "Pecker", 6, 3);
    putChicken(s, 1, "Max", 1, 10);
    s.ChickenAttack[1] = 10;
    s.ChickenArmor[1] = 3;
    // Attack 2 and armor 1 give the priced lines "(30)" and "(40)", the prices of the next
    // training step.
    s.ChickenAttack[0] = 2;
    s.ChickenArmor[0] = 1;
    struct Case {
        byte_t purpose;
        const char* title;
        std::array<const char*, 3> lines;
    };
    const Case cases[] = {
        {1, "Slaughter House", {"Pecker - $42", "Max - $25", "Not Available"}},
        {2, "Attack Training", {"Pecker (30)", "Max (NA)", "Not Available"}},
        {3, "Defense Training", {"Pecker (40)", "Max (NA)", "Not Available"}},
        {4, "Healing Center", {"Shower (+5 hp) - $2", "Bath (+20 hp) - $4", "Massage (+ALL hp) - $8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        s.ChoosePurpose = c.purpose;
        EXPECT_EQ(ServiceTitle(s), QString::fromLatin1(c.title));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ServiceOptionCaption(s, i), QString::fromLatin1(c.lines[i]));
        }
    }
    // Healing lines are priced by the rank of ActiveChicken. The default slot 0 (rank 3) gives 2,
    // 4 and 8, while slot 1 (rank 10) gives 29.
    s.ChoosePurpose = 4;
    s.ActiveChicken = 1;
    EXPECT_EQ(ServiceOptionCaption(s, 2), QStringLiteral("Massage (+ALL hp) - $29"))
        << "by the rank of ActiveChicken";
}

// Attack and defense training: price, rank gate, question and refusals.
TEST(ServiceScreen, TrainingTable) {
    // For attack, the rank must exceed the current level. For defense, the rank must be at least 3
    // x (level + 1), so level 1 needs rank 6. For attack, a shortfall of cash is reported before
    // the rank gate: rank 1 at level 2 with $29 gets kNotEnoughForThat. With no answer queued, the
    // upgrade goes through, as the expected levels show.
    struct Case {
        byte_t purpose;
        int rank, level, cash;
        QString message; // empty: the question is asked, and the new level is said
        int levelAfter, cashAfter;
    };
    const Case cases[] = {
        {2, 2, 2, 30, kNeedsLevelUp, 2, 30},
        {2, 2, 2, 500, kNeedsLevelUp, 2, 500},
        {2, 3, 2, 30, {}, 3, 0},
        {2, 3, 2, 29, kNotEnoughForThat, 2, 29},
        {2, 1, 2, 29, kNotEnoughForThat, 2, 29},
        {2, 10, 9, 135, {}, 10, 0},
        {3, 3, 0, 20, {}, 1, 0},
        {3, 2, 0, 20, kNeedsLevelUp, 0, 20},
        {3, 5, 1, 40, kNeedsLevelUp, 1, 40},
        {3, 6, 1, 40, {}, 2, 0},
        {3, 9, 2, 60, {}, 3, 0},
        {3, 8, 2, 60, kNeedsLevelUp, 2, 60},
        {3, 9, 2, 59, kNotEnoughForThat, 2, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "purpose " << int(c.purpose) << " rank " << c.rank << " level "
                                        << c.level << " $" << c.cash);
        GameState s;
        putChicken(s, 0, "Pecker", 2, c.rank);
        // Binds the field this purpose trains, so one table serves both kinds of training.
        byte_t& level = c.purpose == 2 ? s.ChickenAttack[0] : s.ChickenArmor[0];
        level = static_cast<byte_t>(c.level);
        s.Cash = static_cast<int16>(c.cash);
        s.ChoosePurpose = c.purpose;
        ScriptedDialogs dialogs;
        const ServiceResult r = ActivateService(s, 0, dialogs);
        EXPECT_TRUE(r.closes);
        const QString said = QStringLiteral("Pecker's %1 is now %2.")
                                 .arg(c.purpose == 2 ? QStringLiteral("attack") : QStringLiteral("defense"))
                                 .arg(c.levelAfter);
        EXPECT_EQ(r.message, c.message.isEmpty() ? said : c.message);
        EXPECT_EQ(level, c.levelAfter);
        EXPECT_EQ(s.Cash, c.cashAfter);
        // Only the accepted path asks the question, and every refusal returns before any dialog
        // opens.
        if (c.message.isEmpty()) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, kUpgradeQuestion);
            EXPECT_EQ(dialogs.messages[0].title, c.purpose == 2
                                                     ? QStringLiteral("Upgrade this chicken's Attack?")
                                                     : QStringLiteral("Upgrade this chicken's Defense?"));
            EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

// Answering No closes the screen but leaves attack at 1 and the cash at $500.
TEST(ServiceScreen, TrainingAnsweredNoOrAtTheLastLevel) {
    GameState s;
    putChicken(s, 0, "Pecker", 2, 10);
    s.Cash = 500;
    s.ChoosePurpose = 2;
    ScriptedDialogs dialogs;
    dialogs.answers.push_back(MsgResult::No);
    EXPECT_TRUE(ActivateService(s, 0, dialogs).closes);
    EXPECT_EQ(s.ChickenAttack[0], 1);
    EXPECT_EQ(s.Cash, 500);

    // At the top levels both lines read "(NA)". Choosing one neither closes the screen, nor says
    // anything, nor asks, so the dialog log still holds only the first question.
    s.ChickenAttack[0] = 10;
    s.ChickenArmor[0] = 3;
    for (byte_t purpose : {byte_t(2), byte_t(3)}) {
        s.ChoosePurpose = purpose;
        const ServiceResult r = ActivateService(s, 0, dialogs);
        EXPECT_FALSE(r.closes) << "a \" (NA)\" line does nothing";
        EXPECT_TRUE(r.message.isEmpty());
    }
    EXPECT_EQ(s.Cash, 500);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The shower adds 5 HP and the bath 20, both capped at max HP. The massage always heals fully,
// whatever max HP is. A short purse gets kNotEnoughMoney, and a chicken already at full HP gets
// kNoHealingNeeded without paying. Prices follow ActiveChicken's rank, so rank 1 pays $1, $1 and
// $2.
TEST(ServiceScreen, HealingTable) {
    struct Case {
        int option, rank, hp, maxHP, cash;
        QString message;
        int hpAfter, cashAfter;
    };
    const Case cases[] = {
        {0, 1, 3, 10, 5, "B has 8 of 10 HP now.", 8, 4},     {0, 1, 8, 10, 5, "B is fully healed.", 10, 4},
        {1, 1, 3, 30, 1, "B has 23 of 30 HP now.", 23, 0},   {2, 1, 3, 10, 2, "B is fully healed.", 10, 0},
        {2, 10, 1, 250, 29, "B is fully healed.", 250, 0}, // "+ALL hp" heals fully, also above 100
        {2, 10, 200, 250, 29, "B is fully healed.", 250, 0}, {2, 10, 3, 10, 28, kNotEnoughMoney, 3, 28},
        {0, 4, 10, 10, 100, kNoHealingNeeded, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " hp " << c.hp << "/" << c.maxHP);
        GameState s;
        putChicken(s, 0, "A", 1, 1);
        putChicken(s, 1, "B", 3, c.rank);
        s.ChickenHP[1] = static_cast<byte_t>(c.hp);
        s.ChickenMaxHP[1] = static_cast<byte_t>(c.maxHP);
        s.ActiveChicken = 1;
        s.Cash = static_cast<int16>(c.cash);
        s.ChoosePurpose = 4;
        ScriptedDialogs dialogs;
        const ServiceResult r = ActivateService(s, c.option, dialogs);
        EXPECT_TRUE(r.closes);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(s.ChickenHP[1], c.hpAfter);
        EXPECT_EQ(s.Cash, c.cashAfter);
        EXPECT_EQ(s.ChickenHP[0], 10) << "only ActiveChicken is healed";
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// The first call is answered No, yet the Slaughter sound is still returned and nothing else
// changes.
TEST(ServiceScreen, SlaughterAsksPaysPacksAndAlwaysPlaysItsSound) {
    TestGame game;
    GameState& s = game.state();
    putChicken(s, 0, "Pecker", 6, 3);
    putChicken(s, 1, "Bo", 2, 2);
    putChicken(s, 2, "Cy", 4, 5);
    s.Cash = 10;
    s.ChoosePurpose = 1;
    game.dialogs.answers.push_back(MsgResult::No);
    ServiceResult r = ActivateService(s, 0, game.dialogs);
    EXPECT_TRUE(r.closes);
    EXPECT_EQ(r.sound, Effect::Slaughter);
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Pecker"));
    EXPECT_EQ(s.Cash, 10);
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    EXPECT_EQ(game.dialogs.messages[0].title, QStringLiteral("Kill this chicken?"));
    EXPECT_EQ(game.dialogs.messages[0].text,
              QStringLiteral(
                  "Are you sure you want to slaughter Pecker?  I'll give you 42 cash for it.  You wont be "
                  "able to get it back!"));

    // No answer is queued this time, so the slaughter goes ahead. Pecker's $42 is added, the
    // chickens below shift up a slot with their stats, and the last slot is cleared to empty.
    r = ActivateService(s, 0, game.dialogs);
    EXPECT_EQ(r.sound, Effect::Slaughter);
    EXPECT_EQ(s.Cash, 52);
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Bo"));
    EXPECT_EQ(s.ChickenName[1], QStringLiteral("Cy"));
    EXPECT_EQ(s.ChickenRank[1], 5);
    EXPECT_FALSE(s.slotOccupied(2));
    EXPECT_EQ(s.ChickenHP[2], 0);
    EXPECT_EQ(s.ChickenType[2], 0);
    EXPECT_TRUE(s.ChickenName[2].isEmpty());

    // $990 plus the $48 price would pass $999. Cash is capped there, and the question states the
    // $9 actually paid.
    s.Cash = 990;
    r = ActivateService(s, 1, game.dialogs); // rank-5 Sky: 12 x 4 = 48
    EXPECT_EQ(s.Cash, 999) << "cash stays within what a save holds";
    EXPECT_TRUE(game.dialogs.messages.back().text.endsWith(QStringLiteral(
        "You wont be able to get it back!  You can only carry $999, so you will get $9 of it.")))
        << "the question says what will really be paid";
}

// For slaughter and both kinds of training, choosing an empty slot keeps the screen open without a
// message, while kServiceOkOption closes it.
TEST(ServiceScreen, EmptySlotsAndOkOption) {
    GameState s;
    putChicken(s, 0, "Pecker", 6, 3);
    s.Cash = 500;
    ScriptedDialogs dialogs;
    for (byte_t purpose : {byte_t(1), byte_t(2), byte_t(3)}) {
        s.ChoosePurpose = purpose;
        const ServiceResult empty = ActivateService(s, 2, dialogs);
        EXPECT_FALSE(empty.closes) << "an empty slot does nothing, the screen stays";
        EXPECT_TRUE(empty.message.isEmpty());
        EXPECT_TRUE(ActivateService(s, kServiceOkOption, dialogs).closes);
    }
    // A slot with a name but rank 0 is treated as empty: it is not offered, it gets the
    // kNotAvailable caption, and no question is asked.
    s.ChickenRank[0] = 0;
    s.ChoosePurpose = 1;
    EXPECT_FALSE(ActivateService(s, 0, dialogs).closes) << "rank 0 counts as empty";
    EXPECT_EQ(ServiceOptionCaption(s, 0), kNotAvailable);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(s.Cash, 500);
}
