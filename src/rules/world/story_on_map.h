#pragma once

#include <QString>
#include <deque>
#include <functional>

#include "rules/core/story_dialogue.h"
#include "rules/world/dialogue.h"
#include "rules/world/wild_chicken.h"

struct GameContext;

// Everything the map screen hosts for the story: the dialogue box, the wild chicken's two timers, the
// tutorial and the townsfolk. The screen forwards its events here and redraws from `box` and `timers`
// whenever `changed` is called.
class StoryOnMap : public StoryDialogue {
public:
    explicit StoryOnMap(GameContext& ctx);

    DialogueBox box;
    WildChickenTimers timers;
    // Called after anything the screen shows may have changed (box, timers, the chicken's place).
    std::function<void()> changed;

    // The map has loaded: greets the player of a fresh training game in town.
    void mapLoaded();
    // A line spoken by the player's trainer (fight outcome, refusals, place messages).
    void sayTrainerLine(const QString& text);
    // The seam the rest of the game speaks through while the map is loaded.
    void showMessage(const QString& text, int portrait, const QString& name) override;
    void askQuestion(const QString& text, int portrait, const QString& name) override;

    // A key while the box is open; true when the box took it (it takes every key while open).
    bool key(int vk);
    void clickOk();
    void clickNo();
    void hover(DialogAnswer answer);

    // Step rules the map's key handler calls in its order. The catch check is true when the wild chicken
    // was met; the tutorial speaks only while it runs.
    bool catchCheck();
    void tutorialStep();
    // The hero arrived on a townsperson's cell; false when nobody stands there.
    bool talkAt(int area, int x, int y);

    // The two timers fired.
    void spawnTick();
    void chickenStep();
    // The area list moved the hero: a chicken that is out is gone; the spawn timer runs only in a wild area.
    void areaChanged();
    // The area list moved the hero: areaChanged, and the tutorial greets the new area at once rather
    // than after the first step there.
    void travelled();

private:
    void notify();
    // Shows the next waiting line once the box has closed.
    void showQueued();
    GameContext& ctx_;
    // Lines that came while a message was up: each follows when the player has read the one before.
    std::deque<Speech> queued_;
};
