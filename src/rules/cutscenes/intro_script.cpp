/*
 * Builds the intro cutscene's script once and plays it. makeScenes lists seven scenes. Each scene
 * has an arena backdrop, figures placed by position and a run of spoken lines. makeSteps flattens
 * the scenes into one step per line after the very first, then a Hold step and a Close step. Both
 * tables live in function-local statics shared by every IntroPlayer. The constructor starts the
 * intro music, sets up scene 0 and applies its first line; each tick then carries out the next
 * step, and either the Close step or a key press switches to the title music and reports Close.
 */
#include "rules/cutscenes/intro_script.h"

#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"

namespace {
// Arenas of the `battle` group.
constexpr int kDesert = 0;
// Values here are only ever stored in IntroScene::backdrop; the arenas the intro does not visit
// are left unnamed.
constexpr int kPlains = 2;
constexpr int kForest = 3;
constexpr int kVolcano = 5;
constexpr int kTown = 6;
constexpr int kCastle = 7;
constexpr int kRuins = 10;

// Chicken sprites of the `Tiles` group: a dark chicken (also Kan's new one) and a sky chicken, facing down.
constexpr int kDarkChicken = 135;
constexpr int kSkyChicken = 126;

// Each scene is {backdrop, figures, lines}, and a figure is {place, picture group, picture index}.
// Places are written straight into view_.figures by showScene, which clears only places 0 to 5
// beforehand. A figure at a higher place would therefore survive into later scenes.
std::vector<IntroScene> makeScenes() {
    using enum PicGroup;
    return {
        // Jo on the plains where he lost his bet, Myst and two chickens beside him.
        {kPlains,
         {{1, img9, Pic::Jo}, {3, img8, Pic::Myst}, {4, Tiles, kDarkChicken}, {5, Tiles, kSkyChicken}},
         {
             Say(Pic::Jo, "Its been so many years...  I still remember the day I made that bet, right here."),
             Say(Pic::Jo, "I told her no girl would ever beat me.  She beat me before sundown."),
             Say(Pic::Jo, "Now that same girl has been the champion for five years running."),
             Say(Pic::Jo, "Myst.  The first woman ever to win the title."),
             Say(Pic::Jo, "I have faced her in the final before, and I lost.  I will not lose again."),
             Say(Pic::Jo, "My chickens are drilled and disciplined.  They do not flinch."),
             Say(Pic::Jo, "This year, Myst, no girl is going to beat me.  Not even you."),
         }},
        // Myst alone in her castle, with Kitty.
        {kCastle,
         {{0, img9, Pic::Myst}},
         {
             Say(Pic::Myst, "Another year, another tournament.  Five years I have held this title."),
             Say(Pic::Myst, "They come from the desert, the forest and the volcano...  and they all fall."),
             Say(Pic::Myst, "Once I fought so that I could eat.  Now I fight because nobody can stop me."),
             Say(Pic::Myst, "Some nights I wonder what I left behind to get here."),
             Say(Pic::Myst, "There was a little girl once...  No.  That road is closed."),
             Say(Pic::Myst, "Let the challengers come.  This castle has never fallen while I stood in it."),
             Say(Pic::Myst, "Kitty, do you think anyone will beat me this year?"),
             Say(kKittyPic, "Meow!?  Meowwww!"),
             Say(Pic::Myst, "Ha ha ha!  You are right, Kitty.  Not a chance."),
         }},
        // Kan and his sister Marlee in the desert, with Kan's chicken.
        {kDesert,
         {{0, img9, Pic::Kan}, {1, img9, Pic::Marlee}, {2, Tiles, kDarkChicken}},
         {
             Say(Pic::Kan, "Marlee, look at him!  A dark chicken from the caves, fast as a shadow, and he is "
                           "all mine."),
             Say(Pic::Marlee,
                 "He's beautiful, Kan.  But last year you had a demon, and Myst still beat you."),
             Say(Pic::Marlee, "Everyone says you nearly had her.  Nearly."),
             Say(Pic::Kan, "One more hit!  That's all I needed.  This year it won't even be close."),
             Say(Pic::Kan, "I'm going to be the best fighter of chickens there ever was!"),
             Say(Pic::Marlee, "I'm entering too, you know.  I want to fight Myst myself."),
             Say(Pic::Marlee, "She showed everyone that a girl can win it.  She's the reason I started."),
             Say(Pic::Kan, "Ha!  Then I'll see you in the final, little sister.  Try to keep up!"),
         }},
        // Paula in town, speaking to her late father.
        {kTown,
         {{3, img9, Pic::Paula}},
         {
             Say(Pic::Paula, "Father, the town looks just the way you left it.  The banners are up again."),
             Say(Pic::Paula,
                 "You built this tournament with your own hands.  Now I fight in it without you."),
             Say(Pic::Paula, "I found your old training book.  I read a page of it every night."),
             Say(Pic::Paula, "I miss you.  Every single day."),
             Say(Pic::Paula, "Watch over me, Father.  I will bring the title home to the Rose family."),
         }},
        // Ryu at the volcano, weighing what the title is worth.
        {kVolcano,
         {{1, img9, Pic::Ryu}},
         {
             Say(Pic::Ryu, "Win the title and the prize money is mine.  Not bad at all."),
             Say(Pic::Ryu, "But money is just money.  Fame lasts forever."),
             Say(Pic::Ryu, "My face on every poster in town...  Now that's a prize."),
             Say(Pic::Ryu, "And where there is fame, there are pretty girls.  Lots of them."),
             Say(Pic::Ryu, "Money, fame or girls?  Why choose?  I'll win all three."),
         }},
        // Nina in the ruins where she was found.
        {kRuins,
         {{3, img8, Pic::Nina}},
         {
             Say(Pic::Nina, "This is where they found me.  A baby in a basket, left in these ruins."),
             Say(Pic::Nina, "No letter.  No name.  Only this sword lying beside me."),
             Say(Pic::Nina, "There is a rose on its hilt.  The crest of the Rose family."),
             Say(Pic::Nina, "Somebody in that family knows who I am."),
             Say(Pic::Nina, "Mother...  Father...  I don't even know your faces."),
             Say(Pic::Nina, "If I have to win the whole tournament to find you, then I will."),
         }},
        // Frank in his forest.
        {kForest,
         {{0, img9, Pic::Frank}},
         {
             Say(Pic::Frank, "Thirty years I have raised chickens in these woods.  The forest trains them."),
             Say(Pic::Frank, "The young ones chase speed.  I build strength, and let the land do the rest."),
             Say(Pic::Frank, "Myst has held that title for five years.  Nobody has even made her sweat."),
             Say(Pic::Frank, "Maybe it takes an old hand to show her how it's done."),
             Say(Pic::Frank, "Time to sign up for the tournament!"),
         }},
    };
}

// Walks every scene's lines in order and emits one Line step per line. With the scenes above (7,
// 9, 8, 5, 5, 6 and 5 lines, 45 in all), the skipped first line leaves 44 Line steps; Hold and
// Close make 46 steps.
std::vector<IntroStep> makeSteps() {
    std::vector<IntroStep> steps;
    // Calling IntroScenes() here builds the scenes static first if it does not exist yet.
    const auto& scenes = IntroScenes();
    for (int s = 0; s < static_cast<int>(scenes.size()); ++s) {
        // The very first line is shown at load, not by a step.
        for (int l = s == 0 ? 1 : 0; l < static_cast<int>(scenes[s].lines.size()); ++l) {
            steps.push_back({IntroStepKind::Line, s, l, l == 0});
        }
    }
    // Hold does nothing when taken, so the last line stays on screen for one extra tick before
    // Close.
    steps.push_back({IntroStepKind::Hold});
    steps.push_back({IntroStepKind::Close});
    return steps;
}

} // namespace

