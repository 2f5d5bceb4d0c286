/*
 * Drives the arcade options screen frmArcade through real key presses, mouse events and widget
 * calls. Each test then reads back its lists, sliders, label colours, the saved arcade1.ini and
 * the GameState that Start builds. ArcadeFixture owns a TestGame and the screen, and open must run
 * first in every test. It sets the default keys, the custom trainer name and the arcade fight
 * mode, routes endProgram into ended, loads the screen and shows it. Start, by clicking lbl3[1] or
 * by runAction(1), resets the game, fills slot 0, saves the settings and sets up the opponent,
 * whose draws come from the scripted random.
 */
#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "screens/arcade_net/frm_arcade.h"
#include "support/test_game.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTest>

namespace {
// A buttonless move at (2, 2), inside even a small label, is enough to change the help line the
// tests read.
void hover(QWidget* widget) {
    const QPointF at(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

struct ArcadeFixture : ::testing::Test {
    TestGame game;
    std::unique_ptr<frmArcade> screen;
    std::vector<int> ended;

    void open() {
        game.useDefaultKeys();
        game.state().CustomName = QStringLiteral("Zed");
        game.state().FightMode = 1;
        // Recording the exit code lets a failed save be checked without the test process ending.
        game.ctx.endProgram = [this](int code) { ended.push_back(code); };
        screen = std::make_unique<frmArcade>(game.ctx);
        ASSERT_TRUE(screen->load());
        screen->show();
    }
    void key(int qtKey) { QTest::keyClick(screen.get(), static_cast<Qt::Key>(qtKey)); }
    // lbl3 holds the menu entries (0 and 1) and, at index 3, the open frame's return; the current
    // one is dark red.
    QColor color(int index) const { return screen->lbl3[index]->textColor(); }
};
} // namespace

TEST_F(ArcadeFixture, FreshScreenShowsTheDefaults) {
    open();
    EXPECT_EQ(screen->Combo1->currentText(), QStringLiteral("Deathmatch"));
    EXPECT_EQ(screen->Combo3->currentText(), QStringLiteral("3"));
    EXPECT_EQ(screen->Combo4->currentText(), QStringLiteral("Random"));
    EXPECT_EQ(screen->Combo2->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(screen->Combo7->currentText(), QStringLiteral("Random"));
    EXPECT_EQ(screen->Combo5->currentText(), QStringLiteral("Random"));
    EXPECT_EQ(screen->Combo8->currentText(), QStringLiteral("4"));
    EXPECT_EQ(screen->Combo6->currentText(), QStringLiteral("Random"));
    EXPECT_FALSE(screen->Check1[0]->isChecked());
    EXPECT_FALSE(screen->Check1[1]->isChecked());
    ASSERT_EQ(screen->Combo7->count(), 10);
    // Entry 9 is the CustomName set in open, so the list's last trainer follows the state.
    EXPECT_EQ(screen->Combo7->itemText(9), QStringLiteral("Zed"));
    // The type list's text is compared exactly as the list holds it.
    EXPECT_EQ(screen->Combo5->itemText(2), QStringLiteral("Auqa"));
    EXPECT_EQ(screen->Combo4->count(), 13);
    EXPECT_EQ(screen->Combo2->itemText(6), QStringLiteral("Godlike"));
    // Row order in both frames (0 opponent, 1 player): health, power, defense, speed, attack,
    // armor; the value labels start at the same minimums.
    const int minimum[6] = {5, 5, 5, 5, 1, 0};
    for (int frame = 0; frame < 2; ++frame) {
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(screen->slider(frame, row)->value(), minimum[row]);
            EXPECT_EQ(screen->valueLabel(frame, row)->text(), QString::number(minimum[row]));
        }
    }
    // Opening writes arcade1.ini when there is none, so the file exists before any Start.
    EXPECT_TRUE(QFile::exists(game.file(QStringLiteral("arcade1.ini"))));
    EXPECT_EQ(screen->selectionIndex(), 0);
    EXPECT_EQ(color(0), GameColor::DarkRed);
    EXPECT_EQ(color(1), GameColor::Black);
}

TEST_F(ArcadeFixture, SlidersWriteTheirValueLabels) {
    open();
    // The player's frame counts its sliders down: health is HScroll1(11), armor HScroll1(6).
    screen->HScroll1[11]->setValue(77);
    EXPECT_EQ(screen->lbl8[30]->text(), QStringLiteral("77"));
    screen->HScroll1[6]->setValue(2);
    EXPECT_EQ(screen->lbl8[20]->text(), QStringLiteral("2"));
    screen->HScroll1[3]->setValue(40);
    EXPECT_EQ(screen->lbl8[13]->text(), QStringLiteral("40"));
    // 500 is clamped to the slider's maximum of 100, and the label shows the clamped value.
    screen->HScroll1[0]->setValue(500);
    EXPECT_EQ(screen->lbl8[6]->text(), QStringLiteral("100")) << "a slider stops at its maximum";
}

TEST_F(ArcadeFixture, StartBuildsSlotZero) {
    struct Case {
        const char* what;
        int trainer, type, rank; // list indexes
        bool custom;
        int maxHP, power, defense, speed, armor, attack;
        int trainerPic;
        const char* trainerName;
    };
    const Case cases[] = {
        {"rank 3 Earth with Frank", 0, 0, 2, false, 12, 12, 12, 3, 1, 3, 16, "Frank"},
        {"rank 10 Dark with the custom trainer", 9, 4, 9, false, 40, 40, 20, 30, 3, 10, 3, "Zed"},
        {"rank 5 Sky with the custom trainer", 9, 3, 4, false, 20, 10, 15, 20, 1, 5, 3, "Zed"},
        {"rank 10 Sky with Ryu", 4, 3, 9, false, 30, 20, 30, 50, 3, 10, 35, "Ryu"},
        {"rank 4 Demon with Myst", 6, 5, 3, false, 16, 12, 16, 8, 1, 4, 17, "Myst"},
        {"custom sliders at maximum, rank 7", 1, 1, 6, true, 100, 50, 50, 50, 3, 10, 15, "Marlee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh generator per case makes draws()[0] this case's first draw.
        game.random = ScriptedRandom();
        open();
        GameState& s = game.state();
        // Preset so that Start's reset can be seen in slot 2 and in the cash.
        s.ChickenPower[2] = 44;
        s.Cash = 500;
        screen->Combo7->setCurrentIndex(c.trainer);
        screen->Combo5->setCurrentIndex(c.type);
        screen->Combo8->setCurrentIndex(c.rank);
        // Stage list index 9 gives Stage 9, game type index 2 gives GameType 3, and snack index 6
        // gives 6 snacks to each side.
        screen->Combo4->setCurrentIndex(9);
        screen->Combo1->setCurrentIndex(2);
        screen->Combo3->setCurrentIndex(6);
        screen->Check1[1]->setChecked(c.custom);
        if (c.custom) {
            for (int row = 0; row < 6; ++row) {
                screen->slider(1, row)->setValue(screen->slider(1, row)->maximum());
            }
        }
        game.random.fallbackToLow(true); // the opponent's draws
        click(screen->lbl3[1]);
        ASSERT_FALSE(game.random.draws().empty());
        // A count of 19 is the opponent's trainer draw, so with trainer, stage and type fixed
        // Start made no draw of its own first.
        EXPECT_EQ(game.random.draws()[0].count, 19) << "Start itself draws nothing here";
        EXPECT_EQ(s.ActiveChicken, 0);
        ExpectFreshChickenInSlot(
            s, 0, {c.type + 1, c.rank + 1, c.maxHP, c.power, c.defense, c.speed, c.armor, c.attack});
        EXPECT_EQ(s.TrainerPic, c.trainerPic);
        EXPECT_EQ(s.TrainerName, QString::fromLatin1(c.trainerName));
        EXPECT_EQ(s.Stage, 9);
        EXPECT_EQ(s.GameType, 3);
        EXPECT_EQ(s.Snacks, 6);
        EXPECT_EQ(s.OppSnacks, 6);
        EXPECT_FALSE(s.slotOccupied(2)) << "Start resets the game";
        EXPECT_EQ(s.Cash, 0);
        // The opponent set-up plays stage + 4, so stage 9 gives track 13.
        EXPECT_EQ(s.MusicTrack, 9 + 4) << "the set-up played the arena's music";
        const auto saved = ReadArcadeSettings(game.file(QStringLiteral("arcade1.ini")));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(*saved, screen->currentSettings()) << "Start saves the options";
        EXPECT_TRUE(screen->isVisible()) << "the options stay for the next game";
        // Removing the saved file lets the next case's open start from the defaults rather than
        // from this case's options.
        QFile::remove(game.file(QStringLiteral("arcade1.ini")));
    }
}

TEST_F(ArcadeFixture, RandomEntriesDrawTrainerStageAndType) {
    open();
    // Trainer index 6 (Myst), stage 10 ("Bridge" is never drawn), type 4 (Sky).
    game.random.push({6, 10, 4});
    game.random.fallbackToLow(true);
    // Rank list index 1 is rank 2, the rank the stats in the comment below use.
    screen->Combo8->setCurrentIndex(1);
    screen->runAction(1);
    const auto& draws = game.random.draws();
    ASSERT_GE(draws.size(), 3u);
    // Trainer 0..7, stage 0..10 (11 values, leaving out the last stage) and type 1..6, in that
    // order.
    EXPECT_EQ(draws[0].low, 0);
    EXPECT_EQ(draws[0].count, 8);
    EXPECT_EQ(draws[1].low, 0);
    EXPECT_EQ(draws[1].count, 11);
    EXPECT_EQ(draws[2].low, 1);
    EXPECT_EQ(draws[2].count, 6);
    const GameState& s = game.state();
    EXPECT_EQ(s.TrainerName, QStringLiteral("Myst"));
    EXPECT_EQ(s.Stage, 10);
    EXPECT_EQ(s.ChickenType[0], 4);
    // Rank 2 Sky on the Aqua rates (8 / 4 / 6 / 8) with Myst's defense +2, speed -2.
    EXPECT_EQ(s.ChickenMaxHP[0], 8);
    EXPECT_EQ(s.ChickenPower[0], 4);
    EXPECT_EQ(s.ChickenDefense[0], 8);
    EXPECT_EQ(s.ChickenSpeed[0], 6);
}

TEST_F(ArcadeFixture, OpponentComesFromTheValueLabels) {
    open();
    screen->Check1[0]->setChecked(true);
    screen->Combo6->setCurrentIndex(1);
    const int values[6] = {60, 22, 33, 44, 7, 2};
    for (int row = 0; row < 6; ++row) {
        screen->slider(0, row)->setValue(values[row]);
    }
    game.random.fallbackToLow(true);
    screen->runAction(1);
    const GameState& s = game.state();
    EXPECT_EQ(s.OppMaxHP, 60);
    EXPECT_EQ(s.OppPower, 22);
    EXPECT_EQ(s.OppDefense, 33);
    EXPECT_EQ(s.OppSpeed, 44);
    EXPECT_EQ(s.OppAttack, 7);
    EXPECT_EQ(s.OppArmor, 2);
    EXPECT_EQ(s.OppType, 2);
}

TEST_F(ArcadeFixture, MenuKeysFollowTheirIndexRules) {
    open();
    struct Step {
        int key;
        int index;
    };
    // The menu has two entries, so Right and Left each move to the other one and wrap, and so do
    // Down and Up.
    const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 0}, {Qt::Key_Left, 1},
                          {Qt::Key_Left, 0},  {Qt::Key_Down, 1},  {Qt::Key_Up, 0}};
    for (const Step& step : steps) {
        key(step.key);
        EXPECT_EQ(screen->selectionIndex(), step.index);
        EXPECT_EQ(color(step.index), GameColor::DarkRed);
        EXPECT_EQ(color(1 - step.index), GameColor::Black);
    }
    // While a frame is open the keys reach only its "( Return )": the lists behind it stay as they were.
    const ArcadeSettings before = screen->currentSettings();
    // Command1[1] opens the player's frame; key preview turns off so the keys go to the frame, and
    // both menu entries turn black.
    screen->Command1[1]->click();
    EXPECT_FALSE(screen->keyPreviewOn());
    EXPECT_EQ(color(0), GameColor::Black);
    EXPECT_EQ(color(1), GameColor::Black);
    EXPECT_EQ(color(3), GameColor::DarkRed) << "the frame's return is current";
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(screen->currentSettings(), before);
    // Return closes the frame; the menu takes the keys again at once, its cursor shown where it was.
    key(Qt::Key_Return);
    EXPECT_FALSE(screen->frame1[1]->isVisible());
    EXPECT_TRUE(screen->keyPreviewOn());
    EXPECT_EQ(color(0), GameColor::DarkRed);
    key(Qt::Key_Right);
    EXPECT_EQ(screen->selectionIndex(), 1);
    EXPECT_EQ(color(1), GameColor::DarkRed);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(game.sound.music.empty()) << "no fight started";
}

TEST_F(ArcadeFixture, EscapeLeavesUnlessAFrameIsOpen) {
    open();
    key(Qt::Key_Right);
    // With the opponent frame open, Escape and Right must not reach the menu: the screen stays and
    // the selection stays 1.
    screen->Command1[0]->click();
    EXPECT_TRUE(screen->frame1[0]->isVisible());
    EXPECT_FALSE(screen->keyPreviewOn());
    key(Qt::Key_Escape);
    key(Qt::Key_Right);
    EXPECT_TRUE(screen->isVisible()) << "Escape does nothing while a frame is open";
    EXPECT_EQ(screen->selectionIndex(), 1);
    screen->Command1[1]->click();
    EXPECT_TRUE(screen->frame1[1]->isVisible());
    // lbl3[3] is the return shared by both frames; it hides whichever is open and plays effect 2
    // once.
    click(screen->lbl3[3]);
    EXPECT_FALSE(screen->frame1[0]->isVisible()) << "a frame's return hides both frames";
    EXPECT_FALSE(screen->frame1[1]->isVisible());
    EXPECT_TRUE(screen->keyPreviewOn());
    EXPECT_EQ(game.sound.effects, std::vector<int>{2});
    // Escape on the menu plays effect 2 again, hides the screen and puts the selection back to 0.
    key(Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->selectionIndex(), 0);
    EXPECT_EQ(game.sound.effects, (std::vector<int>{2, 2}));
}

TEST_F(ArcadeFixture, HelpLineExplainsCaptions) {
    open();
    struct Case {
        int lbl8;
        const char* starts;
    };
    // lbl8 caption index and the start of the help text it shows; only the start is compared.
    const Case cases[] = {{1, "Game Type:  Deathmatch - a one on one battle to the death."},
                          {0, "Game Difficulty:  How hard your opponent will be"},
                          {2, "Amount Of Snacks:  The amount of snacks both trainers start out with."},
                          {3, "Game Stage:  The level you will fight in."},
                          {4, "Chicken Type:  The type of chicken you will have."},
                          {7, "Chicken Rank:  Affects your chicken's stats"}};
    const QString idle = QStringLiteral("Move your mouse over a caption to get an explanation.");
    EXPECT_EQ(screen->lblHelp->text(), idle);
    for (const Case& c : cases) {
        hover(screen->lbl8[c.lbl8]);
        EXPECT_TRUE(screen->lblHelp->text().startsWith(QString::fromLatin1(c.starts))) << c.lbl8;
        // Moving onto picture1 puts back the idle text, so each caption is checked from the idle
        // state.
        hover(screen->picture1);
        EXPECT_EQ(screen->lblHelp->text(), idle);
    }
    // The trainer caption lbl8[32] leaves the idle text in place.
    hover(screen->lbl8[32]);
    EXPECT_EQ(screen->lblHelp->text(), idle) << "the trainer caption has no explanation";
}

TEST_F(ArcadeFixture, SaveFailureAtStartEndsTheProgram) {
    open();
    const QString path = game.file(QStringLiteral("arcade1.ini"));
    ASSERT_TRUE(QFile::remove(path));
    // A directory named arcade1.ini makes the file impossible to write, so the save at Start
    // fails.
    ASSERT_TRUE(QDir(game.ctx.programDir).mkdir(QStringLiteral("arcade1.ini")));
    game.random.fallbackToLow(true); // trainer, stage and type are "Random"
    screen->runAction(1);
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    EXPECT_EQ(game.dialogs.messages[0].text,
              QStringLiteral(
                  "An error has occured saving the file 'arcade1.ini'.  Your settings will not be saved!"));
    EXPECT_EQ(game.dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(game.dialogs.messages[0].title, QStringLiteral("Error"));
    // After the error box, endProgram runs once and no fight music starts.
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(game.sound.music.empty()) << "no fight after a failed save";
}

// The captions and menu entries on the backdrop are plain text, black like every other menu's.
TEST_F(ArcadeFixture, BackdropCaptionsArePlainBlack) {
    open();
    // The backdrop's captions, the help line included, must be black and carry no graphics effect.
    for (GameLabel* caption :
         {screen->lbl[1], screen->lbl8[0], screen->lbl8[1], screen->lbl8[2], screen->lbl8[3], screen->lbl8[4],
          screen->lbl8[7], screen->lbl8[32], screen->lblHelp}) {
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_EQ(caption->textColor(), GameColor::Black);
        EXPECT_EQ(caption->graphicsEffect(), nullptr);
    }
    for (GameLabel* item : {screen->lbl3[0], screen->lbl3[1]}) {
        EXPECT_EQ(item->graphicsEffect(), nullptr) << item->text().toStdString();
    }
    for (QCheckBox* check : screen->Check1) {
        EXPECT_EQ(check->palette().color(QPalette::WindowText), GameColor::Black);
    }
    // The separator line's window colour is black like the captions.
    EXPECT_EQ(screen->Line1->palette().color(QPalette::Window), GameColor::Black);
}

// Inside an open frame the keys move the sliders: Up/Down (or Tab) pick the row, Left/Right step it,
// Page Up/Down move a tenth of the range, Home/End go to the ends. Nothing behind the frame changes.
TEST_F(ArcadeFixture, FrameKeysMoveItsSlidersAndNothingBehindIt) {
    struct Case {
        const char* what;
        bool wasd; // the player's own bindings instead of the arrows
    };
    // Runs the same steps twice: with the arrow keys, then with the player's own bindings in
    // KeyRight and the rest.
    for (const Case& c : {Case{"arrow keys", false}, Case{"the player's keys", true}}) {
        SCOPED_TRACE(c.what);
        open();
        if (c.wasd) {
            GameState& s = game.state();
            // Qt key codes for letters equal their upper-case ASCII codes, so 68 matches
            // Qt::Key_D.
            s.KeyRight = 68; // D
            s.KeyLeft = 65;  // A
            s.KeyUp = 87;    // W
            s.KeyDown = 83;  // S
        }
        const Qt::Key right = c.wasd ? Qt::Key_D : Qt::Key_Right;
        const Qt::Key left = c.wasd ? Qt::Key_A : Qt::Key_Left;
        const Qt::Key up = c.wasd ? Qt::Key_W : Qt::Key_Up;
        const Qt::Key down = c.wasd ? Qt::Key_S : Qt::Key_Down;
        const ArcadeSettings before = screen->currentSettings();

        EXPECT_EQ(screen->frameRow(), -1);
        screen->Command1[1]->click();
        EXPECT_EQ(screen->frameRow(), 0) << "the frame opens on its first row";
        EXPECT_EQ(screen->rowCaption[1][0]->textColor(), GameColor::DarkRed);
        // Health traced: 5, two steps to 7, Page Up +10 to 17, Left to 16, Page Down -10 to 6, End
        // to 100.
        key(right);
        key(right);
        EXPECT_EQ(screen->slider(1, 0)->value(), 7);
        EXPECT_EQ(screen->valueLabel(1, 0)->text(), QStringLiteral("7"));
        key(Qt::Key_PageUp);
        EXPECT_EQ(screen->slider(1, 0)->value(), 17) << "a page of health is 10";
        key(left);
        key(Qt::Key_PageDown);
        EXPECT_EQ(screen->slider(1, 0)->value(), 6);
        key(Qt::Key_End);
        EXPECT_EQ(screen->slider(1, 0)->value(), 100);
        key(down);
        EXPECT_EQ(screen->frameRow(), 1);
        EXPECT_EQ(screen->rowCaption[1][0]->textColor(), GameColor::Black);
        EXPECT_EQ(screen->rowCaption[1][1]->textColor(), GameColor::DarkRed);
        key(Qt::Key_PageUp);
        EXPECT_EQ(screen->slider(1, 1)->value(), 10) << "a page of power is 5";
        // From row 1, the first Up reaches row 0 and the second wraps to row 5.
        key(up);
        key(up);
        EXPECT_EQ(screen->frameRow(), 5) << "Up from the first row wraps to armor";
        key(Qt::Key_PageUp);
        key(Qt::Key_PageUp);
        key(Qt::Key_PageUp);
        key(Qt::Key_PageUp);
        // Armor pages by 1 from 0 to 3, and the fourth Page Up leaves it at 3.
        EXPECT_EQ(screen->slider(1, 5)->value(), 3) << "armor pages one at a time and stops at 3";
        QTest::keyClick(screen.get(), Qt::Key_Tab);
        EXPECT_EQ(screen->frameRow(), 0);
        QTest::keyClick(screen.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(screen->frameRow(), 5);
        key(Qt::Key_Home);
        EXPECT_EQ(screen->slider(1, 5)->value(), 0);
        key(Qt::Key_Escape);
        EXPECT_TRUE(screen->frame1[1]->isVisible()) << "Escape does nothing in a frame";

        ArcadeSettings expected = before;
        // Health 100 and power 10 changed; armor went back to 0 after Home, and the other rows
        // kept their minimums.
        expected.playerStats = {100, 10, 5, 5, 1, 0};
        EXPECT_EQ(screen->currentSettings(), expected) << "only the frame's sliders changed";
        EXPECT_TRUE(game.sound.effects.empty());

        key(Qt::Key_Return);
        EXPECT_FALSE(screen->frame1[1]->isVisible());
        EXPECT_EQ(screen->frameRow(), -1);
        EXPECT_EQ(screen->rowCaption[1][0]->textColor(), GameColor::Black);
        EXPECT_EQ(game.sound.effects, std::vector<int>{2});
        key(right);
        EXPECT_EQ(screen->selectionIndex(), 1) << "the menu has the keys again";
        EXPECT_EQ(screen->currentSettings(), expected);
        // Destroying the screen lets the second pass's open build a new one; clearing the effects
        // makes that pass count from zero.
        screen.reset();
        game.sound.effects.clear();
    }
}

TEST_F(ArcadeFixture, TheOpponentFrameEndsOnItsTypeList) {
    open();
    screen->Command1[0]->click();
    const int types = screen->Combo6->count();
    ASSERT_EQ(screen->Combo6->currentIndex(), types - 1) << "\"Random\" on a fresh file";
    key(Qt::Key_Up);
    // The opponent frame has a seventh row, its type list with caption lbl8[19], and Up from row 0
    // wraps onto it.
    EXPECT_EQ(screen->frameRow(), 6);
    EXPECT_EQ(screen->lbl8[19]->textColor(), GameColor::DarkRed);
    key(Qt::Key_Right);
    // On the list's last entry Right stays put, while Left steps back one entry and Home goes to
    // the first.
    EXPECT_EQ(screen->Combo6->currentIndex(), types - 1) << "the list does not wrap";
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(screen->currentSettings().opponentType, types - 3);
    key(Qt::Key_Home);
    EXPECT_EQ(screen->currentSettings().opponentType, 0);
    key(Qt::Key_Down);
    EXPECT_EQ(screen->frameRow(), 0);
    // Down from row 6 wraps to row 0, and Right moves the opponent's health (5 to 6) but not the
    // player's.
    key(Qt::Key_Right);
    EXPECT_EQ(screen->slider(0, 0)->value(), 6);
    EXPECT_EQ(screen->slider(1, 0)->value(), 5) << "the player's frame is not the open one";
    EXPECT_EQ(screen->currentSettings().playerStats, (StatValues{5, 5, 5, 5, 1, 0}));
}

// One click in the trough moves a page, a tenth of the range: 5 to 100 in ten clicks, not ninety-five.
TEST_F(ArcadeFixture, ATroughClickMovesATenthOfTheRange) {
    open();
    // A tenth of each range: health 5..100 pages by 10, the 5..50 rows by 5, and attack and armor
    // page by 1.
    const int pages[6] = {10, 5, 5, 5, 1, 1};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(screen->slider(0, row)->pageStep(), pages[row]) << row;
        EXPECT_EQ(screen->slider(1, row)->pageStep(), pages[row]) << row;
    }
    screen->Command1[1]->click();
    QScrollBar* health = screen->slider(1, 0);
    // The option copies the scrollbar's state, so the style returns the add-page trough rectangle
    // where the scrollbar draws it.
    QStyleOptionSlider option;
    option.initFrom(health);
    option.orientation = Qt::Horizontal;
    option.minimum = health->minimum();
    option.maximum = health->maximum();
    option.sliderPosition = health->value();
    option.sliderValue = health->value();
    option.pageStep = health->pageStep();
    option.singleStep = health->singleStep();
    const QRect trough =
        health->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, health);
    ASSERT_FALSE(trough.isEmpty());
    QTest::mouseClick(health, Qt::LeftButton, Qt::NoModifier, trough.center());
    // One trough click moves health from 5 to 15, and the settings read the new value at once.
    EXPECT_EQ(health->value(), 15);
    EXPECT_EQ(screen->currentSettings().playerStats[0], 15);
    EXPECT_EQ(screen->frameRow(), 0);
    QScrollBar* power = screen->slider(1, 1);
    // Clicking the same point on the power slider gives 5 + 5 = 10 and moves the keyboard row to
    // that slider.
    QTest::mouseClick(power, Qt::LeftButton, Qt::NoModifier, trough.center());
    EXPECT_EQ(power->value(), 10);
    EXPECT_EQ(screen->frameRow(), 1) << "the slider used with the mouse takes the keys";
    key(Qt::Key_Right);
    EXPECT_EQ(power->value(), 11);
}

// The frame's caption starts inside the frame, and each "Custom" box shows its whole box and text, clear of
// the "+" beside it.
TEST_F(ArcadeFixture, FrameCaptionAndCustomBoxesAreNotCut) {
    open();
    for (QGroupBox* frame : screen->frame1) {
        SCOPED_TRACE(frame->title().toStdString());
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect label =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // The caption starts at least 4 pixels in from the frame's left edge, is wide enough for
        // the whole title and is not above the top.
        EXPECT_GE(label.left(), 4);
        EXPECT_GE(label.width(), frame->fontMetrics().horizontalAdvance(frame->title()));
        EXPECT_GE(label.top(), 0);
    }
    for (int i = 0; i < 2; ++i) {
        QCheckBox* check = screen->Check1[i];
        QPushButton* plus = screen->Command1[i];
        SCOPED_TRACE(i);
        // Each Custom box is at least its size hint, its right edge comes before the "+", and its
        // centre is within a pixel of the button's.
        EXPECT_GE(check->height(), check->sizeHint().height()) << "the box is not cut at the bottom";
        EXPECT_GE(check->width(), check->sizeHint().width()) << "nor its text at the right";
        EXPECT_LT(check->geometry().right(), plus->geometry().left()) << "the text stops before the +";
        EXPECT_NEAR(check->geometry().center().y(), plus->geometry().center().y(), 1);
    }
}
