// The game's sound effects as synthesis recipes.
#pragma once

#include "dsp.h"

#include <string_view>
#include <vector>

namespace soundgen {

struct EffectRecipe {
    int number;
    std::string_view role;
    double peakDb;
    double fadeInMs;
    double fadeOutMs;
    dsp::Signal (*make)();
    // Loudness of the sound's loudest 50 ms above the low bass (punchDb), 0: set by the peak alone. Sounds
    // of one kind that take turns, like the hits, share one loudness.
    double loudnessDb = 0;
};

// How loud a sound's punch is heard: RMS in dBFS of its loudest 50 ms once the bass below 150 Hz, which small
// speakers hardly give, is filtered off.
double punchDb(const dsp::Signal& s);

const std::vector<EffectRecipe>& effectRecipes();

// Finished 16-bit samples of one recipe.
std::vector<std::int16_t> synthesise(const EffectRecipe& recipe);

// RIFF/WAVE bytes of 16-bit mono PCM at the toolkit's sample rate.
std::vector<std::uint8_t> encodeWave(const std::vector<std::int16_t>& samples);

} // namespace soundgen
