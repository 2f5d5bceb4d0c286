/*
 * Tests the game's startup path. It covers display switching and its watchdog, the command-line
 * check that keeps the display, single-instance locking and the program-folder claim, the random
 * range, the picture load sequence and the splash window that drives it, the choice of the
 * player's folder, deferred sound, and the built program started as a separate process. Most tests
 * share FakeDisplay, which records each requested size instead of changing the screen, and
 * copyGraphics, which gives a test its own program folder of pictures. LoadSequenceTest points a
 * TestGame context at a fresh PictureLibrary and FakeDisplay before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/sound_loader.h"
#include "app/startup.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/ui/widgets.h"
#include "rules/core/load_sequence.h"
#include "rules/core/picture_library.h"
#include "rules/core/saved_games.h"
#include "rules/core/sound.h"
#include "rules/tools/map_editor.h"
#include "rules/world/map_area.h"
#include "rules/world/map_file.h"
#include "screens/core/frm_splash.h"
#include "support/test_game.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Reports a fixed desktop size and records every size asked for, always answering success, so a
// test can check the order and sizes of switches without touching a real screen.
class FakeDisplay : public DisplayBackend {
public:
    QSize currentSize() override { return desktop; }
    bool setSize(QSize size) override {
        requests.push_back(size);
        return true;
    }
    // The load sequence tests expect SavedScreenWidth and SavedScreenHeight to equal these
    // numbers, which shows the sequence measures the current size before it switches.
    QSize desktop{1920, 1080};
    // Sizes in call order; an empty vector means the display was never switched.
    std::vector<QSize> requests;
};

// The program folder's graphics, copied from the built game so a test can damage its own copy.
void copyGraphics(const QString& programDir) {
    // The build's output folder comes from a compile-time definition joined to the literal.
    const QDir source(QStringLiteral(VORLUND_OUT_DIR "/graphics"));
    // A failed ASSERT here only returns from this helper; the calling test goes on running, with
    // the failure already recorded.
    ASSERT_TRUE(source.exists()) << "the build did not generate the graphics folder";
    QDir(programDir).mkpath(QStringLiteral("graphics"));
    // Only plain files are copied; subfolders of the built graphics folder are skipped.
    for (const QString& name : source.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(source.filePath(name), programDir + QStringLiteral("/graphics/") + name));
    }
}
} // namespace

// With 1280x1024 saved before any call, the first call asks for 800x600 and the second and third
// both ask for the saved size, so exactly three requests are recorded and the switched flag stays
// kTrue.
TEST(SwitchDisplay, FirstCallSwitchesLaterCallsRestoreTheMeasuredSize) {
    GameState state;
    FakeDisplay display;
    state.SavedScreenWidth = 1280;
    state.SavedScreenHeight = 1024;
    SwitchDisplay(state, display);
    SwitchDisplay(state, display);
    SwitchDisplay(state, display);
    ASSERT_EQ(display.requests.size(), 3u);
    EXPECT_EQ(display.requests[0], QSize(800, 600));
    EXPECT_EQ(display.requests[1], QSize(1280, 1024));
    EXPECT_EQ(display.requests[2], QSize(1280, 1024));
    EXPECT_EQ(state.ResolutionSwitched, kTrue);
}

// The display's watchdog restores the desktop when the game's end of the pipe closes without a word (the
// game was killed), and leaves it alone when the game says it restored it.
TEST(DisplayWatchdog, RestoresOnlyWhenTheGameEndsUnannounced) {
    // Each pass makes a fresh pipe, so the killed case and the announced case cannot see each
    // other's bytes.
    for (const bool announced : {false, true}) {
        SCOPED_TRACE(announced ? "restored by the game" : "killed");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        if (announced) {
            // The single byte stands for the game saying it restored the desktop; without it the
            // read end sees only end of file.
            ASSERT_EQ(::write(ends[1], "r", 1), 1);
        }
        ::close(ends[1]);
        FakeDisplay display;
        // The result says whether the watchdog restored the size itself: true only when nothing
        // was written before the pipe closed.
        EXPECT_EQ(WatchForExit(ends[0], QSize(1280, 1024), display), !announced);
        ::close(ends[0]);
        EXPECT_EQ(display.requests, announced ? std::vector<QSize>{} : std::vector<QSize>{QSize(1280, 1024)});
    }
}

// The match is case-sensitive and covers the whole line: other capitalisations, an extra word, a
// leading space and an empty line all switch the display.
TEST(SwitchDisplay, OnlyTheExactWholeCommandLineNoresKeepsTheDisplay) {
    const std::pair<const char*, bool> cases[] = {
        {"nores", true},    {"NORES", false}, {"Nores", false},
        {"nores x", false}, {"", false},      {" nores", false},
    };
    for (const auto& [line, keeps] : cases) {
        GameState state;
        state.CommandLine = QString::fromLatin1(line);
        EXPECT_EQ(KeepsDisplay(state), keeps) << '"' << line << '"';
    }
}

// The expected lines show the program name dropped, the remaining arguments joined by single
// spaces, and Qt options such as -reverse or -style kept, so any of them spoils the exact "nores"
// match.
TEST(CommandLine, QtOptionsCountAsPartOfTheWholeLine) {
    // Taken from argv before the application object removes Qt's own options from it.
    struct Case {
        std::vector<const char*> args;
        const char* line;
        bool keeps;
    };
    const Case cases[] = {
        {{"vorlund", "nores"}, "nores", true},
        {{"vorlund", "nores", "-reverse"}, "nores -reverse", false},
        {{"vorlund", "-style", "fusion", "nores"}, "-style fusion nores", false},
        {{"vorlund"}, "", false},
    };
    for (const Case& c : cases) {
        // The literals are cast to char* only to form an argv-shaped array for WholeCommandLine.
        std::vector<char*> argv;
        for (const char* arg : c.args) {
            argv.push_back(const_cast<char*>(arg));
        }
        GameState state;
        state.CommandLine = WholeCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(state.CommandLine, QString::fromLatin1(c.line));
        EXPECT_EQ(KeepsDisplay(state), c.keeps) << c.line;
    }
}

// The lock is per folder: a second claim on the same folder is refused while the first stays
// locked, another folder can be claimed at the same time, and once the first holder is destroyed
// the folder can be claimed again.
TEST(SingleInstance, SecondCopyIsRefusedFirstKeepsItsLock) {
    QTemporaryDir dir;
    auto first = AcquireSingleInstance(dir.path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(AcquireSingleInstance(dir.path()));
    EXPECT_TRUE(first->isLocked());
    QTemporaryDir otherFolder;
    EXPECT_TRUE(AcquireSingleInstance(otherFolder.path())) << "copies in two folders may run together";
    // Destroying the QLockFile releases the lock.
    first.reset();
    EXPECT_TRUE(AcquireSingleInstance(dir.path()));
}

// A forked child takes the lock under the same file name and dies without releasing it, leaving a
// lock file whose owner no longer runs.
TEST(SingleInstance, LockOfAKilledCopyIsTakenOverAtOnce) {
    QTemporaryDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(QDir(dir.path()).filePath(QStringLiteral("vorlund.lock")));
        // _exit skips destructors, so the QLockFile never removes its file; exit code 0 proves the
        // child really held the lock.
        _exit(lock.tryLock(0) ? 0 : 1); // dies holding the lock file
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The stale file is really there, so the success below is a takeover, not a claim on an empty
    // folder.
    ASSERT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("vorlund.lock"))));
    EXPECT_TRUE(AcquireSingleInstance(dir.path()));
}

// The program's folder comes from the bytes of its path; a name that does not survive as text stops the
// start with its own message instead of letting the game read and write in the working folder.
TEST(ProgramFolder, TakenFromThePathsBytesOrNotAtAll) {
    // The folder is everything before the last slash, and "/" for a file at the root; bytes that
    // do not survive as text, a bare name and an empty path all give no folder.
    const struct {
        QByteArray executable;
        std::optional<QString> folder;
    } cases[] = {
        {"/home/kim/games/vorlund/vorlund", QStringLiteral("/home/kim/games/vorlund")},
        {"/vorlund", QStringLiteral("/")},
        {"/tmp/sp ace/\xc3\xa9t\xc3\xa9/vorlund", QStringLiteral("/tmp/sp ace/\u00e9t\u00e9")},
        {"/tmp/\xff\xfe-latin1/vorlund", std::nullopt},
        {"vorlund", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramFolderOf(c.executable), c.folder) << c.executable.toStdString();
    }
    TestGame game;
    std::unique_ptr<QLockFile> lock;
    // Whether a lock already sat in the working folder is recorded first, so the check compares
    // against that state rather than against plain absence.
    const QString cwdLock = QDir::current().filePath(QStringLiteral("vorlund.lock"));
    const bool lockWasThere = QFile::exists(cwdLock);
    // An empty folder gives NoFolder; the OrSay form shows exactly one error message with
    // kNoProgramFolder and leaves the lock empty.
    EXPECT_EQ(ClaimProgramFolder(QString(), lock), FolderClaim::NoFolder);
    EXPECT_FALSE(ClaimProgramFolderOrSay(QString(), game.dialogs, lock));
    EXPECT_FALSE(lock);
    EXPECT_EQ(QFile::exists(cwdLock), lockWasThere) << "no lock in the working folder";
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    EXPECT_EQ(game.dialogs.messages[0].text, kNoProgramFolder);
    EXPECT_EQ(game.dialogs.messages[0].icon, MsgIcon::Error);
}

// A second copy and a folder the game cannot write to are different failures, each with its own message.
TEST(SingleInstance, AnUnwritableFolderIsNotReportedAsASecondCopy) {
    // Four failing targets are built: a path that does not exist, a plain file, a folder the owner
    // may only read and enter, and a folder already locked by a first copy.
    QTemporaryDir root;
    const QString missing = root.filePath(QStringLiteral("no/such/folder"));
    const QString file = root.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(WriteFileBytes(file, "x"));
    const QString readOnly = root.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("read-only")));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString taken = root.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("taken")));
    auto first = AcquireSingleInstance(taken);
    ASSERT_TRUE(first);

    struct Case {
        const char* what;
        QString folder;
        FolderClaim claim;
    };
    std::vector<Case> cases{
        {"a folder that is not there", missing, FolderClaim::NotWritable},
        {"a file where the folder should be", file, FolderClaim::NotWritable},
        {"a folder another copy runs from", taken, FolderClaim::AlreadyRunning},
    };
    // geteuid() is 0 for the superuser, who can still write into the read-only folder, so that
    // case is only added for other users.
    if (geteuid() != 0) { // the superuser writes into a read-only folder anyway
        cases.push_back({"a read-only folder", readOnly, FolderClaim::NotWritable});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        std::unique_ptr<QLockFile> lock;
        // ClaimProgramFolder only reports the outcome; the single message counted below comes from
        // the OrSay call, and the lock stays empty after both.
        EXPECT_EQ(ClaimProgramFolder(c.folder, lock), c.claim);
        EXPECT_FALSE(lock);
        EXPECT_FALSE(ClaimProgramFolderOrSay(c.folder, game.dialogs, lock));
        ASSERT_EQ(game.dialogs.messages.size(), 1u);
        const auto& message = game.dialogs.messages[0];
        if (c.claim == FolderClaim::AlreadyRunning) {
            EXPECT_EQ(message.text, QStringLiteral("Vorlund is already running . . ."));
            EXPECT_EQ(message.title, QStringLiteral("Already Loaded"));
            EXPECT_EQ(message.icon, MsgIcon::Information);
        } else {
            // Every not-writable case shares one message, which names the folder's absolute path
            // and must not read like the already-running message.
            EXPECT_EQ(message.text, FolderNotWritableMessage(c.folder));
            EXPECT_TRUE(message.text.contains(QDir(c.folder).absolutePath())) << "it says where";
            EXPECT_FALSE(message.text.contains(QStringLiteral("already running")));
            EXPECT_EQ(message.icon, MsgIcon::Error);
        }
    }
    EXPECT_TRUE(first->isLocked()) << "the running copy keeps its lock";
    // The owner gets write access back on the read-only folder once the cases are done.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    TestGame game;
    std::unique_ptr<QLockFile> lock;
    // The temporary root is writable and unlocked, so the claim succeeds, holds its lock and shows
    // nothing.
    EXPECT_TRUE(ClaimProgramFolderOrSay(root.path(), game.dialogs, lock));
    EXPECT_TRUE(lock && lock->isLocked());
    EXPECT_TRUE(game.dialogs.messages.empty());
}

// RandomInt(low, count) must give values from low up to low + count - 1; for example (-5, 3) gives
// only -5, -4 and -3, and (1, 1) always gives 1. 4000 draws must reach every value, even all 100
// of (10, 100).
TEST(RandomInt, StaysInRangeAndReachesEveryValue) {
    SystemRandom random;
    const std::pair<int, int> cases[] = {{0, 6}, {10, 100}, {1, 1}, {-5, 3}};
    for (const auto& [low, count] : cases) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            const int v = random.RandomInt(low, count);
            ASSERT_GE(v, low);
            ASSERT_LT(v, low + count);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), count) << "low " << low << " count " << count;
    }
}

class LoadSequenceTest : public ::testing::Test {
protected:
    // Each test gets the built graphics in its own program folder, and the context is pointed at
    // fixture members so pictures and display requests can be checked after a run.
    void SetUp() override {
        copyGraphics(game.ctx.programDir);
        game.ctx.pictures = &pictures;
        game.ctx.display = &display;
        // Later load steps (settings, taunts) create their files in the folder; they need nothing here.
        game.random.fallbackToLow(true);
    }
    // The callback keeps every caption the sequence shows; the result is empty on success and
    // holds the failure otherwise.
    std::optional<StartupFailure> run() {
        return RunLoadSequence(game.ctx, [this](const QString& caption) { captions.push_back(caption); });
    }
    TestGame game;
    PictureLibrary pictures;
    FakeDisplay display;
    std::vector<QString> captions;
};

// After a clean run, tiles, battle pictures and the img9 group are loaded, music track 2 is both
// recorded in the state and started, the desktop's 1920x1080 is saved, exactly one switch to
// 800x600 is asked for, and the switching caption is the last one shown.
TEST_F(LoadSequenceTest, LoadsPicturesStartsTitleMusicAndSwitchesTheDisplay) {
    const auto failure = run();
    ASSERT_FALSE(failure) << failure->message.toStdString();
    EXPECT_FALSE(pictures.image(PicGroup::tile, 13).isNull());
    EXPECT_FALSE(pictures.image(PicGroup::battle, 7).isNull());
    EXPECT_FALSE(pictures.image(PicGroup::img9, 3).isNull());
    EXPECT_EQ(game.state().MusicTrack, 2);
    EXPECT_EQ(game.sound.music.back(), 2);
    ASSERT_EQ(display.requests.size(), 1u);
    EXPECT_EQ(display.requests[0], QSize(800, 600));
    EXPECT_EQ(game.state().SavedScreenWidth, 1920);
    EXPECT_EQ(game.state().SavedScreenHeight, 1080);
    EXPECT_EQ(captions.back(), QStringLiteral("Initializing Vorlund - Switching Screen Resolution . . ."));
}

// With "nores" the sequence still succeeds, asks for no size and leaves ResolutionSwitched at
// kFalse.
TEST_F(LoadSequenceTest, NoresLeavesTheDisplayAlone) {
    game.state().CommandLine = QStringLiteral("nores");
    ASSERT_FALSE(run());
    EXPECT_TRUE(display.requests.empty());
    EXPECT_EQ(game.state().ResolutionSwitched, kFalse);
}

// Each damage case gets a fresh TestGame, library and display, so one damaged folder cannot affect
// the next case or the fixture's own copy.
TEST_F(LoadSequenceTest, ABrokenPictureEndsWithTheGraphicsMessage) {
    struct Damage {
        const char* file;
        QByteArray contents; // empty with remove = true deletes the file
        bool remove;
    };
    // One picture is removed, one emptied, and two are overwritten with bytes the loader must
    // reject.
    const Damage cases[] = {
        {"graphics/W5.jpg", {}, true},
        {"graphics/3.bmp", {}, false},
        {"graphics/custom2.gif", QByteArray("GIF89a\x10\x00", 8), false},
        {"graphics/W0.jpg", QByteArray("this is not a picture"), false},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.file);
        TestGame fresh;
        copyGraphics(fresh.ctx.programDir);
        fresh.random.fallbackToLow(true);
        PictureLibrary library;
        FakeDisplay freshDisplay;
        fresh.ctx.pictures = &library;
        fresh.ctx.display = &freshDisplay;
        // Path of the copied picture inside this case's program folder.
        const QString path = fresh.file(QString::fromLatin1(d.file));
        if (d.remove) {
            ASSERT_TRUE(QFile::remove(path));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Empty contents with remove false leave a zero-byte file.
            f.write(d.contents);
        }
        const auto failure = RunLoadSequence(fresh.ctx, [](const QString&) {});
        ASSERT_TRUE(failure);
        // The message must begin with the graphics prefix and carry more text after it.
        EXPECT_TRUE(failure->message.startsWith(kGraphicsErrorPrefix)) << failure->message.toStdString();
        EXPECT_GT(failure->message.size(), kGraphicsErrorPrefix.size())
            << "the platform's description follows";
        EXPECT_TRUE(freshDisplay.requests.empty()) << "a failed load ends before the display is switched";
    }
}

// The working folder is moved to an empty temporary folder; the run still succeeds because files
// are found through the context's program folder. The old folder is restored before the check, so
// a failure does not leave later tests elsewhere.
TEST_F(LoadSequenceTest, FilesAreFoundNextToTheProgramNotInTheWorkingDirectory) {
    const QString before = QDir::currentPath();
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    const auto failure = run();
    QDir::setCurrent(before);
    EXPECT_FALSE(failure);
}

// The white name and version sit on the light backdrop; only a dark edge keeps them readable.
TEST_F(LoadSequenceTest, SplashCaptionsAreWhiteWithADarkShadow) {
    // Timer2 is stopped so the load sequence does not start while the labels are inspected.
    frmSplash splash(game.ctx);
    splash.Timer2.stop();
    // Both captions must be white with a drop shadow that is dark (lightness under 64), mostly
    // opaque (alpha at least 192) and offset to the right.
    for (GameLabel* caption : {splash.Label4, splash.Label3}) {
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_EQ(caption->textColor(), GameColor::White);
        const auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(caption->graphicsEffect());
        ASSERT_NE(shadow, nullptr);
        EXPECT_LT(shadow->color().lightness(), 64);
        EXPECT_GE(shadow->color().alpha(), 192);
        EXPECT_GT(shadow->offset().x(), 0);
    }
    EXPECT_EQ(splash.Label4->text(), QStringLiteral("Vorlund"));
    EXPECT_FALSE(splash.pic->pixmap().isNull());
}

// "nores" keeps the run away from display switching. Showing the splash starts only Timer2; its
// first timeout runs the sequence once, stops Timer2 and starts Timer1, and Timer1's timeout hides
// the 397x98 window.
TEST_F(LoadSequenceTest, SplashRunsTheSequenceOnItsFirstTickAndClosesOneTickLater) {
    game.state().CommandLine = QStringLiteral("nores");
    frmSplash splash(game.ctx);
    splash.show();
    EXPECT_TRUE(splash.Timer2.isActive());
    EXPECT_FALSE(splash.Timer1.isActive());
    EXPECT_EQ(splash.lblCaption->text(),
              QStringLiteral("Initializing Vorlund - Starting load sequence . . ."));
    // Emitting timeout directly runs the slot without an event loop; the empty braces stand in for
    // the signal's private tag argument.
    emit splash.Timer2.timeout({});
    EXPECT_FALSE(splash.Timer2.isActive()) << "the sequence runs once";
    EXPECT_TRUE(splash.Timer1.isActive());
    EXPECT_FALSE(splash.failure());
    EXPECT_TRUE(splash.isVisible()) << "the splash stays a moment after loading";
    EXPECT_EQ(splash.size(), QSize(397, 98));
    emit splash.Timer1.timeout({});
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(game.dialogs.messages.empty());
}

// With W5.jpg removed the sequence fails; the splash shows one Ok message with the graphics prefix
// and hides without ever starting Timer1.
TEST_F(LoadSequenceTest, SplashShowsTheFailureAndClosesWithoutItsCloseTimer) {
    ASSERT_TRUE(QFile::remove(game.file(QStringLiteral("graphics/W5.jpg"))));
    frmSplash splash(game.ctx);
    splash.show();
    emit splash.Timer2.timeout({});
    ASSERT_TRUE(splash.failure());
    EXPECT_FALSE(splash.Timer1.isActive());
    EXPECT_FALSE(splash.isVisible());
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    EXPECT_TRUE(game.dialogs.messages[0].text.startsWith(kGraphicsErrorPrefix));
    EXPECT_EQ(game.dialogs.messages[0].buttons, MsgButtons::Ok);
    // The settings and taunt files exist even though loading failed, so those steps run before the
    // pictures are loaded.
    EXPECT_TRUE(QFile::exists(game.file(QStringLiteral("config.ini")))) << "earlier steps ran and created it";
    EXPECT_TRUE(QFile::exists(game.file(QStringLiteral("taunt.ini"))));
}

// Where the player's files go: beside the program when it can write there, else in the user's data folder.
TEST(UserFolder, ChosenByWhetherTheProgramFolderTakesFiles) {
    QTemporaryDir home;
    const QString dataHome = home.filePath(QStringLiteral("share"));

    // A writable program folder is used as it is, nothing is made under the data folder, and the
    // hidden probe file written to test it is removed afterwards.
    const UserFolderChoice writable = ChooseUserFolder(home.path(), dataHome, QStringLiteral("vorlund"));
    EXPECT_EQ(writable.folder, home.path());
    EXPECT_TRUE(writable.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dataHome)) << "nothing made in the data folder";
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the probe is gone";

    // /proc takes no new file, even from the superuser: an installed, read-only program folder.
    const UserFolderChoice installed =
        ChooseUserFolder(QStringLiteral("/proc"), dataHome, QStringLiteral("vorlund"));
    // /proc takes no new file, so the choice falls back to the data folder plus the given name,
    // and that folder is created.
    EXPECT_EQ(installed.folder, dataHome + QStringLiteral("/vorlund"));
    EXPECT_TRUE(installed.error.isEmpty());
    EXPECT_TRUE(QFileInfo(installed.folder).isDir()) << "made on first start";

    // A file where the data folder should be: the message names the folder it could not make.
    QFile blocker(home.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const UserFolderChoice stuck =
        ChooseUserFolder(QStringLiteral("/proc"), blocker.fileName(), QStringLiteral("vorlund"));
    EXPECT_FALSE(stuck.error.isEmpty());
    EXPECT_TRUE(stuck.error.contains(blocker.fileName() + QStringLiteral("/vorlund")))
        << stuck.error.toStdString();
}

// An absolute XDG_DATA_HOME is used as it is; a relative value or no value falls back to
// .local/share under the home folder.
TEST(UserFolder, DataHomeFollowsXdgDataHomeWhenAbsolute) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/players/data");
    EXPECT_EQ(DataHome(), QStringLiteral("/srv/players/data"));
    qputenv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(DataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataHome(), QDir::homePath() + QStringLiteral("/.local/share"));
    // The variable is put back only if it was set before; otherwise the qunsetenv above already
    // left it unset.
    if (!saved.isNull()) {
        qputenv("XDG_DATA_HOME", saved);
    }
}

// An installed game: the load sequence, a save and its reload touch only the player's folder, and what a
// player put there (a picture, an edited map) replaces the installed file.
TEST_F(LoadSequenceTest, AnInstalledGameKeepsThePlayersFilesInTheirOwnFolder) {
    // The player's folder is separate from the program folder. Map 7 is written beside the program
    // with empty tiles, and the program folder's listing is recorded to prove later that nothing
    // is added there.
    QTemporaryDir player;
    game.ctx.playerDir = player.path();
    ASSERT_TRUE(WriteMapFile(game.file(QStringLiteral("7.map")), MapTiles{}));
    const QStringList installed =
        QDir(game.ctx.programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // The player's own arena 0: one colour, unlike the installed picture.
    QDir(player.path()).mkpath(QStringLiteral("graphics"));
    // A 32x32 picture of one colour, so any pixel, such as (5, 5), tells whether the player's copy
    // was loaded instead of the installed one.
    QImage own(32, 32, QImage::Format_RGB32);
    own.fill(QColor(10, 200, 30));
    ASSERT_TRUE(own.save(player.filePath(QStringLiteral("graphics/0.bmp")), "BMP"));

    const auto failure = run();
    ASSERT_FALSE(failure) << failure->message.toStdString();
    EXPECT_EQ(pictures.image(PicGroup::battle, 0).pixelColor(5, 5), QColor(10, 200, 30));
    // The load sequence creates its settings, taunt and save files in the player's folder.
    for (const char* name : {"config.ini", "taunt.ini", "save.ini"}) {
        EXPECT_TRUE(QFileInfo::exists(player.filePath(QString::fromLatin1(name)))) << name;
    }
    game.state().TrainerName = QStringLiteral("Installed");
    game.state().TrainerPic = 8;
    game.state().HeroX = 7;
    game.state().HeroY = 8;
    // Slot 2 is written as save/game.sv2 under the player's folder.
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 2)) << SavedGameProblem(game.state()).toStdString();
    EXPECT_TRUE(QFileInfo::exists(player.filePath(QStringLiteral("save/game.sv2"))));

    // The edited map, every tile set to 5, is saved through the player-aware folders, and the
    // program folder's listing stays unchanged.
    MapEditor editor;
    editor.mapNumber = 7;
    editor.map.fill(5);
    ASSERT_TRUE(SaveEditorMap(editor, GameFolders(game.ctx)).isEmpty());
    EXPECT_EQ(QDir(game.ctx.programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), installed)
        << "nothing written beside the program";

    // A new game over the same two folders reads the slot titles and slot 2 back, then loads area
    // 7 and must get the edited map rather than the empty installed one.
    TestGame again;
    again.ctx.programDir = game.ctx.programDir;
    again.ctx.playerDir = player.path();
    ASSERT_TRUE(LoadSlotTitles(again.ctx));
    ASSERT_TRUE(ReadSavedGame(again.ctx, 2));
    EXPECT_EQ(again.state().TrainerName, QStringLiteral("Installed"));
    again.state().AreaId = 7;
    ASSERT_TRUE(LoadArea(again.state(), GameFolders(again.ctx), again.random).ok);
    EXPECT_EQ(again.state().MapTiles, editor.map) << "the player's edited map replaces the installed one";
}

// Before a real sound is attached, effects are dropped, only the latest volumes are kept, and each
// music request replaces the last one. So Intro, stop, Menu replays as volumes (40, 70) and Menu
// alone; after attaching, every call goes straight through.
TEST(DeferredSound, KeepsWhatIsAskedUntilTheSoundArrivesThenPassesEverythingOn) {
    DeferredSound deferred;
    deferred.playEffect(Effect::Select); // nothing to hear it yet
    deferred.setVolumes(40, 70);
    deferred.PlayMusic(Music::Intro);
    deferred.StopMusic();
    deferred.PlayMusic(Music::Menu);
    RecordingSound real;
    deferred.attach(real);
    EXPECT_EQ(real.volumes, (std::vector<std::pair<int, int>>{{40, 70}}));
    EXPECT_EQ(real.music, std::vector<int>{Music::Menu});
    EXPECT_TRUE(real.effects.empty());
    deferred.playEffect(Effect::Miss);
    deferred.StopMusic();
    EXPECT_EQ(real.effects, std::vector<int>{Effect::Miss});
    EXPECT_EQ(real.stops, 1);

    // Music stopped before the sound arrived stays stopped.
    DeferredSound quiet;
    quiet.PlayMusic(Music::Intro);
    quiet.StopMusic();
    RecordingSound later;
    quiet.attach(later);
    EXPECT_TRUE(later.music.empty());
    EXPECT_TRUE(later.volumes.empty());
}

TEST(SoundModule, AMissingModuleIsReportedByName) {
    QTemporaryDir dir;
    // The module path points into an empty temporary folder, so loading must fail.
    SoundLoader loader(dir.filePath(QStringLiteral("vorlund_sound.so")));
    QSignalSpy loaded(&loader, &SoundLoader::loaded);
    loader.start();
    // Loading happens after start() and ends with the loaded signal; the test waits up to ten
    // seconds for it.
    ASSERT_TRUE(loaded.wait(10000));
    GameContext ctx;
    // A failed load creates no sound, and both the error and the user message built from it name
    // the module file.
    EXPECT_EQ(loader.create(ctx), nullptr);
    EXPECT_TRUE(loader.error().contains(QStringLiteral("vorlund_sound.so"))) << loader.error().toStdString();
    EXPECT_TRUE(SoundUnavailableMessage(loader.error()).contains(loader.error()));
}

namespace {
// The built program in a folder of its own: the program and its sound module copied (it finds its files
// beside the real program), everything else linked.
QString StageProgram(const QTemporaryDir& dir) {
    const QDir built(QStringLiteral(VORLUND_OUT_DIR));
    for (const QString& name : built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Only the program and its sound module are real copies; other entries become links, and
        // settings, lock files and the save folder are left out so the staged copy starts without
        // them.
        if (name == QLatin1String("vorlund") || name == QLatin1String("vorlund_sound.so")) {
            QFile::copy(built.filePath(name), dir.filePath(name));
        } else if (!name.endsWith(QLatin1String(".ini")) && !name.endsWith(QLatin1String(".lock")) &&
                   name != QLatin1String("save")) {
            QFile::link(built.filePath(name), dir.filePath(name));
        }
    }
    return dir.filePath(QStringLiteral("vorlund"));
}

// The program runs with no screen and no audio device: the offscreen Qt platform, the dummy audio
// driver, leak detection switched off and DISPLAY removed.
QProcessEnvironment HeadlessEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}
} // namespace

TEST(SoundModule, TheProgramShowsItsFirstWindowBeforeMappingTheSoundLibraries) {
    QTemporaryDir dir;
    const QString program = StageProgram(dir);
    QProcess first;
    QProcessEnvironment env = HeadlessEnvironment();
    // With this variable set, the program prints a first-window line with what it has mapped so
    // far and exits; the output must list the Qt widgets library but neither sound library.
    env.insert(QStringLiteral("VORLUND_FIRST_WINDOW_EXIT"), QStringLiteral("1"));
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(dir.path());
    first.start(program, {QStringLiteral("nores")});
    ASSERT_TRUE(first.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(first.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("first-window "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("libQt6Widgets")));
    EXPECT_FALSE(out.contains(QStringLiteral("SDL2"))) << "SDL mapped before the first window";
    EXPECT_FALSE(out.contains(QStringLiteral("fluidsynth")));

    // Left running, it brings the sound in while the splash is up.
    QProcess game;
    game.setProcessEnvironment(HeadlessEnvironment());
    game.setWorkingDirectory(dir.path());
    game.start(program, {QStringLiteral("nores")});
    ASSERT_TRUE(game.waitForStarted());
    // Every 100 ms, for up to 300 tries (about 30 seconds), the running program's memory map is
    // read until the synthesiser library appears or the process ends.
    const QString maps = QStringLiteral("/proc/%1/maps").arg(game.processId());
    bool loaded = false;
    for (int i = 0; i < 300 && !loaded && game.state() == QProcess::Running; ++i) {
        QTest::qWait(100);
        QFile file(maps);
        loaded = file.open(QIODevice::ReadOnly) && file.readAll().contains("libfluidsynth");
    }
    // The process is killed and waited for, so the QProcess is not destroyed while its program is
    // still running.
    game.kill();
    game.waitForFinished();
    EXPECT_TRUE(loaded) << "the sound module was never loaded";
}
