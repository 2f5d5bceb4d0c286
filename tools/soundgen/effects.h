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
};

const std::vector<EffectRecipe>& effectRecipes();

// Finished 16-bit samples of one recipe.
std::vector<std::int16_t> synthesise(const EffectRecipe& recipe);

// RIFF/WAVE bytes of 16-bit mono PCM at the toolkit's sample rate.
std::vector<std::uint8_t> encodeWave(const std::vector<std::int16_t>& samples);

} // namespace soundgen
