/*
 * Each function calls its hook only when it is set; without an end hook, std::exit runs the atexit
 * handlers, among them the display restore.
 */
#include "core/game_hooks.h"

#include "core/game_context.h"

#include <cstdlib>

void ShowStoryMessage(GameContext& ctx, const QString& text) {
    if (ctx.hooks.showStoryMessage) {
        ctx.hooks.showStoryMessage(text);
    }
}

void ShowEnding(GameContext& ctx) {
    if (ctx.hooks.showEnding) {
        ctx.hooks.showEnding();
    }
}

void EndProgram(GameContext& ctx, int exitCode) {
    if (ctx.hooks.endProgram) {
        ctx.hooks.endProgram(exitCode);
        return;
    }
    std::exit(exitCode);
}
