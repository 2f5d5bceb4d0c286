/*
 * Tests the arcade settings file, arcade1.ini, and how the arcade screen reacts when that file
 * cannot be used. ArcadeSettingsBytes serialises settings. LoadArcadeSettings creates a missing
 * file with the defaults, while ReadArcadeSettings only parses. frmArcade::load turns any rejected
 * file into one error dialog and one endProgram call. Each case builds its own TestGame so the
 * file, the dialogs and the endProgram hook start fresh.
 */
#include <gtest/gtest.h>

#include "rules/arcade_net/arcade_settings.h"
#include "screens/arcade_net/frm_arcade.h"
#include "support/test_game.h"

#include <QDir>
#include <QFile>

namespace {
const QByteArray kDefaultFile = "[ARCADE MODE ONE PLAYER]\r\n"
                                " 0 \r\n 3 \r\n 12 \r\n 2 \r\n 8 \r\n 6 \r\n 3 \r\n 0 \r\n"
                                " 5 \r\n 5 \r\n 5 \r\n 5 \r\n 1 \r\n 0 \r\n 6 \r\n"
                                " 5 \r\n 5 \r\n 5 \r\n 5 \r\n 1 \r\n 0 \r\n 0 \r\n";

// The default file with its line `line` (1-based) replaced.
QByteArray withLine(int line, const QByteArray& text) {
    // Splitting on '\n' leaves each piece ending in '\r', so the replacement gets its '\r' back.
    // Because the file ends with a newline, the last piece is empty and rejoining keeps the same
    // shape.
    QList<QByteArray> lines = kDefaultFile.split('\n');
    lines[line - 1] = text + "\r";
    return lines.join('\n');
}

// The default file cut after `lines` lines.
QByteArray firstLines(int lines) {
    // firstLines(22) gives the header plus 21 values, one value short of a complete file.
    const QList<QByteArray> all = kDefaultFile.split('\n');
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        out += all[i] + '\n';
    }
    return out;
}
} // namespace

TEST(ArcadeSettingsFile, DefaultsAreWrittenByteExact) {
    // Starting from a fresh game, LoadArcadeSettings must return the defaults and leave exactly
    // those bytes on disk.
    EXPECT_EQ(ArcadeSettingsBytes(ArcadeSettings{}), kDefaultFile);
    TestGame game;
    const QString path = game.file(QStringLiteral("arcade1.ini"));
    const auto loaded = LoadArcadeSettings(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, ArcadeSettings{});
    EXPECT_EQ(ReadFileBytes(path), kDefaultFile) << "a missing file is created with the defaults";
}

// The contains check fixes the field order: the six opponent stats (100 50 6 7 10 3), then
// opponent type 0, then the first player stat 8.
TEST(ArcadeSettingsFile, RoundTripKeepsEveryValue) {
    ArcadeSettings s;
    s.gameType = 2;
    s.snacks = 10;
    s.stage = 11;
    s.difficulty = 6;
    s.trainer = 9;
    s.type = 3;
    s.rank = 9;
    s.opponentCustom = 1;
    s.opponentStats = {100, 50, 6, 7, 10, 3};
    s.opponentType = 0;
    s.playerStats = {8, 9, 50, 11, 2, 1};
    s.playerCustom = 1;
    TestGame game;
    const QString path = game.file(QStringLiteral("arcade1.ini"));
    ASSERT_TRUE(WriteArcadeSettings(path, s));
    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes, ArcadeSettingsBytes(s));
    EXPECT_TRUE(bytes.contains("\r\n 100 \r\n 50 \r\n 6 \r\n 7 \r\n 10 \r\n 3 \r\n 0 \r\n 8 \r\n"));
    const auto read = ReadArcadeSettings(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, s);
}

TEST(ArcadeSettingsFile, HeaderIsNotCheckedAndSpacesAreIgnored) {
    TestGame game;
    const QString path = game.file(QStringLiteral("arcade1.ini"));
    QByteArray bytes = withLine(1, "anything at all");
    // Removing the padding around the stage value must still parse to the same default of 12.
    bytes.replace(" 12 ", "12");
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    const auto read = ReadArcadeSettings(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, ArcadeSettings{});
}

// Each case is one value just past its accepted range, a truncated file, or text that is not a
// whole number.
TEST(ArcadeSettingsFile, CorruptFilesEndTheProgramWithTheLoadingMessage) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"header only", firstLines(1)},
        {"21 values", firstLines(22)},
        {"stage 13", withLine(4, " 13 ")},
        {"game type 3", withLine(2, " 3 ")},
        {"snacks 11", withLine(3, " 11 ")},
        {"difficulty 7", withLine(5, " 7 ")},
        {"trainer 10", withLine(6, " 10 ")},
        {"type 7", withLine(7, " 7 ")},
        {"rank 10", withLine(8, " 10 ")},
        {"custom box 2", withLine(9, " 2 ")},
        {"opponent health 4", withLine(10, " 4 ")},
        {"opponent health 101", withLine(10, " 101 ")},
        {"opponent power 51", withLine(11, " 51 ")},
        {"opponent attack 0", withLine(14, " 0 ")},
        {"opponent armor 4", withLine(15, " 4 ")},
        {"opponent type 7", withLine(16, " 7 ")},
        {"player speed 51", withLine(20, " 51 ")},
        {"player armor -1", withLine(22, "-1 ")},
        {"player custom box 2", withLine(23, " 2 ")},
        {"not a number", withLine(6, " Frank ")},
        {"a fraction", withLine(3, " 2.5 ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        const QString path = game.file(QStringLiteral("arcade1.ini"));
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        EXPECT_FALSE(ReadArcadeSettings(path).has_value());

        std::vector<int> ended;
        // endProgram is swapped for a recorder so that ending the program only counts calls and
        // the test keeps running.
        game.ctx.endProgram = [&ended](int code) { ended.push_back(code); };
        frmArcade screen(game.ctx);
        EXPECT_FALSE(screen.load());
        ASSERT_EQ(game.dialogs.messages.size(), 1u);
        const auto& message = game.dialogs.messages[0];
        EXPECT_EQ(message.text,
                  QStringLiteral("An error has occured loading the file 'arcade1.ini'.  It may be "
                                 "corrupt.  To recreate this file, delete it from the installed "
                                 "directory and run the program again."));
        EXPECT_EQ(message.icon, MsgIcon::Error);
        EXPECT_EQ(message.title, QStringLiteral("Error"));
        EXPECT_EQ(ended.size(), 1u);
        // The failed load must not rewrite or delete the corrupt file.
        EXPECT_EQ(ReadFileBytes(path), c.bytes) << "a corrupt file is left for the player to delete";
    }
}

TEST(ArcadeSettingsFile, UnwritableFileEndsTheProgramWithTheLoadingMessage) {
    TestGame game;
    // A folder in the file's place can be neither created nor read as the file.
    ASSERT_TRUE(QDir(game.ctx.programDir).mkdir(QStringLiteral("arcade1.ini")));
    EXPECT_FALSE(LoadArcadeSettings(game.file(QStringLiteral("arcade1.ini"))).has_value());
    int ended = 0;
    game.ctx.endProgram = [&ended](int) { ++ended; };
    frmArcade screen(game.ctx);
    EXPECT_FALSE(screen.load());
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    EXPECT_TRUE(game.dialogs.messages[0].text.startsWith(QStringLiteral("An error has occured loading")));
}
