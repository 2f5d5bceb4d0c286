// Small signal toolkit for the effect recipes: deterministic noise, oscillators, filters, envelopes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen::dsp {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

int samplesFor(double seconds);
Signal silence(double seconds);

// Own generator so that every build produces the same bytes.
class Random {
public:
    explicit Random(std::uint32_t seed);
    std::uint32_t next();
    double uniform(); // [0, 1)
    double bipolar(); // [-1, 1)
    double between(double low, double high);

private:
    std::uint64_t state_;
};

// Exponential glide from one value to another over a time, then holding.
struct Glide {
    double from;
    double to;
    double seconds;
    double at(double t) const;
};

// Linear attack, exponential decay with the given time constant.
double attackDecay(double t, double attack, double decay);
// Linear attack, hold, linear release; zero outside.
double attackHoldRelease(double t, double attack, double hold, double release);

// Sine oscillator whose frequency follows a glide; phase is continuous.
Signal sineSweep(double seconds, const Glide& frequency);

// Biquad filter (RBJ cookbook), coefficients may change per sample block.
class Biquad {
public:
    void lowpass(double cutoff, double q);
    void highpass(double cutoff, double q);
    void bandpass(double centre, double q);
    double process(double x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

enum class FilterKind { Lowpass, Highpass, Bandpass };

// Runs a signal through a biquad whose cutoff follows a curve of time (or a glide).
Signal filterCurve(const Signal& in, FilterKind kind, const std::function<double(double)>& cutoff, double q);
Signal filterSweep(const Signal& in, FilterKind kind, const Glide& cutoff, double q);
Signal filter(const Signal& in, FilterKind kind, double cutoff, double q);

Signal whiteNoise(double seconds, Random& random);

// A struck inharmonic body: partial frequencies are ratio * base, each with its own decay.
struct Partial {
    double ratio;
    double level;
    double decay;
};
Signal modalStrike(double seconds, double base, const std::vector<Partial>& partials, double attack);

// Two-operator FM tone with a decaying modulation index.
Signal fmTone(double seconds, double carrier, double ratio, double indexStart, double indexEnd, double attack,
              double decay);

// Multiplies a signal by an envelope sampled from a function of time.
template <typename F> void shape(Signal& s, F envelope) {
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= envelope(static_cast<double>(i) / kSampleRate);
}

// Fades the last milliseconds to zero so a component cut before it has died away does not click.
void taper(Signal& s, double ms);

// Adds b into a (growing a if needed), starting at offset seconds, scaled by gain.
void mixInto(Signal& a, const Signal& b, double offsetSeconds, double gain);

// Soft saturation for weight on thumps.
void saturate(Signal& s, double drive);

// Small Schroeder reverb for tails; returns dry + wet and extends by tailSeconds.
Signal reverb(const Signal& in, double roomSeconds, double feedback, double wet, double tailSeconds);

// Removes DC, fades the ends to silence and scales the peak to the given level in dBFS.
void finish(Signal& s, double fadeInMs, double fadeOutMs, double peakDb);

} // namespace soundgen::dsp
