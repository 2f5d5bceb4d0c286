#pragma once

#include <vector>

#include "rules/core/sound.h"

#include "platform/sim_clock.h"
#include "rules/cutscenes/cutscene_view.h"

struct GameContext;

// One scene of the intro: a backdrop, the figures standing in it and the lines said there.
struct IntroScene {
    int backdrop; // `battle` arena
    std::vector<FigureChange> figures;
    std::vector<ScriptLine> lines;
};

// The intro's scenes in order. The first is set up at load, which also shows its first line; every later
// line takes one step.
const std::vector<IntroScene>& IntroScenes();

enum class IntroStepKind {
    Line,  // the next line, after a scene change when `sceneChange`
    Hold,  // the last line stays one step more
    Close, // music 2, close
};

struct IntroStep {
    IntroStepKind kind;
    int scene = 0; // index into IntroScenes()
    int line = 0;  // index into that scene's lines
    bool sceneChange = false;
};

// Every step of the intro by step number, derived once from the scenes: the lines after the first, one
// step that holds the last line, and the step that closes.
const std::vector<IntroStep>& IntroSteps();

constexpr int kIntroMusic = Music::Intro;
constexpr int kTitleMusic = Music::Menu;

// The intro as it plays: load in the constructor, then one tick per kCutsceneTickMs, driven by the screen.
class IntroPlayer {
public:
    explicit IntroPlayer(GameContext& ctx);

    // Carries out the step `step()` and moves on.
    CutsceneEnd tick();
    // Any key, at any step, closes.
    CutsceneEnd keyPressed();

    // The next step to carry out; 0 at load.
    int step() const { return step_; }
    bool closed() const { return closed_; }
    const CutsceneView& view() const { return view_; }
    // tmrShow: runs from load until the intro closes.
    TickTimer timer() const { return {!closed_, kCutsceneTickMs}; }

private:
    void showScene(int scene);
    CutsceneEnd close();

    GameContext& ctx_;
    CutsceneView view_;
    int step_ = 0;
    bool closed_ = false;
};
