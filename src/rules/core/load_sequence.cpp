/*
 * Runs the start-up loading steps in a fixed order and stops at the first that fails, returning
 * its message; the display switch comes last, after music starts. SwitchDisplay first sets 800 x
 * 600 and on later calls restores the desktop size saved in the GameState.
 */
#include "rules/core/load_sequence.h"

#include "platform/data_file.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "rules/core/game_context.h"
#include "rules/core/picture_library.h"
#include "rules/core/saved_games.h"
#include "rules/core/settings.h"
#include "rules/core/sound.h"
#include "rules/core/taunts.h"

bool KeepsDisplay(const GameState& state) {
    // The whole command line is compared, so "nores" together with any other argument still
    // switches.
    return state.CommandLine == QLatin1String("nores");
}

void SwitchDisplay(GameState& state, DisplayBackend& display) {
    if (state.ResolutionSwitched == kTrue) {
        display.setSize(QSize(state.SavedScreenWidth, state.SavedScreenHeight));
    } else {
        display.setSize(QSize(800, 600));
    }
    // Set after either branch, so only the very first call picks 800 x 600.
    state.ResolutionSwitched = kTrue;
}

std::optional<StartupFailure> RunLoadSequence(GameContext& ctx,
                                              const std::function<void(const QString&)>& setCaption) {
    setCaption(QStringLiteral("Initializing Vorlund - Loading Graphics . . ."));
    // Passed to the picture loader; it calls doEvents only when the context has dialogs.
    const auto doEvents = [&ctx] {
        if (ctx.dialogs) {
            ctx.dialogs->doEvents();
        }
    };
    // A write killed before its rename leaves a temporary file; the file itself is whole either way.
    RemoveWriteLeftovers(PlayerDir(ctx));
    RemoveWriteLeftovers(PlayerFile(ctx, QStringLiteral("save")));
    if (!LoadSettings(ctx)) {
        return StartupFailure{kConfigLoadError};
    }
    if (!LoadSlotTitles(ctx)) {
        return StartupFailure{kSaveIniLoadError};
    }
    if (!LoadTaunts(ctx)) {
        return StartupFailure{kTauntLoadError};
    }
    // An empty string means the pictures loaded; any other text is appended to the graphics error
    // prefix.
    const QString pictureError = ctx.pictures->loadReplaceable(GameFolders(ctx), doEvents);
    if (!pictureError.isEmpty()) {
        return StartupFailure{kGraphicsErrorPrefix + pictureError};
    }
    PlayTrack(ctx, Music::Menu);
    if (!KeepsDisplay(ctx.state)) {
        setCaption(QStringLiteral("Initializing Vorlund - Switching Screen Resolution . . ."));
        if (ctx.display) {
            // The desktop size is read before SwitchDisplay changes it, so a later call can
            // restore it.
            const QSize desktop = ctx.display->currentSize();
            ctx.state.SavedScreenWidth = static_cast<int16>(desktop.width());
            ctx.state.SavedScreenHeight = static_cast<int16>(desktop.height());
            SwitchDisplay(ctx.state, *ctx.display);
        }
    }
    return std::nullopt;
}
