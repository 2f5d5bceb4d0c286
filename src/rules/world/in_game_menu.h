#pragma once

#include <QString>
#include <array>
#include <optional>

#include "rules/core/game_state.h"

class Dialogs;

// The game menu's options, top to bottom.
inline const std::array<QString, 6> kGameMenuOptions{
    QStringLiteral("( View Status - F2 )"), QStringLiteral("( Choose Area - F3 )"),
    QStringLiteral("( Save Game -F5 )"),    QStringLiteral("( Options - F8 )"),
    QStringLiteral("( Quit Game )"),        QStringLiteral("( Return )")};
namespace GameMenuOption {
constexpr int Status = 0;
constexpr int Areas = 1;
constexpr int Save = 2;
constexpr int Options = 3;
constexpr int Quit = 4;
constexpr int Return = 5;
} // namespace GameMenuOption

inline const QString kGameMenuTitle = QStringLiteral("Game Menu");
inline const QString kSaveOnlyInTown = QStringLiteral("I can only save in town.");
inline const QString kQuitTitle = QStringLiteral("Exit?");
inline const QString kQuitQuestion =
    QStringLiteral("Are you sure you want to quit and return to the title screen?");

// What the menu does once it has closed.
enum class GameMenuAction {
    Nothing,     // "( Return )", or quitting answered with No
    OpenStatus,  // the status screen
    OpenAreas,   // the area list
    OpenSave,    // the save screen, SaveMode set to -1
    SaveRefused, // kSaveOnlyInTown in the map's dialogue box
    OpenOptions, // the controls screen
    QuitToTitle, // QuitToTitle set to -1; the map goes back to the title
};
// Activates option 0..5; the quit question goes through `dialogs`.
GameMenuAction ActivateGameMenu(GameState& s, int option, Dialogs& dialogs);

// What a chicken card shows, line by line (status screen and chooser).
struct ChickenCard {
    QString name, hp, power, defense, speed, exp, expNext, rank, type, attack, armor;
    int picture = 0; // Image4(picture): the type
};
// Nothing for an empty slot.
std::optional<ChickenCard> ChickenCardFor(const GameState& s, int slot);

inline const QString kNoChickensYet = QStringLiteral("You have not caught any chickens yet!");
QString StatusCashCaption(const GameState& s);
QString StatusSnacksCaption(const GameState& s);
