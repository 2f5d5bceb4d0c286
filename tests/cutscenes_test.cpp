/*
 * Tests the intro and ending script players without widgets. Each player is built on a
 * `TestGame`'s context, driven by `tick()` and `keyPressed()`, and checked through `step()`,
 * `view()`, `closed()`, the music in `game.sound.music` and `state().MusicTrack`. Intro tests pin
 * the speaker of every step and the steps where the scene changes. Story tests use `kPlans`, a
 * table of where each trainer and level's scene sits in the numbered ending script, to check load
 * and end steps, line counts, figures, keys and the run into the credits. Content tests check that
 * every picture exists and that every line of both scripts fits the cutscene label as plain
 * printable text.
 */
#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "rules/core/picture_library.h"
#include "rules/core/tables.h"
#include "rules/cutscenes/ending_script.h"
#include "rules/cutscenes/intro_script.h"
#include "support/test_game.h"

#include <QFontMetrics>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace {
using enum PicGroup;
constexpr int kKitty = kKittyPic;

// The view after each step carried out, by step number.
template <typename Player>
std::map<int, CutsceneView> playUntilEnd(Player& player, CutsceneEnd& end, int maxTicks) {
    // Ticks stop at the first result other than `None`, or after `maxTicks`. Each view is filed
    // under `step() - 1`, the step that tick carried out, so the closing tick's view is kept too.
    // Example: a fresh intro at step 0 ticks once, `step()` becomes 1, and the view goes under 0.
    std::map<int, CutsceneView> views;
    end = CutsceneEnd::None;
    for (int i = 0; i < maxTicks && end == CutsceneEnd::None; ++i) {
        end = player.tick();
        views[player.step() - 1] = player.view();
    }
    return views;
}

std::set<int> visiblePlaces(const CutsceneView& view) {
    std::set<int> places;
    for (int p = 0; p < kFigurePlaces; ++p) {
        if (view.figures[p].visible()) {
            places.insert(p);
        }
    }
    return places;
}

// A speaker stands in the scene; Kitty has no figure and speaks from her mistress's side.
void expectSpeakerOnScreen(const CutsceneView& view) {
    // Kitty has no figure, and `kNoPicture` marks the cleared screen, so neither needs anyone on
    // screen. Tile figures are excluded because a tile index could equal a portrait number.
    if (view.portrait == kKitty || view.portrait == kNoPicture) {
        return;
    }
    bool present = false;
    for (const FigureView& f : view.figures) {
        // The speaker must be a shown, non-tile figure whose index equals the portrait.
        present = present || (f.visible() && f.group != Tiles && f.index == view.portrait);
    }
    EXPECT_TRUE(present) << "speaker " << view.portrait << " is not on screen: " << view.line.toStdString();
}

