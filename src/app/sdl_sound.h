#pragma once

#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>

#include "app/fluid_player.h"

#include "rules/core/music.h"
#include "rules/core/sound.h"

struct GameContext;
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
    // Output rate of the mixer in frames per second, 0 when closed.
    int rate() const { return rate_; }
    // The mixer takes 16-bit stereo, the music hook's format.
    bool hookable() const { return hookable_; }
    // Runs or pauses the mixer: with nothing to play it does not mix silence.
    void setMixing(bool on);
    bool mixing() const;

private:
    unsigned deviceId_ = 0; // the device SDL_mixer opened
    bool subsystem_ = false;
    bool open_ = false;
    int rate_ = 0;
    bool hookable_ = false;
};

// When the synthesizer makes sound: on a real output only, since nothing is heard on the dummy driver.
enum class Synthesis { WhenHeard, Always };

// MIDI through the run's one FluidSynth player, made when music first plays. Opening a piece only reads and
// parses its file; the player
// loops it sample-exact and reports its length and position from the file's own tempo map. Its output goes
// into SDL_mixer's music hook, or, for tests, to whoever calls player().render().
class SdlMusicDevice : public MusicDevice {
public:
    enum class Output { Mixer, Pull };
    // An empty soundFont: the player's own, else the General MIDI font.
    explicit SdlMusicDevice(const SdlAudio& audio, Synthesis synthesis = Synthesis::WhenHeard,
                            Output output = Output::Mixer, const QString& soundFont = QString());
    ~SdlMusicDevice() override;
    bool open(const QString& path) override;
    void play() override;
    void close() override;
    bool atEnd() const override;
    // Playing time of the open piece and the time played in its current round, in seconds; 0 when unknown.
    double length() const;
    double position() const;
    bool playing() const;
    // The music's loudness as the mixer applies it, 0..128 (SDL_mixer's scale).
    void setVolume(int mixerVolume);
    int volume() const;
    FluidPlayer& player();
    // The synthesizer exists (it is made when music first plays).
    bool synthesizerLoaded() const { return player_ != nullptr; }

private:
    const SdlAudio& audio_;
    const Synthesis synthesis_;
    const Output output_;
    const QString soundFont_;
    std::unique_ptr<FluidPlayer> player_;
    // Read by the mixer's music hook on the audio thread.
    struct Hook {
        FluidPlayer* player = nullptr;
        std::atomic<int> volume{128};
    } hook_;
    std::shared_ptr<const MidiSong> song_;
    bool hooked_ = false;
    bool started_ = false;
};

// The game's sound: effects on one mixer channel, music through the music holder and its 2500 ms timer.
class SdlSound : public Sound {
public:
    explicit SdlSound(const GameContext& ctx, Synthesis synthesis = Synthesis::WhenHeard);
    ~SdlSound() override;

    void playEffect(int number) override;
    void PlayMusic(int track) override;
    void StopMusic() override;
    void setVolumes(int music, int effects) override;

    const SdlAudio& audio() const { return audio_; }
    const SdlMusicDevice& device() const { return device_; }
    const MusicHolder& holder() const { return holder_; }
    // The effect channel is sounding.
    bool effectPlaying() const;
    // How often a sounding effect is checked for its end, after which the mixer pauses.
    static constexpr int kQuietCheckMs = 500;
    QTimer tmrmusic;

private:
    void followHolder();
    // Pauses the mixer once neither music nor an effect is sounding.
    void pauseWhenQuiet();
    const GameContext& ctx_;
    SdlAudio audio_;
    SdlMusicDevice device_;
    MusicHolder holder_;
    Mix_Chunk* effect_ = nullptr;
    QTimer quietCheck_;
};

// The General MIDI sound font the music is written for.
inline const QString kMusicSoundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
// The font the music plays through: a player's own (SDL_SOUNDFONTS), else the instruments of the game's
// pieces cut out of the General MIDI font at build time (the program folder's "music/instruments.sf2": the
// same sound from two thirds of the file, and far fewer instruments to hold), else the whole General MIDI
// font.
QString MusicSoundFont(const QString& programDir);
