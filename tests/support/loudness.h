/*
 * Measures the integrated loudness of a 16-bit stereo buffer so tests can check the level of
 * generated audio. Each channel passes through its own two-stage filter chain, and the channel
 * powers of each frame are summed. Those powers are averaged over overlapping blocks, and the
 * block means are gated twice before conversion to LUFS.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Integrated loudness of interleaved 16-bit stereo in LUFS, as ITU-R BS.1770 measures it: K-weighting,
// 400 ms blocks every 100 ms, the absolute gate at -70 LUFS and the relative gate 10 LU under the ungated
// level. Returns -70 or less for silence.
inline double IntegratedLoudness(const std::vector<std::int16_t>& stereo, int rate) {
    // Transposed direct-form biquad: z1 and z2 carry state from one sample to the next, so each
    // channel needs its own copy, which the chain array gives it.
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double z1 = 0, z2 = 0;
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    const double pi = 3.14159265358979323846;
    // Stage 1: the head's high shelf.
    const double k1 = std::tan(pi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a01 = 1.0 + k1 / q1 + k1 * k1;
    const Biquad shelf{(vh + vb * k1 / q1 + k1 * k1) / a01, 2.0 * (k1 * k1 - vh) / a01,
                       (vh - vb * k1 / q1 + k1 * k1) / a01, 2.0 * (k1 * k1 - 1.0) / a01,
                       (1.0 - k1 / q1 + k1 * k1) / a01};
    // Stage 2: the low cut.
    const double k2 = std::tan(pi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    const double a02 = 1.0 + k2 / q2 + k2 * k2;
    const Biquad cut{1.0, -2.0, 1.0, 2.0 * (k2 * k2 - 1.0) / a02, (1.0 - k2 / q2 + k2 * k2) / a02};

    // An odd trailing sample is dropped.
    const std::size_t frames = stereo.size() / 2;
    std::vector<double> power(frames);
    Biquad chain[2][2] = {{shelf, cut}, {shelf, cut}};
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < 2; ++c) {
            const double x = stereo[2 * i + c] / 32768.0;
            const double y = chain[c][1].run(chain[c][0].run(x));
            sum += y * y;
        }
        power[i] = sum;
    }
    // At 48000 Hz a block is 19200 frames and the hop is 4800. A buffer shorter than one block
    // yields no blocks, so the result is -70.
    const std::size_t block = static_cast<std::size_t>(rate) * 4 / 10;
    const std::size_t hop = static_cast<std::size_t>(rate) / 10;
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= frames; start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i) {
            sum += power[i];
        }
        blocks.push_back(sum / static_cast<double>(block));
    }
    // The 1e-20 keeps log10 finite for silent blocks.
    const auto loudness = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare + 1e-20); };
    const auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double z : blocks) {
            if (loudness(z) > gate) {
                sum += z;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) {
        return -70.0;
    }
    // The relative gate always keeps at least one block: some block's mean square is at or above
    // the gated mean, so its loudness lies above the gate by 10 LU.
    return loudness(gatedMean(loudness(ungated) - 10.0));
}
