/*
 * Tests ResetGame, PackChickenSlots and the lookup tables of trainers and chicken types. ResetGame
 * must clear the chicken slots and the progress fields while leaving the trainer, the position,
 * the area, the key bindings and ChickenExpNext as they were. fillSlot writes every chicken field
 * of a slot from one power byte and a name. That lets the packing test tell after PackChickenSlots
 * which chicken landed in which slot.
 */
#include <gtest/gtest.h>

#include "rules/core/game_state.h"
#include "rules/core/tables.h"

namespace {
// Defense and Speed are power plus one and two, so a moved slot can be checked as a whole: with
// power 'B' (66) the test expects defense 67 in whichever slot B ends up in. ExpNext is always 120
// here, which lets both tests see whether it was kept or cleared.
void fillSlot(GameState& s, int slot, byte_t power, const char* name) {
    s.ChickenPower[slot] = power;
    s.ChickenDefense[slot] = power + 1;
    s.ChickenSpeed[slot] = power + 2;
    s.ChickenHP[slot] = 5;
    s.ChickenMaxHP[slot] = 9;
    s.ChickenName[slot] = QString::fromLatin1(name);
    s.ChickenAttack[slot] = 3;
    s.ChickenArmor[slot] = 1;
    s.ChickenExp[slot] = 40;
    s.ChickenType[slot] = 2;
    s.ChickenRank[slot] = 4;
    s.ChickenExpNext[slot] = 120;
}
} // namespace

// Two filled slots and a value in each progress field are set, along with fields that must
// survive: TrainerPic, HeroX, AreaId and KeyRight.
TEST(ResetGame, ClearsChickensAndProgressButKeepsTrainerPositionAndExpNext) {
    GameState s;
    fillSlot(s, 0, 10, "Ace");
    fillSlot(s, 1, 20, "Bo");
    s.Snacks = 3;
    s.Cash = 500;
    s.GameLevel = 6;
    s.StoryStep = 50;
    s.MusicTrack = 3;
    s.OppBlockActive = kTrue;
    s.TrainerPic = 16;
    s.HeroX = 12;
    s.AreaId = 7;
    s.KeyRight = 39;
    ResetGame(s);
    EXPECT_FALSE(s.hasChicken());
    for (int i = 0; i < kSlotCount; ++i) {
        EXPECT_EQ(s.ChickenPower[i], 0);
        EXPECT_TRUE(s.ChickenName[i].isEmpty());
        EXPECT_EQ(s.ChickenRank[i], 0);
        EXPECT_EQ(s.ChickenExp[i], 0);
    }
    // ChickenExpNext is not reset even though the slots are otherwise emptied and hasChicken() is
    // false.
    EXPECT_EQ(s.ChickenExpNext[0], 120);
    EXPECT_EQ(s.ChickenExpNext[1], 120);
    EXPECT_EQ(s.Snacks, 0);
    EXPECT_EQ(s.Cash, 0);
    EXPECT_EQ(s.GameLevel, 0);
    EXPECT_EQ(s.StoryStep, 0);
    EXPECT_EQ(s.MusicTrack, 0);
    EXPECT_EQ(s.OppBlockActive, kFalse);
    EXPECT_EQ(s.TrainerPic, 16);
    EXPECT_EQ(s.HeroX, 12);
    EXPECT_EQ(s.AreaId, 7);
    EXPECT_EQ(s.KeyRight, 39);
}

// The cases show a single pass moves a chicken at most one slot to the left: "--C" ends as "-C-",
// not "C--", while "-B-" becomes "B--".
TEST(PackChickenSlots, ClosesGapsInOnePass) {
    struct Case {
        const char* layout; // letters are chickens, '-' an empty slot
        const char* packed;
    };
    const Case cases[] = {
        {"-BC", "BC-"}, {"A-C", "AC-"}, {"AB-", "AB-"}, {"---", "---"},
        {"ABC", "ABC"}, {"--C", "-C-"}, {"-B-", "B--"},
    };
    for (const Case& c : cases) {
        GameState s;
        for (int i = 0; i < kSlotCount; ++i) {
            if (c.layout[i] != '-') {
                // Power is the letter's character code and the name is the letter, so "A-C" fills
                // slots 0 and 2 with powers 65 and 67.
                fillSlot(s, i, static_cast<byte_t>(c.layout[i]), std::string(1, c.layout[i]).c_str());
            }
        }
        PackChickenSlots(s);
        for (int i = 0; i < kSlotCount; ++i) {
            SCOPED_TRACE(std::string(c.layout) + " slot " + std::to_string(i));
            if (c.packed[i] == '-') {
                EXPECT_EQ(s.ChickenPower[i], 0);
                EXPECT_TRUE(s.ChickenName[i].isEmpty());
                // Unlike ResetGame, packing leaves an emptied slot's ExpNext at 0.
                EXPECT_EQ(s.ChickenExpNext[i], 0);
            } else {
                EXPECT_EQ(s.ChickenPower[i], static_cast<byte_t>(c.packed[i]));
                EXPECT_EQ(s.ChickenName[i], QString(QChar(c.packed[i])));
                EXPECT_EQ(s.ChickenDefense[i], static_cast<byte_t>(c.packed[i] + 1));
                EXPECT_EQ(s.ChickenExpNext[i], 120);
            }
        }
    }
}

// Pins table contents: the type's listName and name are separate strings and are checked
// separately, and picture 0 matches no trainer.
TEST(Tables, RosterTypesAndTrainerLookup) {
    EXPECT_EQ(kRoster.size(), 7u);
    EXPECT_STREQ(kRoster[0].name, "Frank");
    EXPECT_EQ(kRoster[4].pic, 35);
    EXPECT_STREQ(ChickenTypeFor(3).listName, "Auqa");
    EXPECT_STREQ(ChickenTypeFor(3).name, "Aqua");
    EXPECT_STREQ(ChickenTypeFor(6).special, "Flame");
    ASSERT_TRUE(TrainerByPic(17).has_value());
    EXPECT_STREQ(TrainerByPic(17)->name, "Myst");
    EXPECT_EQ(TrainerByPic(3)->strength, Stat::None);
    EXPECT_FALSE(TrainerByPic(0).has_value());
}
