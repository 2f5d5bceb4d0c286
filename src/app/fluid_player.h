#pragma once

#include "rules/core/midi_sequencer.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

// How the synthesizer is set up, measured on the game's pieces (bench/music_bench.cpp): the busiest piece
// steals audible voices at 48 or 64 voices and sounds as with FluidSynth's 256 from 96 on; chorus more than
// doubles the cost of the busiest pieces for little that is heard; reverb carries the pieces' own room
// (controller 91) for about a sixth of the cost. The synthesizer runs at the mixer's rate, so cymbals and
// strings keep their top end; a piece's cost is its voices, which the composer keeps few where a piece
// plays for long (the title).
struct SynthSettings {
    int polyphony = 96;
    bool reverb = true;
    bool chorus = false;
    // The pieces are mixed to one loudness a little under it (their channel volumes); this brings them to
    // -20 LUFS, measured through this player (tests/music_loudness_test.cpp).
    double gain = 0.8;
};

// One General MIDI synthesizer (FluidSynth) for the whole run. Its sound font is loaded once, on a thread of
// its own, so no piece waits for it; a piece opened before that starts from its beginning once it is ready.
// render() runs on the audio thread; everything else on the caller's. Without synthesis (a machine that
// hears nothing) pieces are only timed.
class FluidPlayer {
public:
    // `fallback`: the font to load when `soundFont` does not (missing or damaged).
    FluidPlayer(int rate, bool synthesize, const QString& soundFont, SynthSettings settings = {},
                const QString& fallback = QString());
    ~FluidPlayer();
    FluidPlayer(const FluidPlayer&) = delete;
    FluidPlayer& operator=(const FluidPlayer&) = delete;

    void play(std::shared_ptr<const MidiSong> song, bool loop);
    void stop();
    // Interleaved 16-bit stereo, `frames` frames; silence when nothing plays.
    void render(std::int16_t* out, int frames);

    // Blocks until the sound font is loaded (or failed); true when the synthesizer makes sound.
    bool waitUntilReady();
    bool playing() const;
    bool ended() const;
    int rate() const { return rate_; }
    // Position in the piece and its length, in frames at rate().
    std::int64_t position() const;
    std::int64_t length() const;
    int loops() const;

private:
    void load(QStringList soundFonts, SynthSettings settings);
    class Sink;

    const int rate_;
    const bool synthesize_;
    std::thread loader_;
    std::atomic<bool> ready_{false};
    mutable std::mutex mutex_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr; // set once loaded; guarded by mutex_
    MidiSequencer sequencer_;
    bool reset_ = false; // the synthesizer forgets the last piece before the next one sounds
    // Audio thread only: the synthesizer's output.
    std::vector<float> left_, right_;
};
