/*
 * Derives a chicken's four stats: the type's per-rank rates times the rank, then the trainer's
 * strength raised and weakness lowered by the rank.
 */
#include "rules/core/stats.h"

int& ChickenStats::at(Stat stat) {
    switch (stat) {
    case Stat::Health:
        return health;
    case Stat::Power:
        return power;
    case Stat::Defense:
        return defense;
    case Stat::Speed:
    // Speed and None both fall through to the speed field.
    case Stat::None:
        break;
    }
    return speed;
}

const ChickenStats& TypeRates(int type) {
    // Type 1..6 maps to index 0..5; at throws std::out_of_range for any other type.
    return kTypeRates.at(type - 1);
}

void ApplyTrainerModifier(ChickenStats& stats, int trainerPic, int ranks) {
    const auto trainer = TrainerByPic(trainerPic);
    if (!trainer || trainer->strength == Stat::None) {
        return;
    }
    stats.at(trainer->strength) += ranks;
    stats.at(trainer->weakness) -= ranks;
}

// Example: Frank (Power up, Speed down) with an Earth chicken of rank 2: rates times rank give {8,
// 6, 8, 4}, the modifier makes it {8, 8, 8, 2}.
ChickenStats StatsFor(int trainerPic, int type, int rank) {
    const ChickenStats& rates = TypeRates(type);
    ChickenStats stats{rates.health * rank, rates.power * rank, rates.defense * rank, rates.speed * rank};
    ApplyTrainerModifier(stats, trainerPic, rank);
    return stats;
}
