#include "rules/core/sound.h"

#include "rules/core/game_context.h"

#include <array>

void PlayTrack(GameContext& ctx, int track) {
    ctx.state.MusicTrack = static_cast<byte_t>(track);
    ctx.sound->PlayMusic(track);
}

void PlaySelectSound(GameContext& ctx) {
    ctx.sound->playEffect(Effect::Select);
}

void PlayHitSound(GameContext& ctx) {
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
