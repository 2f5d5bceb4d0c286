/*
 * End-to-end tests of arcade mode on real screens. game.dialogs.onModal runs for each modal screen
 * and plays it with keys and widget values; a modal screen opened from inside it runs nested, so
 * whole fights finish inside a single key click. The first test goes from the title through the
 * story menu and the arcade options to a won and then a lost fight, and back to the title. The
 * second runs one arena fight won with Shift+Q. Fights are decided by playOut on the engine's
 * clock, after which the outcome timer is cut to 1 ms.
 */
#include <gtest/gtest.h>

#include "rules/core/picture_library.h"
#include "rules/fight/fight_clock.h"
#include "screens/arcade_net/frm_arcade.h"
#include "screens/core/frm_title.h"
#include "screens/fight/frm_fight.h"
#include "support/test_game.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {
// Plays the fight on the engine's simulated clock, then lets the outcome timer run out at once instead of
// after three seconds.
FightOutcome playOut(frmFight& fight) {
    // Guarded because the fight screen may delete itself once it closes.
    QPointer<frmFight> guard(&fight);
    FightClock clock(fight.engine());
    // At most ten minutes of simulated fight time.
    clock.runUntilDecided(10 * 60 * 1000);
    const FightOutcome outcome = fight.engine().outcome();
    // A won fight arms tmrEnemyDead, a lost one tmrHeroDead.
    QTimer* outcomeTimer = outcome == FightOutcome::Won ? fight.tmrEnemyDead : fight.tmrHeroDead;
    EXPECT_TRUE(outcomeTimer->isActive());
    outcomeTimer->setInterval(1);
    // Waits up to five seconds of real time until the fight screen is hidden or deleted.
    EXPECT_TRUE(QTest::qWaitFor([&guard] { return !guard || !guard->isVisible(); }, 5000));
    return outcome;
}

void setPlayerSliders(frmArcade& arcade, const std::array<int, 6>& values) {
    for (int row = 0; row < 6; ++row) {
        // Column 1 holds the player's chicken; column 0 is set for the opponent in the second
        // fight.
        arcade.slider(1, row)->setValue(values[row]);
    }
}
} // namespace