std::vector<QString> allIntroLines() {
    // Intro scenes have no separate opening line; every line is in `lines`.
    std::vector<QString> lines;
    for (const IntroScene& scene : IntroScenes()) {
        for (const ScriptLine& line : scene.lines) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

std::vector<QString> allStoryLines() {
    // Each story scene contributes its opening line and then its lines. The credits follow,
    // converted from UTF-8.
    std::vector<QString> lines;
    for (const StoryScene& scene : StoryScenes()) {
        lines.push_back(scene.opening.text);
        for (const ScriptLine& line : scene.lines) {
            lines.push_back(line.text);
        }
    }
    for (const Credit& credit : kCredits) {
        lines.push_back(QString::fromUtf8(credit.line));
    }
    return lines;
}

struct Loaded {
    // `game` is declared before `player`, so it is destroyed after the player built on its
    // context.
    TestGame game;
    std::unique_ptr<EndingPlayer> player;
};

std::unique_ptr<Loaded> loadScene(int trainer, int level) {
    auto loaded = std::make_unique<Loaded>();
    // Trainer and level are set before the player is built, because construction already picks the
    // scene, loads it and starts its music.
    loaded->game.state().TrainerPic = static_cast<byte_t>(trainer);
    loaded->game.state().GameLevel = static_cast<byte_t>(level);
    loaded->player = std::make_unique<EndingPlayer>(loaded->game.ctx);
    return loaded;
}
} // namespace

// ---- Intro ----

TEST(IntroScript, LoadSetsUpJoOnThePlains) {
    TestGame game;
    IntroPlayer intro(game.ctx);
    // Loading alone plays track 1 and records it in `MusicTrack`.
    EXPECT_EQ(game.sound.music, std::vector<int>{1});
    EXPECT_EQ(game.state().MusicTrack, 1);
    EXPECT_EQ(intro.step(), 0);
    const CutsceneView& v = intro.view();
    EXPECT_EQ(v.backdrop, 2);
    EXPECT_EQ(v.portrait, Pic::Jo);
    EXPECT_TRUE(v.line.startsWith(QStringLiteral("Its been so many years..."))) << v.line.toStdString();
    // At load, places 1 and 3 hold people and places 4 and 5 hold tiles.
    EXPECT_EQ(visiblePlaces(v), (std::set<int>{1, 3, 4, 5}));
    EXPECT_EQ(v.figures[1], (FigureView{img9, Pic::Jo}));
    EXPECT_EQ(v.figures[3], (FigureView{img8, Pic::Myst}));
    EXPECT_EQ(v.figures[4], (FigureView{Tiles, 135}));
    EXPECT_EQ(v.figures[5], (FigureView{Tiles, 126}));
}

TEST(IntroScript, StepsFollowTheScenesSpeakersAndCounts) {
    // Scene changes by step: backdrop and the figures it names (all others hidden).
    struct SceneChange {
        int step;
        int backdrop;
        std::map<int, FigureView> figures;
    };
    const std::vector<SceneChange> changes = {
        {6, 7, {{0, {img9, Pic::Myst}}}},
        {15, 0, {{0, {img9, Pic::Kan}}, {1, {img9, Pic::Marlee}}, {2, {Tiles, 135}}}},
        {23, 6, {{3, {img9, Pic::Paula}}}},
        {28, 5, {{1, {img9, Pic::Ryu}}}},
        {33, 10, {{3, {img8, Pic::Nina}}}},
        {39, 3, {{0, {img9, Pic::Frank}}}},
    };
    // Speaker of every step 0..43.
    std::vector<int> speakers;
    // 6 + 7 + 2 + 8 + 5 + 5 + 6 + 5 = 44 speakers, one for each step 0 to 43. The running totals
    // 6, 15, 23, 28, 33 and 39 are exactly the scene change steps above.
    speakers.insert(speakers.end(), 6, Pic::Jo);   // 0..5
    speakers.insert(speakers.end(), 7, Pic::Myst); // 6..12
    speakers.insert(speakers.end(), {kKitty, Pic::Myst});
    speakers.insert(speakers.end(), {Pic::Kan, Pic::Marlee, Pic::Marlee, Pic::Kan, Pic::Kan, Pic::Marlee,
                                     Pic::Marlee, Pic::Kan}); // 15..22
    speakers.insert(speakers.end(), 5, Pic::Paula);
    speakers.insert(speakers.end(), 5, Pic::Ryu);
    speakers.insert(speakers.end(), 6, Pic::Nina);
    speakers.insert(speakers.end(), 5, Pic::Frank);
    ASSERT_EQ(speakers.size(), 44u);

    TestGame game;
    IntroPlayer intro(game.ctx);
    CutsceneEnd end;
    // 100 is only a ceiling; the intro closes on its 46th tick.
    const auto views = playUntilEnd(intro, end, 100);
    ASSERT_EQ(end, CutsceneEnd::Close);
    ASSERT_EQ(views.size(), 46u) << "steps 0 to 45, one per tick";
    EXPECT_EQ(views.rbegin()->first, 45);
    // The script table has one entry per carried-out step, 46 in all.
    EXPECT_EQ(IntroSteps().size(), 46u);

    std::set<int> changeSteps;
    for (const SceneChange& c : changes) {
        SCOPED_TRACE(c.step);
        changeSteps.insert(c.step);
        const CutsceneView& v = views.at(c.step);
        EXPECT_EQ(v.backdrop, c.backdrop);
        std::set<int> expectedPlaces;
        for (const auto& [place, figure] : c.figures) {
            expectedPlaces.insert(place);
            EXPECT_EQ(v.figures[place], figure) << "place " << place;
        }
        EXPECT_EQ(visiblePlaces(v), expectedPlaces);
    }
    std::set<int> seenChanges;
    // Steps stop before 44, because step 44 repeats step 43's line and would fail the new-line
    // check.
    for (int s = 0; s < 44; ++s) {
        SCOPED_TRACE(s);
        // Step 0 has no predecessor, so it is compared with itself and never counts as a change.
        const CutsceneView& before = s == 0 ? views.at(0) : views.at(s - 1);
        const CutsceneView& v = views.at(s);
        EXPECT_EQ(v.portrait, speakers[s]);
        EXPECT_FALSE(v.line.isEmpty());
        if (s > 0) {
            EXPECT_NE(v.line, before.line) << "every step says something new";
            // A step counts as a scene change when the backdrop or any figure differs from the
            // step before. Those steps must match both the table above and each step's
            // `sceneChange` flag.
            if (v.backdrop != before.backdrop || v.figures != before.figures) {
                seenChanges.insert(s);
            }
        }
        EXPECT_EQ(IntroSteps()[s].sceneChange, changeSteps.count(s) == 1);
    }
    EXPECT_EQ(seenChanges, changeSteps) << "nothing but the scene changes moves the backdrop or the figures";
    EXPECT_EQ(views.at(13).line, QStringLiteral("Meow!?  Meowwww!"));
    EXPECT_TRUE(views.at(19).line.contains(QStringLiteral("best fighter of chickens there ever was")));
    EXPECT_EQ(views.at(43).line, QStringLiteral("Time to sign up for the tournament!"));
    // 44 holds the last line; 45 plays the title music and closes.
    EXPECT_EQ(views.at(44).line, views.at(43).line);
    EXPECT_EQ(views.at(44).figures, views.at(43).figures);
    EXPECT_EQ(game.sound.music, (std::vector<int>{1, 2}));
    EXPECT_EQ(game.state().MusicTrack, 2);
    EXPECT_TRUE(intro.closed());
    // Once closed, a tick returns `None` and plays nothing more.
    EXPECT_EQ(intro.tick(), CutsceneEnd::None);
    EXPECT_EQ(game.sound.music.size(), 2u);
}

TEST(IntroScript, AnyKeyClosesWithTitleMusic) {
    // 46 ticks have closed it already: the key then does nothing more.
    for (int ticks : {0, 1, 6, 30, 44, 45, 46}) {
        SCOPED_TRACE(ticks);
        TestGame game;
        IntroPlayer intro(game.ctx);
        for (int i = 0; i < ticks; ++i) {
            intro.tick();
        }
        EXPECT_EQ(intro.keyPressed(), ticks < 46 ? CutsceneEnd::Close : CutsceneEnd::None);
        EXPECT_TRUE(intro.closed());
        // Whether closed by key or by the last step, track 2 is played exactly once.
        EXPECT_EQ(game.sound.music, (std::vector<int>{1, 2}));
        EXPECT_EQ(game.state().MusicTrack, 2);
        EXPECT_EQ(intro.keyPressed(), CutsceneEnd::None);
        EXPECT_EQ(intro.tick(), CutsceneEnd::None);
        EXPECT_EQ(game.sound.music.size(), 2u) << "a closed intro plays nothing more";
    }
}

TEST(IntroScript, ReopeningStartsAtJosFirstLine) {
    TestGame game;
    QString first;
    {
        IntroPlayer intro(game.ctx);
        first = intro.view().line;
        for (int i = 0; i < 20; ++i) {
            intro.tick();
        }
        intro.keyPressed();
    }
    // No progress carries over: a new player starts at step 0 on the first line and plays track 1
    // again.
    IntroPlayer again(game.ctx);
    EXPECT_EQ(again.step(), 0);
    EXPECT_EQ(again.view().line, first);
    EXPECT_EQ(again.view().portrait, Pic::Jo);
    EXPECT_EQ(game.sound.music, (std::vector<int>{1, 2, 1}));
}

TEST(IntroScript, SpeakersStandInTheirScene) {
    TestGame game;
    IntroPlayer intro(game.ctx);
    expectSpeakerOnScreen(intro.view());
    while (!intro.closed()) {
        intro.tick();
        expectSpeakerOnScreen(intro.view());
    }
}

// ---- Story scenes ----

namespace {
// `load` is the step the scene loads at and `end` the step of its marker. `lines` counts the
// opening line plus the scene's lines. `opener` is the opening speaker, or -1 where the test does
// not check it.
struct ScenePlan {
    int trainer;
    int level;
    int load;
    int end;
    int lines;
    int opener;
};
// Load step, end marker, line count and opening speaker of every scene.
const std::vector<ScenePlan> kPlans = {
    {Pic::Marlee, 6, 0, 5, 5, Pic::Jo},      {Pic::Marlee, 7, 32, 39, 7, Pic::Marlee},
    {Pic::Marlee, 8, 39, 57, 18, Pic::Myst}, {Pic::Kan, 6, 5, 11, 6, Pic::Kan},
    {Pic::Kan, 7, 11, 17, 6, Pic::Myst},     {Pic::Kan, 8, 17, 32, 15, Pic::Myst},
    {Pic::Paula, 6, 57, 63, 6, -1},          {Pic::Paula, 7, 63, 70, 7, Pic::Paula},
    {Pic::Paula, 8, 70, 85, 15, -1},         {Pic::Frank, 6, 85, 92, 7, Pic::Jo},
    {Pic::Frank, 7, 92, 99, 7, Pic::Myst},   {Pic::Frank, 8, 99, 118, 19, Pic::Frank},
    {Pic::Ryu, 6, 118, 126, 8, Pic::Ryu},    {Pic::Ryu, 7, 126, 134, 8, Pic::Ryu},
    {Pic::Ryu, 8, 134, 150, 16, -1},         {Pic::Jo, 6, 150, 156, 6, -1},
    {Pic::Jo, 7, 156, 163, 7, Pic::Jo},      {Pic::Jo, 8, 163, 179, 16, -1},
    {Pic::Nina, 6, 179, 189, 10, Pic::Nina}, {Pic::Nina, 7, 189, 199, 10, Pic::Myst},
    {Pic::Nina, 8, 199, 218, 19, -1},
};

// The level-6 opponent: Jo for Marlee and Frank, Frank for Kan and Paula, Paula for every other
// trainer.
int townChampionOf(int trainer) {
    if (trainer == Pic::Marlee || trainer == Pic::Frank) {
        return Pic::Jo;
    }
    if (trainer == Pic::Kan || trainer == Pic::Paula) {
        return Pic::Frank;
    }
    return Pic::Paula;
}
} // namespace

TEST(StoryScenes, EveryScenePlacedInTheNumberedScript) {
    const EndingScript& script = TheEndingScript();
    // The script's steps run from 0 to `kLastSceneStep`, and there is one placed scene per plan.
    ASSERT_EQ(script.steps.size(), static_cast<std::size_t>(kLastSceneStep + 1));
    ASSERT_EQ(script.scenes.size(), kPlans.size());
    for (const ScenePlan& plan : kPlans) {
        SCOPED_TRACE(testing::Message() << "trainer " << plan.trainer << " level " << plan.level);
        const auto placed = FindScene(plan.trainer, plan.level);
        ASSERT_TRUE(placed.has_value());
        EXPECT_EQ(placed->loadStep, plan.load);
        EXPECT_EQ(placed->endStep, plan.end);
        // `lines` excludes the opening line, hence the + 1.
        EXPECT_EQ(static_cast<int>(placed->scene->lines.size()) + 1, plan.lines);
        // Level 8 scenes end on an ending marker and the others on a close step; every step
        // between load and end is a line. Example: Marlee at level 6 loads at 0, steps 1 to 4 are
        // lines, and step 5 closes; the opening plus 4 lines make 5.
        const EndingStepKind marker =
            plan.level == 8 ? EndingStepKind::EndingMarker : EndingStepKind::CloseScene;
        EXPECT_EQ(script.steps[plan.end].kind, marker);
        for (int s = plan.load + 1; s < plan.end; ++s) {
            EXPECT_EQ(script.steps[s].kind, EndingStepKind::Line) << s;
        }
    }
    // Myst has no scene, and level 5 has none for any trainer shown here.
    EXPECT_FALSE(FindScene(Pic::Myst, 8).has_value());
    EXPECT_FALSE(FindScene(Pic::Frank, 5).has_value());
}

TEST(StoryScenes, LoadSetsMusicBackdropFiguresAndOpeningLine) {
    for (const ScenePlan& plan : kPlans) {
        SCOPED_TRACE(testing::Message() << "trainer " << plan.trainer << " level " << plan.level);
        auto s = loadScene(plan.trainer, plan.level);
        const CutsceneView& v = s->player->view();
        EXPECT_EQ(s->player->step(), plan.load);
        // Endings load with track 16, other scenes with track 1. Level 6 uses backdrop 6 and the
        // rest backdrop 7.
        EXPECT_EQ(s->game.sound.music, std::vector<int>{plan.level == 8 ? 16 : 1});
        EXPECT_EQ(v.backdrop, plan.level == 6 ? 6 : 7);
        if (plan.opener != -1) {
            EXPECT_EQ(v.portrait, plan.opener);
        }
        EXPECT_FALSE(v.line.isEmpty());

        // Across stands the town champion at level 6 and Myst otherwise. Frank's ending leaves
        // that place empty.
        FigureView other{img8, plan.level == 6 ? townChampionOf(plan.trainer) : Pic::Myst};
        if (plan.trainer == Pic::Frank && plan.level == 8) {
            other = {};
        }
        EXPECT_EQ(v.figures[ScenePlace::Other], other);
        // Marlee's ending hides her own figure at load; it appears a step later.
        const bool playerShown = !(plan.trainer == Pic::Marlee && plan.level == 8);
        const FigureView player = playerShown ? FigureView{img9, plan.trainer} : FigureView{};
        EXPECT_EQ(v.figures[ScenePlace::Player], player);
        EXPECT_FALSE(v.figures[ScenePlace::Joiner].visible());
        EXPECT_FALSE(v.figures[ScenePlace::Joiner2].visible());
        // Every shown figure must exist in the picture library.
        for (const FigureView& f : v.figures) {
            EXPECT_TRUE(!f.visible() || PictureLibrary::holds(f.group, f.index)) << f.index;
        }
    }
}

TEST(StoryScenes, QuotedOpeningLines) {
    struct Case {
        int trainer;
        int level;
        const char* begins;
    };
    for (const Case& c :
         {Case{Pic::Kan, 7, "So we meet again Kan..."}, Case{Pic::Paula, 7, "Show yourself Myst!"},
          Case{Pic::Ryu, 6, "Hey baby, whats up?"}, Case{Pic::Jo, 7, "Its your turn Myst!"},
          Case{Pic::Nina, 6, "Paula Rose I presume?"}}) {
        auto s = loadScene(c.trainer, c.level);
        EXPECT_TRUE(s->player->view().line.startsWith(QString::fromUtf8(c.begins)))
            << s->player->view().line.toStdString();
    }
    auto marlee = loadScene(Pic::Marlee, 8);
    // Marlee's ending opens on a silent "..." from Myst.
    EXPECT_EQ(marlee->player->view().line, QStringLiteral("..."));
    EXPECT_EQ(marlee->player->view().portrait, Pic::Myst);
}

TEST(StoryScenes, SceneBeforeAFightPlaysToItsEndMarkerAndCloses) {
    for (const ScenePlan& plan : kPlans) {
        if (plan.level == 8) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "trainer " << plan.trainer << " level " << plan.level);
        auto s = loadScene(plan.trainer, plan.level);
        // The sets start with the loaded view, so the opening line and speaker are counted.
        std::set<QString> lines{s->player->view().line};
        std::set<int> speakers{s->player->view().portrait};
        CutsceneEnd end;
        const auto views = playUntilEnd(*s->player, end, 50);
        EXPECT_EQ(end, CutsceneEnd::Close);
        // The closing tick carries out the step just before the marker. Example: Marlee at level 6
        // loads at 0 and closes on the fifth tick; views are filed under 0 to 4, 4 + 1 = 5 = end,
        // and there are 5 views = 5 - 0.
        EXPECT_EQ(views.rbegin()->first + 1, plan.end) << "closes on the tick that reaches the end marker";
        EXPECT_EQ(static_cast<int>(views.size()), plan.end - plan.load);
        for (const auto& [step, v] : views) {
            lines.insert(v.line);
            speakers.insert(v.portrait);
        }
        EXPECT_EQ(static_cast<int>(lines.size()), plan.lines);
        // Two people talk: the player's trainer and whoever stands across.
        const int other = plan.level == 6 ? townChampionOf(plan.trainer) : Pic::Myst;
        EXPECT_EQ(speakers, (std::set<int>{plan.trainer, other}));
        // Track 1 played on load and track 2 on close, and a closed scene ignores further ticks.
        EXPECT_EQ(s->game.sound.music, (std::vector<int>{1, 2}));
        EXPECT_EQ(s->game.state().MusicTrack, 2);
        EXPECT_EQ(s->player->tick(), CutsceneEnd::None);
    }
}

