/*
 * Exercises the dialogue rules without widgets: free functions act on a plain DialogueBox value
 * and the GameState, and StoryOnMap bundles a box with the wild-chicken timers. Messages and
 * questions replace the box's contents, keys move a two-way highlight, and only Select yields an
 * answer. (OK) can hand control to the tutorial, which puts its next speech straight into the box.
 * StoryOnMap also queues trainer lines, takes keys only while the box is open, reports each
 * change, and starts or stops the chicken timers by area. A SimClock fires those timers by their
 * intervals.
 */
#include <gtest/gtest.h>

#include "platform/sim_clock.h"
#include "rules/core/sound.h"
#include "rules/world/dialogue.h"
#include "rules/world/map_tables.h"
#include "rules/world/story_on_map.h"
#include "rules/world/wild_chicken.h"
#include "support/test_game.h"

namespace {

// StoryStep 50 keeps tutorial speeches out of the way. The box and timers are plain members passed
// by reference to each function under test.
struct DialogueFixture : testing::Test {
    DialogueFixture() {
        game.useDefaultKeys();
        s().TrainerName = QStringLiteral("Nina");
        s().TrainerPic = 6;
        s().StoryStep = 50;
    }
    GameState& s() { return game.state(); }
    TestGame game;
    DialogueBox box;
    WildChickenTimers timers;
};

} // namespace

// A second message overwrites the first. TrainerSpeech fills speaker and portrait from the state,
// so the first line's speaker "Ray" and picture are gone.
TEST_F(DialogueFixture, AMessageReplacesWhateverTheBoxShowed) {
    ShowMessage(s(), box, {QStringLiteral("Ray"), 23, QStringLiteral("first")});
    ShowMessage(s(), box, TrainerSpeech(s(), QStringLiteral("second")));
    EXPECT_TRUE(box.open);
    EXPECT_FALSE(box.noVisible);
    EXPECT_EQ(box.text, QStringLiteral("second"));
    EXPECT_EQ(box.speaker, QStringLiteral("Nina"));
    EXPECT_EQ(box.portrait, 6);
    EXPECT_EQ(s().DialogMode, 1);
    // One "(OK)" closes it: nothing was queued behind.
    DialogOk(game.ctx, box, timers);
    EXPECT_FALSE(box.open);
    EXPECT_EQ(game.sound.effects, std::vector<int>{Effect::Select});
    EXPECT_EQ(s().DialogMode, 1); // keeps its last value
}

// AskQuestion shows "(NO)", sets DialogMode 2 and puts the highlight on (OK).
TEST_F(DialogueFixture, QuestionShowsNoAndKeysMoveTheHighlight) {
    AskQuestion(s(), box, TrainerSpeech(s(), QStringLiteral("keep?")));
    EXPECT_TRUE(box.noVisible);
    EXPECT_EQ(s().DialogMode, 2);
    EXPECT_EQ(box.highlighted, DialogAnswer::Ok);
    // Moving keys return no answer; DialogKey yields an answer only on Select.
    EXPECT_FALSE(DialogKey(s(), box, s().KeyLeft));
    EXPECT_EQ(box.highlighted, DialogAnswer::No);
    EXPECT_EQ(DialogKey(s(), box, s().KeySelect), DialogAnswer::No);
    // Right, Up and Down each flip the highlight between the two answers. Starting from "(NO)",
    // three flips end on (OK).
    for (const int vk : {int(s().KeyRight), int(s().KeyUp), int(s().KeyDown)}) {
        const DialogAnswer before = box.highlighted;
        EXPECT_FALSE(DialogKey(s(), box, vk));
        EXPECT_NE(box.highlighted, before);
    }
    EXPECT_EQ(box.highlighted, DialogAnswer::Ok);
    EXPECT_EQ(DialogKey(s(), box, s().KeySelect), DialogAnswer::Ok);
    EXPECT_FALSE(DialogKey(s(), box, 27)); // Esc does nothing while the box is open
    EXPECT_EQ(box.highlighted, DialogAnswer::Ok);
}

