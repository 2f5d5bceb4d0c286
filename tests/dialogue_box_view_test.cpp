/*
 * Checks the on-screen dialogue box that a StoryMapHost builds over a 720x540 map picture. It
 * covers the fixed control geometry, and shows that story lines sent through the game context
 * reach the box only while a host exists. It also checks how hover, clicks and keys move and pick
 * the two answers, and how the host's two Qt timers follow the wild chicken through spawn, step
 * and catch. lblBuy is the label that answers "(NO)", and lblOK answers "(OK)".
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/keys.h"
#include "platform/ui/widgets.h"
#include "rules/core/game_context.h"
#include "screens/world/dialogue_box_view.h"
#include "screens/world/story_map_host.h"
#include "support/test_game.h"

namespace {

class DialogueBoxViewTest : public testing::Test {
protected:
    // StoryStep 50 keeps (OK) from bringing in a tutorial speech, so one click closes a plain
    // message.
    DialogueBoxViewTest() {
        g.useDefaultKeys();
        g.state().TrainerName = QStringLiteral("Marlee");
        g.state().TrainerPic = 15;
        g.state().StoryStep = 50;
        // Qt reports isVisible as false for a widget whose ancestors are hidden, so the picture
        // the host builds on is shown before any visibility checks.
        mapPicture.resize(720, 540);
        mapPicture.show();
    }
    TestGame g;
    QWidget mapPicture;
};

} // namespace

TEST_F(DialogueBoxViewTest, ControlsSitWhereTheMapExpectsThem) {
    StoryMapHost host(g.ctx, mapPicture);
    const DialogueBoxView& v = *host.view;
    // kShape1 is a class constant, so its rectangle is checked apart from any widget.
    EXPECT_EQ(DialogueBoxView::kShape1, QRect(8, 8, 705, 89));
    EXPECT_EQ(v.Image1->geometry(), QRect(24, 16, 65, 65));
    EXPECT_EQ(v.Label1->geometry(), QRect(24, 80, 65, 17));
    EXPECT_EQ(v.Label2->geometry(), QRect(104, 16, 593, 81));
    EXPECT_EQ(v.lblBuy->geometry(), QRect(608, 72, 41, 25));
    EXPECT_EQ(v.lblOK->geometry(), QRect(656, 72, 41, 25));
    EXPECT_TRUE(v.Label2->wordWrap());
    EXPECT_EQ(v.Label2->font().pixelSize(), GameFont(QStringLiteral("Arial"), 12).pixelSize());
    // A freshly built box starts hidden until a line is shown.
    EXPECT_FALSE(v.isVisible());
}

TEST_F(DialogueBoxViewTest, StoryLinesFromAnywhereShowInTheBoxWhileTheMapIsLoaded) {
    {
        StoryMapHost host(g.ctx, mapPicture);
        // While a host lives, the context routes dialogue to its story. After the scope ends, the
        // pointer is null again, as checked below.
        EXPECT_EQ(g.ctx.dialogue, &host.story);
        ShowStoryMessage(g.ctx, QStringLiteral("Peck has gained a new level! <b>"));
        const DialogueBoxView& v = *host.view;
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.Label2->text(), QStringLiteral("Peck has gained a new level! <b>"));
        // The label uses plain text, so the "<b>" in the line shows literally instead of turning
        // on bold.
        EXPECT_EQ(v.Label2->textFormat(), Qt::PlainText);
        EXPECT_EQ(v.Label1->text(), QStringLiteral("Marlee"));
        EXPECT_FALSE(v.lblBuy->isVisible());
        EXPECT_TRUE(v.lblOK->isVisible());
        // On a plain message, (OK) starts highlighted in dark red.
        EXPECT_EQ(v.lblOK->textColor(), GameColor::DarkRed);
        // DialogMode 1 marks a message; a question sets 2.
        EXPECT_EQ(g.state().DialogMode, 1);
        QTest::mouseClick(host.view->lblOK, Qt::LeftButton);
        EXPECT_FALSE(v.isVisible());
        // Closing with (OK) plays exactly one Select effect.
        EXPECT_EQ(g.sound.effects, std::vector<int>{Effect::Select});
    }
    EXPECT_EQ(g.ctx.dialogue, nullptr);
    ShowStoryMessage(g.ctx, QStringLiteral("nobody hears this")); // no map: goes nowhere, no crash
}

// The answer highlight is shared state: mouse hover and arrow keys both move it, and Select picks
// whichever one is lit.
TEST_F(DialogueBoxViewTest, QuestionAnswersFollowTheMouseAndKeys) {
    StoryMapHost host(g.ctx, mapPicture);
    DialogueBoxView& v = *host.view;
    host.story.askQuestion(QStringLiteral("Open the board?"), 15, QStringLiteral("Marlee"));
    EXPECT_TRUE(v.lblBuy->isVisible());
    QTest::mouseMove(v.lblBuy, v.lblBuy->rect().center());
    EXPECT_EQ(v.lblBuy->textColor(), GameColor::DarkRed);
    EXPECT_EQ(v.lblOK->textColor(), GameColor::Black);
    // key returns true when the open box takes the key.
    EXPECT_TRUE(host.story.key(g.state().KeyRight));
    EXPECT_EQ(v.lblOK->textColor(), GameColor::DarkRed);
    EXPECT_EQ(v.lblBuy->textColor(), GameColor::Black);
    EXPECT_TRUE(host.story.key(g.state().KeyLeft));
    EXPECT_TRUE(host.story.key(g.state().KeySelect)); // "(NO)" is highlighted
    EXPECT_FALSE(v.isVisible());
    // Answering "(NO)" closes the box and leaves the spawn timer running.
    EXPECT_TRUE(host.tmrRandChicken.isActive());
}

TEST_F(DialogueBoxViewTest, TimersMirrorTheWildChicken) {
    StoryMapHost host(g.ctx, mapPicture);
    int redraws = 0;
    host.redraw = [&] { ++redraws; };
    // The spawn timer runs every 5000 ms from construction, and the step timer waits until a
    // chicken is out.
    EXPECT_TRUE(host.tmrRandChicken.isActive());
    EXPECT_EQ(host.tmrRandChicken.interval(), 5000);
    EXPECT_FALSE(host.tmrChicken.isActive());

    GameState& s = g.state();
    s.AreaId = 6;
    // The draws 4 and 22 become the chicken's X and Y, and 90 meets the spawn threshold, so this
    // tick brings the chicken out.
    g.random.push({4, 22, 90});
    host.spawnTimerFired();
    EXPECT_TRUE(host.tmrChicken.isActive());
    EXPECT_EQ(host.tmrChicken.interval(), 100);
    EXPECT_FALSE(host.tmrRandChicken.isActive());
    // Spawning swaps the timers (step at 100 ms, spawn stopped) but does not call redraw.
    EXPECT_EQ(redraws, 0) << "a spawned chicken shows at the next draw";

    // Draw 2 steps the chicken east one cell, from X 4 to 5, and this step does redraw.
    g.random.push(2);
    host.chickenTimerFired();
    EXPECT_EQ(s.WildChickenX, 5);
    EXPECT_EQ(redraws, 1);

    // The hero steps onto it: the keep question, the spawn timer again, the chicken gone from the view.
    s.HeroX = 5;
    s.HeroY = 22;
    // The hero now stands on the chicken's cell (5, 22), so catchCheck catches it.
    host.story.catchCheck();
    EXPECT_FALSE(host.tmrChicken.isActive());
    EXPECT_TRUE(host.tmrRandChicken.isActive());
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(host.view->lblBuy->isVisible());
    EXPECT_EQ(host.view->Label2->text(),
              QStringLiteral("We caught the Demon chicken!  Do we want to keep it?"));

    // The scripted name answers the one prompt that keeping the chicken asks.
    g.dialogs.inputs = {QStringLiteral("Blaze")};
    QTest::mouseClick(host.view->lblOK, Qt::LeftButton);
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Blaze"));
    EXPECT_EQ(g.dialogs.inputPrompts.size(), 1u);
    EXPECT_FALSE(host.view->isVisible());
}

// The "(NO)" label still answers "(NO)" after a message has replaced the question text.
TEST_F(DialogueBoxViewTest, NoOnAMessageThatReplacedAQuestionStillAnswersNo) {
    StoryMapHost host(g.ctx, mapPicture);
    host.story.askQuestion(QStringLiteral("keep?"), 15, QStringLiteral("Marlee"));
    ShowStoryMessage(g.ctx, QStringLiteral("I can only save in town."));
    EXPECT_TRUE(host.view->lblBuy->isVisible());
    // Both the Qt timer and the story's own spawn flag are stopped, so a restart caused by the
    // "(NO)" click can be seen.
    host.tmrRandChicken.stop();
    host.story.timers.spawn.running = false;
    QTest::mouseClick(host.view->lblBuy, Qt::LeftButton);
    EXPECT_FALSE(host.view->isVisible());
    EXPECT_TRUE(host.tmrRandChicken.isActive());
}
