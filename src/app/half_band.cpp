#include "app/half_band.h"

#include <cmath>
#include <numbers>

namespace {
// Modified Bessel function of the first kind, order 0, for the Kaiser window.
double besselI0(double x) {
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}
} // namespace

HalfBandUpsampler::HalfBandUpsampler() {
    // A windowed sinc cut at half the input's band; the Kaiser window (beta 7) sets the image rejection.
    constexpr double kBeta = 7.0;
    constexpr double kHalfLength = 2.0 * kPairs;
    double sum = 0;
    std::array<double, kPairs> weights{};
    for (int i = 0; i < kPairs; ++i) {
        const double k = 2 * i + 1;
        const double sinc = std::sin(std::numbers::pi * k / 2) / (std::numbers::pi * k / 2);
        const double r = k / kHalfLength;
        weights[static_cast<std::size_t>(i)] =
            sinc * besselI0(kBeta * std::sqrt(1 - r * r)) / besselI0(kBeta);
        sum += 2 * weights[static_cast<std::size_t>(i)];
    }
    // Unit gain at 0 Hz on the odd phase, as on the even one, which passes the input through.
    for (int i = 0; i < kPairs; ++i) {
        taps_[static_cast<std::size_t>(i)] = static_cast<float>(weights[static_cast<std::size_t>(i)] / sum);
    }
    reset();
    work_.reserve(4096); // room for the mixer's blocks, so the audio thread does not allocate
}

void HalfBandUpsampler::reset() {
    for (auto& h : history_) {
        h.assign(2 * kPairs, 0.0f);
    }
}

void HalfBandUpsampler::process(const float* left, const float* right, int frames, std::int16_t* out) {
    if (frames <= 0) {
        return;
    }
    const float* input[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        std::vector<float>& history = history_[c];
        work_.assign(history.begin(), history.end());
        work_.insert(work_.end(), input[c], input[c] + frames);
        for (int t = 0; t < frames; ++t) {
            // The pair of output samples centred on input t, which lies kPairs behind the newest input.
            const float* centre = work_.data() + t + kPairs;
            float odd = 0;
            for (int i = 0; i < kPairs; ++i) {
                odd += taps_[static_cast<std::size_t>(i)] * (centre[-i] + centre[1 + i]);
            }
            out[4 * t + c] = FloatToSample(centre[0]);
            out[4 * t + 2 + c] = FloatToSample(odd);
        }
        history.assign(work_.end() - 2 * kPairs, work_.end());
    }
}
