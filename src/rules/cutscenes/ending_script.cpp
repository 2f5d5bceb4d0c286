/*
 * Turns the story scenes into one numbered list of steps and plays a scene on it. The constructor
 * picks the scene from the level and the trainer picture, sets the music, the backdrop and the
 * figures shown at load, and puts the step counter on the scene's load step. Each tick moves one
 * step: it shows a line, closes the screen at a close marker, or jumps to the credits at an ending
 * marker. keyPressed closes a scene early, or leaves for the title once the credits are over. The
 * script is built once and shared, and it keeps pointers into the static story scenes.
 */
#include "rules/cutscenes/ending_script.h"

#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"
#include "rules/fight/fight_setup.h"

namespace {
EndingScript buildScript() {
    EndingScript script;
    // Every scene's load step is the end marker of the scene before it; the first loads at 0.
    script.steps.push_back({EndingStepKind::Line, nullptr});
    int step = 0;
    for (const StoryScene& scene : StoryScenes()) {
        const int loadStep = step;
        for (const ScriptLine& line : scene.lines) {
            script.steps.push_back({EndingStepKind::Line, &line});
            ++step;
        }
        script.steps.push_back(
            {scene.level == kEndingLevel ? EndingStepKind::EndingMarker : EndingStepKind::CloseScene});
        ++step;
        // endStep is the marker just pushed. The first scene has four lines, so it gets loadStep 0
        // and endStep 5, and the next scene loads at 5.
        script.scenes.push_back({&scene, loadStep, step});
    }
    return script;
}

const SceneSetup* setupFor(int level) {
    for (const SceneSetup& setup : kSceneSetups) {
        if (setup.level == level) {
            return &setup;
        }
    }
    return nullptr;
}

} // namespace

const EndingScript& TheEndingScript() {
    static const EndingScript script = buildScript();
    return script;
}

std::optional<PlacedScene> FindScene(int trainer, int level) {
    for (const PlacedScene& placed : TheEndingScript().scenes) {
        // The first scene that matches both trainer and level wins.
        if (placed.scene->trainer == trainer && placed.scene->level == level) {
            return placed;
        }
    }
    return std::nullopt;
}

EndingPlayer::EndingPlayer(GameContext& ctx)
    : ctx_(ctx), level_(ctx.state.SceneLevel != 0 ? ctx.state.SceneLevel : ctx.state.GameLevel) {
    // Cleared so that the next screen falls back to GameLevel unless SceneLevel is set again.
    ctx_.state.SceneLevel = 0;
    const int level = level_;
    const int trainer = ctx_.state.TrainerPic;
    const SceneSetup* setup = setupFor(level);
    // Only levels 6, 7 and 8 have a setup. Any other level gets the default track and no scene, so
    // the screen closes on the first tick.
    if (!setup) {
        PlayTrack(ctx_, kSceneMusicOtherwise);
        return;
    }
    PlayTrack(ctx_, setup->music);
    view_.backdrop = setup->backdrop;
    scene_ = FindScene(trainer, level);
    if (!scene_) {
        // A trainer without an ending (a hand-edited save) still gets the credits and the way back.
        if (level == kEndingLevel) {
            // The first tick then lands on 999, the first credit.
            step_ = kCreditsFirstStep - 1;
        }
        return;
    }
    const StoryScene& scene = *scene_->scene;
    step_ = scene_->loadStep;
    if (scene.otherAtLoad) {
        int other = Pic::Myst;
        if (level == kTownSceneLevel) {
            const auto champion = TownChampionFor(trainer);
            other = champion ? champion->pic : kNoPicture;
        }
        view_.figures[ScenePlace::Other] = {PicGroup::img8, other};
    }
    if (scene.playerAtLoad) {
        view_.figures[ScenePlace::Player] = {PicGroup::img9, trainer};
    }
    ApplyLine(view_, scene.opening);
}

CutsceneEnd EndingPlayer::tick() {
    if (closed_) {
        return CutsceneEnd::None;
    }
    ++step_;
    // This check comes before the scene checks, so the credits run whether or not a scene was
    // found. The even steps between credits change nothing.
    if (step_ >= kCreditsFirstStep && step_ <= kCreditsLastStep) {
        for (const Credit& credit : kCredits) {
            if (credit.step == step_) {
                if (credit.portrait != kNoPicture) {
                    view_.portrait = credit.portrait;
                }
                view_.line = QString::fromUtf8(credit.line);
            }
        }
        return CutsceneEnd::None;
    }
    if (!scene_) {
        // Nothing to show before a fight: let the fight start rather than wait on a blank screen.
        if (level_ != kEndingLevel) {
            PlayTrack(ctx_, kAfterSceneMusic);
            return close(CutsceneEnd::Close);
        }
        return CutsceneEnd::None;
    }
    // After the last credit, step_ keeps rising past endStep and nothing more happens until a key
    // is pressed.
    if (step_ <= scene_->loadStep || step_ > scene_->endStep) {
        return CutsceneEnd::None;
    }
    const EndingStep& taken = TheEndingScript().steps[step_];
    switch (taken.kind) {
    case EndingStepKind::Line:
        if (taken.line) {
            ApplyLine(view_, *taken.line);
        }
        return CutsceneEnd::None;
    case EndingStepKind::CloseScene:
        PlayTrack(ctx_, kAfterSceneMusic);
        return close(CutsceneEnd::Close);
    case EndingStepKind::EndingMarker:
        startCredits();
        return CutsceneEnd::None;
    }
    return CutsceneEnd::None;
}

void EndingPlayer::startCredits() {
    view_.portrait = kNoPicture;
    view_.line.clear();
    for (int place : {ScenePlace::Joiner, ScenePlace::Other, ScenePlace::Joiner2, ScenePlace::Player}) {
        view_.figures[place] = {};
    }
    // Jumping to 998 skips every step between the scene's marker and the credits.
    step_ = kCreditsFirstStep - 1;
}

CutsceneEnd EndingPlayer::keyPressed() {
    if (closed_) {
        return CutsceneEnd::None;
    }
    // A key leaves for the title only from step 1011, the last credit, onward. Before that, a key
    // is ignored in an ending but closes any other scene at once.
    if (step_ > kCreditsLastStep - 1) {
        return close(CutsceneEnd::ToTitle);
    }
    if (level_ != kEndingLevel) {
        PlayTrack(ctx_, kAfterSceneMusic);
        return close(CutsceneEnd::Close);
    }
    return CutsceneEnd::None;
}

CutsceneEnd EndingPlayer::close(CutsceneEnd how) {
    closed_ = true;
    return how;
}
