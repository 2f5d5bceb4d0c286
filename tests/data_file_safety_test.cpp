// The game's files against a full disk, links and other things put in their place, and inputs of any size:
// the old file stays, nothing outside the game's folder is written, and no read blocks or floods memory.
#include <gtest/gtest.h>

#include "platform/data_file.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "rules/arcade_net/arcade_settings.h"
#include "rules/core/picture_library.h"
#include "rules/core/saved_games.h"
#include "rules/core/settings.h"
#include "rules/core/taunts.h"
#include "rules/world/map_file.h"
#include "support/test_game.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A disk that takes only the first `bytes` of any file: writes past it fail as on a full disk (EFBIG).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
}

// A file of `size` bytes that takes no room on the disk.
void MakeSparseFile(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

void MakeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

// Every file the game writes, with the write as the game does it.
struct GameWriter {
    const char* file;
    std::function<bool(TestGame&)> write;
};

std::vector<GameWriter> GameWriters() {
    return {
        {"config.ini", [](TestGame& g) { return SaveSettings(g.ctx); }},
        {"save.ini", [](TestGame& g) { return WriteSlotTitles(g.ctx); }},
        {"save/game.sv3",
         [](TestGame& g) {
             g.random.push({37, 11});
             return SaveGameToSlot(g.ctx, 3);
         }},
        {"arcade1.ini", [](TestGame& g) { return WriteArcadeSettings(g.file(kArcadeFileName), {}); }},
        {"7.map", [](TestGame& g) { return WriteMapFile(MapFilePath(AppDir(g.ctx), 7), MapTiles{}); }},
        {"taunt.ini",
         [](TestGame& g) {
             return WriteTextLines(g.file(QStringLiteral("taunt.ini")), QStringLiteral("[TAUNTS]"),
                                   BuiltInTaunts());
         }},
    };
}

// A game whose every file can be written: default settings, a trainer, five titles.
void Ready(TestGame& game) {
    game.useDefaultKeys();
    GameState& s = game.state();
    SetDefaultSettings(s);
    s.TrainerName = QStringLiteral("Kan");
    s.TrainerPic = 15;
    s.HeroX = 3;
    s.HeroY = 3;
    s.SaveSlotNames.fill(QStringLiteral("Empty"));
    ASSERT_TRUE(QDir(game.ctx.programDir).mkpath(QStringLiteral("save")));
}

} // namespace

TEST(DataFileWrite, AFullDiskLeavesEveryOldFileAsItWasAndSaysSo) {
    for (const GameWriter& w : GameWriters()) {
        SCOPED_TRACE(w.file);
        TestGame game;
        Ready(game);
        const QString path = game.file(QString::fromLatin1(w.file));
        const QByteArray old("the file as it was before the disk filled up\r\n");
        ASSERT_TRUE(WriteFileBytes(path, old));
        const QStringList before = FolderEntries(QFileInfo(path).path());
        {
            FullDisk disk(16);
            EXPECT_FALSE(w.write(game));
        }
        EXPECT_EQ(ReadFileBytes(path), old);
        EXPECT_EQ(FolderEntries(QFileInfo(path).path()), before) << "no temporary file is left";
        EXPECT_TRUE(w.write(game)) << "with room again, it saves";
    }
}