TEST(StoryScenes, AKeySkipsASceneBeforeAFight) {
    // Both pre-fight levels close on a key at once, whether before any tick or mid-scene. A second
    // key or tick does nothing.
    for (int ticks : {0, 1, 3}) {
        for (int level : {6, 7}) {
            auto s = loadScene(Pic::Nina, level);
            for (int i = 0; i < ticks; ++i) {
                s->player->tick();
            }
            EXPECT_EQ(s->player->keyPressed(), CutsceneEnd::Close) << level << " after " << ticks;
            EXPECT_EQ(s->game.sound.music, (std::vector<int>{1, 2}));
            EXPECT_TRUE(s->player->closed());
            EXPECT_EQ(s->player->keyPressed(), CutsceneEnd::None);
            EXPECT_EQ(s->player->tick(), CutsceneEnd::None);
        }
    }
}

namespace {
// Plays an ending through to its end marker; the views by step.
std::map<int, CutsceneView> playEnding(Loaded& s, const ScenePlan& plan) {
    // The load view is filed under `plan.load`, and each later view under the `step()` reached,
    // unlike `playUntilEnd`. An ending never closes by ticking. The tick on the end marker moves
    // the step straight to `kCreditsFirstStep - 1`, which ends the loop, so that cleared view is
    // filed under `plan.end`.
    std::map<int, CutsceneView> views;
    views[plan.load] = s.player->view();
    while (s.player->step() < plan.end) {
        EXPECT_EQ(s.player->tick(), CutsceneEnd::None);
        views[s.player->step() == kCreditsFirstStep - 1 ? plan.end : s.player->step()] = s.player->view();
    }
    return views;
}

// Throws rather than returning a reference to nothing when the pair is not in `kPlans`.
const ScenePlan& planOf(int trainer, int level) {
    for (const ScenePlan& p : kPlans) {
        if (p.trainer == trainer && p.level == level) {
            return p;
        }
    }
    throw std::logic_error("no plan");
}
} // namespace

