#pragma once

#include <QString>
#include <functional>

#include "platform/dialogs.h"
#include "platform/random.h"
#include "rules/core/game_state.h"
#include "rules/core/sound.h"
#include "rules/core/story_dialogue.h"

class PictureLibrary;
class DisplayBackend;
class Navigator;

// One running game: its state and the services its rules and screens use. Screens receive it; nothing
// reaches for a global, so a test can hold two games in one process.
struct GameContext {
    GameState state;
    Random* random = nullptr;
    Sound* sound = nullptr;
    Dialogs* dialogs = nullptr;
    PictureLibrary* pictures = nullptr;
    DisplayBackend* display = nullptr;
    // Opens, finds and closes screens. Only screens use it; rules return what should happen instead.
    Navigator* navigator = nullptr;
    // The map's dialogue box while a map is loaded.
    StoryDialogue* dialogue = nullptr;
    // Ends the program after a fatal failure; std::exit when unset (tests catch it instead).
    std::function<void(int exitCode)> endProgram;
    // The program's folder; every data file is named relative to it, never to the working directory.
    QString programDir;
};

// The program's folder with exactly one trailing separator.
QString AppDir(const GameContext& ctx);
// AppDir followed by a relative name ("graphics/W0.jpg").
QString AppFile(const GameContext& ctx, const QString& relativeName);

// A line said by the player's trainer in the map's dialogue box; nothing when no map is there to show it.
void ShowStoryMessage(GameContext& ctx, const QString& text);
// Ends the program at once (restoring the display through the start-up's exit handler).
void EndProgram(GameContext& ctx, int exitCode);
