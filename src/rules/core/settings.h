#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "platform/keys.h"

struct GameContext;
struct GameState;

inline const QString kConfigLoadError = QStringLiteral(
    "An error has occured loading the file 'config.ini'.  It may be corrupt.  To recreate this file, delete "
    "it from the installed directory and run the program again.");
inline const QString kConfigSaveError = QStringLiteral(
    "An error occured saving the current configuration.  Your changes may be lost when you run the program "
    "again.");

// Fills the settings variables from "config.ini", creating the file with the defaults first when the
// program folder has none. Returns false when the file cannot be created or read, or holds a bad value.
[[nodiscard]] bool LoadSettings(GameContext& ctx);
// Rewrites "config.ini" from the settings variables. Returns false when the file cannot be written.
[[nodiscard]] bool SaveSettings(const GameContext& ctx);

// The 17 lines of "config.ini" for these settings, CR LF ended.
QByteArray SettingsFileBytes(const GameState& state);
// The keys a fresh "config.ini" binds, in its order: Right, Left, Up, Down, Select, Taunt.
inline constexpr std::array<int, 6> kDefaultKeys{Vk::Right, Vk::Left,   Vk::Up,
                                                 Vk::Down,  Vk::Return, Vk::Space};

// The settings a fresh "config.ini" holds: arrows, Enter, space; weather, music and auto taunt on.
void SetDefaultSettings(GameState& state);
