#include <gtest/gtest.h>

#include <QApplication>

#include <QComboBox>
#include <QTest>

#include "platform/keys.h"
#include "platform/ui/widgets.h"
#include "rules/fight/fight_odds.h"
#include "screens/core/frm_title.h"
#include "screens/tools/frm_calculator.h"
#include "support/test_game.h"

namespace {
std::vector<QString> results(const frmCalculator& calc) {
    return {calc.lbl8[0]->text(), calc.lbl8[1]->text(), calc.lbl8[2]->text(), calc.lbl8[3]->text()};
}

std::vector<QString> entries(const QComboBox* list) {
    std::vector<QString> out;
    for (int i = 0; i < list->count(); ++i) {
        out.push_back(list->itemText(i));
    }
    return out;
}
} // namespace

TEST(StatCalculator, OpensOnFrankEarthRankOne) {
    frmCalculator calc;
    EXPECT_EQ(calc.windowTitle(), "Vorlund Stat Calculator");
    EXPECT_EQ(calc.Combo7->currentText(), "Frank");
    EXPECT_EQ(calc.Combo5->currentText(), "Earth");
    EXPECT_EQ(calc.Combo8->currentText(), "1");
    EXPECT_EQ(results(calc), (std::vector<QString>{"Power   4", "Defense   4", "Speed   1", "Health   4"}));
}

TEST(StatCalculator, ListsHoldOnlyTheirOwnEntries) {
    frmCalculator calc;
    EXPECT_EQ(entries(calc.Combo7), (std::vector<QString>{"Frank", "Marlee", "Jo", "Kan", "Ryu", "Paula",
                                                          "Myst", "Nina", "Custom"}));
    EXPECT_EQ(entries(calc.Combo5),
              (std::vector<QString>{"Earth", "Arctic", "Auqa", "Sky", "Dark", "Demon"}));
    EXPECT_EQ(entries(calc.Combo8),
              (std::vector<QString>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20"}));
    for (const QComboBox* list : {calc.Combo7, calc.Combo5, calc.Combo8}) {
        EXPECT_FALSE(list->isEditable());
    }
    const Qt::WindowFlags flags = calc.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
}

TEST(StatCalculator, EveryChangeRecomputesTheResults) {
    struct Case {
        int trainer;
        int type;
        int rank;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {4, 4, 9, {"Power   40", "Defense   20", "Speed   40", "Health   30"}},   // Ryu, Dark, 10
        {8, 5, 10, {"Power   60", "Defense   60", "Speed   60", "Health   80"}},  // Custom, Demon, 20
        {1, 2, 10, {"Power   20", "Defense   80", "Speed   80", "Health   80"}},  // Marlee, Auqa, 20
        {6, 3, 4, {"Power   15", "Defense   15", "Speed   15", "Health   20"}},   // Myst, Sky, 5
        {7, 0, 10, {"Power   40", "Defense   80", "Speed   40", "Health   100"}}, // Nina, Earth, 20
        {0, 0, 0, {"Power   4", "Defense   4", "Speed   1", "Health   4"}},       // back to the start
    };
    frmCalculator calc;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trainer << " " << c.type << " " << c.rank);
        // One list at a time: each change alone must update the labels.
        calc.Combo8->setCurrentIndex(c.rank);
        calc.Combo5->setCurrentIndex(c.type);
        calc.Combo7->setCurrentIndex(c.trainer);
        EXPECT_EQ(results(calc), c.expected);
    }
}

TEST(StatCalculator, KeysOnAListChangeTheResults) {
    frmCalculator calc;
    calc.show();
    QTest::keyClick(calc.Combo8, Qt::Key_Down); // rank 2
    EXPECT_EQ(results(calc), (std::vector<QString>{"Power   8", "Defense   8", "Speed   2", "Health   8"}));
    QTest::keyClick(calc.Combo5, Qt::Key_Down); // Arctic: Frank gives 4 power, 2 speed per rank
    EXPECT_EQ(results(calc), (std::vector<QString>{"Power   8", "Defense   6", "Speed   4", "Health   8"}));
}

TEST(StatCalculator, TheTitleOpensItModallyAndItClosesThroughItsFrame) {
    TestGame g;
    g.useDefaultKeys();
    std::vector<QString> seen;
    g.dialogs.onModal = [&](QWidget& screen) {
        auto& calc = dynamic_cast<frmCalculator&>(screen);
        seen = results(calc);
        EXPECT_TRUE(calc.isVisible());
        calc.close();
        EXPECT_FALSE(calc.isVisible());
    };
    ShowTitle(g.ctx);
    QWidget* title = g.navigator.find(ScreenId::Title);
    ASSERT_NE(title, nullptr);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(title, Qt::Key(QtKeyFromVirtualKey(g.state().KeyDown)));
    }
    QTest::keyClick(title, Qt::Key(QtKeyFromVirtualKey(g.state().KeySelect)));
    EXPECT_EQ(g.dialogs.modalScreens, std::vector<QString>{"frmCalculator"});
    EXPECT_EQ(seen, (std::vector<QString>{"Power   4", "Defense   4", "Speed   1", "Health   4"}));
    delete title;
}

TEST(StatCalculator, EscapeClosesIt) {
    frmCalculator calc;
    calc.show();
    QTest::keyClick(&calc, Qt::Key_Escape);
    EXPECT_FALSE(calc.isVisible());
}

