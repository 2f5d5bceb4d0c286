#pragma once

#include <QString>
#include <array>
#include <vector>

#include "rules/core/game_state.h"

// What a won fight pays by Stage; experience only while the chicken's rank is below `expBelowRank`.
struct StageReward {
    int experience;
    int cash;
    int expBelowRank; // 0: no cap
};
inline constexpr std::array<StageReward, 12> kStageRewards{{
    {1, 2, 3},
    {2, 4, 5},
    {4, 8, 7},
    {8, 16, 8},
    {16, 32, 9},
    {32, 64, 10},
    {100, 100, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
}};

// Total experience for the next rank, set at a rank-up, by the rank before it (1..9).
inline constexpr std::array<std::array<int16, 9>, 3> kExpThresholds{{
    {20, 34, 60, 100, 150, 220, 300, 400, 999}, // Earth, Dark
    {20, 40, 70, 110, 170, 240, 320, 420, 999}, // Arctic, Sky
    {22, 46, 80, 120, 170, 250, 340, 440, 999}, // Aqua, Demon
}};
// Row of kExpThresholds by type - 1.
inline constexpr std::array<int, 6> kExpThresholdRow{0, 1, 2, 1, 0, 2};

inline const QString kTownChampionLine =
    QStringLiteral("Yes!  I am now the town champion.  All I have to do is enter the final tournament and "
                   "beat Myst to win this years title.");
inline const QString kNewLevelSuffix = QStringLiteral(" has gained a new level!");

// The next threshold for a chicken of `type` (1..6) at `rankBefore` (1..9).
int16 NextExpThreshold(int type, int rankBefore);

// What winning at `stage` would pay the chicken in `slot` now: no experience at or above the stage's cap
// or at the last rank, and no cash past the purse's limit. The tournament list shows it; a win pays it.
struct Payout {
    int experience = 0;
    int cash = 0;
};
Payout WinPayout(const GameState& s, int stage, int slot);

// What a won story fight paid, as the trainer says it ("We won $25 and 14 experience."); empty for nothing.
QString WinningsLine(int cash, int experience);

// Pays a won fight into the fighting slot and the player: milestones (story only), experience, cash, at
// most one rank-up, and the hero's health written back. Returns the hero's lines in the order they are said.
std::vector<QString> SettleWin(GameState& s);

// What follows a decided fight; the screens carry it out after closing the fight screen.
struct AfterFight {
    std::vector<QString> storyLines; // for the map's dialogue box, in order
    int music = 0;
    bool closeMap = false;
    bool toTitle = false;
    bool ending = false; // the final has been won in story mode
};

// Settles a won fight (SettleWin) and says what follows it.
AfterFight WinFight(GameState& s);
// A lost fight: the chicken's slot keeps what it had before; story ends at the title.
AfterFight LoseFight(const GameState& s);
