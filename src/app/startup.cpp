#include "app/startup.h"

#include "app/network_loader.h"
#include "app/sound_loader.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/random.h"
#include "platform/ui/first_window.h"
#include "platform/ui/qt_dialogs.h"
#include "rules/core/extra_settings.h"
#include "rules/core/game_context.h"
#include "rules/core/load_sequence.h"
#include "rules/core/picture_library.h"
#include "rules/core/screen_scale.h"
#include "screens/core/frm_splash.h"
#include "screens/kit/fullscreen.h"
#include "screens/kit/navigator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdlib>
#include <unistd.h>

namespace {
// What an end through std::exit needs to put the desktop back.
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

QByteArray ExecutablePath() {
    QByteArray path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), static_cast<size_t>(path.size()));
    if (length <= 0 || length >= path.size()) {
        return {};
    }
    path.truncate(length);
    return path;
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
    std::unique_ptr<QLockFile> lock;
    ClaimProgramFolder(programDir, lock);
    return lock;
}

std::optional<QString> ProgramFolderOf(const QByteArray& executable) {
    const qsizetype slash = executable.lastIndexOf('/');
    if (!executable.startsWith('/') || slash < 0) {
        return std::nullopt;
    }
    const QByteArray folder = slash == 0 ? QByteArray("/") : executable.left(slash);
    const QString name = QFile::decodeName(folder);
    if (QFile::encodeName(name) != folder) {
        return std::nullopt;
    }
    return name;
}

FolderClaim ClaimProgramFolder(const QString& programDir, std::unique_ptr<QLockFile>& lock) {
    // An empty or relative name would put the game's files in the working folder.
    if (!QDir::isAbsolutePath(programDir)) {
        return FolderClaim::NoFolder;
    }
    auto candidate = std::make_unique<QLockFile>(QDir(programDir).filePath(QStringLiteral("vorlund.lock")));
    candidate->setStaleLockTime(0);
    if (candidate->tryLock(0)) {
        lock = std::move(candidate);
        return FolderClaim::Claimed;
    }
    if (candidate->error() != QLockFile::LockFailedError) {
        return FolderClaim::NotWritable;
    }
    // A lock file is there. In a folder that takes no new file it may be one a killed copy left behind
    // that cannot be cleared; either way the game could not keep its files here.
    QTemporaryFile probe(QDir(programDir).filePath(QStringLiteral("vorlund.XXXXXX")));
    return probe.open() ? FolderClaim::AlreadyRunning : FolderClaim::NotWritable;
}

QString FolderNotWritableMessage(const QString& programDir) {
    return QStringLiteral(
               "Vorlund cannot write to its folder, so it cannot keep its settings and saved games "
               "there:\n\n%1\n\nRun the game from a folder you can write to: copy the whole game "
               "folder into your home folder, for example, and start it from there.")
        .arg(QDir::toNativeSeparators(QDir(programDir).absolutePath()));
}

bool ClaimProgramFolderOrSay(const QString& programDir, Dialogs& dialogs, std::unique_ptr<QLockFile>& lock) {
    switch (ClaimProgramFolder(programDir, lock)) {
    case FolderClaim::Claimed:
        return true;
    case FolderClaim::NoFolder:
        dialogs.messageBox(kNoProgramFolder, MsgButtons::Ok, MsgIcon::Error, QStringLiteral("Error"));
        return false;
    case FolderClaim::AlreadyRunning:
        dialogs.messageBox(kAlreadyRunning, MsgButtons::Ok, MsgIcon::Information,
                           QStringLiteral("Already Loaded"));
        return false;
    case FolderClaim::NotWritable:
        dialogs.messageBox(FolderNotWritableMessage(programDir), MsgButtons::Ok, MsgIcon::Error,
                           QStringLiteral("Error"));
        return false;
    }
    return false;
}