namespace {
// What the calculator works out for a choice, on one thread, with the seed the window uses.
OddsCalculator::Tally ReferenceOdds(const OddsChoice& choice) {
    OddsCalculator reference(1);
    reference.start(choice, OddsSeedFor(choice));
    reference.wait();
    return reference.tally();
}

// Every row the window settled shows the reference's number (a slow machine may reach the time limit
// with rows unsettled; those show what was counted). Returns the number of settled rows.
int expectSettledRowsAsReference(const frmCalculator& calc) {
    const OddsCalculator::Tally shown = calc.oddsTally();
    const OddsCalculator::Tally expected = ReferenceOdds(calc.choice());
    int settled = 0;
    for (int fight = 0; fight < kOddsFightCount; ++fight) {
        SCOPED_TRACE(fight);
        const OddsEstimate& row = shown[fight];
        EXPECT_GT(row.fights, 0);
        EXPECT_TRUE(calc.lblOddsValue[fight]->text().startsWith(QString::number(100 * row.chance(), 'f', 1) +
                                                                QStringLiteral(" %")))
            << calc.lblOddsValue[fight]->text().toStdString();
        if (row.settled) {
            EXPECT_EQ(row.wins, expected[fight].wins);
            EXPECT_EQ(row.fights, expected[fight].fights);
            ++settled;
        }
    }
    return settled;
}

std::vector<QString> oddsTexts(const frmCalculator& calc) {
    std::vector<QString> out;
    for (const GameLabel* value : calc.lblOddsValue) {
        out.push_back(value->text());
    }
    return out;
}
} // namespace

TEST(StatCalculator, TheOddsPanelOpensBesideTheStatsAndConverges) {
    frmCalculator calc;
    calc.show();
    EXPECT_EQ(calc.width(), 371);
    EXPECT_FALSE(calc.oddsShown());
    QTest::mouseClick(calc.lblOdds, Qt::LeftButton);
    ASSERT_TRUE(calc.oddsShown());
    EXPECT_GT(calc.width(), 371 + 150);
    EXPECT_EQ(calc.lblOddsName[0]->text(), "Desert");
    EXPECT_EQ(calc.lblOddsName[7]->text(), "Castle");
    EXPECT_EQ(calc.lblOddsNote->text(), "both sides fight as the computer does");
    // The calculator's own numbers stay as they were.
    EXPECT_EQ(results(calc), (std::vector<QString>{"Power   4", "Defense   4", "Speed   1", "Health   4"}));

    QTRY_VERIFY_WITH_TIMEOUT(calc.oddsDone(), 15000);
    // A machine slowed by the sanitizers may reach the time limit before every row settles.
    EXPECT_GT(expectSettledRowsAsReference(calc), 0);
    SaveShot(calc, QStringLiteral("calculator_odds"));

    QTest::mouseClick(calc.lblOdds, Qt::LeftButton);
    EXPECT_FALSE(calc.oddsShown());
    EXPECT_EQ(calc.width(), 371);
}

// By keys alone (a pad's arrows): Right goes list to list and past the rank opens the odds; Left goes back
// and from the trainer list closes them.
TEST(StatCalculator, ArrowsReachEveryListAndTheOdds) {
    frmCalculator calc;
    calc.show();
    calc.Combo7->setFocus();
    const auto press = [&calc](Qt::Key key) { QTest::keyClick(calc.focusWidget(), key); };
    press(Qt::Key_Right);
    EXPECT_EQ(calc.focusWidget(), calc.Combo5);
    press(Qt::Key_Down); // Arctic
    press(Qt::Key_Right);
    EXPECT_EQ(calc.focusWidget(), calc.Combo8);
    EXPECT_FALSE(calc.oddsShown());
    press(Qt::Key_Right);
    EXPECT_TRUE(calc.oddsShown());
    EXPECT_EQ(calc.choice().type, 2);
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(calc.focusWidget(), calc.Combo7);
    EXPECT_TRUE(calc.oddsShown());
    press(Qt::Key_Left);
    EXPECT_FALSE(calc.oddsShown());
}

TEST(StatCalculator, AChangeOfListDuringTheWorkShowsOnlyTheNewChoicesOdds) {
    frmCalculator calc;
    calc.show();
    QTest::mouseClick(calc.lblOdds, Qt::LeftButton);
    // Let the first choice's work get under way, then change the rank to 20 with a key.
    QTest::qWait(2 * frmCalculator::kPollMs);
    QTest::keyClick(calc.Combo8, Qt::Key_End);
    ASSERT_EQ(calc.choice().rank, 20);
    EXPECT_EQ(oddsTexts(calc), std::vector<QString>(kOddsFightCount, QStringLiteral("...")));
    QTRY_VERIFY_WITH_TIMEOUT(calc.oddsDone(), 15000);
    EXPECT_GT(expectSettledRowsAsReference(calc), 0);
    // A rank-20 chicken wins the first tournament every time; the rank-1 chicken it replaced did not.
    EXPECT_EQ(calc.lblOddsValue[0]->text().left(5), QStringLiteral("100.0"));
}

TEST(StatCalculator, ClosingTheWindowStopsTheWork) {
    frmCalculator calc;
    calc.show();
    calc.showOdds(true);
    calc.close();
    EXPECT_FALSE(calc.oddsShown());
    EXPECT_EQ(calc.width(), 371);
}
