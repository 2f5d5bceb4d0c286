/*
 * Hosts the map's dialogue box and wild-chicken timers, and passes the map screen's events to the
 * dialogue, tutorial, townsfolk and catch rules. Paths that may change the picture end in notify,
 * which calls changed when it is set. Lines that arrive while a message is showing wait in
 * queued_. After clickOk or clickNo, the next waiting line is shown once the box is closed.
 */
#include "rules/world/story_on_map.h"

#include "rules/core/game_context.h"
#include "rules/world/story.h"

StoryOnMap::StoryOnMap(GameContext& ctx) : ctx_(ctx) {}

void StoryOnMap::notify() {
    if (changed) {
        changed();
    }
}

void StoryOnMap::mapLoaded() {
    if (auto speech = OpeningSpeech(ctx_.state)) {
        ShowMessage(ctx_.state, box, *speech);
        notify();
    }
}

void StoryOnMap::sayTrainerLine(const QString& text) {
    const Speech speech = TrainerSpeech(ctx_.state, text);
    showMessage(speech.text, speech.portrait, speech.speaker);
}

void StoryOnMap::showMessage(const QString& text, int portrait, const QString& name) {
    // A message that is up is read first; nothing replaces it unseen.
    if (box.open && ctx_.state.DialogMode == DialogModeId::Message) {
        queued_.push_back(Speech{name, portrait, text});
        return;
    }
    ShowMessage(ctx_.state, box, Speech{name, portrait, text});
    notify();
}

void StoryOnMap::showQueued() {
    // Runs only once the box is closed and something waits; callers notify afterwards.
    if (box.open || queued_.empty()) {
        return;
    }
    ShowMessage(ctx_.state, box, queued_.front());
    queued_.pop_front();
}

void StoryOnMap::askQuestion(const QString& text, int portrait, const QString& name) {
    AskQuestion(ctx_.state, box, Speech{name, portrait, text});
    notify();
}

bool StoryOnMap::key(int vk) {
    if (!box.open) {
        return false;
    }
    // Keeps the old highlight so that a key which only moves the selection still causes a redraw.
    const DialogAnswer before = box.highlighted;
    if (const auto click = DialogKey(ctx_.state, box, vk)) {
        *click == DialogAnswer::Ok ? clickOk() : clickNo();
    } else if (box.highlighted != before) {
        notify();
    }
    // Returns true even for keys DialogKey ignores, as long as the box is open.
    return true;
}

void StoryOnMap::clickOk() {
    const std::vector<Speech> following = DialogOk(ctx_, box, timers);
    // Lines produced by this OK go to the front in their own order, ahead of lines queued earlier.
    queued_.insert(queued_.begin(), following.begin(), following.end());
    showQueued();
    notify();
}

void StoryOnMap::clickNo() {
    DialogNo(ctx_, box, timers);
    showQueued();
    notify();
}

void StoryOnMap::hover(DialogAnswer answer) {
    if (box.highlighted != answer) {
        HoverAnswer(box, answer);
        notify();
    }
}

bool StoryOnMap::catchCheck() {
    auto caught = CatchCheck(ctx_.state, timers);
    if (!caught) {
        return false;
    }
    const Speech speech = TrainerSpeech(ctx_.state, caught->text);
    caught->question ? AskQuestion(ctx_.state, box, speech) : ShowMessage(ctx_.state, box, speech);
    notify();
    return true;
}

void StoryOnMap::tutorialStep() {
    // Once StoryStep reaches kTutorialOver, the value the last tutorial row moves to, the tutorial
    // is silent.
    if (ctx_.state.StoryStep >= kTutorialOver) {
        return;
    }
    if (auto speech = TutorialStep(ctx_.state)) {
        ShowMessage(ctx_.state, box, *speech);
        notify();
    }
}

bool StoryOnMap::talkAt(int area, int x, int y) {
    const Townsperson* who = TownspersonAt(area, x, y);
    if (!who) {
        return false;
    }
    ShowMessage(ctx_.state, box, TalkTo(ctx_.state, *who));
    notify();
    return true;
}

void StoryOnMap::spawnTick() {
    SpawnTick(ctx_.state, *ctx_.random, timers);
    notify();
}

void StoryOnMap::chickenStep() {
    ChickenStep(ctx_.state, *ctx_.random, timers);
    notify();
}

void StoryOnMap::areaChanged() {
    // Stopping the chicken timer drops a chicken that was out; the spawn timer runs only in an
    // area WildAreaFor knows.
    timers.chicken.running = false;
    timers.spawn.running = WildAreaFor(ctx_.state.AreaId).has_value();
    notify();
}

void StoryOnMap::travelled() {
    areaChanged();
    // While a box is open the tutorial is skipped here, and it speaks on a later step instead.
    if (!box.open) {
        tutorialStep();
    }
}
