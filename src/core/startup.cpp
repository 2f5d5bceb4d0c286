/*
 * Starts the game. Main builds the context and its services, refuses to run when another copy
 * holds the lock file in the program folder, and arranges for the desktop resolution to be
 * restored on normal exit, on a fatal signal or when start-up fails. A modal splash screen comes
 * first; if it reports a failure, Main returns 1. Otherwise the title screen opens and the event
 * loop runs. The exit handler, the signal handler and Main all share g_restore, and Main clears it
 * after the loop ends.
 */
#include "core/startup.h"

#include "core/frm_splash.h"
#include "core/frm_title.h"
#include "core/game_context.h"
#include "core/picture_library.h"
#include "core/saved_games.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/taunts.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/sdl_sound.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStringList>

#include <csignal>
#include <cstdlib>

namespace {
// What an unexpected end of the program needs to put the desktop back.
struct DisplayRestore {
    DisplayBackend* display = nullptr;
    GameState* state = nullptr;
};
DisplayRestore g_restore;

// Restores only when this run switched the resolution and was not started with "nores". Clearing
// `display` first makes any later call, from atexit or a signal, do nothing.
void restoreDisplayIfSwitched() {
    if (g_restore.display && g_restore.state && g_restore.state->ResolutionSwitched == kTrue &&
        !KeepsDisplay(*g_restore.state)) {
        DisplayBackend* display = g_restore.display;
        g_restore.display = nullptr; // once only
        display->setSize(QSize(g_restore.state->SavedScreenWidth, g_restore.state->SavedScreenHeight));
    }
}

// After restoring, the default action is put back and the signal raised again, so the process
// still ends the way the signal would have ended it.
void onCrashSignal(int signal) {
    restoreDisplayIfSwitched();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Arguments after the program name, joined by single spaces.
QString wholeCommandLine(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words << QString::fromLocal8Bit(argv[i]);
    }
    return words.join(QLatin1Char(' '));
}
} // namespace

std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& programDir) {
    auto lock = std::make_unique<QLockFile>(QDir(programDir).filePath(QStringLiteral("vorlund.lock")));
    // Age never makes a lock stale; a dead owner does (QLockFile checks the process id).
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait: while a live process holds the lock, this returns nullptr at once.
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

// Only a command line that is exactly "nores" keeps the display; "nores x" does not.
bool KeepsDisplay(const GameState& state) {
    return state.CommandLine == QLatin1String("nores");
}

// A second call sets the saved desktop size instead of 800x600, because ResolutionSwitched is
// already set; either way the state stays marked as switched.
void SwitchDisplay(GameState& state, DisplayBackend& display) {
    if (state.ResolutionSwitched == kTrue) {
        display.setSize(QSize(state.SavedScreenWidth, state.SavedScreenHeight));
    } else {
        display.setSize(QSize(800, 600));
    }
    state.ResolutionSwitched = kTrue;
}

std::optional<StartupFailure> RunLoadSequence(GameContext& ctx,
                                              const std::function<void(const QString&)>& setCaption) {
    setCaption(QStringLiteral("Initializing Vorlund - Loading Graphics . . ."));
    const auto doEvents = [&ctx] {
        if (ctx.dialogs) {
            ctx.dialogs->doEvents();
        }
    };
    // The steps run in this order and stop at the first failure, returning its code; music starts
    // and the resolution changes only after every file has loaded.
    if (!LoadSettings(ctx)) {
        return StartupFailure{kConfigLoadError};
    }
    if (!LoadSlotTitles(ctx)) {
        return StartupFailure{kSaveIniLoadError};
    }
    if (!LoadTaunts(ctx)) {
        return StartupFailure{kTauntLoadError};
    }
    const QString pictureError = ctx.pictures->loadReplaceable(AppDir(ctx), doEvents);
    if (!pictureError.isEmpty()) {
        return StartupFailure{kGraphicsErrorPrefix + pictureError};
    }
    ctx.state.MusicTrack = 2;
    ctx.sound->PlayMusic(2);
    if (!KeepsDisplay(ctx.state)) {
        setCaption(QStringLiteral("Initializing Vorlund - Switching Screen Resolution . . ."));
        if (ctx.display) {
            const QSize desktop = ctx.display->currentSize();
            // The desktop size is saved before switching so that restoreDisplayIfSwitched() can
            // put it back.
            ctx.state.SavedScreenWidth = static_cast<int16>(desktop.width());
            ctx.state.SavedScreenHeight = static_cast<int16>(desktop.height());
            SwitchDisplay(ctx.state, *ctx.display);
        }
    }
    return std::nullopt;
}

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorlund"));

    GameContext ctx;
    SystemRandom random;
    QtDialogs dialogs;
    SdlSound sound(ctx);
    ctx.random = &random;
    ctx.dialogs = &dialogs;
    ctx.sound = &sound;
    ctx.programDir = QCoreApplication::applicationDirPath();

    const std::unique_ptr<QLockFile> lock = AcquireSingleInstance(ctx.programDir);
    if (!lock) {
        dialogs.messageBox(QStringLiteral("Vorlund is already running . . ."), MsgButtons::Ok,
                           MsgIcon::Information, QStringLiteral("Already Loaded"));
        return 0;
    }
    ctx.state.CommandLine = wholeCommandLine(argc, argv);

    PictureLibrary pictures;
    ctx.pictures = &pictures;
    std::unique_ptr<DisplayBackend> display = CreateDisplayBackend();
    ctx.display = display.get();
    // The handlers are installed only once the display exists; before this point nothing has been
    // switched that would need restoring.
    g_restore = {display.get(), &ctx.state};
    std::atexit(restoreDisplayIfSwitched);
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGTERM, SIGINT}) {
        std::signal(signal, onCrashSignal);
    }

    {
        frmSplash splash(ctx);
        ctx.screens.add(QStringLiteral("frmSplash"), &splash);
        dialogs.showModal(splash);
        if (splash.failure()) {
            restoreDisplayIfSwitched();
            return 1;
        }
    }

    ShowTitle(ctx);
    const int code = QApplication::exec();
    // g_restore is cleared because the display and ctx are destroyed when Main returns, before the
    // atexit handler runs.
    restoreDisplayIfSwitched();
    g_restore = {};
    return code;
}