TEST(ArcadeEndToEnd, TitleToArcadeFightWinLoseAndBack) {
    TestGame game;
    PictureLibrary pictures;
    game.ctx.pictures = &pictures;
    game.useDefaultKeys();
    game.random.fallbackToLow(true);
    int ended = 0;
    // Counts requests to end the program; the test expects none.
    game.ctx.endProgram = [&ended](int) { ++ended; };

    std::vector<FightOutcome> outcomes;
    std::vector<bool> arcadeShownAfterFight;
    std::vector<int> cashAfterFight;
    QPointer<frmArcade> arcadeSeen;
    // Each modal screen is recorded in modalScreens and handled here by its object name.
    game.dialogs.onModal = [&](QWidget& screen) {
        const QString name = screen.objectName();
        if (name == QLatin1String("frmStory")) {
            QTest::keyClick(&screen, Qt::Key_Return); // "One Player"
        } else if (name == QLatin1String("frmArcade")) {
            auto& arcade = static_cast<frmArcade&>(screen);
            arcadeSeen = &arcade;
            // A strong custom chicken against "Very Easy" in the Volcano.
            arcade.Combo2->setCurrentIndex(0);
            arcade.Combo4->setCurrentIndex(5);
            arcade.Combo7->setCurrentIndex(0);
            arcade.Combo5->setCurrentIndex(0);
            arcade.Check1[1]->setChecked(true);
            setPlayerSliders(arcade, {100, 50, 50, 50, 10, 3});
            // The fight opens modally inside this Return and ends before the values below are
            // recorded.
            QTest::keyClick(&arcade, Qt::Key_Right);
            QTest::keyClick(&arcade, Qt::Key_Return);
            arcadeShownAfterFight.push_back(arcade.isVisible());
            cashAfterFight.push_back(game.state().Cash);

            // Again, now a rank-1 chicken against a custom giant: the loss also comes back here.
            arcade.Check1[1]->setChecked(false);
            // The second fight uses Check1[0] instead, with every column-0 slider at its maximum.
            arcade.Check1[0]->setChecked(true);
            for (int row = 0; row < 6; ++row) {
                arcade.slider(0, row)->setValue(arcade.slider(0, row)->maximum());
            }
            QTest::keyClick(&arcade, Qt::Key_Return);
            arcadeShownAfterFight.push_back(arcade.isVisible());
            cashAfterFight.push_back(game.state().Cash);
            // Escape closes the arcade options, so arcadeSeen is null at the end.
            QTest::keyClick(&arcade, Qt::Key_Escape);
        } else if (name == QLatin1String("frmFight")) {
            auto& fight = static_cast<frmFight&>(screen);
            // Escape is pressed only while AutoAttack is off, since the key switches it.
            if (game.state().AutoAttack == kFalse) {
                QTest::keyClick(&fight, Qt::Key_Escape); // Auto Attack on
            }
            EXPECT_NE(game.state().AutoAttack, kFalse);
            outcomes.push_back(playOut(fight));
        }
    };

    ShowTitle(game.ctx);
    QWidget* title = game.navigator.find(ScreenId::Title);
    ASSERT_NE(title, nullptr);
    QTest::keyClick(title, Qt::Key_Right); // "Arcade/Multiplayer Mode"
    QTest::keyClick(title, Qt::Key_Return);

    // One story menu, one arcade options screen and two fights, in that order.
    EXPECT_EQ(game.dialogs.modalScreens,
              (std::vector<QString>{"frmStory", "frmArcade", "frmFight", "frmFight"}));
    EXPECT_EQ(outcomes, (std::vector<FightOutcome>{FightOutcome::Won, FightOutcome::Lost}));
    EXPECT_EQ(arcadeShownAfterFight, (std::vector<bool>{true, true}));
    // The Volcano pays 64; Start resets the cash for the next game, which pays nothing when lost.
    EXPECT_EQ(cashAfterFight, (std::vector<int>{64, 0}));
    EXPECT_EQ(game.state().MusicTrack, 2);
    EXPECT_TRUE(arcadeSeen.isNull()) << "Escape closed the arcade options";
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(game.dialogs.messages.empty());
    title->close();
}

TEST(ArcadeEndToEnd, ShiftQWinsAndPaysTheArena) {
    TestGame game;
    PictureLibrary pictures;
    game.ctx.pictures = &pictures;
    game.useDefaultKeys();
    game.random.fallbackToLow(true);
    game.state().FightMode = 1;
    // Cash starts at zero, so the arena's pay is the whole balance afterwards.
    game.state().Cash = 0;
    bool fought = false;
    game.dialogs.onModal = [&](QWidget& screen) {
        if (screen.objectName() != QLatin1String("frmFight")) {
            return;
        }
        auto& fight = static_cast<frmFight&>(screen);
        QPointer<frmFight> guard(&fight);
        // Shift+Q wins at once, which the armed tmrEnemyDead shows.
        QTest::keyClick(&fight, Qt::Key_Q, Qt::ShiftModifier);
        ASSERT_TRUE(fight.tmrEnemyDead->isActive());
        fight.tmrEnemyDead->setInterval(1);
        EXPECT_TRUE(QTest::qWaitFor([&guard] { return !guard || !guard->isVisible(); }, 5000));
        fought = true;
    };
    frmArcade arcade(game.ctx);
    ASSERT_TRUE(arcade.load());
    arcade.show();
    arcade.Combo4->setCurrentIndex(4); // Underground: 32
    arcade.Combo8->setCurrentIndex(0);
    arcade.Combo7->setCurrentIndex(1);
    arcade.Combo5->setCurrentIndex(2);
    // The fight runs modally inside this call, so fought is already set when it returns.
    arcade.runAction(1);
    EXPECT_TRUE(fought);
    EXPECT_EQ(game.state().Cash, 32);
    EXPECT_EQ(game.state().ChickenExp[0], 16);
    EXPECT_EQ(game.state().MusicTrack, 2);
    // The arcade options stay open after the fight.
    EXPECT_TRUE(arcade.isVisible());
}
