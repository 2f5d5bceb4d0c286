#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

// A sample in -1..1 as a 16-bit one, clipped.
inline std::int16_t FloatToSample(float v) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(v * 32767.0f, -32768.0f, 32767.0f)));
}

// Doubles the rate of a stereo stream with a half-band filter: the synthesizer runs at half the output
// rate, which halves its cost, and the filter removes the mirror image above the half rate's top so the
// output sounds as a clean stream at the full rate. From a 22.05 kHz input: flat within 0.01 dB up to
// 9.5 kHz, and the mirror images of everything up to 9 kHz at least 70 dB down.
class HalfBandUpsampler {
public:
    // Weights of the filter's odd phase, each used on both sides of the centre (every even tap of a
    // half-band filter but the centre is zero).
    static constexpr int kPairs = 16;

    HalfBandUpsampler();
    // `frames` input frames (left and right apart) in, 2 * frames interleaved 16-bit stereo frames out.
    void process(const float* left, const float* right, int frames, std::int16_t* out);
    // Forgets the past input, as after silence.
    void reset();
    // Output frames by which the filter delays the stream.
    static constexpr int delay() { return 2 * kPairs; }

private:
    std::array<float, kPairs> taps_{}; // odd-phase weights, nearest to the centre first
    // The last 2 * kPairs input samples per channel, oldest first, kept ahead of each block.
    std::vector<float> history_[2];
    std::vector<float> work_;
};
