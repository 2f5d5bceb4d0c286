/*
 * Free helpers over a GameContext: they build file paths from the program and player folders, and
 * send a story line to the map's dialogue box and the end of the program to the context's handler.
 */
#include "rules/core/game_context.h"

#include <cstdlib>

QString AppDir(const GameContext& ctx) {
    QString dir = ctx.programDir;
    // The separator is added only when missing, so "game" and "game/" both give "game/".
    if (!dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

QString AppFile(const GameContext& ctx, const QString& relativeName) {
    return AppDir(ctx) + relativeName;
}

Folders GameFolders(const GameContext& ctx) {
    return ctx.playerDir.isEmpty() ? Folders(AppDir(ctx)) : Folders(AppDir(ctx), ctx.playerDir);
}

QString PlayerDir(const GameContext& ctx) {
    return GameFolders(ctx).user;
}

QString PlayerFile(const GameContext& ctx, const QString& relativeName) {
    return GameFolders(ctx).write(relativeName);
}

QString FindFile(const GameContext& ctx, const QString& relativeName) {
    return GameFolders(ctx).find(relativeName);
}

void ShowStoryMessage(GameContext& ctx, const QString& text) {
    if (ctx.dialogue) {
        ctx.dialogue->showMessage(text, ctx.state.TrainerPic, ctx.state.TrainerName);
    }
}

void EndProgram(GameContext& ctx, int exitCode) {
    if (ctx.endProgram) {
        // Returning here keeps std::exit from running after a handler that does return.
        ctx.endProgram(exitCode);
        return;
    }
    std::exit(exitCode);
}
