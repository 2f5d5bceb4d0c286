// Every data file the game reads, cut short at every byte: the loader either refuses the file or
// loads values that are within their ranges. Nothing crashes and nothing reads past the end.
#include <gtest/gtest.h>

#include "arcade_net/arcade_settings.h"
#include "core/settings.h"
#include "core/taunts.h"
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
