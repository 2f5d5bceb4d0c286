#pragma once

#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

#include "core/music.h"
#include "core/sound.h"

struct GameContext;
struct _Mix_Music;
struct Mix_Chunk;

// Opens SDL's audio (no window) for the mixer; falls back on the silent "dummy" driver when the machine has
// no sound device, so the game still runs. Closes it again on destruction.
class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    bool isOpen() const { return open_; }
    // The SDL audio driver in use ("pulseaudio", "dummy" ...), empty when audio could not be opened.
    QString driver() const;

private:
    bool subsystem_ = false;
    bool open_ = false;
};

// MIDI through SDL2_mixer. With FluidSynth the mixer reports neither length nor position, so the end of a
// piece comes from the file's own playing time measured against the clock since play().
class SdlMusicDevice : public MusicDevice {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // `clock` measures the playing time; tests pass a hand-driven one.
    explicit SdlMusicDevice(const SdlAudio& audio, Clock clock = std::chrono::steady_clock::now)
        : audio_(audio), clock_(std::move(clock)) {}
    ~SdlMusicDevice() override;
    bool open(const QString& path) override;
    void play() override;
    void close() override;
    bool atEnd() const override;
    // Playing time of the loaded piece in seconds, 0 when unknown.
    double length() const { return length_; }
    bool playing() const;

private:
    void forget();
    const SdlAudio& audio_;
    Clock clock_;
    _Mix_Music* music_ = nullptr;
    QString loadedPath_;
    double length_ = 0;
    bool started_ = false;
    std::chrono::steady_clock::time_point startTime_;
};

// The game's sound: effects on one mixer channel, music through the music holder and its 2500 ms timer.
class SdlSound : public Sound {
public:
    explicit SdlSound(const GameContext& ctx);
    ~SdlSound() override;

    void playEffect(int number) override;
    void PlayMusic(int track) override;
    void StopMusic() override;

    const SdlAudio& audio() const { return audio_; }
    const SdlMusicDevice& device() const { return device_; }
    const MusicHolder& holder() const { return holder_; }
    // The effect channel is sounding.
    bool effectPlaying() const;
    QTimer tmrmusic;

private:
    void followHolder();
    const GameContext& ctx_;
    SdlAudio audio_;
    SdlMusicDevice device_;
    MusicHolder holder_;
    Mix_Chunk* effect_ = nullptr;
};

// The General MIDI sound font the music is written for; FluidSynth falls back on its default without it.
inline const QString kMusicSoundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
