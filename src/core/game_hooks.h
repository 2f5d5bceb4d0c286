#pragma once

#include <QString>
#include <functional>

struct GameContext;

// Places where one subsystem hands over to a screen that another one owns. Unset hooks fall back to a
// safe default (see the functions below), so a rule never depends on a screen being built.
struct GameHooks {
    // The map's dialogue box: shows a line spoken by the player's trainer, replacing what it showed.
    std::function<void(const QString& text)> showStoryMessage;
    // The ending scene of the player's trainer, shown modally.
    std::function<void()> showEnding;
    // Ends the program after a fatal failure (tests catch it instead).
    std::function<void(int exitCode)> endProgram;
};

// Shows a story line in the map's dialogue box; nothing when no map is there to show it.
void ShowStoryMessage(GameContext& ctx, const QString& text);
// Plays the ending, if one is wired.
void ShowEnding(GameContext& ctx);
// Ends the program at once (restoring the display through the start-up's exit handler).
void EndProgram(GameContext& ctx, int exitCode);
