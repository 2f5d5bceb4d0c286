#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "rules/world/story_on_map.h"

struct GameContext;
class DialogueBoxView;
class QWidget;

// What the map screen hosts for the story: the dialogue box on its map picture, the wild chicken's two
// timers, and the story seam (ctx.dialogue) while the map is loaded. The map forwards keys, step rules and
// place talks to `story`; `redraw` is called when the wild chicken moved or was caught.
//
// In the map screen: load step 2 calls story.mapLoaded(); the key handler gives every key to story.key()
// first (it takes them all while story.box.open); the step rules call story.catchCheck() and
// story.tutorialStep(); a townsperson's place calls story.talkAt(AreaId, HeroX, HeroY); the area list's
// move calls story.travelled(); the view draws the chicken while story.timers.chickenOut().
class StoryMapHost : public QObject {
    Q_OBJECT
public:
    StoryMapHost(GameContext& ctx, QWidget& mapPicture, QObject* parent = nullptr);
    ~StoryMapHost() override;

    StoryOnMap story;
    DialogueBoxView* view = nullptr;
    QTimer tmrRandChicken;
    QTimer tmrChicken;
    std::function<void()> redraw;

    // Mirrors the model onto the box and the timers.
    void sync();
    // The two timers' handlers.
    void spawnTimerFired();
    void chickenTimerFired();

private:
    void mirror(QTimer& timer, const TickTimer& model);
    GameContext& ctx_;
};
