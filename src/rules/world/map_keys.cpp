/*
 * Turns one map-screen key into a MapCommand and runs every side effect itself: sounds, the save
 * flag, the hero's step and what follows it. Checks are ordered so the dialogue box takes
 * precedence over everything, function keys work even during a step lock, and only movement keys
 * go to StepHero.
 */
#include "rules/world/map_keys.h"

#include "platform/keys.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/world/story_on_map.h"
#include "rules/world/weather.h"

MapKeyResult HandleMapKey(GameContext& ctx, int key, StoryOnMap& story, StepLock& lock, Weather& weather) {
    GameState& s = ctx.state;
    // While the box is open every key, Esc and the function keys included, goes to it with no
    // sound.
    if (story.box.open) {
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
        // The select sound plays even when saving is refused; saving is allowed only in the town
        // and the two building floors.
        if (!CanSaveHere(s)) {
            return {MapCommand::SaveRefused, {}};
        }
        s.SaveMode = kTrue;
        return {MapCommand::Save, {}};
    }
    // Menu and function keys above still act while a step is locked; only a movement key waits for
    // the lock.
    if (lock.running()) {
        return {};
    }
    const std::optional<int> facing = FacingForKey(s, key);
    if (!facing) {
        return {};
    }
    MapKeyResult result;
    result.step = StepHero(s, *facing, GameFolders(ctx), *ctx.random);
    // A failed door or stairs load has put the hero back in place, so no sound, cloud shift or
    // lock follows.
    if (!result.step.failure.isEmpty()) {
        result.command = MapCommand::StepFailed;
        return result;
    }
    // A bump has already turned the hero (HeroFacing is set) but leaves the command None, with no
    // sound or lock.
    if (!result.step.moved) {
        return result;
    }
    result.command = MapCommand::Stepped;
    for (int effect : result.step.effects) {
        ctx.sound->playEffect(effect);
    }
    ShiftClouds(weather, *facing);
    // The catch check, tutorial step and lock start run only after a real step.
    result.caught = story.catchCheck();
    story.tutorialStep();
    lock.start();
    return result;
}
