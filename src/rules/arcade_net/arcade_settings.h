#pragma once

#include <QString>
#include <array>
#include <optional>

#include "rules/fight/fight_setup.h"

struct GameState;
class Random;

// A slider of the customise frames: its range and its value on a fresh file.
struct StatSlider {
    const char* caption;
    int min;
    int max;
    int initial;
};
// Rows of both frames: health, power, defense, speed, attack, armor.
inline constexpr std::array<StatSlider, 6> kStatSliders{{
    {"Health:", 5, 100, 5},
    {"Power:", 5, 50, 5},
    {"Defense:", 5, 50, 5},
    {"Speed:", 5, 50, 5},
    {"Attack:", 1, 10, 1},
    {"Armor:", 0, 3, 0},
}};
enum StatRow { Health, Power, Defense, Speed, Attack, Armor };

// How far a click in a slider's trough or Page Up / Page Down moves it: a tenth of its range, rounded, at
// least one (10 for health, 5 for power, defense and speed, 1 for attack and armor).
constexpr int SliderPageStep(const StatSlider& slider) {
    const int step = (slider.max - slider.min + 5) / 10;
    return step < 1 ? 1 : step;
}

using StatValues = std::array<int, 6>;

// Everything the arcade options screen keeps in "arcade1.ini", as list indexes and slider values.
struct ArcadeSettings {
    int gameType = 0;   // Combo1
    int snacks = 3;     // Combo3
    int stage = 12;     // Combo4, 12 "Random"
    int difficulty = 2; // Combo2
    int trainer = 8;    // Combo7, 8 "Random", 9 the custom trainer
    int type = 6;       // Combo5, 6 "Random"
    int rank = 3;       // Combo8, rank - 1
    int opponentCustom = 0;
    StatValues opponentStats{5, 5, 5, 5, 1, 0};
    int opponentType = 6; // Combo6
    StatValues playerStats{5, 5, 5, 5, 1, 0};
    int playerCustom = 0;
    bool operator==(const ArcadeSettings&) const = default;
};

constexpr int kCustomTrainerChoice = 9;

inline const QString kArcadeFileName = QStringLiteral("arcade1.ini");
inline const QString kArcadeHeader = QStringLiteral("[ARCADE MODE ONE PLAYER]");
inline const QString kArcadeLoadError = QStringLiteral(
    "An error has occured loading the file 'arcade1.ini'.  It may be corrupt.  To recreate this file, "
    "delete it from the installed directory and run the program again.");
inline const QString kArcadeSaveError =
    QStringLiteral("An error has occured saving the file 'arcade1.ini'.  Your settings will not be saved!");

// The file's bytes: the header and the 22 values, each line ended by CR LF.
QByteArray ArcadeSettingsBytes(const ArcadeSettings& settings);
// Replaces the file; false when it cannot be written.
bool WriteArcadeSettings(const QString& path, const ArcadeSettings& settings);
// Reads and checks the file; nothing when it is missing, short, or holds a value outside its list or range.
std::optional<ArcadeSettings> ReadArcadeSettings(const QString& path);
// Creates the file with the defaults when it is missing, then reads it.
std::optional<ArcadeSettings> LoadArcadeSettings(const QString& path);

// Start's building of the player: the game reset, trainer, stage, the chicken in slot 0 (or its custom
// stats), game type and snacks for both sides. `CustomName` names the custom trainer.
void BuildArcadePlayer(GameState& s, Random& random, const ArcadeSettings& settings);

// The opponent part of the options, as the fight set-up reads it.
ArcadeOpponentChoice OpponentChoiceFrom(const ArcadeSettings& settings);