TEST(StoryScenes, EndingsRunThroughClearedScreenIntoTheCredits) {
    for (const ScenePlan& plan : kPlans) {
        if (plan.level != 8) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "trainer " << plan.trainer);
        auto s = loadScene(plan.trainer, 8);
        const auto views = playEnding(*s, plan);
        std::set<QString> lines;
        for (int step = plan.load; step < plan.end; ++step) {
            // Every step from load up to the marker must have a view.
            ASSERT_TRUE(views.count(step)) << step;
            lines.insert(views.at(step).line);
            expectSpeakerOnScreen(views.at(step));
        }
        // Frank's narration says one line twice.
        EXPECT_EQ(static_cast<int>(lines.size()), plan.lines - (plan.trainer == Pic::Frank ? 1 : 0));
        // The end marker clears the portrait, the line and every figure but keeps the backdrop.
        const CutsceneView& cleared = views.at(plan.end);
        EXPECT_EQ(cleared.portrait, kNoPicture);
        EXPECT_TRUE(cleared.line.isEmpty());
        EXPECT_TRUE(visiblePlaces(cleared).empty());
        EXPECT_EQ(cleared.backdrop, views.at(plan.end - 1).backdrop) << "the backdrop stays";
        EXPECT_EQ(s->player->step(), kCreditsFirstStep - 1);
        // The first tick into the credits shows Kitty's portrait. Track 16 from loading is still
        // the only music.
        s->player->tick();
        EXPECT_EQ(s->player->view().portrait, kKitty);
        EXPECT_EQ(s->game.sound.music, std::vector<int>{16}) << "the ending's music runs into the credits";
    }
}

