/*
 * Routes the game's sound requests to the context's Sound. DeferredSound holds music and volume
 * requests until a real Sound is attached, then replays them in attach.
 */
#include "rules/core/sound.h"

#include "rules/core/game_context.h"

#include <array>

void PlayTrack(GameContext& ctx, int track) {
    // MusicTrack is set before playing, so the state records the track even when the back-end
    // plays nothing.
    ctx.state.MusicTrack = static_cast<byte_t>(track);
    ctx.sound->PlayMusic(track);
}

void PlaySelectSound(GameContext& ctx) {
    ctx.sound->playEffect(Effect::Select);
}

void PlayHitSound(GameContext& ctx) {
    // Picks one of six effect numbers with the context's random source.
    static constexpr std::array<int, 6> kHits{4, 5, 7, 3, 0, 1};
    const int pick = ctx.random->RandomInt(0, 6);
    ctx.sound->playEffect(kHits.at(pick));
}

void PlayMissSound(GameContext& ctx) {
    ctx.sound->playEffect(Effect::Miss);
}
void PlayBlockSound(GameContext& ctx) {
    ctx.sound->playEffect(Effect::Block);
}
void PlayFreezeSound(GameContext& ctx) {
    ctx.sound->playEffect(Effect::Freeze);
}
void PlayConnectSound(GameContext& ctx) {
    ctx.sound->playEffect(Effect::Connect);
}

void DeferredSound::playEffect(int number) {
    if (target_) {
        target_->playEffect(number);
    }
}

void DeferredSound::PlayMusic(int track) {
    if (target_) {
        target_->PlayMusic(track);
    } else {
        // Only the latest track is kept; StopMusic resets it to 0, so attach then starts no music.
        track_ = track;
    }
}

void DeferredSound::StopMusic() {
    if (target_) {
        target_->StopMusic();
    } else {
        track_ = 0;
    }
}

void DeferredSound::setVolumes(int music, int effects) {
    if (target_) {
        target_->setVolumes(music, effects);
        return;
    }
    // The flag separates volumes never asked for from the defaults, so attach leaves the target's
    // own volumes alone when none were set.
    volumesSet_ = true;
    musicVolume_ = music;
    effectsVolume_ = effects;
}

void DeferredSound::attach(Sound& target) {
    target_ = &target;
    // Volumes go first so the music starts at the chosen loudness.
    if (volumesSet_) {
        target.setVolumes(musicVolume_, effectsVolume_);
    }
    if (track_ != 0) {
        target.PlayMusic(track_);
    }
}

Sound& NoSound() {
    // One function-local instance, built on first call and shared by every caller.
    static SilentSound silence;
    return silence;
}
