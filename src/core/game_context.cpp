/*
 * Joins relative data-file names to the program folder, adding a separator only when the folder
 * lacks one.
 */
#include "core/game_context.h"

QString AppDir(const GameContext& ctx) {
    QString dir = ctx.programDir;
    if (!dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

QString AppFile(const GameContext& ctx, const QString& relativeName) {
    return AppDir(ctx) + relativeName;
}