int Main(int argc, char** argv) {
    // Before the application object exists: it takes its own options out of argv.
    const QString commandLine = WholeCommandLine(argc, argv);
    GameContext ctx;
    // Before the sound, which finds the music's instruments in the program folder. Read as bytes: Qt's own
    // answer turns a name it cannot decode into one that points elsewhere.
    ctx.programDir = ProgramFolderOf(ExecutablePath()).value_or(QString());
    // Installed read-only, the game keeps the player's files in the user's data folder instead.
    const UserFolderChoice folder =
        ctx.programDir.isEmpty() ? UserFolderChoice{}
                                 : ChooseUserFolder(ctx.programDir, DataHome(), QStringLiteral("vorlund"));
    if (folder.error.isEmpty() && !folder.folder.isEmpty() && folder.folder != ctx.programDir) {
        ctx.playerDir = folder.folder;
    }
    const ExtraSettings extras = ReadExtraSettings(PlayerFile(ctx, kExtraSettingsFile));
    // Every window's scale is fixed when the application starts: a whole factor, so pixel art stays crisp
    // and text is drawn at the larger size. A scale set from outside wins.
    const int scale =
        ScreenScale(commandLine == QLatin1String("nores"), extras, ProbeDesktop(kGameScreenSize));
    if (scale > 1 && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorlund"));
    SystemRandom random;
    QtDialogs dialogs;
    // The real sound arrives once the splash is up; until then this one keeps what is asked of it.
    DeferredSound sound;
    Navigator navigator(ctx);
    RegisterScreens(navigator);
    ctx.random = &random;
    ctx.dialogs = &dialogs;
    ctx.sound = &sound;
    ctx.navigator = &navigator;

    if (!folder.error.isEmpty()) {
        dialogs.messageBox(folder.error, MsgButtons::Ok, MsgIcon::Error, QStringLiteral("Error"));
        return 0;
    }
    if (!ClaimProgramFolderOrSay(ctx.programDir.isEmpty() ? QString() : PlayerDir(ctx), dialogs, g_lock)) {
        return 0;
    }
    std::atexit(releaseLock);
    sound.setVolumes(extras.musicVolume, extras.effectsVolume);
    FullscreenSwitch fullscreen(PlayerFile(ctx, kExtraSettingsFile), extras.fullscreen);
    ctx.state.CommandLine = commandLine;

    SoundLoader soundLoader(AppFile(ctx, kSoundModuleName));
    std::unique_ptr<SoundServices> soundServices;
    QObject::connect(&soundLoader, &SoundLoader::loaded, &soundLoader, [&] {
        soundServices = soundLoader.create(ctx);
        if (!soundServices) {
            dialogs.messageBox(SoundUnavailableMessage(soundLoader.error()), MsgButtons::Ok,
                               MsgIcon::Exclamation, QStringLiteral("Vorlund"));
            return;
        }
        sound.attach(soundServices->sound());
        ctx.pads = &soundServices->pads();
    });

    NetworkLoader network(AppFile(ctx, kNetworkModuleName));
    ctx.network = [&network] { return network.services(); };

    PictureLibrary pictures;
    ctx.pictures = &pictures;
    std::unique_ptr<DisplayBackend> display = CreateDisplayBackend();
    ctx.display = display.get();
    g_restore = {display.get(), &ctx.state};
    // A crash or a kill is left to the display's watchdog: nothing but async-signal-safe work may run in a
    // signal handler, and talking to the X server is not.
    std::atexit(restoreDisplayIfSwitched);

    {
        frmSplash splash(ctx);
        navigator.add(ScreenId::Splash, &splash);
        AfterFirstPaint(splash, [&soundLoader, &network, &pictures] {
            soundLoader.start();
            network.start();
            // Cut while the splash loads, so the title does not stall the GUI thread doing it.
            pictures.cutInBackground();
        });
        ReportFirstWindowIfAsked(splash, releaseLock);
        dialogs.showModal(splash);
        if (splash.failure()) {
            restoreDisplayIfSwitched();
            releaseLock();
            return 1;
        }
    }

    navigator.open(ScreenId::Title);
    const int code = QApplication::exec();
    // The screens are gone; the sound goes before the application object.
    ctx.pads = nullptr;
    ctx.sound = &NoSound();
    ctx.network = nullptr;
    soundServices.reset();
    restoreDisplayIfSwitched();
    g_restore = {};
    releaseLock();
    return code;
}
