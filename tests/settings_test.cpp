/*
 * These tests cover config.ini. LoadSettings creates the default file on first start, reads values
 * by line position and refuses damaged content without touching the state. SaveSettings writes the
 * same CRLF layout and quotes custom names that would otherwise come back changed. RunLoadSequence
 * loads settings before taunts and stops at the first file that fails, with that file's message. A
 * last test covers the game's extra settings file: values read back as written, unknown entries
 * are kept, and damage falls back to the defaults.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDevice>

#include "app/startup.h"
#include "rules/core/extra_settings.h"
#include "rules/core/load_sequence.h"
#include "rules/core/settings.h"
#include "rules/core/taunts.h"
#include "support/test_game.h"

namespace {
const QByteArray kDefaultConfig("[KEYS]\r\n 39 \r\n 37 \r\n 38 \r\n 40 \r\n 13 \r\n 32 \r\n[TILE]\r\n 0 \r\n"
                                "[DRAW WEATHER]\r\n 1 \r\n[MIDI ENABLED]\r\n 1 \r\n[AUTO TAUNT]\r\n 1 \r\n"
                                "[CUSTOM]\r\nKitty\r\n");

// The default file with one line (1-based) replaced.
QByteArray withLine(int line, const QByteArray& content) {
    // Splitting on '\n' leaves '\r' at the end of each line, plus an empty last element. Putting
    // '\r' back keeps CRLF when the lines are joined. For example, withLine(9, " 14 ") turns the
    // tile line into " 14 \r".
    QList<QByteArray> lines = kDefaultConfig.split('\n');
    lines[line - 1] = content + '\r';
    return lines.join('\n');
}
} // namespace

// With no config.ini present, LoadSettings writes the defaults and then loads them, so both the
// file bytes and the state are checked.
TEST(LoadSettings, FirstStartCreatesTheDefaultFileByteForByte) {
    TestGame game;
    ASSERT_TRUE(LoadSettings(game.ctx));
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("config.ini"))), kDefaultConfig);
    const GameState& s = game.state();
    EXPECT_EQ(s.KeyRight, 39);
    EXPECT_EQ(s.KeyLeft, 37);
    EXPECT_EQ(s.KeyUp, 38);
    EXPECT_EQ(s.KeyDown, 40);
    EXPECT_EQ(s.KeySelect, 13);
    EXPECT_EQ(s.KeyTaunt, 32);
    EXPECT_EQ(s.BackgroundTile, 0);
    EXPECT_EQ(s.DrawWeather, 1);
    EXPECT_EQ(s.MidiEnabled, 1);
    EXPECT_EQ(s.AutoTaunt, 1);
    EXPECT_EQ(s.CustomName, QStringLiteral("Kitty"));
}

TEST(LoadSettings, ReadsValuesByPositionWhateverTheHeadersSay) {
    TestGame game;
    ASSERT_TRUE(WriteFileBytes(
        game.file(QStringLiteral("config.ini")),
        "nothing\r\n 68 \r\n 65 \r\n 87 \r\n 83 \r\n 32 \r\n 84 \r\nhere\r\n 13 \r\n\r\n 0 \r\nx\r\n 0 \r\n"
        "y\r\n 0 \r\nz\r\n  Lady Cluck  \r\n"));
    ASSERT_TRUE(LoadSettings(game.ctx));
    const GameState& s = game.state();
    EXPECT_EQ(s.KeyRight, 68);
    EXPECT_EQ(s.KeyLeft, 65);
    EXPECT_EQ(s.KeyUp, 87);
    EXPECT_EQ(s.KeyDown, 83);
    EXPECT_EQ(s.KeySelect, 32);
    EXPECT_EQ(s.KeyTaunt, 84);
    EXPECT_EQ(s.BackgroundTile, 13);
    EXPECT_EQ(s.DrawWeather, 0);
    EXPECT_EQ(s.MidiEnabled, 0);
    EXPECT_EQ(s.AutoTaunt, 0);
    EXPECT_EQ(s.CustomName, QStringLiteral("Lady Cluck"));
}

// Loading is all or nothing. Keys must fit int16, so 32768 fails. The tile must be 0 to 13, the
// three switches must be 0 or 1, and the custom name line must exist.
TEST(LoadSettings, CorruptFilesFailAndLeaveTheSettingsAlone) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"cut after the keys", kDefaultConfig.left(kDefaultConfig.indexOf("[TILE]"))},
        {"no custom name", kDefaultConfig.left(kDefaultConfig.indexOf("Kitty"))},
        {"key not a number", withLine(2, "right")},
        {"key beyond int16", withLine(3, " 32768 ")},
        {"tile negative", withLine(9, "-1 ")},
        {"tile above 13", withLine(9, " 14 ")},
        {"tile beyond a byte", withLine(9, " 300 ")},
        {"weather switch 2", withLine(11, " 2 ")},
        {"music switch -1", withLine(13, "-1 ")},
        {"auto taunt text", withLine(15, "yes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        // Sentinel values show that a failed load assigned nothing.
        game.state().KeyRight = 1;
        game.state().CustomName = QStringLiteral("before");
        ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("config.ini")), c.bytes));
        EXPECT_FALSE(LoadSettings(game.ctx));
        EXPECT_EQ(game.state().KeyRight, 1);
        EXPECT_EQ(game.state().CustomName, QStringLiteral("before"));
    }
}

// The folder does not exist, so the default file cannot be created and loading fails.
TEST(LoadSettings, AFolderThatCannotTakeTheNewFileFails) {
    TestGame game;
    game.ctx.programDir = game.file(QStringLiteral("no/such/folder"));
    EXPECT_FALSE(LoadSettings(game.ctx));
}

TEST(SaveSettings, WritesTheCurrentValuesIncludingTheCustomName) {
    TestGame game;
    ASSERT_TRUE(LoadSettings(game.ctx));
    GameState& s = game.state();
    s.KeyRight = 68;
    // A negative value is written as "-3 ". The sign takes the place of the leading space.
    s.KeyTaunt = -3;
    s.BackgroundTile = 12;
    s.DrawWeather = 0;
    s.AutoTaunt = 0;
    s.CustomName = QStringLiteral("Lady Cluck");
    ASSERT_TRUE(SaveSettings(game.ctx));
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("config.ini"))),
              QByteArray("[KEYS]\r\n 68 \r\n 37 \r\n 38 \r\n 40 \r\n 13 \r\n-3 \r\n[TILE]\r\n 12 \r\n"
                         "[DRAW WEATHER]\r\n 0 \r\n[MIDI ENABLED]\r\n 1 \r\n[AUTO TAUNT]\r\n 0 \r\n"
                         "[CUSTOM]\r\nLady Cluck\r\n"));

    // Loading the saved file gives the same values back.
    TestGame again;
    // Sharing the folder makes the second game read the file the first one saved.
    again.ctx.programDir = game.ctx.programDir;
    ASSERT_TRUE(LoadSettings(again.ctx));
    // Comparing the bytes each state would produce covers every field at once.
    EXPECT_EQ(SettingsFileBytes(again.state()), SettingsFileBytes(s));
}

TEST(SaveSettings, FailsWhenTheFileCannotBeWritten) {
    TestGame game;
    game.ctx.programDir = game.file(QStringLiteral("gone"));
    // The defaults are set here because no load ran before the save.
    SetDefaultSettings(game.state());
    EXPECT_FALSE(SaveSettings(game.ctx));
}

TEST(RunLoadSequence, ACorruptConfigEndsStartUpWithItsMessage) {
    TestGame game;
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("config.ini")), withLine(2, "x")));
    const std::optional<StartupFailure> failure = RunLoadSequence(game.ctx, [](const QString&) {});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message,
              QStringLiteral("An error has occured loading the file 'config.ini'.  It may be "
                             "corrupt.  To recreate this file, delete it from the installed "
                             "directory and run the program again."));
    // No taunt.ini exists, which shows the sequence stopped at the settings before it reached the
    // taunts.
    EXPECT_FALSE(QFile::exists(game.file(QStringLiteral("taunt.ini"))))
        << "the taunts come after the settings";
}

TEST(RunLoadSequence, ABadTauntFileEndsStartUpWithItsMessageAfterTheSettings) {
    TestGame game;
    // A taunt file with a single entry fails to load.
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("taunt.ini")), "[TAUNT DATA]\r\nonly one\r\n"));
    const std::optional<StartupFailure> failure = RunLoadSequence(game.ctx, [](const QString&) {});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(
        failure->message,
        QStringLiteral("An error has occured loading or creating the file 'taunt.ini'.  It may be corrupt.  "
                       "To recreate this file, delete it from the installed directory and run the program "
                       "again."));
    // The default config.ini exists, so the settings step ran and succeeded before the taunts
    // failed.
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("config.ini"))), kDefaultConfig);
}

// A name that list input would cut or trim is written in quotes and comes back whole after a save.
TEST(SaveSettings, EveryCustomNameComesBackWholeAfterASave) {
    struct Case {
        const char* name;
        const char* line; // line 17 as written
    };
    // A name is quoted when it holds a comma or has spaces at either end. A quote mark inside the
    // name does not cause quoting, and an empty name is written as an empty line.
    const Case cases[] = {
        {"Kit, Kat", "\"Kit, Kat\""},
        {"Lady Cluck", "Lady Cluck"},
        {"  edges  ", "\"  edges  \""},
        {"mid\"quote", "mid\"quote"},
        {",", "\",\""},
        {"", ""},
        {"Sir Cluck, III", "\"Sir Cluck, III\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        SetDefaultSettings(game.state());
        game.state().CustomName = QString::fromLatin1(c.name);
        ASSERT_TRUE(SaveSettings(game.ctx));
        const QByteArray bytes = ReadFileBytes(game.file(QStringLiteral("config.ini")));
        EXPECT_TRUE(bytes.endsWith("[CUSTOM]\r\n" + QByteArray(c.line) + "\r\n"));
        game.state().CustomName = QStringLiteral("other");
        ASSERT_TRUE(LoadSettings(game.ctx));
        EXPECT_EQ(game.state().CustomName, QString::fromLatin1(c.name));
    }
}

// A name typed into the file by hand is taken whole or refused, never cut to its first part.
TEST(LoadSettings, ACustomNameListInputWouldCutIsRefused) {
    struct Case {
        const char* line;
        bool loads;
        const char* name;
    };
    // An unquoted comma is refused, as are text after a closing quote and an unclosed quote. A
    // fully quoted name keeps its comma. An unquoted name is trimmed, and a quote that does not
    // open the line is kept as a character.
    const Case cases[] = {
        {"Kit, Kat", false, ""},
        {"\"Kit\" Kat", false, ""},
        {"\"Kit", false, ""},
        {"\"Kit, Kat\"", true, "Kit, Kat"},
        {"  Kit Kat  ", true, "Kit Kat"},
        {"Kit \"Kat\"", true, "Kit \"Kat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestGame game;
        game.state().CustomName = QStringLiteral("before");
        ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("config.ini")), withLine(17, c.line)));
        EXPECT_EQ(LoadSettings(game.ctx), c.loads);
        EXPECT_EQ(game.state().CustomName, c.loads ? QString::fromLatin1(c.name) : QStringLiteral("before"));
    }
}

// The game's own settings file: read back as written, names it does not know kept, damage gives defaults.
TEST(ExtraSettingsFile, ReadsBackWhatItWritesAndFallsBackOnDamage) {
    TestGame game;
    const QString path = game.file(kExtraSettingsFile);
    ExtraSettings written;
    written.scale = 2;
    written.fullscreen = true;
    written.musicVolume = 35;
    written.effectsVolume = 0;
    written.boardAddress = QStringLiteral("http://127.0.0.1:8765/vorlund/chat/shoutbox.php");
    // Entries the game does not know are kept and written back unchanged.
    written.others = {{QStringLiteral("from a newer game"), QStringLiteral("x, y")}};
    ASSERT_TRUE(WriteExtraSettings(path, written));
    const ExtraSettings read = ReadExtraSettings(path);
    EXPECT_EQ(read.scale, 2);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_EQ(read.musicVolume, 35);
    EXPECT_EQ(read.effectsVolume, 0);
    EXPECT_EQ(read.boardAddress, written.boardAddress);
    EXPECT_EQ(read.others, written.others);

    struct Case {
        const char* what;
        QByteArray bytes;
        int scale;
        int music;
    };
    // Fallback applies value by value: scale 9 and volume -4 revert to their defaults, while a
    // good volume of 70 is kept beside a bad scale. With an unclosed quote, the next line's volume
    // is lost as well.
    const Case cases[] = {
        {"a value out of range keeps its default", "\"scale\",\"9\"\r\n\"music volume\",\"-4\"\r\n", 0, 100},
        {"a value that is no number", "\"scale\",\"two\"\r\n\"music volume\",\"70\"\r\n", 0, 70},
        {"an unclosed quote", "\"scale\",\"2\r\n\"music volume\",\"70\"\r\n", 0, 100},
        {"a name without a value", "\"scale\"\r\n", 0, 100},
        {"an empty file", "", 0, 100},
    };
    for (const Case& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const ExtraSettings s = ReadExtraSettings(path);
        EXPECT_EQ(s.scale, c.scale) << c.what;
        EXPECT_EQ(s.musicVolume, c.music) << c.what;
    }
    // Deleting the file checks that a missing file gives the defaults.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(ReadExtraSettings(path).musicVolume, kMaxVolume) << "a missing file gives the defaults";
}
