#include "app/sdl_sound.h"

#include "core/game_context.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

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
    // The sound font is chosen before any piece is loaded; a player's own SDL_SOUNDFONTS wins.
    if (!std::getenv("SDL_SOUNDFONTS") && QFileInfo::exists(kMusicSoundFont)) {
        Mix_SetSoundFonts(kMusicSoundFont.toLocal8Bit().constData());
    }
    // The MIDI decoders are only offered after this call.
    Mix_Init(MIX_INIT_MID);
    open_ = openMixer();
    if (!open_) {
        // No usable sound device: carry on silently on the dummy driver.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) {
            open_ = openMixer();
        }
    }
    if (open_) {
        Mix_AllocateChannels(1);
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

QString SdlAudio::driver() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? QString::fromLatin1(name) : QString();
}

SdlMusicDevice::~SdlMusicDevice() {
    close();
    forget();
}

void SdlMusicDevice::forget() {
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    loadedPath_.clear();
    length_ = 0;
}

bool SdlMusicDevice::open(const QString& path) {
    close();
    // Loading a piece sets up a synthesizer with its sound font (about 0.1 s); a piece that loops is
    // reopened from the one already loaded, so the restart does not stall the game.
    if (music_ && path == loadedPath_ && QFileInfo::exists(path)) {
        return true;
    }
    forget();
    if (!audio_.isOpen()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray data = file.readAll();
    music_ = Mix_LoadMUS(QFile::encodeName(path).constData());
    if (!music_) {
        return false;
    }
    loadedPath_ = path;
    const double reported = Mix_MusicDuration(music_);
    length_ = reported > 0 ? reported : MidiFileSeconds(data).value_or(0.0);
    return true;
}

void SdlMusicDevice::play() {
    if (!music_) {
        return;
    }
    started_ = Mix_PlayMusic(music_, 0) == 0;
    startTime_ = clock_();
}

void SdlMusicDevice::close() {
    if (started_) {
        Mix_HaltMusic();
    }
    started_ = false;
}

bool SdlMusicDevice::playing() const {
    return started_ && Mix_PlayingMusic() != 0;
}

bool SdlMusicDevice::atEnd() const {
    if (!music_ || !started_) {
        return true;
    }
    if (length_ > 0) {
        const std::chrono::duration<double> elapsed = clock_() - startTime_;
        return elapsed.count() >= length_;
    }
    return Mix_PlayingMusic() == 0;
}

SdlSound::SdlSound(const GameContext& ctx) : ctx_(ctx), device_(audio_), holder_(ctx, device_) {
    tmrmusic.setInterval(MusicHolder::kCheckIntervalMs);
    QObject::connect(&tmrmusic, &QTimer::timeout, [this] {
        holder_.check();
        followHolder();
    });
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
    const QString path = AppFile(ctx_, QStringLiteral("sound/snd%1.snd").arg(number));
    effect_ = Mix_LoadWAV(QFile::encodeName(path).constData());
    if (effect_) {
        Mix_PlayChannel(kEffectChannel, effect_, 0);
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
