/*
 * Turns one map key into a MapCommand, checked in a fixed order: an open dialogue takes every key,
 * then menu, function keys and save, then the step lock, then a walking step. StepHero takes the
 * step; when it moves, HandleMapKey plays its sound effects, shifts the clouds, runs the screen's
 * hooks and starts the step lock, then redraws and fires the place trigger. Hooks left unset are
 * skipped.
 */
#include "world/map_keys.h"

#include "core/game_context.h"
#include "core/sound.h"
#include "platform/keys.h"
#include "world/weather.h"

namespace {
// From StoryStep 50 on, the tutorial hook is no longer called.
constexpr int kTutorialOver = 50;

void call(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}
} // namespace

MapKeyResult HandleMapKey(GameContext& ctx, int key, bool dialogueOpen, StepLock& lock, Weather& weather,
                          const MapStepHooks& hooks) {
    GameState& s = ctx.state;
    if (dialogueOpen) {
        return {MapCommand::Dialogue, {}};
    }
    if (key == s.KeySelect || key == Vk::Escape) {
        PlaySelectSound(ctx);
        return {MapCommand::Menu, {}};
    }
    if (key == Vk::F8 || key == Vk::F3 || key == Vk::F2) {
        PlaySelectSound(ctx);
        return {key == Vk::F8   ? MapCommand::Options
                : key == Vk::F3 ? MapCommand::AreaList
                                : MapCommand::Status,
                {}};
    }
    if (key == Vk::F5) {
        PlaySelectSound(ctx);
        // F5 outside the allowed places returns SaveRefused and leaves SaveMode unchanged.
        if (!CanSaveHere(s)) {
            return {MapCommand::SaveRefused, {}};
        }
        s.SaveMode = kTrue;
        return {MapCommand::Save, {}};
    }
    // While the lock runs only walking is blocked; the menu and function keys above still work.
    if (lock.running()) {
        return {};
    }
    const std::optional<int> facing = FacingForKey(s, key);
    if (!facing) {
        return {};
    }
    MapKeyResult result;
    result.step = StepHero(s, *facing, AppDir(ctx), *ctx.random);
    // A failure text counts as StepFailed before any sound, cloud shift or hook runs.
    if (!result.step.failure.isEmpty()) {
        result.command = MapCommand::StepFailed;
        return result;
    }
    // A bump returns None with the step result and runs no step rules.
    if (!result.step.moved) {
        return result;
    }
    result.command = MapCommand::Stepped;
    for (int effect : result.step.effects) {
        if (ctx.sound) {
            ctx.sound->playEffect(effect);
        }
    }
    ShiftClouds(weather, *facing);
    call(hooks.catchCheck);
    if (s.StoryStep < kTutorialOver) {
        call(hooks.tutorialStep);
    }
    // The lock starts before the redraw and the place trigger, so a screen opened on arrival opens
    // with the lock already running.
    lock.start();
    call(hooks.redraw);
    if (result.step.place && hooks.arrive) {
        hooks.arrive(*result.step.place);
    }
    return result;
}
