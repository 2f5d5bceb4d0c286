#include <gtest/gtest.h>

#include "core/stats.h"

TEST(StatsFor, TableOfTrainersTypesAndRanks) {
    struct Case {
        int trainer;
        int type;
        int rank;
        ChickenStats expected;
    };
    const Case cases[] = {
        {Pic::Frank, ChickenTypeId::Earth, 1, {4, 4, 4, 1}},
        {Pic::Ryu, ChickenTypeId::Dark, 10, {30, 40, 20, 40}},
        {Pic::Marlee, ChickenTypeId::Aqua, 20, {80, 20, 80, 80}},
        {Pic::Nina, ChickenTypeId::Earth, 20, {100, 40, 80, 40}},
        {Pic::Custom, ChickenTypeId::Sky, 7, {28, 21, 14, 28}},
        {Pic::Myst, ChickenTypeId::Demon, 10, {40, 30, 40, 20}},
        {Pic::Jo, ChickenTypeId::Arctic, 3, {12, 12, 6, 9}},
        {Pic::Kan, ChickenTypeId::Aqua, 5, {20, 10, 10, 25}},
        {Pic::Paula, ChickenTypeId::Sky, 2, {10, 6, 2, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "trainer " << c.trainer << " type " << c.type << " rank " << c.rank);
        EXPECT_EQ(StatsFor(c.trainer, c.type, c.rank), c.expected);
    }
}

TEST(StatsFor, OneRankMoreAddsTheRatesPlusTheTrainerShift) {
    for (const TrainerInfo& t : kRoster) {
        for (int type = 1; type <= 6; ++type) {
            for (int rank = 1; rank < 20; ++rank) {
                const ChickenStats lower = StatsFor(t.pic, type, rank);
                ChickenStats step = TypeRates(type);
                ApplyTrainerModifier(step, t.pic, 1);
                const ChickenStats higher = StatsFor(t.pic, type, rank + 1);
                EXPECT_EQ(higher.health, lower.health + step.health);
                EXPECT_EQ(higher.power, lower.power + step.power);
                EXPECT_EQ(higher.defense, lower.defense + step.defense);
                EXPECT_EQ(higher.speed, lower.speed + step.speed);
                EXPECT_GE(higher.speed, 0);
                EXPECT_GE(higher.power, 0);
                EXPECT_GE(higher.defense, 0);
            }
        }
    }
}
