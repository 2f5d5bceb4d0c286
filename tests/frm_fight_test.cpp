/*
 * Tests the fight screen, which runs a FightSession against the computer, together with the
 * ChickenWalker step rules and the WholeScale picture factor. The fixture fills GameState with a
 * known hero and opponent, and open() builds the session and the screen, then starts and shows
 * them. Tests drive the screen by keys, mouse and by firing its timers directly, so no test waits
 * on real time. Every random roll comes from game.random in the order it was pushed, and
 * remaining() then shows whether an action drew anything. A screen that deletes itself on an
 * outcome is seen through the QPointer, which becomes null.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/keys.h"
#include "platform/ui/widgets.h"
#include "rules/core/picture_library.h"
#include "rules/core/tables.h"
#include "rules/fight/fight_session.h"
#include "rules/fight/fight_walk.h"
#include "screens/fight/frm_fight.h"
#include "screens/kit/pixel_picture.h"
#include "support/test_game.h"

namespace {

// Fires a timer's timeout as if it had run out, through the screen's own connection.
void Fire(QTimer* timer) {
    // Emits timeout synchronously, so the connected slots have run by the time Fire returns;
    // nothing here restarts or stops the timer, so its active state is whatever the slots leave it
    // in.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

// A screen that closes itself is deleted through a posted DeferredDelete event; sending those now
// lets a test see the QPointer go null without running an event loop.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FrmFightTest : public ::testing::Test {
protected:
    // Values are picked so that fights end in one action: the opponent has 4 HP and armor 1, so
    // one hit of the hero's attack 5 ends it.
    void SetUp() override {
        game.useDefaultKeys();
        GameState& s = game.state();
        s.TrainerName = QStringLiteral("Nina");
        s.TrainerPic = Pic::Nina;
        s.ActiveChicken = 1;
        s.ChickenPower[1] = 20;
        s.ChickenDefense[1] = 20;
        s.ChickenSpeed[1] = 30;
        s.ChickenHP[1] = 24;
        s.ChickenMaxHP[1] = 24;
        s.ChickenAttack[1] = 5;
        s.ChickenArmor[1] = 0; // Nina makes it 1
        s.ChickenType[1] = ChickenTypeId::Sky;
        s.ChickenRank[1] = 6;
        s.Snacks = 1;
        s.OppTrainerName = QStringLiteral("Sonia");
        s.OppTrainerPic = 21;
        s.OppMaxHP = 4;
        s.OppPower = 20;
        s.OppDefense = 20;
        s.OppSpeed = 20;
        s.OppAttack = 3;
        s.OppArmor = 1;
        s.OppType = ChickenTypeId::Earth;
        s.Stage = 0;
        s.GameType = 1;
        s.FightMode = 0;
        s.AutoTaunt = 0;
        // Each taunt text carries its own index, so a test can read which index a scripted draw
        // picked, e.g. a draw of 7 shows "Taunt 7".
        for (int i = 0; i < kTauntCount; ++i) {
            s.TauntTexts[i] = QStringLiteral("Taunt %1").arg(i);
        }
    }
    // The screen is built on the session before start() is called. Tests that call open() more
    // than once must delete the previous screen first, as OpponentPictureByModeAndStage does.
    void open() {
        session = FightSession::AgainstComputer(game.ctx);
        screen = new frmFight(game.ctx, *session);
        session->start();
        screen->show();
    }
    // The QPointer is null when the screen has already deleted itself, so only a live screen is
    // stopped and deleted here.
    void TearDown() override {
        if (screen) {
            screen->stopAllTimers();
            delete screen.data();
        }
    }
    // Takes the game's own virtual-key codes and turns them into Qt keys, so tests press the keys
    // the game's key settings name.
    void key(int vk, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(screen.data(), static_cast<Qt::Key>(QtKeyFromVirtualKey(vk)), modifiers);
    }
    // kSpeedBarFull ticks fill the hero's bar; only after that are commands accepted, and the
    // timer is then stopped until a command is given.
    void fillHeroBar() {
        for (int i = 0; i < kSpeedBarFull; ++i) {
            Fire(screen->tmrSpeed1);
        }
    }
    // The selected command's label is red and the others white, so a command's text color tells
    // whether it is selected.
    QColor colorOf(int command) const { return screen->lbl3[command]->textColor(); }

    TestGame game;
    // Replaced on each open(); it must stay alive as long as the screen built on it.
    std::unique_ptr<FightSession> session;
    // Becomes null by itself when the screen is deleted, which TearDown and the outcome tests rely
    // on.
    QPointer<frmFight> screen;
};

TEST_F(FrmFightTest, OpensWithItsLayout) {
    open();
    EXPECT_EQ(game.navigator.find(ScreenId::Fight), screen.data());
    EXPECT_EQ(game.sound.effects, std::vector<int>{Effect::FightOpenClose});
    EXPECT_EQ(screen->size(), QSize(800, 600));
    EXPECT_EQ(screen->fightArea->geometry(), QRect(40, 30, 719, 540));
    struct Place {
        QWidget* widget;
        QRect rect; // empty size: only the place is checked
    };
    const Place places[] = {
        {screen->img37, {8, 8, 65, 65}},
        {screen->img38, {648, 8, 64, 64}},
        {screen->speed[0], {88, 8, 65, 9}},
        {screen->speed[1], {568, 8, 65, 9}},
        {screen->speed[2], {88, 24, 65, 9}},
        {screen->speed[3], {568, 24, 65, 9}},
        {screen->speed[5], {88, 40, 65, 9}},
        {screen->speed[7], {568, 40, 65, 9}},
        {screen->Label13, {344, 8, 0, 0}},
        {screen->Label12, {336, 24, 0, 0}},
        {screen->Label4, {344, 40, 0, 0}},
        {screen->lblHP1, {166, 8, 0, 0}},
        {screen->lblBEH1, {166, 24, 0, 0}},
        {screen->lblHP2, {526, 8, 40, 17}}, // right-aligned, ending where a two-digit number at 550 ends
        {screen->lblBEH2, {526, 24, 40, 17}},
        {screen->lblBlock1, {88, 56, 0, 0}},
        {screen->lblBlock2, {568, 56, 0, 0}},
        {screen->weapon[0], {88, 72, 17, 17}},
        {screen->weapon[1], {544, 72, 17, 17}},
        {screen->lblWPN1, {118, 72, 0, 0}},
        {screen->lblWPN2, {574, 72, 0, 0}},
        {screen->arm[0], {136, 72, 17, 17}},
        {screen->arm[1], {592, 72, 17, 17}},
        {screen->lblARM1, {166, 72, 0, 0}},
        {screen->lblARM2, {622, 72, 0, 0}},
        {screen->lblSnack, {208, 8, 81, 17}},
        {screen->lblBeh, {208, 24, 0, 0}},
        {screen->lblBeh3, {448, 24, 0, 0}},
        {screen->lblAuto, {208, 40, 0, 0}},
        {screen->lblName1, {8, 80, 73, 17}},
        {screen->lblName2, {640, 80, 73, 17}},
        {screen->lblTalk, {176, 80, 393, 25}},
        {screen->Image1, {0, 104, 719, 401}},
        {screen->lblPeople[0], {136, 368, 169, 33}},
        {screen->lblPeople[1], {432, 368, 161, 33}},
        {screen->pic[11], {200, 416, 41, 65}},
        {screen->pic[1], {488, 416, 41, 65}},
        {screen->pic[4], {296, 416, 41, 41}},
        {screen->pic[3], {400, 440, 41, 41}},
        {screen->img3[0], {104, 512, 17, 17}},
        {screen->img3[1], {248, 512, 17, 17}},
        {screen->img3[2], {400, 512, 17, 17}},
        {screen->img3[3], {544, 512, 17, 17}},
        {screen->lbl3[0], {128, 512, 0, 0}},
        {screen->lbl3[1], {272, 512, 0, 0}},
        {screen->lbl3[2], {424, 512, 0, 0}},
        {screen->lbl3[3], {568, 512, 0, 0}},
    };
    // Every widget must sit directly in fightArea at the given position; a Place with an empty
    // rect checks only the position.
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << "at " << p.rect.x() << "," << p.rect.y());
        ASSERT_NE(p.widget, nullptr);
        EXPECT_EQ(p.widget->parentWidget(), screen->fightArea);
        EXPECT_EQ(p.widget->pos(), p.rect.topLeft());
        if (!p.rect.size().isEmpty()) {
            EXPECT_EQ(p.widget->size(), p.rect.size());
        }
    }
    EXPECT_EQ(screen->lbl3[2]->text(), QStringLiteral("Jump"));
    EXPECT_EQ(screen->lblTalk->text(), QStringLiteral("The match has begun!"));
    EXPECT_TRUE(screen->tmrTalk->isActive());
    EXPECT_EQ(screen->lblName1->text(), QStringLiteral("Nina"));
    EXPECT_EQ(screen->lblName2->text(), QStringLiteral("Sonia"));
    EXPECT_EQ(screen->lblSnack->text(), QStringLiteral("1 Snack(s) Left"));
    EXPECT_EQ(screen->lblHP1->text(), QStringLiteral("24"));
    EXPECT_EQ(screen->lblHP2->text(), QStringLiteral("4"));
    EXPECT_EQ(screen->lblARM1->text(), QStringLiteral("1"));
    // The opponent's HP bar runs to OppMaxHP, 4 here.
    EXPECT_EQ(screen->speed[1]->maximum(), 4);
    EXPECT_EQ(game.state().OppHP, 4);
    EXPECT_EQ(game.state().HeroHP, 24);
    EXPECT_TRUE(screen->lblBlock1->isHidden());
    EXPECT_TRUE(screen->lblAuto->isHidden());
    EXPECT_TRUE(screen->pic[3]->isHidden());
    // Timers: the rule timers are precise and run from the start.
    EXPECT_EQ(screen->tmrSpeed1->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(screen->tmrSpeed2->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(screen->tmrSpeed1->interval(), 490);
    EXPECT_EQ(screen->tmrSpeed2->interval(), 590);
    for (QTimer* t : {screen->tmrSpeed1, screen->tmrSpeed2, screen->tmrChickenWalk, screen->tmrTaunt,
                      screen->tmrTaunt2, screen->tmrClean2, screen->tmrTalk}) {
        EXPECT_TRUE(t->isActive());
    }
    // The hero's bubble cleaner and both outcome timers stay idle until a bubble or a death starts
    // them.
    for (QTimer* t : {screen->tmrClean1, screen->tmrEnemyDead, screen->tmrHeroDead}) {
        EXPECT_FALSE(t->isActive());
    }
    EXPECT_EQ(screen->tmrChickenWalk->interval(), 200);
    EXPECT_EQ(screen->tmrTaunt->interval(), 6000);
    EXPECT_EQ(screen->tmrTalk->interval(), 5000);
}

TEST_F(FrmFightTest, KeysWinAShortFight) {
    open();
    // Before the first fill every command key is ignored.
    key(Vk::Right);
    key(Vk::Return);
    EXPECT_EQ(screen->engine().selectedCommand(), Command::Attack);
    EXPECT_EQ(screen->lblTalk->text(), QStringLiteral("The match has begun!"));
    // After the fill the bar timer stops, and the bar shows full while the hero waits for a
    // command.
    fillHeroBar();
    EXPECT_FALSE(screen->tmrSpeed1->isActive());
    EXPECT_EQ(colorOf(Command::Attack), GameColor::Red);
    EXPECT_EQ(screen->speed[5]->value(), kSpeedBarFull) << "a chicken waiting for its command has a full bar";
    // Right steps forward through the commands. Up steps back and wraps, Defend to Attack to
    // Snack, and Down wraps Snack forward to Attack.
    key(Vk::Right);
    EXPECT_EQ(colorOf(Command::Defend), GameColor::Red);
    EXPECT_EQ(colorOf(Command::Attack), GameColor::White);
    key(Vk::Up);
    key(Vk::Up);
    EXPECT_EQ(colorOf(Command::Snack), GameColor::Red);
    key(Vk::Down);
    EXPECT_EQ(screen->engine().selectedCommand(), Command::Attack);
    game.random.push({50, 5, 0}); // hit, 5 - armor 1
    // One Attack deals 5 minus armor 1, which takes the opponent's 4 HP to 0 and starts the 3000
    // ms enemy-dead timer.
    key(Vk::Return);
    EXPECT_EQ(game.state().OppHP, 0);
    EXPECT_EQ(screen->lblTalk->text(), QStringLiteral("You have won the fight!"));
    EXPECT_EQ(screen->lblHP2->text(), QStringLiteral("0"));
    EXPECT_TRUE(screen->tmrEnemyDead->isActive());
    EXPECT_EQ(screen->tmrEnemyDead->interval(), 3000);
    EXPECT_FALSE(screen->tmrSpeed1->isActive());
    EXPECT_FALSE(screen->tmrSpeed2->isActive());
    EXPECT_FALSE(screen->tmrChickenWalk->isActive());
    EXPECT_TRUE(screen->tmrTaunt->isActive()); // taunts go on until the outcome
    // A second Return after the win must draw nothing, which remaining() checks.
    key(Vk::Return);
    EXPECT_EQ(game.random.remaining(), 0u);
    // Without an outcome handler the timer just closes the screen.
    Fire(screen->tmrEnemyDead);
    FlushDeletes();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(game.sound.effects.back(), Effect::FightOpenClose);
    EXPECT_EQ(game.navigator.find(ScreenId::Fight), nullptr);
}

TEST_F(FrmFightTest, AWaitingBarLooksFullAndEmptiesWithTheCommand) {
    open();
    fillHeroBar();
    EXPECT_EQ(screen->speed[5]->value(), kSpeedBarFull);
    key(Vk::Right); // Defend
    key(Vk::Return);
    EXPECT_EQ(screen->speed[5]->value(), 0);
    EXPECT_TRUE(screen->tmrSpeed1->isActive());
}

TEST_F(FrmFightTest, MouseWinsAShortFight) {
    open();
    // A click before the bar fills is ignored, so the opponent keeps all 4 HP.
    QTest::mouseClick(screen->lbl3[0], Qt::LeftButton);
    EXPECT_EQ(game.state().OppHP, 4); // not before the bar has filled
    fillHeroBar();
    // Hovering a command label selects it without issuing it.
    QTest::mouseMove(screen->lbl3[3]);
    EXPECT_EQ(screen->engine().selectedCommand(), Command::Snack);
    EXPECT_EQ(colorOf(Command::Snack), GameColor::Red);
    game.random.push({5, 0}); // Jump always hits: 5 - 1
    // The click issues Jump even though the hover had selected Snack.
    QTest::mouseClick(screen->lbl3[2], Qt::LeftButton);
    EXPECT_EQ(game.state().OppHP, 0);
    EXPECT_FALSE(screen->lblBlock1->isHidden());
    EXPECT_EQ(screen->lblBlock1->text(), QStringLiteral("Defend"));
    int won = 0;
    // With a handler set, the enemy-dead timer calls it once instead of closing the screen, and
    // the screen stays alive.
    screen->onEnemyDead = [&] {
        ++won;
        screen->stopAllTimers();
    };
    Fire(screen->tmrEnemyDead);
    EXPECT_EQ(won, 1);
    EXPECT_FALSE(screen->tmrEnemyDead->isActive());
    EXPECT_FALSE(screen->tmrTaunt->isActive());
    EXPECT_FALSE(screen.isNull());
}

TEST_F(FrmFightTest, KeysAndMouseLoseAShortFight) {
    // Three HP against attack 9 means one hit through armor 3 (1, plus 2 from Defend) deals 6 and
    // kills the hero.
    game.state().ChickenHP[1] = 3;
    game.state().OppAttack = 9;
    open();
    fillHeroBar();
    QTest::mouseClick(screen->lbl3[1], Qt::LeftButton); // Defend: armor 1 + 2
    EXPECT_FALSE(screen->lblBlock1->isHidden());
    EXPECT_EQ(screen->lblARM1->text(), QStringLiteral("3"));
    // Nine ticks leave the opponent's bar at 9; the tenth tick below makes it act and uses the
    // scripted draws.
    for (int i = 0; i < 9; ++i) {
        Fire(screen->tmrSpeed2);
    }
    EXPECT_EQ(screen->speed[7]->value(), 9);
    game.random.push({50, 50, 50, 9, 2}); // no special; attack; hit; 9 - 3 = 6
    Fire(screen->tmrSpeed2);
    EXPECT_EQ(game.state().HeroHP, 0);
    EXPECT_EQ(screen->lblTalk->text(), QStringLiteral("Your chicken has died."));
    EXPECT_TRUE(screen->tmrHeroDead->isActive());
    EXPECT_FALSE(screen->tmrSpeed1->isActive());
    EXPECT_FALSE(screen->tmrSpeed2->isActive());
    EXPECT_FALSE(screen->tmrChickenWalk->isActive());
    EXPECT_EQ(game.sound.effects.back(), 7);
    // Nothing more is accepted.
    key(Vk::Return);
    QTest::mouseClick(screen->lbl3[0], Qt::LeftButton);
    // Neither the key nor the click after the death drew a roll.
    EXPECT_EQ(game.random.remaining(), 0u);
    int lost = 0;
    screen->onHeroDead = [&] { ++lost; };
    Fire(screen->tmrHeroDead);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(screen->tmrHeroDead->isActive());
}

TEST_F(FrmFightTest, EscapeTogglesAutoAttackAndShiftQWinsInArcade) {
    open();
    key(Vk::Escape);
    EXPECT_EQ(game.state().AutoAttack, kTrue);
    EXPECT_FALSE(screen->lblAuto->isHidden());
    key(Vk::Escape);
    EXPECT_EQ(game.state().AutoAttack, kFalse);
    EXPECT_TRUE(screen->lblAuto->isHidden());
    key(81, Qt::ShiftModifier); // story: nothing
    EXPECT_EQ(game.state().OppHP, 4);
    // With FightMode 1 the same key ends the fight at once and starts the enemy-dead timer.
    game.state().FightMode = 1;
    key(81, Qt::ShiftModifier);
    EXPECT_EQ(game.state().OppHP, 0);
    EXPECT_TRUE(screen->tmrEnemyDead->isActive());
}

TEST_F(FrmFightTest, AutoAttackShowsFromTheStartAndCarriesOver) {
    game.state().AutoAttack = kTrue;
    open();
    EXPECT_FALSE(screen->lblAuto->isHidden());
    // Said plainly at the start, then the usual caption.
    EXPECT_EQ(screen->lblAuto->text(), frmFight::kAutoAttackNotice);
    ASSERT_NE(screen->tmrAutoNotice, nullptr);
    EXPECT_EQ(screen->tmrAutoNotice->interval(), frmFight::kAutoAttackNoticeMs);
    // Firing the notice timer swaps the plain start notice for the usual caption.
    Fire(screen->tmrAutoNotice);
    EXPECT_EQ(screen->lblAuto->text(), frmFight::kAutoAttackCaption);
    // Nine ticks and then a tenth: with AutoAttack on, the full bar attacks by itself, draws one
    // roll (100 misses) and the bar timer keeps running.
    for (int i = 0; i < 9; ++i) {
        Fire(screen->tmrSpeed1);
    }
    game.random.push(100); // misses
    Fire(screen->tmrSpeed1);
    EXPECT_EQ(screen->lblTalk->text(), QStringLiteral("Miss!"));
    EXPECT_TRUE(screen->tmrSpeed1->isActive());
}

TEST_F(FrmFightTest, TauntsAndTheirBubbles) {
    open();
    game.random.push(7);
    key(Vk::Space);
    EXPECT_FALSE(screen->lblPeople[0]->isHidden());
    EXPECT_EQ(screen->lblPeople[0]->text(), QStringLiteral("Taunt 7"));
    EXPECT_TRUE(screen->tmrClean1->isActive());
    key(Vk::Space); // the bubble is still up: no new taunt, no draw
    EXPECT_EQ(game.random.remaining(), 0u);
    Fire(screen->tmrClean1);
    EXPECT_TRUE(screen->lblPeople[0]->isHidden());
    EXPECT_FALSE(screen->tmrClean1->isActive());

    // Automatic taunting off: the timer only draws its next interval.
    game.random.push(6500);
    // With AutoTaunt off the hero's taunt timer draws only its next interval and shows no bubble.
    Fire(screen->tmrTaunt2);
    EXPECT_TRUE(screen->lblPeople[0]->isHidden());
    EXPECT_EQ(screen->tmrTaunt2->interval(), 6500);
    game.state().AutoTaunt = 1;
    // With AutoTaunt on it draws the taunt index first, then the next interval: 29 gives "Taunt
    // 29" and 10999 the new interval.
    game.random.push({29, 10999});
    Fire(screen->tmrTaunt2);
    EXPECT_EQ(screen->lblPeople[0]->text(), QStringLiteral("Taunt 29"));
    EXPECT_EQ(screen->tmrTaunt2->interval(), 10999);

    // The opponent's taunt timer draws in the same order, index 0 and then interval 6000, and
    // starts its own bubble cleaner.
    game.random.push({0, 6000});
    Fire(screen->tmrTaunt);
    EXPECT_FALSE(screen->lblPeople[1]->isHidden());
    EXPECT_EQ(screen->lblPeople[1]->text(), QStringLiteral("Taunt 0"));
    EXPECT_EQ(screen->tmrTaunt->interval(), 6000);
    EXPECT_TRUE(screen->tmrClean2->isActive());
    Fire(screen->tmrClean2);
    EXPECT_TRUE(screen->lblPeople[1]->isHidden());
    // At Stage 0 the bubbles are white, unlike the black of Stage 1 in the next test.
    EXPECT_EQ(screen->lblPeople[0]->textColor(), GameColor::White);
}

TEST_F(FrmFightTest, ArcticBubblesAreBlack) {
    game.state().Stage = 1;
    open();
    EXPECT_EQ(screen->lblPeople[0]->textColor(), GameColor::Black);
    EXPECT_EQ(screen->lblPeople[1]->textColor(), GameColor::Black);
}

TEST_F(FrmFightTest, ChickensWalkWithTheirTypesFrames) {
    open();
    // Opponent (Earth, block 16): up, alternate frame. Hero (Sky, block 24): down, normal frame.
    game.random.push({1, 5, 2, 1});
    // Each step moves about 6 2/3 pixels, so the opponent goes from 440 up to 433 and the hero
    // from 416 down to 423.
    Fire(screen->tmrChickenWalk);
    EXPECT_EQ(screen->walker(3).frame(), 16 + 105);
    EXPECT_EQ(screen->walker(4).frame(), 24 + 100);
    EXPECT_EQ(screen->pic[3]->pos(), QPoint(400, 433));
    EXPECT_EQ(screen->pic[4]->pos(), QPoint(296, 423));
    EXPECT_FALSE(screen->pic[3]->isHidden());
    EXPECT_FALSE(screen->pic[4]->isHidden());
}

TEST_F(FrmFightTest, OpponentPictureByModeAndStage) {
    // Marker pictures stand in only at the two slots under test, so pic[1] holds a picture only
    // when the screen picked that group and index for this mode and stage.
    PictureLibrary library;
    QImage marker(41, 65, QImage::Format_RGB32);
    marker.fill(Qt::red);
    library.replace(PicGroup::standing, 21, marker);
    library.replace(PicGroup::img8, 24, marker);
    game.ctx.pictures = &library;
    struct Case {
        int fightMode;
        int stage;
        int oppPic;
        bool shown;
    };
    for (const Case c : {Case{0, 3, 21, true}, Case{1, 7, 21, true}, Case{0, 6, 24, true},
                         Case{0, 7, 21, false}, Case{0, 5, 24, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.fightMode << " stage " << c.stage);
        game.state().FightMode = static_cast<byte_t>(c.fightMode);
        game.state().Stage = static_cast<byte_t>(c.stage);
        game.state().OppTrainerPic = static_cast<byte_t>(c.oppPic);
        open();
        EXPECT_EQ(!screen->pic[1]->pixmap().isNull(), c.shown);
        // Each case deletes its screen before the next open(), which builds a new session and
        // screen.
        screen->stopAllTimers();
        delete screen.data();
    }
}

TEST(ChickenWalker, BoxStepAndFrames) {
    struct Case {
        int left;
        int top;
        int direction;
        bool moves;
    };
    // Directions 1 to 4 move up, down, right and left. Right is allowed up to left 406, left down
    // to 294, up down to top 414, and down is blocked at 440.
    const Case cases[] = {
        {400, 440, 2, false}, // at the bottom bound
        {400, 440, 1, true},  {406, 420, 3, true}, {407, 420, 3, false}, {294, 420, 4, true},
        {293, 420, 4, false}, {300, 414, 1, true}, {300, 413, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " dir " << c.direction);
        ScriptedRandom random;
        ChickenWalker walker(c.left, c.top, ChickenTypeId::Demon);
        random.push(c.direction);
        if (c.moves) {
            // A step that moves draws one more value after the direction; a refused step draws
            // only the direction.
            random.push(1);
        }
        EXPECT_EQ(walker.step(random), c.moves);
        const std::array<int, 4> frames{106, 100, 103, 101};
        // Frames are the type's block (40 for Demon) plus a per-direction offset; a new walker
        // that has not moved reports -1.
        EXPECT_EQ(walker.frame(), c.moves ? 40 + frames[c.direction - 1] : -1);
    }
    // A chicken can end one step beyond a bound: from 406 (inside) to 412 2/3, then no further.
    ScriptedRandom random;
    ChickenWalker walker(406, 420, ChickenTypeId::Arctic);
    random.push({3, 5, 3});
    EXPECT_TRUE(walker.step(random));
    EXPECT_EQ(walker.frame(), 104);
    // left3 counts thirds of a pixel: 406 * 3 = 1218 plus 20 gives 1238, which is 412 2/3.
    EXPECT_EQ(walker.left3(), 1238);
    // At 412 2/3 it is past the right bound, so direction 3 is refused and only that draw is used.
    EXPECT_FALSE(walker.step(random));
    EXPECT_EQ(walker.frame(), 104); // stays with its previous frame
}

} // namespace

// Three-digit HP and behavior numbers stand beside their bars, never on them.
TEST_F(FrmFightTest, ThreeDigitNumbersFitBesideTheirBars) {
    GameState& s = game.state();
    s.ChickenHP[1] = 100;
    s.ChickenMaxHP[1] = 100;
    s.OppMaxHP = 250;
    s.GameType = 3; // both start with full behavior
    open();
    ASSERT_EQ(screen->lblHP2->text(), QStringLiteral("250"));
    ASSERT_EQ(screen->lblBEH2->text(), QStringLiteral("100"));
    ASSERT_EQ(screen->lblHP1->text(), QStringLiteral("100"));
    struct Pair {
        QLabel* number;
        QWidget* bar;
    };
    // speed[0] and speed[2] are the hero's HP and behavior bars, speed[1] and speed[3] the
    // opponent's.
    for (const Pair& p : {Pair{screen->lblHP1, screen->speed[0]}, Pair{screen->lblBEH1, screen->speed[2]},
                          Pair{screen->lblHP2, screen->speed[1]}, Pair{screen->lblBEH2, screen->speed[3]}}) {
        SCOPED_TRACE(p.number->text().toStdString());
        const int advance = p.number->fontMetrics().horizontalAdvance(p.number->text());
        const QRect box = p.number->geometry();
        ASSERT_GE(box.width(), advance) << "the whole number is shown";
        // A right-aligned label draws its text at the right end of its box, so the text starts
        // advance pixels before the box's right edge.
        const int left = (p.number->alignment() & Qt::AlignRight) ? box.right() + 1 - advance : box.left();
        const QRect text(left, box.top(), advance, box.height());
        const QRect bar = p.bar->geometry();
        // The text must share the bar's row, or the overlap check below would pass for the wrong
        // reason.
        ASSERT_TRUE(text.top() <= bar.bottom() && text.bottom() >= bar.top()) << "on the bar's row";
        EXPECT_FALSE(text.intersects(bar));
    }
    // The opponent's behavior number ends wholly to the left of its bar.
    EXPECT_LT(screen->lblBEH2->geometry().right(), screen->speed[3]->x());
}

TEST(WholeScale, LargestWholeFactorThatFits) {
    struct Case {
        QSize picture, box;
        int factor;
    };
    // As the cases show, a factor may overshoot the box by one pixel (21 * 2 = 42 in 41) but not
    // by more: 30 * 2 = 60 in 56 gives 1, 72 in 65 gives 0, and an empty picture gives 0.
    const Case cases[] = {
        {{21, 30}, {41, 65}, 2}, // a figure doubles, one pixel over its box's width
        {{41, 65}, {41, 65}, 1}, {{10, 10}, {35, 35}, 3}, {{72, 72}, {65, 65}, 0},
        {{30, 30}, {56, 56}, 1}, {{0, 0}, {41, 65}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeScale(c.picture, c.box), c.factor) << c.picture.width() << "x" << c.picture.height()
                                                          << " in " << c.box.width() << "x" << c.box.height();
    }
}

// The hero's figure (21 x 30) is drawn doubled, pixel for pixel, standing on the bottom of its box.
TEST_F(FrmFightTest, TrainerFiguresKeepTheirPixels) {
    PictureLibrary library;
    QImage checker(21, 30, QImage::Format_RGB32);
    for (int y = 0; y < checker.height(); ++y) {
        for (int x = 0; x < checker.width(); ++x) {
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
    }
    // A checkerboard alternates color on every pixel, so any smoothing or half-pixel shift would
    // show as a wrong color.
    library.replace(PicGroup::img9, Pic::Nina, checker);
    game.ctx.pictures = &library;
    open();
    auto* figure = dynamic_cast<PixelPicture*>(screen->pic[11]);
    ASSERT_NE(figure, nullptr);
    const QRect at = figure->pictureRect();
    // 21 x 30 doubled is 42 x 60, one pixel wider than the 41-wide box.
    EXPECT_EQ(at.size(), QSize(42, 60));
    EXPECT_EQ(at.bottom(), figure->height() - 1);
    const QImage shown = figure->grab().toImage();
    // The doubled picture is one pixel wider than the widget, so only the part inside the widget
    // is compared.
    const QRect inside = at.intersected(figure->rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Each shown pixel maps back to the source by halving its offset from the picture's
            // top-left corner.
            const QRgb expected = checker.pixel((x - at.left()) / 2, (y - at.top()) / 2);
            // Only the RGB bits are compared; the alpha byte is masked off on both sides.
            ASSERT_EQ(shown.pixel(x, y) & 0xffffff, expected & 0xffffff) << x << "," << y;
        }
    }
}
