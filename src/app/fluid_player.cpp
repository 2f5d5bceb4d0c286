#include "app/fluid_player.h"

#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

class FluidPlayer::Sink : public MidiSink {
public:
    Sink(fluid_synth_t* synth, float* left, float* right) : synth_(synth), left_(left), right_(right) {}
    void message(const MidiEvent& e) override {
        if (!synth_) {
            return;
        }
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, e.data1);
            break;
        case 0x90:
            if (e.data2 == 0) {
                fluid_synth_noteoff(synth_, channel, e.data1);
            } else {
                fluid_synth_noteon(synth_, channel, e.data1, e.data2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, channel, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, channel, e.data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, channel, e.data1 | (e.data2 << 7));
            break;
        default:
            break;
        }
    }
    void render(int frames) override {
        if (synth_) {
            fluid_synth_write_float(synth_, frames, left_, 0, 1, right_, 0, 1);
        }
        left_ += frames;
        right_ += frames;
    }

private:
    fluid_synth_t* synth_;
    float* left_;
    float* right_;
};

namespace {
void quietLog(int, const char*, void*) {}

// A sample in -1..1 as a 16-bit one, clipped.
std::int16_t FloatToSample(float v) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(v * 32767.0f, -32768.0f, 32767.0f)));
}

void silence(std::int16_t* out, int frames) {
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(std::int16_t));
}
} // namespace

FluidPlayer::FluidPlayer(int rate, bool synthesize, const QString& soundFont, SynthSettings settings,
                         const QString& fallback)
    : rate_(rate), synthesize_(synthesize), sequencer_(rate) {
    if (!synthesize_) {
        ready_ = true;
        return;
    }
    QStringList fonts{soundFont};
    if (!fallback.isEmpty() && fallback != soundFont) {
        fonts << fallback;
    }
    loader_ = std::thread([this, fonts, settings] { load(fonts, settings); });
}

FluidPlayer::~FluidPlayer() {
    if (loader_.joinable()) {
        loader_.join();
    }
    if (synth_) {
        delete_fluid_synth(synth_);
    }
    if (settings_) {
        delete_fluid_settings(settings_);
    }
}

void FluidPlayer::load(QStringList soundFonts, SynthSettings chosen) {
    // FluidSynth's notes about missing presets and the like go nowhere; a piece simply plays without them.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, quietLog, nullptr);
    }
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", sequencer_.rate());
        fluid_settings_setint(settings, "synth.polyphony", chosen.polyphony);
        fluid_settings_setint(settings, "synth.reverb.active", chosen.reverb ? 1 : 0);
        fluid_settings_setint(settings, "synth.chorus.active", chosen.chorus ? 1 : 0);
        fluid_settings_setnum(settings, "synth.gain", chosen.gain);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        // Only the samples of the instruments a piece selects are in memory; the audio thread loads them
        // when the piece starts (a few ms, well inside one mixer block), and a loop selects nothing new.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(settings);
    }
    const bool loaded =
        synth && std::any_of(soundFonts.begin(), soundFonts.end(), [synth](const QString& font) {
            // Only a regular file: a pipe in its place would hold the synthesizer's loader for ever.
            return QFileInfo(font).isFile() &&
                   fluid_synth_sfload(synth, QFile::encodeName(font).constData(), 1) != FLUID_FAILED;
        });
    if (synth && !loaded) {
        // Without its sound font the synthesizer has no instruments: the music stays silent.
        delete_fluid_synth(synth);
        synth = nullptr;
    }
    // Loading leaves freed buffers behind in this thread's heap; give them back.
    malloc_trim(0);
    {
        const std::lock_guard lock(mutex_);
        settings_ = settings;
        synth_ = synth;
    }
    ready_ = true;
}

bool FluidPlayer::waitUntilReady() {
    if (loader_.joinable()) {
        loader_.join();
    }
    const std::lock_guard lock(mutex_);
    return synth_ != nullptr;
}

void FluidPlayer::play(std::shared_ptr<const MidiSong> song, bool loop) {
    const std::lock_guard lock(mutex_);
    sequencer_.start(std::move(song), loop);
    reset_ = true;
}

void FluidPlayer::stop() {
    const std::lock_guard lock(mutex_);
    sequencer_.stop();
    reset_ = true;
}

void FluidPlayer::render(std::int16_t* out, int frames) {
    const std::lock_guard lock(mutex_);
    if (synthesize_ && !ready_) {
        // The piece waits for the sound font, so its first notes are heard.
        silence(out, frames);
        return;
    }
    if (reset_ && synth_) {
        fluid_synth_system_reset(synth_);
    }
    reset_ = false;
    if ((!sequencer_.playing() || sequencer_.ended()) &&
        (!synth_ || fluid_synth_get_active_voice_count(synth_) == 0)) {
        // Nothing sounds: no need to run the synthesizer for silence.
        silence(out, frames);
        return;
    }
    if (frames <= 0) {
        return;
    }
    const auto size = static_cast<std::size_t>(frames);
    if (left_.size() < size) {
        left_.resize(size);
        right_.resize(size);
    }
    Sink sink(synth_, left_.data(), right_.data());
    sequencer_.advance(frames, sink);
    if (!synth_) {
        // Timed only.
        silence(out, frames);
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = FloatToSample(left_[i]);
        out[2 * i + 1] = FloatToSample(right_[i]);
    }
}

bool FluidPlayer::playing() const {
    const std::lock_guard lock(mutex_);
    return sequencer_.playing() && !sequencer_.ended();
}

bool FluidPlayer::ended() const {
    const std::lock_guard lock(mutex_);
    return sequencer_.ended();
}

std::int64_t FluidPlayer::position() const {
    const std::lock_guard lock(mutex_);
    return sequencer_.position();
}

std::int64_t FluidPlayer::length() const {
    const std::lock_guard lock(mutex_);
    return sequencer_.length();
}

int FluidPlayer::loops() const {
    const std::lock_guard lock(mutex_);
    return sequencer_.loops();
}
