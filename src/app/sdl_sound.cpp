#include "app/sdl_sound.h"

#include "platform/data_file.h"
#include "rules/core/game_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

namespace {
constexpr int kEffectChannel = 0;

bool openMixer() {
    return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
}
} // namespace

SdlAudio::SdlAudio() {
    // Qt owns the program's signals; SDL must not install its own handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!subsystem_) {
            return;
        }
    }
    open_ = openMixer();
    if (!open_) {
        // No usable sound device: carry on silently on the dummy driver.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) {
            open_ = openMixer();
        }
    }
    if (open_) {
        // SDL hands out the ids of opened devices from 2 up; the mixer's is the one running now.
        for (SDL_AudioDeviceID id = 2; id < 32 && deviceId_ == 0; ++id) {
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
                deviceId_ = id;
            }
        }
        Mix_AllocateChannels(1);
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
            rate_ = frequency;
            hookable_ = format == AUDIO_S16SYS && channels == 2;
        }
    }
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::setMixing(bool on) {
    if (deviceId_ != 0) {
        SDL_PauseAudioDevice(deviceId_, on ? 0 : 1);
    }
}

bool SdlAudio::mixing() const {
    return deviceId_ != 0 && SDL_GetAudioDeviceStatus(deviceId_) == SDL_AUDIO_PLAYING;
}

QString SdlAudio::driver() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? QString::fromLatin1(name) : QString();
}

namespace {
// SDL_mixer's music hook, on the audio thread: the player writes the music part of each mixed block, at the
// player's music volume (the mixer's own music volume does not reach a hook).
template <typename Hook> void renderMusic(void* data, Uint8* stream, int length) {
    auto* hook = static_cast<Hook*>(data);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(std::int16_t));
    hook->player->render(samples, count / 2);
    const int volume = hook->volume.load(std::memory_order_relaxed);
    if (volume < MIX_MAX_VOLUME) {
        for (int i = 0; i < count; ++i) {
            samples[i] = static_cast<std::int16_t>(samples[i] * volume / MIX_MAX_VOLUME);
        }
    }
}

} // namespace

QString MusicSoundFont(const QString& programDir) {
    // A player's own General MIDI font wins.
    const QByteArray own = qgetenv("SDL_SOUNDFONTS");
    if (!own.isEmpty()) {
        return QFile::decodeName(own.split(';').first());
    }
    const QString cut = QDir(programDir).filePath(QStringLiteral("music/instruments.sf2"));
    return !programDir.isEmpty() && QFileInfo(cut).isFile() ? cut : kMusicSoundFont;
}

SdlMusicDevice::SdlMusicDevice(const SdlAudio& audio, Synthesis synthesis, Output output,
                               const QString& soundFont)
    : audio_(audio), synthesis_(synthesis), output_(output),
      soundFont_(soundFont.isEmpty() ? MusicSoundFont(QString()) : soundFont) {}

FluidPlayer& SdlMusicDevice::player() {
    // Made when music first plays: with music off the synthesizer and its sound font never load.
    if (!player_) {
        const bool heard = audio_.isOpen() && audio_.driver() != QStringLiteral("dummy");
        // A damaged font of the program folder's still leaves the General MIDI one to play through.
        player_ = std::make_unique<FluidPlayer>(audio_.isOpen() ? audio_.rate() : 44100,
                                                heard || synthesis_ == Synthesis::Always, soundFont_,
                                                SynthSettings{}, kMusicSoundFont);
        if (output_ == Output::Mixer && audio_.isOpen() && audio_.hookable()) {
            hook_.player = player_.get();
            Mix_HookMusic(renderMusic<Hook>, &hook_);
            hooked_ = true;
        }
    }
    return *player_;
}

SdlMusicDevice::~SdlMusicDevice() {
    if (hooked_) {
        Mix_HookMusic(nullptr, nullptr);
    }
}

bool SdlMusicDevice::open(const QString& path) {
    close();
    song_.reset();
    if (!audio_.isOpen()) {
        return false;
    }
    const std::optional<QByteArray> bytes = ReadDataFile(path, kMaxMidiFileSize);
    if (!bytes) {
        return false;
    }
    auto song = ParseMidiSong(*bytes);
    if (!song) {
        return false;
    }
    song_ = std::make_shared<const MidiSong>(std::move(*song));
    return true;
}

