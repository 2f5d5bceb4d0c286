#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/half_band.h"

namespace {
constexpr int kInRate = 22050;
constexpr int kOutRate = 2 * kInRate;

// Half a second of a sine at `hz` and amplitude 0.5 at the input rate, doubled in blocks of `block` frames.
std::vector<std::int16_t> doubledSine(double hz, int block = 1024) {
    std::vector<float> in(kInRate / 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] =
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kInRate));
    }
    std::vector<std::int16_t> out(4 * in.size());
    HalfBandUpsampler up;
    for (std::size_t done = 0; done < in.size();) {
        const int n = std::min<int>(block, static_cast<int>(in.size() - done));
        // The same signal on both sides, the right one inverted, to tell the channels apart.
        std::vector<float> right(in.begin() + static_cast<std::ptrdiff_t>(done),
                                 in.begin() + static_cast<std::ptrdiff_t>(done) + n);
        for (float& v : right) {
            v = -v;
        }
        up.process(in.data() + done, right.data(), n, out.data() + 4 * done);
        done += static_cast<std::size_t>(n);
    }
    return out;
}

// Amplitude of the `hz` component of the left channel (Goertzel) over frames from..to at the output rate.
double amplitudeAt(const std::vector<std::int16_t>& out, double hz, int from, int to) {
    const double w = 2 * std::numbers::pi * hz / kOutRate;
    double s1 = 0;
    double s2 = 0;
    for (int i = from; i < to; ++i) {
        const double s = out[2 * static_cast<std::size_t>(i)] / 32767.0 + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return 2 * std::sqrt(power) / (to - from);
}

double decibels(double ratio) {
    return 20 * std::log10(ratio);
}
} // namespace

TEST(HalfBandUpsampler, PassesTheBandAndRemovesTheMirrorImage) {
    // Whole cycles of both tones in the measured window, after the filter has filled.
    const int from = 4410;
    const int to = from + 8820;
    for (double hz : {440.0, 4000.0, 9000.0}) {
        SCOPED_TRACE(hz);
        const auto out = doubledSine(hz);
        EXPECT_NEAR(decibels(amplitudeAt(out, hz, from, to) / 0.5), 0.0, 0.05) << "in the band, unchanged";
        EXPECT_LT(decibels(amplitudeAt(out, kInRate - hz, from, to) / 0.5), -65.0) << "the image is gone";
    }
}

TEST(HalfBandUpsampler, EvenFramesAreTheInputDelayedAndChannelsStayApart) {
    const auto out = doubledSine(1000);
    const int delay = HalfBandUpsampler::delay();
    for (int i = 2 * delay; i < 2000; i += 2) {
        const double want = 0.5 * std::sin(2 * std::numbers::pi * 1000 * ((i - delay) / 2) / kInRate);
        ASSERT_NEAR(out[2 * static_cast<std::size_t>(i)] / 32767.0, want, 1.0 / 32767) << i;
        ASSERT_EQ(out[2 * static_cast<std::size_t>(i) + 1], -out[2 * static_cast<std::size_t>(i)]) << i;
    }
}

TEST(HalfBandUpsampler, BlockSizesDoNotChangeTheOutput) {
    const auto whole = doubledSine(3000, 1 << 20);
    for (int block : {1, 7, 64, 1023}) {
        EXPECT_EQ(doubledSine(3000, block), whole) << "blocks of " << block;
    }
}

TEST(HalfBandUpsampler, ClipsInsteadOfWrappingAround) {
    HalfBandUpsampler up;
    std::vector<float> loud(64, 1.5f);
    std::vector<float> quiet(64, -1.5f);
    std::vector<std::int16_t> out(4 * 64);
    up.process(loud.data(), quiet.data(), 64, out.data());
    EXPECT_EQ(out[4 * 63], 32767);
    EXPECT_EQ(out[4 * 63 + 1], -32768);
}