// A message shown over a question leaves the "(NO)" label and its highlight in place, but in
// message mode Left is ignored and Select answers (OK).
TEST_F(DialogueFixture, MessageTakesOnlySelectEvenWithNoHighlighted) {
    AskQuestion(s(), box, TrainerSpeech(s(), QStringLiteral("keep?")));
    HoverAnswer(box, DialogAnswer::No);
    ShowMessage(s(), box, TrainerSpeech(s(), QStringLiteral("I can only save in town.")));
    EXPECT_TRUE(box.noVisible); // left up from the question
    EXPECT_FALSE(DialogKey(s(), box, s().KeyLeft));
    EXPECT_EQ(box.highlighted, DialogAnswer::No);
    // DialogOk then hides the leftover "(NO)" along with the box.
    EXPECT_EQ(DialogKey(s(), box, s().KeySelect), DialogAnswer::Ok);
    DialogOk(game.ctx, box, timers);
    EXPECT_FALSE(box.open);
    EXPECT_FALSE(box.noVisible);
}

// After "(NO)" once, the next question starts on "(OK)" again: Enter never releases a chicken unasked.
TEST_F(DialogueFixture, EveryQuestionStartsOnOkAndAClosedBoxTakesNoKeys) {
    // After "(NO)" the box is closed, so Select yields no answer. The next question resets the
    // highlight to (OK).
    AskQuestion(s(), box, TrainerSpeech(s(), QStringLiteral("one")));
    HoverAnswer(box, DialogAnswer::No);
    DialogNo(game.ctx, box, timers);
    EXPECT_FALSE(DialogKey(s(), box, s().KeySelect));
    AskQuestion(s(), box, TrainerSpeech(s(), QStringLiteral("two")));
    EXPECT_EQ(box.highlighted, DialogAnswer::Ok);
}

// "(OK)" to the keep question while a tutorial speech is due: the chicken is named and kept, and the
// speech follows.
TEST_F(DialogueFixture, KeepingAChickenWhileTheTutorialSpeaksStillNamesIt) {
    // StoryStep 9 in the Desert with a type-1 wild chicken puts a tutorial speech behind the keep
    // question.
    s().StoryStep = 9;
    s().AreaId = Area::Desert;
    s().WildChickenType = 1;
    AskQuestion(s(), box,
                TrainerSpeech(s(), QStringLiteral("We caught the Earth chicken!  Do we want to keep it?")));
    game.dialogs.inputs = {QStringLiteral("Peck")};
    // DialogOk returns lines to show next. Here the tutorial writes its speech straight into the
    // box, so the returned list stays empty while the chicken is still named and stored in slot 0.
    const std::vector<Speech> following = DialogOk(game.ctx, box, timers);
    EXPECT_EQ(game.dialogs.inputPrompts.size(), 1u) << "the name is asked";
    EXPECT_EQ(s().ChickenName[0], QStringLiteral("Peck"));
    EXPECT_TRUE(s().slotOccupied(0));
    EXPECT_TRUE(box.open);
    EXPECT_TRUE(
        box.text.startsWith(QStringLiteral("When you catch a chicken, you will be asked to name it.")));
    EXPECT_TRUE(following.empty());
}

// sayTrainerLine queues a line that arrives while another is showing, instead of replacing it.
TEST(StoryOnMap, LinesThatComeWhileOneShowsFollowInTurn) {
    TestGame game;
    game.useDefaultKeys();
    game.state().StoryStep = 50;
    StoryOnMap story(game.ctx);
    story.sayTrainerLine(QStringLiteral("Yes!  I am now the town champion."));
    story.sayTrainerLine(QStringLiteral("Peck has gained a new level!"));
    EXPECT_EQ(story.box.text, QStringLiteral("Yes!  I am now the town champion."));
    // Each clickOk shows the next queued line; the last one closes the box.
    story.clickOk();
    ASSERT_TRUE(story.box.open);
    EXPECT_EQ(story.box.text, QStringLiteral("Peck has gained a new level!"));
    story.clickOk();
    EXPECT_FALSE(story.box.open);
}

// At step 3 in area 0, (OK) does not just close: it shows the tutorial's next speech and moves
// StoryStep to 4.
TEST_F(DialogueFixture, OkRunsTheTutorialStep) {
    s().StoryStep = 3;
    s().AreaId = 0;
    ShowMessage(s(), box, TrainerSpeech(s(), QStringLiteral("before")));
    DialogOk(game.ctx, box, timers);
    EXPECT_TRUE(box.open);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("What is weakness and strength you ask?")));
    EXPECT_EQ(s().StoryStep, 4);
}

