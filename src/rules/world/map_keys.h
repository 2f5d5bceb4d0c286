#pragma once

#include <QString>

#include "rules/world/map_walk.h"

struct GameContext;
struct Weather;
class StoryOnMap;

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
    Stepped,     // the hero took a step: redraw the view, then arrive at `step.place` if there is one
    StepFailed,  // the map behind a door or stairs could not be loaded; `failure` says why
};

struct MapKeyResult {
    MapCommand command = MapCommand::None;
    StepResult step;
    bool caught = false; // the step met the wild chicken: the story's box says so
};

// The map's key handler: the dialogue box first, then Select/Esc, F8, F3, F2, F5, the step lock, and a step
// with its sounds, cloud shift, the story's catch check and tutorial step, and the lock start. What is left
// for the screen (the redraw, then the place) is in the result.
MapKeyResult HandleMapKey(GameContext& ctx, int key, StoryOnMap& story, StepLock& lock, Weather& weather);
