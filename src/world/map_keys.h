#pragma once

#include <QString>
#include <functional>

#include "world/map_walk.h"

struct GameContext;
struct Weather;

// What the map screen must open or show after a key; the handler has done the rest.
enum class MapCommand {
    None,        // an ignored key, or a bump
    Dialogue,    // the dialogue box is open: the key goes to it and nothing else happens
    Menu,        // in-game menu
    Options,     // options screen
    AreaList,    // choose-area screen
    Status,      // status screen
    Save,        // save screen (SaveMode is set)
    SaveRefused, // "I can only save in town." spoken by the player's trainer
    Stepped,     // the hero took a step; the handler ran every step rule
    StepFailed,  // the map behind a door or stairs could not be loaded; `failure` says why
};

struct MapKeyResult {
    MapCommand command = MapCommand::None;
    StepResult step;
};

// The parts of a step that other rules and the screen own, called in the handler's order.
struct MapStepHooks {
    std::function<void()> catchCheck;   // the wild chicken
    std::function<void()> tutorialStep; // only while StoryStep is below 50
    std::function<void()> redraw;
    std::function<void(Place)> arrive; // a place trigger fired
};

// The map's key handler: the dialogue box first, then Select/Esc, F8, F3, F2, F5, the step lock, and a step
// with its sounds, cloud shift, catch check, tutorial step, lock start, redraw and place trigger.
MapKeyResult HandleMapKey(GameContext& ctx, int key, bool dialogueOpen, StepLock& lock, Weather& weather,
                          const MapStepHooks& hooks);