void SdlMusicDevice::play() {
    if (!song_) {
        return;
    }
    // The piece loops inside the player, sample-exact; the holder's check only restarts a piece that fails.
    player().play(song_, true);
    started_ = true;
}

void SdlMusicDevice::close() {
    if (started_) {
        player_->stop();
    }
    started_ = false;
}

bool SdlMusicDevice::playing() const {
    return started_ && player_->playing();
}

bool SdlMusicDevice::atEnd() const {
    return !song_ || !started_ || player_->ended();
}

double SdlMusicDevice::length() const {
    return song_ ? song_->seconds : 0.0;
}

double SdlMusicDevice::position() const {
    return started_ ? static_cast<double>(player_->position()) / player_->rate() : 0.0;
}

SdlSound::SdlSound(const GameContext& ctx, Synthesis synthesis)
    : ctx_(ctx), device_(audio_, synthesis, SdlMusicDevice::Output::Mixer, MusicSoundFont(ctx.programDir)),
      holder_(ctx, device_) {
    tmrmusic.setInterval(MusicHolder::kCheckIntervalMs);
    QObject::connect(&tmrmusic, &QTimer::timeout, [this] {
        holder_.check();
        followHolder();
    });
    quietCheck_.setInterval(kQuietCheckMs);
    QObject::connect(&quietCheck_, &QTimer::timeout, [this] { pauseWhenQuiet(); });
    // Nothing plays yet.
    audio_.setMixing(false);
}

void SdlSound::pauseWhenQuiet() {
    if (effectPlaying()) {
        return; // looked at again shortly
    }
    quietCheck_.stop();
    // Music keeps the mixer running; stopping it comes back here.
    if (!device_.playing()) {
        audio_.setMixing(false);
    }
}

SdlSound::~SdlSound() {
    tmrmusic.stop();
    device_.close();
    if (effect_) {
        Mix_HaltChannel(kEffectChannel);
        Mix_FreeChunk(effect_);
    }
}

void SdlSound::followHolder() {
    if (holder_.running() && !tmrmusic.isActive()) {
        tmrmusic.start();
    } else if (!holder_.running()) {
        tmrmusic.stop();
    }
    if (device_.playing()) {
        audio_.setMixing(true);
    } else {
        pauseWhenQuiet();
    }
}

void SdlSound::playEffect(int number) {
    if (!audio_.isOpen()) {
        return;
    }
    // One channel: a new effect cuts the one still playing.
    Mix_HaltChannel(kEffectChannel);
    if (effect_) {
        Mix_FreeChunk(effect_);
        effect_ = nullptr;
    }
    const QString path = FindFile(ctx_, QStringLiteral("sound/snd%1.snd").arg(number));
    const std::optional<QByteArray> bytes = ReadDataFile(path, kMaxEffectFileSize);
    if (!bytes) {
        return;
    }
    effect_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->constData(), static_cast<int>(bytes->size())), 1);
    if (effect_) {
        audio_.setMixing(true);
        Mix_PlayChannel(kEffectChannel, effect_, 0);
        quietCheck_.start();
    }
}

bool SdlSound::effectPlaying() const {
    return audio_.isOpen() && Mix_Playing(kEffectChannel) != 0;
}

void SdlSound::PlayMusic(int track) {
    holder_.PlayMusic(track);
    followHolder();
}

void SdlSound::StopMusic() {
    holder_.StopMusic();
    followHolder();
}

void SdlSound::setVolumes(int music, int effects) {
    const auto mixer = [](int volume) { return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100; };
    device_.setVolume(mixer(music));
    if (audio_.isOpen()) {
        Mix_Volume(kEffectChannel, mixer(effects));
    }
}

void SdlMusicDevice::setVolume(int mixerVolume) {
    hook_.volume = std::clamp(mixerVolume, 0, MIX_MAX_VOLUME);
}

int SdlMusicDevice::volume() const {
    return hook_.volume;
}
