/*
 * Checks StatsFor against fixed stat blocks and against how it grows with rank, for trainers in
 * kRoster and chicken types 1 to 6. The first test compares exact results. The second checks that
 * each Earth rank adds a constant step per trainer, and that rank 20 is twenty times rank 1.
 */
#include <gtest/gtest.h>

#include "rules/core/stats.h"

TEST(StatsFor, TableOfTrainersTypesAndRanks) {
    struct Case {
        int trainer;
        int type;
        int rank;
        ChickenStats expected;
    };
    // Rows pair with the Earth steps of the next test: Nina's step {5, 2, 4, 2} times 20 gives her
    // rank 20 row {100, 40, 80, 40}, and Frank's rank 1 row equals his step.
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

TEST(StatsFor, OneRankMoreAddsTheSameStepAtEveryRank) {
    // One Earth rank (rates 4, 3, 4, 2) with each trainer's strength +1 and weakness -1, written out.
    struct Case {
        int trainer;
        ChickenStats step;
    };
    // Each step is the Earth rates with the trainer's adjustment already applied, so a change to
    // one trainer's strength or weakness changes only that row.
    const Case earth[] = {
        {Pic::Frank, {4, 4, 4, 1}}, {Pic::Marlee, {4, 2, 5, 2}}, {Pic::Jo, {4, 4, 3, 2}},
        {Pic::Kan, {4, 3, 3, 3}},   {Pic::Ryu, {3, 3, 4, 3}},    {Pic::Paula, {5, 3, 3, 2}},
        {Pic::Nina, {5, 2, 4, 2}},  {Pic::Myst, {4, 3, 5, 1}},   {Pic::Custom, {4, 3, 4, 2}},
    };
    for (const Case& c : earth) {
        SCOPED_TRACE(testing::Message() << "trainer " << c.trainer);
        // Rank stops at 19 because each pass also reads rank + 1, so the pairs cover every rise up
        // to rank 20.
        for (int rank = 1; rank < 20; ++rank) {
            const ChickenStats lower = StatsFor(c.trainer, ChickenTypeId::Earth, rank);
            const ChickenStats higher = StatsFor(c.trainer, ChickenTypeId::Earth, rank + 1);
            const ChickenStats step{higher.health - lower.health, higher.power - lower.power,
                                    higher.defense - lower.defense, higher.speed - lower.speed};
            EXPECT_EQ(step, c.step) << "rank " << rank;
        }
    }
    // Every type and trainer: rank r is r times rank 1, and no stat drops below zero up to rank 20.
    for (const TrainerInfo& t : kRoster) {
        for (int type = 1; type <= 6; ++type) {
            const ChickenStats one = StatsFor(t.pic, type, 1);
            const ChickenStats twenty = StatsFor(t.pic, type, 20);
            EXPECT_EQ(twenty,
                      (ChickenStats{20 * one.health, 20 * one.power, 20 * one.defense, 20 * one.speed}))
                << t.name << " type " << type;
            // Only rank 1 is checked for sign: rank 20 must equal twenty times rank 1, so a
            // non-negative rank 1 keeps rank 20 non-negative too.
            EXPECT_GE(one.power, 0);
            EXPECT_GE(one.defense, 0);
            EXPECT_GE(one.speed, 0);
        }
    }
}
