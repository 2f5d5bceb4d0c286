#pragma once

#include <QString>

#include "core/game_hooks.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/screen_registry.h"

class PictureLibrary;
class DisplayBackend;

// One running game: its state and the services its rules and screens use. Screens receive it; nothing
// reaches for a global, so a test can hold two games in one process.
struct GameContext {
    GameState state;
    Random* random = nullptr;
    Sound* sound = nullptr;
    Dialogs* dialogs = nullptr;
    PictureLibrary* pictures = nullptr;
    DisplayBackend* display = nullptr;
    ScreenRegistry screens;
    GameHooks hooks;
    // The program's folder; every data file is named relative to it, never to the working directory.
    QString programDir;
};

// The program's folder with exactly one trailing separator.
QString AppDir(const GameContext& ctx);
// AppDir followed by a relative name ("graphics/W0.jpg").
QString AppFile(const GameContext& ctx, const QString& relativeName);
