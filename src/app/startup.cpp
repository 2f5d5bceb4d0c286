#include "app/startup.h"

#include "app/sdl_sound.h"
#include "core/frm_splash.h"
#include "core/game_context.h"
#include "core/load_sequence.h"
#include "core/picture_library.h"
#include "platform/display.h"
#include "platform/qt_dialogs.h"
#include "platform/random.h"
#include "ui/navigator.h"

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
// Released on every way out, also through std::exit, so a normal end leaves no lock file behind.
std::unique_ptr<QLockFile> g_lock;

void releaseLock() {
    g_lock.reset();
}

void restoreDisplayIfSwitched() {
    if (g_restore.display && g_restore.state && g_restore.state->ResolutionSwitched == kTrue &&
        !KeepsDisplay(*g_restore.state)) {
        DisplayBackend* display = g_restore.display;
        g_restore.display = nullptr; // once only
        display->setSize(QSize(g_restore.state->SavedScreenWidth, g_restore.state->SavedScreenHeight));
    }
}

void onCrashSignal(int signal) {
    restoreDisplayIfSwitched();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

QString WholeCommandLine(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words << QString::fromLocal8Bit(argv[i]);
    }
    return words.join(QLatin1Char(' '));
}

std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& programDir) {
    auto lock = std::make_unique<QLockFile>(QDir(programDir).filePath(QStringLiteral("vorlund.lock")));
    // Age never makes a lock stale; a dead owner does (QLockFile checks the process id).
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

int Main(int argc, char** argv) {
    // Before the application object exists: it takes its own options out of argv.
    const QString commandLine = WholeCommandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorlund"));

    GameContext ctx;
    SystemRandom random;
    QtDialogs dialogs;
    SdlSound sound(ctx);
    Navigator navigator(ctx);
    RegisterScreens(navigator);
    ctx.random = &random;
    ctx.dialogs = &dialogs;
    ctx.sound = &sound;
    ctx.navigator = &navigator;
    ctx.programDir = QCoreApplication::applicationDirPath();

    g_lock = AcquireSingleInstance(ctx.programDir);
    if (!g_lock) {
        dialogs.messageBox(QStringLiteral("Vorlund is already running . . ."), MsgButtons::Ok,
                           MsgIcon::Information, QStringLiteral("Already Loaded"));
        return 0;
    }
    std::atexit(releaseLock);
    ctx.state.CommandLine = commandLine;

    PictureLibrary pictures;
    ctx.pictures = &pictures;
    std::unique_ptr<DisplayBackend> display = CreateDisplayBackend();
    ctx.display = display.get();
    g_restore = {display.get(), &ctx.state};
    std::atexit(restoreDisplayIfSwitched);
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGTERM, SIGINT}) {
        std::signal(signal, onCrashSignal);
    }

    {
        frmSplash splash(ctx);
        navigator.add(ScreenId::Splash, &splash);
        dialogs.showModal(splash);
        if (splash.failure()) {
            restoreDisplayIfSwitched();
            releaseLock();
            return 1;
        }
    }

    navigator.open(ScreenId::Title);
    const int code = QApplication::exec();
    restoreDisplayIfSwitched();
    g_restore = {};
    releaseLock();
    return code;
}
