// Every data file the game reads, cut short at every byte: the loader either refuses the file or
// loads values that are within their ranges. Nothing crashes and nothing reads past the end.
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "rules/arcade_net/arcade_settings.h"
#include "rules/core/load_sequence.h"
#include "rules/core/settings.h"
#include "rules/core/taunts.h"
#include "support/test_game.h"

#include <QFile>

TEST(DamagedDataFiles, ConfigCutAnywhereIsRefusedOrLoadsInRange) {
    GameState defaults;
    SetDefaultSettings(defaults);
    const QByteArray whole = SettingsFileBytes(defaults);
    int refused = 0;
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        TestGame game;
        ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("config.ini")), whole.left(cut)));
        if (!LoadSettings(game.ctx)) {
            ++refused;
            continue;
        }
        const GameState& s = game.state();
        SCOPED_TRACE(cut);
        EXPECT_LE(s.BackgroundTile, 13);
        EXPECT_LE(s.DrawWeather, 1);
        EXPECT_LE(s.MidiEnabled, 1);
        EXPECT_LE(s.AutoTaunt, 1);
        EXPECT_TRUE(QStringLiteral("Kitty").startsWith(s.CustomName)) << s.CustomName.toStdString();
    }
    EXPECT_GT(refused, whole.size() / 2) << "a file cut before its last line must be refused";
}

TEST(DamagedDataFiles, TauntFileCutAnywhereIsRefusedOrKeepsEveryWholeTaunt) {
    TestGame source;
    ASSERT_TRUE(LoadTaunts(source.ctx)); // creates the default file
    QFile created(source.file(QStringLiteral("taunt.ini")));
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    const QByteArray whole = created.readAll();
    int refused = 0;
    for (qsizetype cut = 0; cut < whole.size(); cut += 3) {
        TestGame game;
        ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("taunt.ini")), whole.left(cut)));
        if (!LoadTaunts(game.ctx)) {
            ++refused;
            continue;
        }
        // Only the last line can have been cut; every taunt before it is whole.
        for (int i = 0; i + 1 < kTauntCount; ++i) {
            EXPECT_EQ(game.state().TauntTexts[i], BuiltInTaunts()[i]) << "cut " << cut << " taunt " << i;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(DamagedDataFiles, ArcadeFileCutAnywhereIsRefusedOrReadsInRange) {
    const QByteArray whole = ArcadeSettingsBytes(ArcadeSettings{});
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        TestGame game;
        const QString path = game.file(kArcadeFileName);
        ASSERT_TRUE(WriteFileBytes(path, whole.left(cut)));
        const auto settings = ReadArcadeSettings(path);
        if (!settings) {
            continue;
        }
        SCOPED_TRACE(cut);
        for (int row = 0; row < 6; ++row) {
            EXPECT_GE(settings->playerStats[row], kStatSliders[row].min);
            EXPECT_LE(settings->playerStats[row], kStatSliders[row].max);
            EXPECT_GE(settings->opponentStats[row], kStatSliders[row].min);
            EXPECT_LE(settings->opponentStats[row], kStatSliders[row].max);
        }
    }
}

// A NUL byte behind a number, and a file far larger than the game writes, are refused by every loader with
// its own message, just like "5junk". The oversized files are whole valid files padded with blank lines.
TEST(DamagedDataFiles, JunkBehindANumberAndOversizedFilesAreRefusedByEveryLoader) {
    using namespace Qt::Literals::StringLiterals;
    GameState defaults;
    SetDefaultSettings(defaults);
    const QByteArray config = SettingsFileBytes(defaults);
    const QByteArray arcade = ArcadeSettingsBytes(ArcadeSettings{});
    TestGame source;
    ASSERT_TRUE(LoadTaunts(source.ctx));
    const QByteArray taunts = ReadFileBytes(source.file(QStringLiteral("taunt.ini")));
    const QByteArray padding(TextFileReader::kMaxFileSize, '\n');

    const auto replaced = [](QByteArray bytes, const QByteArray& from, const QByteArray& to) {
        const qsizetype at = bytes.indexOf(from);
        return at < 0 ? QByteArray() : bytes.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        QString file;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"config tile 0 then NUL", QStringLiteral("config.ini"),
         replaced(config, "[TILE]\r\n 0 "_ba, "[TILE]\r\n 0\0junk "_ba), kConfigLoadError},
        {"config tile 5junk", QStringLiteral("config.ini"),
         replaced(config, "[TILE]\r\n 0 "_ba, "[TILE]\r\n 5junk "_ba), kConfigLoadError},
        {"config padded past the limit", QStringLiteral("config.ini"), config + padding, kConfigLoadError},
        {"taunts padded past the limit", QStringLiteral("taunt.ini"), taunts + padding, kTauntLoadError},
        {"arcade game type 0 then NUL", kArcadeFileName, replaced(arcade, "]\r\n 0 "_ba, "]\r\n 0\0junk "_ba),
         QString()},
        {"arcade padded past the limit", kArcadeFileName, arcade + padding, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        TestGame game;
        ASSERT_TRUE(WriteFileBytes(game.file(c.file), c.bytes));
        if (c.file == kArcadeFileName) {
            // The options screen shows its message for exactly this.
            EXPECT_FALSE(ReadArcadeSettings(game.file(c.file)).has_value());
            continue;
        }
        const std::optional<StartupFailure> failure = RunLoadSequence(game.ctx, [](const QString&) {});
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, c.message);
    }
    // Without the damage each file loads, so the refusals above come from the damage alone.
    TestGame game;
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("config.ini")), config + "\r\n"));
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("taunt.ini")), taunts + "\r\n"));
    EXPECT_TRUE(LoadSettings(game.ctx));
    EXPECT_TRUE(LoadTaunts(game.ctx));
    ASSERT_TRUE(WriteFileBytes(game.file(kArcadeFileName), arcade + "\r\n"));
    EXPECT_TRUE(ReadArcadeSettings(game.file(kArcadeFileName)).has_value());
}