TEST(DataFileWrite, ANewFileOnAFullDiskIsNotLeftEmpty) {
    TestGame game;
    Ready(game);
    ASSERT_TRUE(WriteSlotTitles(game.ctx));
    const QByteArray titles = ReadFileBytes(game.file(QStringLiteral("save.ini")));
    game.random.push({37, 11});
    {
        FullDisk disk(8);
        EXPECT_FALSE(SaveGameToSlot(game.ctx, 4));
    }
    EXPECT_FALSE(QFile::exists(SavedGamePath(game.ctx, 4)));
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("save.ini"))), titles);
    EXPECT_EQ(game.state().SaveSlotNames[4], QStringLiteral("Empty"));

    QString why;
    FullDisk disk(8);
    EXPECT_FALSE(WriteDataFile(game.file(QStringLiteral("new.ini")), QByteArray(100, 'x'), &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(DataFileWrite, ALinkInPlaceOfAFileIsNeverWrittenThrough) {
    QTemporaryDir elsewhere;
    for (const GameWriter& w : GameWriters()) {
        SCOPED_TRACE(w.file);
        TestGame game;
        Ready(game);
        const QString path = game.file(QString::fromLatin1(w.file));
        // A link to someone else's file: that file stays untouched.
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        ASSERT_TRUE(WriteFileBytes(victim, "precious"));
        ASSERT_TRUE(QFile::link(victim, path));
        EXPECT_FALSE(w.write(game));
        EXPECT_EQ(ReadFileBytes(victim), QByteArray("precious"));
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        // A dangling link: nothing is created where it points.
        const QString nowhere = elsewhere.filePath(QStringLiteral("created-by-the-game"));
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(nowhere, path));
        EXPECT_FALSE(w.write(game));
        EXPECT_FALSE(QFile::exists(nowhere));
        ASSERT_TRUE(QFile::remove(path));
    }
    // A device or a folder in a file's place is not replaced either.
    TestGame game;
    Ready(game);
    ASSERT_TRUE(QDir(game.ctx.programDir).mkdir(QStringLiteral("config.ini")));
    EXPECT_FALSE(SaveSettings(game.ctx));
    EXPECT_TRUE(QFileInfo(game.file(QStringLiteral("config.ini"))).isDir());
}

// A folder that is a link (saves kept on another disk) is the player's choice: written and read through.
TEST(DataFileWrite, ASaveFolderThatIsALinkIsFollowed) {
    QTemporaryDir game;
    QTemporaryDir otherDisk;
    ASSERT_TRUE(QFile::link(otherDisk.path(), game.filePath(QStringLiteral("save"))));
    const QString save = game.filePath(QStringLiteral("save/game.sv0"));
    QString error;
    ASSERT_TRUE(WriteDataFile(save, "saved", &error)) << error.toStdString();
    EXPECT_EQ(ReadDataFile(save, 100).value_or(QByteArray()), QByteArray("saved"));
    EXPECT_EQ(FolderEntries(otherDisk.path()), QStringList{QStringLiteral("game.sv0")});
}

TEST(DataFileRead, OnlyARegularFileOfItsKindsSizeIsRead) {
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("regular"));
    ASSERT_TRUE(WriteFileBytes(regular, "12345"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(regular, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    MakeFifo(fifo);
    const QString big = dir.filePath(QStringLiteral("big"));
    MakeSparseFile(big, 200LL * 1024 * 1024);
    const QString zeroLink = dir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));

    const struct {
        QString path;
        bool read;
    } cases[] = {
        {regular, true},
        {link, true},
        {fifo, false},
        {big, false},
        {zeroLink, false},
        {dir.path(), false},
        {dir.filePath(QStringLiteral("missing")), false},
    };
    for (const auto& c : cases) {
        QString why;
        const auto bytes = ReadDataFile(c.path, 1024, &why);
        EXPECT_EQ(bytes.has_value(), c.read) << c.path.toStdString();
        if (c.read) {
            EXPECT_EQ(*bytes, QByteArray("12345"));
        } else {
            EXPECT_FALSE(why.isEmpty());
        }
    }
    EXPECT_FALSE(ReadDataFile(regular, 4)) << "one byte over the limit";
    EXPECT_TRUE(ReadDataFile(regular, 5));
}

// A pipe or an oversized file in the place of each kind of data file is refused at once, with a message.
TEST(DataFileRead, EveryKindRefusesAPipeAndAnOversizedFile) {
    const struct {
        const char* file;
        std::function<bool(TestGame&, QString&)> read; // true when read
    } kinds[] = {
        {"config.ini", [](TestGame& g, QString&) { return LoadSettings(g.ctx); }},
        {"7.map", [](TestGame& g,
                     QString& why) { return ReadMapFile(MapFilePath(AppDir(g.ctx), 7), &why).has_value(); }},
        {"graphics/0.bmp",
         [](TestGame& g, QString& why) {
             PictureLibrary pictures;
             why = pictures.loadReplaceable(AppDir(g.ctx), {});
             return why.isEmpty();
         }},
    };
    for (const auto& kind : kinds) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(kind.file) + (pipe ? " as a pipe" : " of 200 MB"));
            TestGame game;
            const QString path = game.file(QString::fromLatin1(kind.file));
            ASSERT_TRUE(QDir(game.ctx.programDir).mkpath(QFileInfo(QString::fromLatin1(kind.file)).path()));
            if (pipe) {
                MakeFifo(path);
            } else {
                MakeSparseFile(path, 200LL * 1024 * 1024);
            }
            QString why;
            EXPECT_FALSE(kind.read(game, why));
        }
    }
}

TEST(DataFileLeftovers, OnlyTheGamesOwnTemporaryFilesAreRemoved) {
    QTemporaryDir dir;
    const QStringList leftovers{QStringLiteral(".config.ini.vorlund-Ab12Cd"),
                                QStringLiteral(".7.map.vorlund-zzzzzz"),
                                QStringLiteral(".game.sv0.vorlund-000000")};
    // A player's own backups beside every kind of file, in the old pattern of six characters too.
    QStringList kept{QStringLiteral("config.ini"),
                     QStringLiteral("notes.txt.Ab12Cd"),
                     QStringLiteral(".config.ini.vorlund-Ab12C"),
                     QStringLiteral(".arcade1.ini.vorlund-Ab-2Cd"),
                     QStringLiteral("config.ini.vorlund-Ab12Cd"),
                     QStringLiteral("config.ini.Ab12Cd"),
                     QStringLiteral("game.sv0.Ab12Cd")};
    for (const char* file : {"config.ini", "taunt.ini", "save.ini", "arcade1.ini", "vorlund.ini", "0.map",
                             "7.map", "game.sv0", "game.sv9"}) {
        kept << QString::fromLatin1(file) + QStringLiteral(".backup")
             << QString::fromLatin1(file) + QStringLiteral(".before");
    }
    for (const QString& name : leftovers + kept) {
        ASSERT_TRUE(WriteFileBytes(dir.filePath(name), "x"));
    }
    // A folder, or a link to someone else's file, of the same pattern is not the game's to remove.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".taunt.ini.vorlund-Folder")));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(WriteFileBytes(elsewhere.filePath(QStringLiteral("theirs")), "x"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("theirs")),
                            dir.filePath(QStringLiteral(".save.ini.vorlund-Link01"))));

    RemoveWriteLeftovers(dir.path());
    QStringList expected = kept;
    expected << QStringLiteral(".taunt.ini.vorlund-Folder") << QStringLiteral(".save.ini.vorlund-Link01");
    expected.sort();
    EXPECT_EQ(FolderEntries(dir.path()), expected);
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("theirs"))));
}
