#pragma once

#include <QString>
#include <functional>

#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/random.h"
#include "rules/core/game_state.h"
#include "rules/core/sound.h"
#include "rules/core/story_dialogue.h"

class GamePads;
class PictureLibrary;
class DisplayBackend;
class Navigator;
class NetworkServices;

// One running game: its state and the services its rules and screens use. Screens receive it; nothing
// reaches for a global, so a test can hold two games in one process.
struct GameContext {
    GameState state;
    Random* random = nullptr;
    Sound* sound = &NoSound(); // never null
    Dialogs* dialogs = nullptr;
    PictureLibrary* pictures = nullptr;
    DisplayBackend* display = nullptr;
    // The game controllers, when the platform has any way to read them.
    const GamePads* pads = nullptr;
    // Opens, finds and closes screens. Only screens use it; rules return what should happen instead.
    Navigator* navigator = nullptr;
    // Two-player links and the community server's games list; loads the network on first use (nothing
    // when it cannot be had, or unset).
    std::function<NetworkServices*()> network;
    // The map's dialogue box while a map is loaded.
    StoryDialogue* dialogue = nullptr;
    // Ends the program after a fatal failure; std::exit when unset (tests catch it instead).
    std::function<void(int exitCode)> endProgram;
    // The program's folder; every data file is named relative to it or to playerDir, never to the working
    // directory.
    QString programDir;
    // The folder of the player's own files (settings, saved games, the lock, edited maps) and of the
    // pictures, sounds and music a player put in place of the program's; empty: the program's folder.
    QString playerDir;
};

// The program's folder with exactly one trailing separator.
QString AppDir(const GameContext& ctx);
// AppDir followed by a relative name ("graphics/W0.jpg").
QString AppFile(const GameContext& ctx, const QString& relativeName);
// The player's folder (the program's when it has none) with one trailing separator, and a file in it: where
// every file the game writes goes.
QString PlayerDir(const GameContext& ctx);
QString PlayerFile(const GameContext& ctx, const QString& relativeName);
// A file a player may replace: the player's copy when there is one, else the program's.
QString FindFile(const GameContext& ctx, const QString& relativeName);
// Both folders, for the rules that take them.
Folders GameFolders(const GameContext& ctx);

// A line said by the player's trainer in the map's dialogue box; nothing when no map is there to show it.
void ShowStoryMessage(GameContext& ctx, const QString& text);
// Ends the program at once (restoring the display through the start-up's exit handler).
void EndProgram(GameContext& ctx, int exitCode);