// Built on first call and kept for the program's life; initialization of a function-local static
// runs once, even with concurrent first calls.
const std::vector<IntroScene>& IntroScenes() {
    static const std::vector<IntroScene> scenes = makeScenes();
    return scenes;
}

// Derived from IntroScenes(), so both tables stay in step as long as the scenes vector is not
// changed after the first call.
const std::vector<IntroStep>& IntroSteps() {
    static const std::vector<IntroStep> steps = makeSteps();
    return steps;
}

IntroPlayer::IntroPlayer(GameContext& ctx) : ctx_(ctx) {
    PlayTrack(ctx_, kIntroMusic);
    showScene(0);
    ApplyLine(view_, IntroScenes().front().lines.front());
}

// Clears places 0 through 5 so figures from the previous scene disappear, then sets the backdrop
// and writes each listed figure at its place.
void IntroPlayer::showScene(int scene) {
    const IntroScene& s = IntroScenes()[scene];
    for (int place = 0; place <= 5; ++place) {
        view_.figures[place] = {};
    }
    view_.backdrop = s.backdrop;
    for (const FigureChange& f : s.figures) {
        view_.figures[f.place] = {f.group, f.index};
    }
}

// Returns None for every step except Close. Once closed, or past the last step, further ticks do
// nothing. Setting closed_ also turns off timer(), so the screen's timer stops.
CutsceneEnd IntroPlayer::tick() {
    const auto& steps = IntroSteps();
    if (closed_ || step_ >= static_cast<int>(steps.size())) {
        return CutsceneEnd::None;
    }
    // step_ advances before the step runs, so step() already names the following step while this
    // one is carried out.
    const IntroStep& taken = steps[step_++];
    switch (taken.kind) {
    case IntroStepKind::Line:
        if (taken.sceneChange) {
            showScene(taken.scene);
        }
        ApplyLine(view_, IntroScenes()[taken.scene].lines[taken.line]);
        return CutsceneEnd::None;
    case IntroStepKind::Hold:
        return CutsceneEnd::None;
    case IntroStepKind::Close:
        return close();
    }
    // Reached only if kind holds a value outside the three enumerators.
    return CutsceneEnd::None;
}

// Works at any step but closes only once, so a second key press after closing does not restart the
// title music.
CutsceneEnd IntroPlayer::keyPressed() {
    return closed_ ? CutsceneEnd::None : close();
}

// closed_ is set first so that every later tick or key press returns None; the intro track is
// replaced by the title track.
CutsceneEnd IntroPlayer::close() {
    closed_ = true;
    PlayTrack(ctx_, kTitleMusic);
    return CutsceneEnd::Close;
}
