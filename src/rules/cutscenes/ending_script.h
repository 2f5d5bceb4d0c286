#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "platform/sim_clock.h"
#include "rules/core/game_state.h"
#include "rules/core/sound.h"
#include "rules/cutscenes/cutscene_view.h"

struct GameContext;

// Figure places of the story scenes.
namespace ScenePlace {
constexpr int Joiner = 0;  // pic(0): a third person joining
constexpr int Other = 1;   // pic(1): the other party, img8
constexpr int Joiner2 = 2; // pic(2): another person joining
constexpr int Player = 11; // pic(11): the player's trainer, img9
} // namespace ScenePlace

// The three story levels that have a scene.
constexpr int kTownSceneLevel = 6;  // before the town championship
constexpr int kFinalSceneLevel = 7; // before the final
constexpr int kEndingLevel = 8;     // after the final was won

// One scene as the writer sees it: who plays it and when, its opening line (shown at load) and the lines
// that follow, one per step. The step after the last line is the scene's end marker.
struct StoryScene {
    byte_t trainer; // TrainerPic of the player
    int level;      // GameLevel
    ScriptLine opening;
    std::vector<ScriptLine> lines;
    bool playerAtLoad = true; // pic(11) shows the player's trainer at load
    bool otherAtLoad = true;  // pic(1) shows the town champion or Myst at load
};

// All scenes in the order of the script; see ending_story.cpp.
const std::vector<StoryScene>& StoryScenes();

// A scene placed in the numbered script: load sets Step to `loadStep`; the steps after it show `lines`;
// `endStep` is its end marker.
struct PlacedScene {
    const StoryScene* scene;
    int loadStep;
    int endStep;
};

enum class EndingStepKind {
    Line,        // show a line (and its changes)
    CloseScene,  // end of a scene before a fight: music 2, close
    EndingMarker // end of an ending: clear the screen, credits follow
};

struct EndingStep {
    EndingStepKind kind;
    const ScriptLine* line = nullptr; // for Line
};

// The one numbered script: steps 1 .. kLastSceneStep and the scenes placed in it, built once.
struct EndingScript {
    std::vector<PlacedScene> scenes;
    std::vector<EndingStep> steps; // index = step number; [0] is no step
};
const EndingScript& TheEndingScript();
constexpr int kLastSceneStep = 218;

// The scene of a trainer at a level; nothing when there is none.
std::optional<PlacedScene> FindScene(int trainer, int level);

// Music, backdrop and pic(1) at load, by GameLevel 6..8.
struct SceneSetup {
    int level;
    int music;
    int backdrop;
};
inline constexpr std::array<SceneSetup, 3> kSceneSetups{{
    {kTownSceneLevel, 1, 6},
    {kFinalSceneLevel, 1, 7},
    {kEndingLevel, 16, 7},
}};
constexpr int kSceneMusicOtherwise = 1;
constexpr int kAfterSceneMusic = Music::Menu;

// The credits: one every other step from 999, each shown twelve seconds.
struct Credit {
    int step;
    int portrait; // kNoPicture: unchanged
    const char* line;
};
inline constexpr std::array<Credit, 7> kCredits{{
    {999, kKittyPic, ""},
    {1001, kNoPicture, ""},
    {1003, kNoPicture, ""},
    {1005, kNoPicture, "No chickens were harmed in the making of this game"},
    {1007, kNoPicture, "THANKS FOR PLAYING!!!"},
    {1009, kNoPicture, "Use code MOLTQ for the character editor."},
    {1011, kNoPicture, "THE END"},
}};
constexpr int kCreditsFirstStep = 999;
constexpr int kCreditsLastStep = 1011;

// The story scene screen as it plays: load in the constructor (by GameLevel and TrainerPic), then one tick
// per kCutsceneTickMs, driven by the screen.
class EndingPlayer {
public:
    // Plays the scene SceneLevel asks for (and clears it), else the one of GameLevel.
    explicit EndingPlayer(GameContext& ctx);

    CutsceneEnd tick();
    CutsceneEnd keyPressed();

    int step() const { return step_; }
    bool closed() const { return closed_; }
    const CutsceneView& view() const { return view_; }
    // tmrShow: runs from load until the screen closes.
    TickTimer timer() const { return {!closed_, kCutsceneTickMs}; }
    // The scene that plays; nothing when the trainer has none at this level.
    const std::optional<PlacedScene>& scene() const { return scene_; }

private:
    void startCredits();
    CutsceneEnd close(CutsceneEnd how);

    GameContext& ctx_;
    int level_;
    std::optional<PlacedScene> scene_;
    CutsceneView view_;
    int step_ = 0;
    bool closed_ = false;
};
