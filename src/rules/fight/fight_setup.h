#pragma once

#include <array>
#include <optional>

#include "rules/core/game_state.h"
#include "rules/core/stats.h"
#include "rules/core/tables.h"

struct GameContext;
class Random;

// A whole-number range rand(low..high); low == high for a fixed value.
struct StatRange {
    int low;
    int high;
};

struct OpponentTrainer {
    const char* name;
    byte_t pic;
};

// The trainers a random opponent is drawn from, rand(1..19) = index + 1.
inline constexpr std::array<OpponentTrainer, 19> kRandomOpponentTrainers{{
    {"Joey", 0},      {"Ralph", 1},   {"Tayo", 2},   {"Chris", 4},  {"Sandra", 7},
    {"Clarissa", 12}, {"Sai", 14},    {"Ron", 18},   {"Ren", 20},   {"Sonia", 21},
    {"Ray", 23},      {"Ken", 25},    {"Grace", 26}, {"Tommy", 27}, {"David", 29},
    {"Linda", 30},    {"Justin", 31}, {"Craig", 32}, {"Yori", 33},
}};

// A story tournament's opponent by Stage 0..7.
struct StoryOpponent {
    StatRange maxHP, power, defense, speed;
    int snacks, armor, attack;
};
inline constexpr std::array<StoryOpponent, 8> kStoryOpponents{{
    {{4, 4}, {3, 4}, {3, 4}, {3, 5}, 0, 0, 1},
    {{8, 10}, {6, 8}, {6, 8}, {5, 10}, 0, 1, 2},
    {{12, 15}, {9, 12}, {9, 12}, {10, 15}, 0, 1, 4},
    {{15, 20}, {12, 15}, {12, 15}, {15, 20}, 1, 2, 5},
    {{20, 25}, {15, 18}, {15, 18}, {20, 25}, 1, 2, 7},
    {{25, 30}, {18, 22}, {18, 22}, {25, 30}, 1, 3, 8},
    {{40, 40}, {30, 30}, {30, 30}, {30, 30}, 2, 3, 10},
    {{50, 50}, {35, 35}, {35, 35}, {40, 40}, 3, 3, 10},
}};

// An arcade opponent by the difficulty list's index 0..6; its snacks are the player's.
struct ArcadeDifficulty {
    const char* name;
    StatRange maxHP, power, defense, speed;
    int armor, attack;
};
inline constexpr std::array<ArcadeDifficulty, 7> kArcadeDifficulties{{
    {"Very Easy", {4, 5}, {3, 4}, {3, 4}, {3, 4}, 0, 1},
    {"Easy", {8, 10}, {6, 8}, {6, 8}, {6, 8}, 1, 2},
    {"Normal", {12, 15}, {9, 12}, {9, 12}, {9, 12}, 1, 4},
    {"Hard", {15, 20}, {12, 15}, {12, 15}, {12, 15}, 2, 5},
    {"Very Hard", {20, 25}, {15, 18}, {15, 18}, {15, 18}, 2, 7},
    {"Extreme", {25, 30}, {18, 22}, {18, 22}, {20, 40}, 3, 8},
    {"Godlike", {30, 35}, {20, 40}, {20, 40}, {20, 40}, 3, 10},
}};

// Who defends the town title (Stage 6) against each player trainer.
struct TownChampion {
    byte_t playerPic;
    const char* name;
    byte_t pic;
    byte_t type;
};
inline constexpr std::array<TownChampion, 7> kTownChampions{{
    {Pic::Marlee, "Jo", Pic::Jo, ChickenTypeId::Demon},
    {Pic::Frank, "Jo", Pic::Jo, ChickenTypeId::Demon},
    {Pic::Kan, "Frank", Pic::Frank, ChickenTypeId::Dark},
    {Pic::Paula, "Frank", Pic::Frank, ChickenTypeId::Dark},
    {Pic::Ryu, "Paula", Pic::Paula, ChickenTypeId::Sky},
    {Pic::Jo, "Paula", Pic::Paula, ChickenTypeId::Sky},
    {Pic::Nina, "Paula", Pic::Paula, ChickenTypeId::Sky},
}};
inline constexpr TownChampion kFinalChampion{0, "Myst", Pic::Myst, ChickenTypeId::Demon};

constexpr int kRandomStageChoice = 12; // "Random" in the arena lists
constexpr int kRandomTypeChoice = 6;   // "Random" in the type lists

// Story fights always play as Deathmatch: story mode offers no game-type choice, so a Survival or
// Behavior game played earlier in arcade must not silently change them.
constexpr byte_t kStoryGameType = GameTypeId::Deathmatch;

// The trainer list of the arcade screen and the lobbies, index 0..7; index 8 is "Random".
inline constexpr std::array<TrainerInfo, 8> kTrainerChoices{
    {kRoster[0], kRoster[1], kRoster[2], kRoster[3], kRoster[4], kRoster[5], kMyst, kRoster[6]}};
constexpr int kRandomTrainerChoice = 8;

// The town champion for a player trainer; nothing for a trainer without one (Myst, custom).
std::optional<TownChampion> TownChampionFor(int playerPic);

// What the arcade options say about the opponent.
struct ArcadeOpponentChoice {
    int difficulty = 0;
    bool custom = false;
    int maxHP = 5, power = 5, defense = 5, speed = 5, attack = 1, armor = 0;
    int typeChoice = kRandomTypeChoice; // 0..5 a type, 6 random
};

// Plays the arena's music and fills the opponent block for the coming fight: a story tournament when
// FightMode is 0 (from Stage and GameLevel), otherwise an arcade game (from `arcade`).
void GenerateOpponent(GameContext& ctx, const ArcadeOpponentChoice& arcade = {});
// The opponent block alone, drawn the same way (no music).
void DrawOpponent(GameState& s, Random& random, const ArcadeOpponentChoice& arcade = {});

// A chicken of `rank` the way arcade and multiplayer games build one: StatsFor, except that a Sky chicken
// grows at the Aqua rates; armor rank / 3, attack rank.
struct RankedChicken {
    ChickenStats stats;
    int armor = 0;
    int attack = 0;
};
RankedChicken RankedChickenFor(int trainerPic, int type, int rank);

// Puts a chicken of `type` and `rank` with those numbers in slot 0 at full health.
void PutChickenInSlot0(GameState& s, const RankedChicken& chicken, int type, int rank);

// Puts the arcade's chicken in slot 0 at full health.
void BuildRankedChicken(GameState& s, int trainerPic, int type, int rank);

// Gives the player the trainer at a list index 0..7 (the custom trainer is the arcade screen's own).
void SetTrainerChoice(GameState& s, int index);

// The lobby's choices of the local player, as list indexes.
struct MultiplayerChoice {
    int rankIndex = 9; // "1".."10", then "20" at 10
    int trainerIndex = kRandomTrainerChoice;
    int typeIndex = kRandomTypeChoice;
    int gameTypeIndex = 0; // Deathmatch, Survival, Behavior
    int snackIndex = 3;
    std::optional<int> stageIndex; // the host's arena list; the client gets Stage from the host
};

// Rank of a rank list index: "1".."10" at 0..9 and "20" at 10.
int RankFromListIndex(int index);

// Resets the game and builds the local player's chicken in slot 0 for a networked fight.
void BuildMultiplayerChicken(GameState& s, Random& random, const MultiplayerChoice& choice);
