#include <gtest/gtest.h>

#include "rules/fight/fight_taunts.h"
#include "support/test_game.h"

// The taunts' lines and waits, drawn in the order the fight has always drawn them: the line first.
TEST(FightTaunts, LinesThenWaitsAndAutoTauntOnlyWhenOn) {
    TestGame game;
    GameState& s = game.state();
    for (int i = 0; i < kTauntCount; ++i) {
        s.TauntTexts[i] = QStringLiteral("line %1").arg(i);
    }
    FightTaunts taunts(s, game.random);
    EXPECT_EQ(taunts.opponentTimer, (TickTimer{true, 6000}));
    EXPECT_EQ(taunts.heroTimer, (TickTimer{true, 6000}));

    game.random.push({7, 8000});
    EXPECT_EQ(taunts.opponentFired(), QStringLiteral("line 7"));
    EXPECT_EQ(taunts.opponentTimer.interval, 8000);

    s.AutoTaunt = 0;
    game.random.push(10999);
    EXPECT_EQ(taunts.heroFired(), std::nullopt) << "silent, but the wait is drawn again";
    EXPECT_EQ(taunts.heroTimer.interval, 10999);

    s.AutoTaunt = 1;
    game.random.push({29, 6000});
    EXPECT_EQ(taunts.heroFired(), QStringLiteral("line 29"));
    EXPECT_EQ(taunts.heroTimer.interval, 6000);

    // A two-player fight's own source gives the hero's lines, by key and by timer alike.
    taunts.heroSource = [] { return QStringLiteral("sent"); };
    EXPECT_EQ(taunts.heroLine(), QStringLiteral("sent"));
    game.random.push(7000);
    EXPECT_EQ(taunts.heroFired(), QStringLiteral("sent"));
    EXPECT_EQ(game.random.remaining(), 0u);
}
