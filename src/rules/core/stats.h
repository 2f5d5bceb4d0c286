#pragma once

#include <array>

#include "rules/core/game_state.h"
#include "rules/core/tables.h"

struct ChickenStats {
    int health = 0;
    int power = 0;
    int defense = 0;
    int speed = 0;
    bool operator==(const ChickenStats&) const = default;
    int& at(Stat stat);
};

// Per-rank gains of each type, index = type - 1. Power, defense and speed add up to 9 for every type.
inline constexpr std::array<ChickenStats, 6> kTypeRates{{
    {4, 3, 4, 2}, // Earth
    {4, 3, 3, 3}, // Arctic
    {4, 2, 3, 4}, // Aqua
    {4, 3, 2, 4}, // Sky
    {4, 4, 2, 3}, // Dark
    {4, 3, 3, 3}, // Demon
}};

// The rates of a type (1..6).
const ChickenStats& TypeRates(int type);

// Adds `ranks` times the trainer's strength and subtracts it from the weakness (nothing for the custom
// trainer or an unknown picture).
void ApplyTrainerModifier(ChickenStats& stats, int trainerPic, int ranks);

// Health, power, defense and speed of a chicken of `type` and `rank` under the trainer with `trainerPic`.
ChickenStats StatsFor(int trainerPic, int type, int rank);
