#pragma once

#include <array>
#include <optional>
#include <span>

#include "rules/core/game_state.h"

enum class Stat { None, Health, Power, Defense, Speed };

struct TrainerInfo {
    const char* name;
    byte_t pic;          // picture index; also the identity the rules switch on
    const char* special; // caption of the new-game screen
    Stat strength;       // +1 per rank
    Stat weakness;       // -1 per rank
};

// Picture indices of the trainers that have rules of their own.
namespace Pic {
constexpr byte_t Frank = 16;
constexpr byte_t Marlee = 15;
constexpr byte_t Jo = 24;
constexpr byte_t Kan = 8;
constexpr byte_t Ryu = 35;
constexpr byte_t Paula = 11;
constexpr byte_t Nina = 6;
constexpr byte_t Myst = 17;
constexpr byte_t Custom = 3;
} // namespace Pic

// The seven trainers a player can be, in carousel order.
inline constexpr std::array<TrainerInfo, 7> kRoster{{
    {"Frank", Pic::Frank, "Nature", Stat::Power, Stat::Speed},
    {"Marlee", Pic::Marlee, "Snack", Stat::Defense, Stat::Power},
    {"Jo", Pic::Jo, "Behavior", Stat::Power, Stat::Defense},
    {"Kan", Pic::Kan, "Command", Stat::Speed, Stat::Defense},
    {"Ryu", Pic::Ryu, "Block", Stat::Speed, Stat::Health},
    {"Paula", Pic::Paula, "Training", Stat::Health, Stat::Defense},
    {"Nina", Pic::Nina, "Protect", Stat::Health, Stat::Power},
}};

inline constexpr TrainerInfo kMyst{"Myst", Pic::Myst, "", Stat::Defense, Stat::Speed};
// The custom trainer's name comes from CustomName.
inline constexpr TrainerInfo kCustomTrainer{"", Pic::Custom, "", Stat::None, Stat::None};

// Roster, Myst or the custom trainer by picture index; nothing for any other picture.
std::optional<TrainerInfo> TrainerByPic(int pic);

namespace ChickenTypeId {
constexpr byte_t Earth = 1;
constexpr byte_t Arctic = 2;
constexpr byte_t Aqua = 3;
constexpr byte_t Sky = 4;
constexpr byte_t Dark = 5;
constexpr byte_t Demon = 6;
} // namespace ChickenTypeId

struct ChickenTypeInfo {
    const char* name;     // "Earth" ... as status screens show it
    const char* listName; // as the type lists spell it ("Auqa")
    byte_t area;          // the wild area where it is found
    const char* rarity;
    const char* special; // the fight's special command
};

// Index = type - 1.
inline constexpr std::array<ChickenTypeInfo, 6> kChickenTypes{{
    {"Earth", "Earth", 1, "Very Easy to find", "Block"},
    {"Arctic", "Arctic", 2, "Easy to find", "Freeze"},
    {"Aqua", "Auqa", 3, "Moderate to find", "Regen"},
    {"Sky", "Sky", 4, "Hard to find", "Jump"},
    {"Dark", "Dark", 5, "Very Hard to find", "Sneak"},
    {"Demon", "Demon", 6, "Impossible to find", "Flame"},
}};

// Valid types are 1..6; callers check before indexing.
inline const ChickenTypeInfo& ChickenTypeFor(int type) {
    return kChickenTypes.at(type - 1);
}

// Stage names as the arena lists show them; stage n plays music n + 4.
inline constexpr std::array<const char*, 12> kStageNames{"Desert",      "Arctic",     "Plains", "Forest",
                                                         "Underground", "Volcano",    "Town",   "Castle",
                                                         "Hills",       "Wastelands", "Ruins",  "Bridge"};

constexpr int kTownStage = 6;
constexpr int kFinalStage = 7;
// GameLevel once the final is won: the game is won.
constexpr int kEndingGameLevel = 8;
constexpr int kStageCount = 12;

// Area names by AreaId (0 town, 1..6 the wild areas, 7 and 8 the building floors).
inline constexpr std::array<const char*, 9> kAreaNames{"Town",  "Desert",  "Arctic",   "Plains",  "Forest",
                                                       "Caves", "Volcano", "Building", "Building"};