// At StoryStep 0 the map load starts the tutorial, whose first (OK) jumps the step to 2.
TEST(StoryOnMap, KeysGoToTheOpenBoxOnlyAndEveryChangeIsReported) {
    TestGame game;
    game.useDefaultKeys();
    GameState& s = game.state();
    s.TrainerName = QStringLiteral("Jo");
    s.TrainerPic = 24;
    s.StoryStep = 0;
    StoryOnMap story(game.ctx);
    int changes = 0;
    story.changed = [&] { ++changes; };
    // With the box closed, key returns false and leaves the key to the map.
    EXPECT_FALSE(story.key(s.KeySelect));
    // mapLoaded shows the trainer's introduction and reports one change.
    story.mapLoaded();
    EXPECT_TRUE(story.box.open);
    EXPECT_TRUE(story.box.text.startsWith(QStringLiteral("Hello.  I'm Jo.")));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(story.key(27)); // taken, nothing happens
    EXPECT_TRUE(story.box.open);
    EXPECT_TRUE(story.key(s.KeySelect)); // (OK): the tutorial's first speech follows
    EXPECT_EQ(s.StoryStep, 2);
    EXPECT_EQ(changes, 2);

    // The townsfolk speak through the same box.
    EXPECT_FALSE(story.talkAt(0, 1, 1));
    // talkAt takes an area and a cell. A cell with no townsperson returns false and shows nothing.
    EXPECT_TRUE(story.talkAt(0, 22, 21));
    EXPECT_EQ(story.box.speaker, QStringLiteral("Tony"));
}

// Whether the spawn timer runs depends on the area, and leaving an area while a chicken is out
// stops its step timer too.
TEST(StoryOnMap, AreaChangeStopsAChickenThatIsOut) {
    TestGame game;
    GameState& s = game.state();
    StoryOnMap story(game.ctx);
    s.AreaId = 6;
    // In area 6, draws 3 and 4 place the chicken and 95 is above the spawn threshold, so it comes
    // out at once.
    game.random.push({3, 4, 95});
    story.spawnTick();
    EXPECT_TRUE(story.timers.chickenOut());
    EXPECT_EQ(story.timers.chicken.interval, 100);
    // Area 0 stops both timers; area 2 then restarts only the spawn timer.
    s.AreaId = 0;
    story.areaChanged();
    EXPECT_FALSE(story.timers.chickenOut());
    EXPECT_FALSE(story.timers.spawn.running);
    s.AreaId = 2;
    story.areaChanged();
    EXPECT_TRUE(story.timers.spawn.running);
}

TEST(StoryOnMap, VolcanoChickenComesOutOnATickAndStepsEveryHundredMs) {
    TestGame game;
    GameState& s = game.state();
    s.AreaId = 6;
    StoryOnMap story(game.ctx);
    SimClock clock;
    // Each timer is read through a getter, so the clock sees interval and running changes made by
    // the tick callbacks themselves.
    clock.add([&] { return story.timers.spawn; }, [&] { story.spawnTick(); });
    clock.add([&] { return story.timers.chicken; }, [&] { story.chickenStep(); });
    game.random.push({10, 10, 89}); // first tick: below the threshold of 90
    game.random.push({10, 10, 90}); // second tick: out
    // With a 5000 ms spawn interval, ticks come at 5000 and 10000. The first draws 89, one short
    // of the threshold; the second draws 90 and spawns.
    clock.advance(9999);
    EXPECT_FALSE(story.timers.chickenOut());
    clock.advance(1);
    ASSERT_TRUE(story.timers.chickenOut());
    for (int i = 0; i < 10; ++i) {
        game.random.push(2); // east, one cell per step
    }
    // Ten 100 ms steps each draw 2 and move one cell east, so X goes from 10 to 20. No draws
    // remain, which shows exactly ten steps ran.
    clock.advance(1000);
    EXPECT_EQ(s.WildChickenX, 20);
    EXPECT_EQ(game.random.remaining(), 0u);
}
