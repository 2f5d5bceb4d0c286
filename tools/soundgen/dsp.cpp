/*
 * Builds and processes mono sample buffers at kSampleRate: oscillators, seeded noise, envelopes,
 * biquad filters, mixing, saturation, a comb-and-allpass reverb and a final level pass. samplesFor
 * turns times in seconds into sample counts, and envelope and glide functions are evaluated at i /
 * kSampleRate for each sample i. Biquad keeps coefficients and delay state; filterCurve recomputes
 * the coefficients every 32 samples while the delay state carries over. finish scales against the
 * whole signal's peak, so anything mixed in after it changes the final level.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen::dsp {

int samplesFor(double seconds) {
    // Rounds to the nearest sample and clamps negative durations to zero, e.g. 0.01 s gives
    // lround(441.0) = 441 samples.
    return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
}

Signal silence(double seconds) {
    return Signal(static_cast<std::size_t>(samplesFor(seconds)), 0.0);
}

// Mixes the seed into a fixed 64-bit starting state, so equal seeds give equal sequences.
Random::Random(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ULL ^ seed) {}

std::uint32_t Random::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    // Returns the top 32 bits of the mixed 64-bit value.
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

double Random::uniform() {
    // Divides by 2^32, so even the largest next() value maps just below 1 and the result stays in
    // [0, 1).
    return next() / 4294967296.0;
}
double Random::bipolar() {
    return uniform() * 2.0 - 1.0;
}
double Random::between(double low, double high) {
    return low + (high - low) * uniform();
}

double Glide::at(double t) const {
    // With a non-positive glide time, or once the glide time has passed, the target value holds.
    if (seconds <= 0 || t >= seconds)
        return to;
    if (t <= 0)
        return from;
    // Geometric interpolation, so equal time steps multiply by equal ratios, e.g. from 100 to 400
    // over 1 s gives 200 at t = 0.5.
    return from * std::pow(to / from, t / seconds);
}

double attackDecay(double t, double attack, double decay) {
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    // After the linear ramp the level starts at 1 at t = attack and falls by a factor of e every
    // decay seconds.
    return std::exp(-(t - attack) / decay);
}

double attackHoldRelease(double t, double attack, double hold, double release) {
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    if (t < attack + hold)
        return 1;
    const double r = t - attack - hold;
    // Release falls linearly from 1 to 0, e.g. release 0.1 at r = 0.025 gives 0.75.
    return r < release ? 1.0 - r / release : 0.0;
}

Signal sineSweep(double seconds, const Glide& frequency) {
    Signal s(static_cast<std::size_t>(samplesFor(seconds)));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = std::sin(phase);
        // Phase accumulates the instantaneous frequency each sample, so a changing frequency never
        // jumps the waveform; the first sample is sin(0) = 0, and the wrap keeps the phase small.
        phase += 2 * kPi * frequency.at(static_cast<double>(i) / kSampleRate) / kSampleRate;
        if (phase > 2 * kPi)
            phase -= 2 * kPi;
    }
    return s;
}

// Dividing everything by a0 lets process use a denominator whose leading coefficient is 1.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

static double clampCutoff(double f) {
    // Keeps the cutoff between 10 Hz and 19845 Hz, below the 22050 Hz Nyquist frequency.
    return std::clamp(f, 10.0, kSampleRate * 0.45);
}

void Biquad::lowpass(double cutoff, double q) {
    // w is the cutoff in radians per sample; a larger q gives a smaller alpha and a narrower, more
    // resonant response.
    const double w = 2 * kPi * clampCutoff(cutoff) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double cutoff, double q) {
    const double w = 2 * kPi * clampCutoff(cutoff) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double centre, double q) {
    // Constant 0 dB peak gain.
    const double w = 2 * kPi * clampCutoff(centre) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::process(double x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    // Only z1_ and z2_ carry over between calls, and the setters leave them untouched, which is
    // what lets the cutoff move mid-signal without resetting the filter.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

Signal filterSweep(const Signal& in, FilterKind kind, const Glide& cutoff, double q) {
    return filterCurve(
        in, kind, [&cutoff](double t) { return cutoff.at(t); }, q);
}

Signal filterCurve(const Signal& in, FilterKind kind, const std::function<double(double)>& cutoff, double q) {
    Signal out(in.size());
    Biquad f;
    // The cutoff curve is sampled at the first sample of each 32-sample block (about 0.73 ms)
    // instead of at every sample.
    constexpr std::size_t kBlock = 32;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (i % kBlock == 0) {
            const double c = cutoff(static_cast<double>(i) / kSampleRate);
            switch (kind) {
            case FilterKind::Lowpass:
                f.lowpass(c, q);
                break;
            case FilterKind::Highpass:
                f.highpass(c, q);
                break;
            case FilterKind::Bandpass:
                f.bandpass(c, q);
                break;
            }
        }
        out[i] = f.process(in[i]);
    }
    return out;
}

Signal filter(const Signal& in, FilterKind kind, double cutoff, double q) {
    // A glide with zero seconds returns its target at every t, which gives a fixed cutoff.
    return filterSweep(in, kind, Glide{cutoff, cutoff, 0}, q);
}

Signal whiteNoise(double seconds, Random& random) {
    Signal s(static_cast<std::size_t>(samplesFor(seconds)));
    for (double& x : s)
        x = random.bipolar();
    return s;
}

Signal modalStrike(double seconds, double base, const std::vector<Partial>& partials, double attack) {
    Signal s(static_cast<std::size_t>(samplesFor(seconds)), 0.0);
    for (const Partial& p : partials) {
        const double w = 2 * kPi * base * p.ratio / kSampleRate;
        // Partials at or above 19845 Hz are dropped, e.g. base 1000 with ratio 20 gives 20000 Hz
        // and is skipped.
        if (base * p.ratio >= kSampleRate * 0.45)
            continue;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Each partial uses its own decay, and all partials start at zero phase so they begin
            // together at the strike.
            s[i] += p.level * attackDecay(t, attack, p.decay) * std::sin(w * static_cast<double>(i));
        }
    }
    taper(s, 10);
    return s;
}

Signal fmTone(double seconds, double carrier, double ratio, double indexStart, double indexEnd, double attack,
              double decay) {
    Signal s(static_cast<std::size_t>(samplesFor(seconds)));
    // The index glides over the whole duration; the 1e-4 floor keeps both ends positive, because
    // Glide::at takes their ratio to a power.
    const Glide index{std::max(indexStart, 1e-4), std::max(indexEnd, 1e-4), seconds};
    const double wc = 2 * kPi * carrier / kSampleRate;
    const double wm = wc * ratio;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double n = static_cast<double>(i);
        // The modulator's sine at wc * ratio is added to the carrier phase, scaled by the current
        // index.
        s[i] = attackDecay(t, attack, decay) * std::sin(wc * n + index.at(t) * std::sin(wm * n));
    }
    taper(s, 10);
    return s;
}

void taper(Signal& s, double ms) {
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(samplesFor(ms / 1000.0)));
    // Sample i from the end gets a raised-cosine gain: 0 on the last sample, rising towards 1 at n
    // samples back.
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n));
}

void mixInto(Signal& a, const Signal& b, double offsetSeconds, double gain) {
    const std::size_t offset = static_cast<std::size_t>(samplesFor(offsetSeconds));
    // Grows a with zeros when b would run past its end, so writes always stay in range.
    if (a.size() < offset + b.size())
        a.resize(offset + b.size(), 0.0);
    for (std::size_t i = 0; i < b.size(); ++i)
        a[offset + i] += gain * b[i];
}

void saturate(Signal& s, double drive) {
    // Dividing by tanh(drive) keeps an input of 1 at exactly 1 and lifts smaller values, e.g.
    // drive 2 maps 0.5 to tanh(1)/tanh(2) ≈ 0.79.
    const double norm = std::tanh(drive);
    for (double& x : s)
        x = std::tanh(drive * x) / norm;
}

Signal reverb(const Signal& in, double roomSeconds, double feedback, double wet, double tailSeconds) {
    Signal dry = in;
    // The extra tail gives the combs room to ring out after the input ends.
    dry.resize(in.size() + static_cast<std::size_t>(samplesFor(tailSeconds)), 0.0);
    // Four parallel combs with mutually prime lengths, then two allpasses.
    const double combScale[4] = {1.0, 1.137, 1.283, 1.411};
    Signal wetSum(dry.size(), 0.0);
    for (double scale : combScale) {
        // E.g. room 0.019 s at scale 1.137 gives lround(952.7) = 953 samples.
        const std::size_t len =
            std::max<std::size_t>(1, static_cast<std::size_t>(samplesFor(roomSeconds * scale)));
        Signal buf(len, 0.0);
        std::size_t pos = 0;
        double low = 0;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            const double out = buf[pos];
            // A one-pole lowpass in the feedback path, so high frequencies fade faster on each
            // trip round the loop.
            low = out * 0.7 + low * 0.3; // damping
            buf[pos] = dry[i] + low * feedback;
            wetSum[i] += out * 0.25;
            pos = (pos + 1) % len;
        }
    }
    for (double ms : {5.0, 1.7}) {
        // The two allpass delays are 221 and 75 samples.
        const std::size_t len = static_cast<std::size_t>(samplesFor(ms / 1000.0));
        Signal buf(len, 0.0);
        std::size_t pos = 0;
        for (double& x : wetSum) {
            const double delayed = buf[pos];
            const double v = x + delayed * 0.5;
            buf[pos] = v;
            // Allpass with gain 0.5: echoes are spread out while the level at each frequency stays
            // the same.
            x = delayed - v * 0.5;
            pos = (pos + 1) % len;
        }
    }
    for (std::size_t i = 0; i < dry.size(); ++i)
        dry[i] += wet * wetSum[i];
    return dry;
}

void finish(Signal& s, double fadeInMs, double fadeOutMs, double peakDb) {
    if (s.empty())
        return;
    // Gentle DC blocker (about 20 Hz).
    const double r = 1.0 - 2 * kPi * 20.0 / kSampleRate;
    double px = 0, py = 0;
    for (double& x : s) {
        // y[n] = x[n] - x[n-1] + r·y[n-1]; the difference removes any constant offset.
        const double y = x - px + r * py;
        px = x;
        py = y;
        x = y;
    }
    const std::size_t in = std::min(s.size(), static_cast<std::size_t>(samplesFor(fadeInMs / 1000.0)));
    // Quarter-sine fade in: gain 0 at the first sample, rising towards 1.
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= std::sin(0.5 * kPi * static_cast<double>(i) / static_cast<double>(in));
    const std::size_t out = std::min(s.size(), static_cast<std::size_t>(samplesFor(fadeOutMs / 1000.0)));
    for (std::size_t i = 0; i < out; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(out);
        // Squared ramp counted from the end: the last sample gets 0.
        s[s.size() - 1 - i] *= g * g;
    }
    // Forces exact silence at both ends even when a fade rounds to zero samples.
    s.front() = 0.0;
    s.back() = 0.0;
    double peak = 0;
    for (double x : s)
        peak = std::max(peak, std::fabs(x));
    if (peak > 0) {
        // An all-zero signal is left unscaled; otherwise the largest absolute value becomes
        // peakDb, e.g. -3 dB gives about 0.708.
        const double gain = std::pow(10.0, peakDb / 20.0) / peak;
        for (double& x : s)
            x *= gain;
    }
}

} // namespace soundgen::dsp
