/*
 * Hosts the map's story model: it puts a DialogueBoxView on the map picture, wires its answers and
 * the two Qt timers back into `story`, and mirrors the model onto them in sync(). The model calls
 * `changed` after it changes, so every model step ends in sync(), which repaints the box, starts
 * or stops each QTimer to match its TickTimer, and asks for a redraw when the chicken timer stops.
 * While this host exists, its story is the context's dialogue seam.
 */
#include "screens/world/story_map_host.h"

#include "rules/core/game_context.h"
#include "screens/world/dialogue_box_view.h"

StoryMapHost::StoryMapHost(GameContext& ctx, QWidget& mapPicture, QObject* parent)
    : QObject(parent), story(ctx), ctx_(ctx) {
    view = new DialogueBoxView(ctx.pictures, &mapPicture);
    tmrRandChicken.setObjectName(QStringLiteral("tmrRandChicken"));
    tmrChicken.setObjectName(QStringLiteral("tmrChicken"));
    connect(view, &DialogueBoxView::okClicked, this, [this] { story.clickOk(); });
    connect(view, &DialogueBoxView::noClicked, this, [this] {
        // No is passed on only while the model shows the No choice, so a click on a hidden or
        // plain-message No does nothing.
        if (story.box.noVisible) {
            story.clickNo();
        }
    });
    connect(view, &DialogueBoxView::hovered, this, [this](DialogAnswer answer) { story.hover(answer); });
    connect(&tmrRandChicken, &QTimer::timeout, this, &StoryMapHost::spawnTimerFired);
    connect(&tmrChicken, &QTimer::timeout, this, &StoryMapHost::chickenTimerFired);
    // Hooked before the story is published and first synced, so any later model change reaches the
    // view and timers.
    story.changed = [this] { sync(); };
    ctx_.dialogue = &story;
    // The first mirror makes the box and timers match the model's starting state.
    sync();
}

StoryMapHost::~StoryMapHost() {
    // The seam is cleared only if it still points at this story, so a dialogue registered after
    // this one stays in place.
    if (ctx_.dialogue == &story) {
        ctx_.dialogue = nullptr;
    }
}

void StoryMapHost::spawnTimerFired() {
    // A spawned chicken shows at the next draw (its first step, or the hero's), not at once.
    story.spawnTick();
}

void StoryMapHost::chickenTimerFired() {
    story.chickenStep();
    if (redraw) {
        redraw();
    }
}

void StoryMapHost::mirror(QTimer& timer, const TickTimer& model) {
    if (!model.running) {
        timer.stop();
        return;
    }
    // A running timer keeps its schedule unless its interval changed.
    if (!timer.isActive() || timer.interval() != model.interval) {
        timer.start(model.interval);
    }
}

void StoryMapHost::sync() {
    view->showModel(story.box);
    // Read before mirroring, so a running-to-stopped change of the chicken timer can be seen
    // below.
    const bool chickenWasOut = tmrChicken.isActive();
    mirror(tmrRandChicken, story.timers.spawn);
    mirror(tmrChicken, story.timers.chicken);
    if (redraw && chickenWasOut && !tmrChicken.isActive()) {
        redraw(); // caught or gone: the chicken leaves the view
    }
}