TEST(StoryScenes, EndingFiguresAndBackdrops) {
    // Who stands where (pic(11), pic(1), pic(0), pic(2)) and which arena, at chosen steps.
    struct Expect {
        int step;
        int backdrop;
        int player, other, joiner, joiner2; // picture index, kNoPicture when hidden
    };
    // `none` stands for a hidden place in the expectations below.
    const int none = kNoPicture;
    struct Case {
        int trainer;
        std::vector<Expect> expects;
    };
    const std::vector<Case> cases = {
        {Pic::Marlee,
         {{39, 7, none, Pic::Myst, none, none},
          {40, 7, Pic::Marlee, Pic::Myst, none, none},
          {47, 7, Pic::Marlee, Pic::Myst, Pic::Jo, none},
          {51, 7, Pic::Marlee, Pic::Myst, Pic::Jo, Pic::Kan},
          {56, 7, Pic::Marlee, Pic::Myst, Pic::Jo, Pic::Kan}}},
        {Pic::Kan,
         {{20, 7, Pic::Kan, Pic::Myst, none, none},
          {21, 7, Pic::Kan, Pic::Myst, Pic::Marlee, none},
          {29, 7, Pic::Kan, Pic::Myst, Pic::Marlee, none},
          {30, 7, Pic::Kan, none, none, none},
          {31, 7, Pic::Kan, none, none, none}}},
        {Pic::Paula,
         {{78, 7, Pic::Paula, Pic::Myst, none, none},
          {79, 7, Pic::Paula, Pic::Myst, none, Pic::Marlee},
          {83, 7, Pic::Paula, Pic::Myst, none, Pic::Marlee},
          {84, 7, Pic::Paula, none, none, none}}},
        {Pic::Frank,
         {{99, 7, Pic::Frank, none, none, none},
          {107, 7, Pic::Frank, none, none, none},
          {108, 6, Pic::Frank, Pic::Ryu, none, none},
          {117, 6, Pic::Frank, Pic::Ryu, none, none}}},
        {Pic::Ryu,
         {{140, 7, Pic::Ryu, Pic::Myst, none, none},
          {141, 7, Pic::Ryu, none, none, none},
          {142, 6, Pic::Ryu, Pic::Marlee, none, none},
          {143, 6, Pic::Ryu, Pic::Marlee, none, none},
          {144, 5, Pic::Ryu, none, none, none},
          {149, 5, Pic::Ryu, none, none, none}}},
        {Pic::Jo,
         {{171, 7, Pic::Jo, Pic::Myst, none, none},
          {172, 7, Pic::Jo, none, none, none},
          {173, 2, Pic::Jo, none, none, none},
          {178, 2, Pic::Jo, none, none, none}}},
        {Pic::Nina,
         {{205, 7, Pic::Nina, Pic::Myst, none, none},
          {206, 7, Pic::Nina, Pic::Paula, none, none},
          {217, 7, Pic::Nina, Pic::Paula, none, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trainer " << c.trainer);
        auto s = loadScene(c.trainer, 8);
        const auto views = playEnding(*s, planOf(c.trainer, 8));
        for (const Expect& e : c.expects) {
            SCOPED_TRACE(e.step);
            const CutsceneView& v = views.at(e.step);
            EXPECT_EQ(v.backdrop, e.backdrop);
            EXPECT_EQ(v.figures[ScenePlace::Player].index, e.player);
            EXPECT_EQ(v.figures[ScenePlace::Other].index, e.other);
            EXPECT_EQ(v.figures[ScenePlace::Joiner].index, e.joiner);
            EXPECT_EQ(v.figures[ScenePlace::Joiner2].index, e.joiner2);
            // Besides the index, a shown player figure must use `img9` and a shown opponent
            // `img8`.
            if (v.figures[ScenePlace::Player].visible()) {
                EXPECT_EQ(v.figures[ScenePlace::Player].group, img9);
            }
            if (v.figures[ScenePlace::Other].visible()) {
                EXPECT_EQ(v.figures[ScenePlace::Other].group, img8);
            }
        }
    }
}

TEST(StoryScenes, FranksEndingHasNoMystAndRepeatsOneLine) {
    auto s = loadScene(Pic::Frank, 8);
    const auto views = playEnding(*s, planOf(Pic::Frank, 8));
    for (const auto& [step, v] : views) {
        for (const FigureView& f : v.figures) {
            EXPECT_NE(f.index, Pic::Myst) << "step " << step;
        }
    }
    // Steps 101 and 107 share the repeated line that makes Frank's line count one short. Frank
    // speaks from 100 to 107, and Ryu takes over at 108, where the backdrop changes.
    EXPECT_EQ(views.at(101).line, views.at(107).line);
    for (int step = 100; step <= 107; ++step) {
        EXPECT_EQ(views.at(step).portrait, Pic::Frank) << step;
    }
    EXPECT_EQ(views.at(108).portrait, Pic::Ryu);
}

TEST(StoryScenes, EndingSpeakersByStep) {
    struct Case {
        int trainer;
        int step;
        int speaker;
    };
    // Step 170 of Jo's ending is spoken by Kitty, who has no figure.
    const Case cases[] = {
        {Pic::Jo, 170, kKitty},         {Pic::Jo, 169, Pic::Myst},    {Pic::Jo, 171, Pic::Myst},
        {Pic::Marlee, 40, Pic::Marlee}, {Pic::Marlee, 47, Pic::Jo},   {Pic::Marlee, 51, Pic::Kan},
        {Pic::Kan, 21, Pic::Marlee},    {Pic::Kan, 30, Pic::Kan},     {Pic::Kan, 31, Pic::Kan},
        {Pic::Paula, 79, Pic::Marlee},  {Pic::Paula, 84, Pic::Paula}, {Pic::Ryu, 143, Pic::Marlee},
        {Pic::Ryu, 149, Pic::Ryu},      {Pic::Nina, 206, Pic::Paula}, {Pic::Nina, 217, Pic::Nina},
    };
    for (const Case& c : cases) {
        auto s = loadScene(c.trainer, 8);
        const auto views = playEnding(*s, planOf(c.trainer, 8));
        EXPECT_EQ(views.at(c.step).portrait, c.speaker) << "trainer " << c.trainer << " step " << c.step;
    }
    // Marlee and Myst talk from 43 to 46; Jo and Kan have their say after.
    auto marlee = loadScene(Pic::Marlee, 8);
    const auto views = playEnding(*marlee, planOf(Pic::Marlee, 8));
    std::set<int> talk, protest, brother;
    for (int step = 43; step <= 46; ++step) {
        talk.insert(views.at(step).portrait);
    }
    for (int step = 47; step <= 50; ++step) {
        protest.insert(views.at(step).portrait);
    }
    for (int step = 51; step <= 56; ++step) {
        brother.insert(views.at(step).portrait);
    }
    EXPECT_EQ(talk, (std::set<int>{Pic::Marlee, Pic::Myst}));
    EXPECT_TRUE(protest.count(Pic::Jo));
    EXPECT_TRUE(brother.count(Pic::Kan));
}

TEST(StoryScenes, EndingIgnoresKeysUntilTheEndThenReturnsToTheTitle) {
    const ScenePlan& plan = planOf(Pic::Ryu, 8);
    auto s = loadScene(Pic::Ryu, 8);
    std::map<int, QString> creditLines;
    while (s->player->step() < kCreditsLastStep + 3) {
        // A key is tried before every tick. Until step 1010 it must return `None` and leave the
        // ending open. Beyond that, at THE END, it returns `ToTitle` and closes. `kCreditsLastStep
        // + 3` only bounds the loop.
        EXPECT_EQ(s->player->keyPressed(),
                  s->player->step() > 1010 ? CutsceneEnd::ToTitle : CutsceneEnd::None)
            << "at step " << s->player->step();
        if (s->player->closed()) {
            break;
        }
        EXPECT_EQ(s->player->tick(), CutsceneEnd::None);
        if (s->player->step() >= kCreditsFirstStep) {
            creditLines[s->player->step()] = s->player->view().line;
        }
    }
    EXPECT_TRUE(s->player->closed());
    EXPECT_EQ(s->player->step(), kCreditsLastStep);
    // 13 credit steps were recorded, 999 to 1011.
    ASSERT_EQ(creditLines.size(), 13u);
    const QString password = QStringLiteral("Use code MOLTQ for the character editor.");
    for (const auto& [step, line] : creditLines) {
        // The code line is on steps 1009 and 1010 and no other.
        EXPECT_EQ(line == password, step == 1009 || step == 1010) << step;
    }
    EXPECT_EQ(creditLines.at(1005), QStringLiteral("No chickens were harmed in the making of this game"));
    EXPECT_EQ(creditLines.at(1007), QStringLiteral("THANKS FOR PLAYING!!!"));
    EXPECT_EQ(creditLines.at(1011), QStringLiteral("THE END"));
    // The first credit step shows no text.
    EXPECT_TRUE(creditLines.at(999).isEmpty());
    EXPECT_GT(plan.end, plan.load);
    // A key that leads to the title plays no music.
    EXPECT_EQ(s->game.sound.music, std::vector<int>{16}) << "keys in the ending play nothing";
}

TEST(StoryScenes, TheEndStaysAndAnyKeyThenLeaves) {
    auto s = loadScene(Pic::Nina, 8);
    // The loop ends only once `step()` reaches `kCreditsLastStep + 5`, so ticks go on counting
    // past the last credit while THE END stays shown.
    while (s->player->step() < kCreditsLastStep + 5) {
        s->player->tick();
    }
    EXPECT_EQ(s->player->view().line, QStringLiteral("THE END"));
    EXPECT_EQ(s->player->view().portrait, kKitty);
    EXPECT_EQ(s->player->keyPressed(), CutsceneEnd::ToTitle);
    EXPECT_TRUE(s->player->closed());
}

TEST(StoryScenes, WithoutASceneNothingHangs) {
    // Another level only plays track 1; with no scene the first tick lets the fight start.
    for (const auto& [trainer, level] : std::vector<std::pair<int, int>>{
             {Pic::Frank, 5}, {Pic::Frank, 0}, {Pic::Custom, 6}, {Pic::Myst, 7}, {200, 6}}) {
        SCOPED_TRACE(testing::Message() << trainer << " at " << level);
        auto s = loadScene(trainer, level);
        // Each loads only track 1 with an empty view. The first tick closes so the fight can
        // start, playing track 2.
        EXPECT_EQ(s->game.sound.music, std::vector<int>{1});
        EXPECT_TRUE(s->player->view().line.isEmpty());
        EXPECT_TRUE(visiblePlaces(s->player->view()).empty());
        EXPECT_EQ(s->player->tick(), CutsceneEnd::Close);
        EXPECT_EQ(s->game.sound.music, (std::vector<int>{1, 2}));
    }
    // An ending for a trainer without one goes straight to the credits and the way home.
    auto s = loadScene(Pic::Custom, 8);
    // Track 16 plays at once. A key does nothing, and one tick lands on the first credit step with
    // Kitty.
    EXPECT_EQ(s->game.sound.music, std::vector<int>{16});
    EXPECT_EQ(s->player->keyPressed(), CutsceneEnd::None);
    s->player->tick();
    EXPECT_EQ(s->player->step(), kCreditsFirstStep);
    EXPECT_EQ(s->player->view().portrait, kKitty);
}

// ---- Content shared by both ----

TEST(CutsceneContent, EveryPictureExists) {
    // A speaker must be a portrait in the `img` group. A backdrop may be `kNoPicture` or 0 to 11.
    // A figure change may hide a place with `kNoPicture` or must name a held picture.
    auto checkLine = [](const ScriptLine& line) {
        EXPECT_TRUE(PictureLibrary::holds(img, line.speaker)) << "portrait " << line.speaker;
        EXPECT_TRUE(line.backdrop == kNoPicture || (line.backdrop >= 0 && line.backdrop < 12));
        for (const FigureChange& f : line.figures) {
            EXPECT_TRUE(f.index == kNoPicture || PictureLibrary::holds(f.group, f.index))
                << "figure " << f.index << " at " << f.place;
        }
    };
    for (const IntroScene& scene : IntroScenes()) {
        // Intro scenes always have a real backdrop, and their figures stand only at places 0 to 5.
        EXPECT_TRUE(scene.backdrop >= 0 && scene.backdrop < 12);
        for (const FigureChange& f : scene.figures) {
            EXPECT_TRUE(PictureLibrary::holds(f.group, f.index)) << f.index;
            EXPECT_TRUE(f.place >= 0 && f.place <= 5);
        }
        for (const ScriptLine& line : scene.lines) {
            checkLine(line);
        }
    }
    for (const StoryScene& scene : StoryScenes()) {
        // Each story scene's trainer must have a figure in `img9`.
        EXPECT_TRUE(PictureLibrary::holds(img9, scene.trainer));
        checkLine(scene.opening);
        for (const ScriptLine& line : scene.lines) {
            checkLine(line);
        }
    }
    EXPECT_TRUE(PictureLibrary::holds(img, kKitty));
}

TEST(CutsceneContent, EveryLineFitsItsLabel) {
    const QFont font = GameFont(QStringLiteral("Arial"), kCutsceneLinePointSize, true);
    // 21 pixels matches the size the intro screen test checks on its label.
    ASSERT_EQ(QFontInfo(font).pixelSize(), 21);
    const QFontMetrics metrics(font);
    // The box has the label's size at the origin, so only its width and height matter.
    const QRect box(0, 0, kCutsceneLineRect.width(), kCutsceneLineRect.height());
    std::vector<QString> lines = allIntroLines();
    const std::vector<QString> story = allStoryLines();
    lines.insert(lines.end(), story.begin(), story.end());
    // 45 intro lines, and 218 story lines, which equals the sum of `lines` over every plan, ending
    // at the last scene's end step 218, followed by the credits.
    EXPECT_EQ(lines.size(), 45u + 218u + kCredits.size()) << "every line of both scripts";
    for (const QString& line : lines) {
        // Lines are measured wrapped and centred, as the label shows them, and must fit both width
        // and height.
        const QRect used = metrics.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, line);
        EXPECT_LE(used.width(), box.width()) << line.toStdString();
        EXPECT_LE(used.height(), box.height()) << line.toStdString();
        // Plain text: the label shows what it is given, nothing the writer did not mean.
        for (QChar ch : line) {
            // Only printable ASCII is allowed, 0x20 to 0x7e.
            EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7f) << line.toStdString();
        }
        EXPECT_FALSE(line.contains(QLatin1Char('<'))) << line.toStdString();
    }
}
