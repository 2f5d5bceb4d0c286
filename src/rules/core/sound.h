#pragma once

#include <QString>

struct GameContext;

// Effects and music as the game asks for them; the back-end decides how they reach the speakers.
class Sound {
public:
    virtual ~Sound() = default;
    // Plays "sound/sndN.snd" asynchronously on the single effect channel, cutting the one still playing.
    virtual void playEffect(int number) = 0;
    // Makes music piece `track` the one that plays (nothing when music is disabled).
    virtual void PlayMusic(int track) = 0;
    virtual void StopMusic() = 0;
    // Music and effect loudness, 0 (silent) to 100 (as made), heard at once.
    virtual void setVolumes(int music, int effects) = 0;
};

// Plays nothing; used where no audio is wanted.
class SilentSound : public Sound {
public:
    void playEffect(int) override {}
    void PlayMusic(int) override {}
    void StopMusic() override {}
    void setVolumes(int, int) override {}
};

// The silence every game starts with, so the sound is never missing.
Sound& NoSound();

// Stands in for the sound until the real one arrives (the program loads it once its first window shows):
// the music asked for meanwhile and the volumes are handed on then; an effect before then is not heard.
class DeferredSound : public Sound {
public:
    void playEffect(int number) override;
    void PlayMusic(int track) override;
    void StopMusic() override;
    void setVolumes(int music, int effects) override;
    // From now on everything goes to `target`, which first hears the volumes, then the music asked for.
    void attach(Sound& target);
    bool attached() const { return target_ != nullptr; }

private:
    Sound* target_ = nullptr;
    int track_ = 0; // 0: no music asked for
    bool volumesSet_ = false;
    int musicVolume_ = 100;
    int effectsVolume_ = 100;
};

// Ten times the longest effect the game ships: room for a player's own, never a flood of memory.
constexpr qint64 kMaxEffectFileSize = 2 * 1024 * 1024;

namespace Effect {
constexpr int Select = 2;
constexpr int Miss = 10;
constexpr int Block = 12;
constexpr int Freeze = 8;
constexpr int Connect = 6;
constexpr int FightOpenClose = 9;
constexpr int Door = 11;
constexpr int Slaughter = 14;
constexpr int StepA = 15;
constexpr int StepB = 16;
} // namespace Effect

// Music pieces with a role of their own; a fight plays Stage + kFirstStageMusic.
namespace Music {
constexpr int Intro = 1;
constexpr int Menu = 2;
constexpr int StoryWin = 3;
constexpr int FirstStage = 4;
} // namespace Music

// Makes `track` the piece that plays and remembers it in MusicTrack.
void PlayTrack(GameContext& ctx, int track);

void PlaySelectSound(GameContext& ctx);
// One of the six hit sounds, by RandomInt(0, 6).
void PlayHitSound(GameContext& ctx);
void PlayMissSound(GameContext& ctx);
void PlayBlockSound(GameContext& ctx);
void PlayFreezeSound(GameContext& ctx);
void PlayConnectSound(GameContext& ctx);
