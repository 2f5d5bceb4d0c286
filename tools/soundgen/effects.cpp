#include "effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

using namespace dsp;

namespace {

// Envelope helpers keep the recipes readable.
Signal decaying(Signal s, double attack, double decay) {
    shape(s, [=](double t) { return attackDecay(t, attack, decay); });
    taper(s, 10);
    return s;
}

Signal noiseBurst(Random& random, double seconds, FilterKind kind, double cutoff, double q, double attack,
                  double decay) {
    return decaying(filter(whiteNoise(seconds, random), kind, cutoff, q), attack, decay);
}

Signal pitchDrop(double seconds, double from, double to, double glide, double attack, double decay) {
    return decaying(sineSweep(seconds, Glide{from, to, glide}), attack, decay);
}

// --- Hits: six different blows so repeated hits do not sound alike, all landing in the one arena ---

// The arena every blow lands in: a short, dry room shared by the six hits, so they sound like one fight.
Signal inArena(const Signal& s) {
    return reverb(s, 0.019, 0.45, 0.14, 0.09);
}

Signal hitSlap() // snd0: open-wing slap
{
    Random random(11);
    Signal s = noiseBurst(random, 0.16, FilterKind::Highpass, 1500, 0.7, 0.0008, 0.02);
    mixInto(s, noiseBurst(random, 0.1, FilterKind::Bandpass, 3200, 2.0, 0.0005, 0.015), 0, 0.6);
    mixInto(s, pitchDrop(0.14, 420, 250, 0.03, 0.001, 0.03), 0, 0.5);
    saturate(s, 1.3);
    return inArena(s);
}

Signal hitCrunch() // snd1: crunchy FM body blow
{
    Random random(12);
    Signal s = fmTone(0.3, 140, 1.41, 6.0, 0.5, 0.001, 0.07);
    mixInto(s,
            decaying(filterSweep(whiteNoise(0.2, random), FilterKind::Bandpass, Glide{3000, 800, 0.1}, 1.2),
                     0.001, 0.04),
            0, 0.7);
    mixInto(s, pitchDrop(0.3, 200, 70, 0.08, 0.002, 0.08), 0, 0.7);
    saturate(s, 1.8);
    return inArena(s);
}

Signal hitHeavy() // snd3: heavy low punch
{
    Random random(13);
    Signal s = pitchDrop(0.4, 120, 38, 0.12, 0.003, 0.11);
    saturate(s, 2.5);
    // A knock in the 1-3 kHz band, so the blow is heard on small speakers that drop the low body.
    mixInto(s, noiseBurst(random, 0.07, FilterKind::Bandpass, 1800, 1.4, 0.0008, 0.018), 0, 1.5);
    mixInto(s, pitchDrop(0.06, 2600, 1200, 0.03, 0.0005, 0.012), 0, 0.5);
    // The body's upper half, so the weight is felt through a small speaker too.
    mixInto(s, pitchDrop(0.15, 420, 260, 0.05, 0.002, 0.05), 0, 0.75);
    mixInto(s,
            decaying(filterSweep(whiteNoise(0.25, random), FilterKind::Lowpass, Glide{4000, 300, 0.1}, 0.8),
                     0.001, 0.03),
            0, 0.6);
    mixInto(s, noiseBurst(random, 0.2, FilterKind::Bandpass, 250, 1.5, 0.002, 0.05), 0, 0.5);
    return inArena(s);
}

Signal hitThump() // snd4: round thump
{
    Random random(14);
    Signal s = pitchDrop(0.24, 180, 55, 0.08, 0.002, 0.06);
    mixInto(s, noiseBurst(random, 0.05, FilterKind::Lowpass, 2500, 0.7, 0.0005, 0.008), 0, 0.5);
    saturate(s, 1.5);
    return inArena(s);
}

Signal hitWhack() // snd5: mid whack with a snap
{
    Random random(15);
    Signal s = noiseBurst(random, 0.2, FilterKind::Bandpass, 1400, 0.8, 0.001, 0.035);
    mixInto(s, pitchDrop(0.2, 320, 140, 0.05, 0.001, 0.04), 0, 0.6);
    mixInto(s, noiseBurst(random, 0.2, FilterKind::Bandpass, 600, 1.0, 0.002, 0.05), 0, 0.5);
    saturate(s, 2.0);
    return inArena(s);
}

Signal peck(Random& random, double base) {
    Signal s = modalStrike(0.1, base, {{1.0, 1.0, 0.02}, {2.3, 0.5, 0.012}, {4.1, 0.3, 0.008}}, 0.0004);
    mixInto(s, noiseBurst(random, 0.03, FilterKind::Highpass, 3000, 0.7, 0.0003, 0.004), 0, 0.6);
    return s;
}

Signal hitPeck() // snd7: a quick double peck
{
    Random random(17);
    Signal s = peck(random, 1100);
    mixInto(s, pitchDrop(0.08, 260, 180, 0.02, 0.001, 0.02), 0, 0.5);
    mixInto(s, peck(random, 950), 0.07, 0.8);
    s.resize(static_cast<std::size_t>(samplesFor(0.18)), 0.0);
    return inArena(s);
}

// --- Fight events ---

Signal missWhoosh() // snd10: air cut by a blow that misses
{
    Random random(20);
    const double length = 0.42;
    auto cutoff = [](double t) {
        const double x = t / 0.42;
        return 350 + 2300 * std::sin(kPi * std::min(1.0, x * 1.15));
    };
    Signal s = filterCurve(whiteNoise(length, random), FilterKind::Bandpass, cutoff, 1.6);
    Signal air = filterCurve(whiteNoise(length, random), FilterKind::Highpass, cutoff, 0.7);
    mixInto(s, air, 0, 0.25);
    shape(s, [length](double t) {
        const double x = t / length;
        // Quick swell, long fall, like something swung past the ear.
        return x < 0.35 ? std::pow(x / 0.35, 2.0) : std::pow(1 - (x - 0.35) / 0.65, 1.6);
    });
    return s;
}

Signal guardClang() // snd12: blow landing on a shield
{
    Random random(22);
    Signal s = modalStrike(0.8, 440,
                           {{1.0, 0.9, 0.35},
                            {1.006, 0.6, 0.3},
                            {2.32, 0.7, 0.25},
                            {3.87, 0.55, 0.18},
                            {5.41, 0.4, 0.12},
                            {7.13, 0.3, 0.08}},
                           0.0008);
    mixInto(s, noiseBurst(random, 0.06, FilterKind::Highpass, 2000, 0.7, 0.0003, 0.01), 0, 0.8);
    mixInto(s, fmTone(0.4, 1250, 1.414, 3.0, 0.2, 0.0005, 0.15), 0, 0.3);
    return reverb(s, 0.023, 0.55, 0.18, 0.1);
}

Signal freezeShimmer() // snd8: ice forming: glassy tones, sparkles and crackle
{
    Random random(8);
    Signal s = silence(0.9);
    mixInto(s, fmTone(0.8, 1568.0, 3.01, 1.5, 0.2, 0.05, 0.3), 0, 0.35);
    mixInto(s, fmTone(0.7, 2349.3, 3.01, 1.2, 0.2, 0.04, 0.25), 0.08, 0.25);
    for (int i = 0; i < 26; ++i) {
        const double start = random.between(0.0, 0.65);
        const double frequency = random.between(2500, 7500);
        const double level = random.between(0.12, 0.35) * (1.0 - start);
        mixInto(s, pitchDrop(0.2, frequency, frequency * 1.02, 0.1, 0.004, random.between(0.03, 0.09)), start,
                level);
    }
    for (int i = 0; i < 60; ++i) {
        const double start = 0.6 * std::pow(random.uniform(), 1.6);
        mixInto(
            s,
            noiseBurst(random, 0.01, FilterKind::Highpass, 4000, 0.7, 0.0002, random.between(0.0008, 0.002)),
            start, random.between(0.2, 0.6));
    }
    s.resize(static_cast<std::size_t>(samplesFor(0.9)), 0.0);
    return reverb(s, 0.031, 0.6, 0.3, 0.05);
}

Signal bell(double frequency, double decay) {
    Signal s = fmTone(decay * 4, frequency, 2.0, 1.2, 0.1, 0.002, decay);
    mixInto(s, decaying(sineSweep(decay * 3, Glide{frequency * 3.0, frequency * 3.0, 0}), 0.002, decay * 0.4),
            0, 0.15);
    return s;
}

Signal connectChime() // snd6: rising major triad of soft bells
{
    Signal s;
    const double notes[3] = {1046.5, 1318.5, 1568.0};
    for (int i = 0; i < 3; ++i)
        mixInto(s, bell(notes[i], i == 2 ? 0.16 : 0.11), 0.11 * i, i == 2 ? 0.9 : 0.7);
    s.resize(static_cast<std::size_t>(samplesFor(0.8)), 0.0);
    return reverb(s, 0.029, 0.5, 0.25, 0.1);
}

Signal fightGong() // snd9: a short rush into a gong that rings, for the fight opening and closing
{
    Random random(9);
    // A short rush only: the fight's first blow must not cut the gong off.
    const double hit = 0.12;
    Signal swell =
        filterSweep(whiteNoise(hit + 0.1, random), FilterKind::Bandpass, Glide{200, 1800, hit}, 1.2);
    shape(swell,
          [hit](double t) { return t < hit ? std::pow(t / hit, 2.5) : std::max(0.0, 1 - (t - hit) / 0.08); });
    Signal s = swell;
    // A plate's modes, not a string's: partials off the harmonic series, the low pair beating, the high ones
    // dying first, so it shimmers and then hums for two seconds.
    const std::vector<Partial> gong = {
        {1.0, 1.0, 1.6},   {1.007, 0.6, 1.8},  {1.52, 0.7, 1.3}, {2.13, 0.55, 1.0}, {2.69, 0.45, 0.9},
        {3.31, 0.35, 0.7}, {4.07, 0.28, 0.55}, {5.21, 0.2, 0.4}, {6.43, 0.14, 0.3}, {7.84, 0.1, 0.25}};
    mixInto(s, modalStrike(2.2, 131, gong, 0.004), hit, 0.8);
    mixInto(s, noiseBurst(random, 0.1, FilterKind::Lowpass, 1800, 0.7, 0.001, 0.03), hit, 0.4);
    s.resize(static_cast<std::size_t>(samplesFor(hit + 2.2)), 0.0);
    return reverb(s, 0.037, 0.7, 0.3, 0.15);
}

// --- World ---

Signal doorCreakThud() // snd11: hinge creak, then the door shuts
{
    Random random(11);
    const double creak = 0.45;
    Signal pulses = silence(creak);
    double t = 0;
    while (t < creak) {
        // Stick-slip friction: the hinge jumps at an uneven, rising-then-falling rate.
        const double rate = 38 + 40 * std::sin(kPi * t / creak) + random.between(-4, 4);
        const std::size_t i = static_cast<std::size_t>(samplesFor(t));
        if (i < pulses.size())
            pulses[i] = random.between(0.6, 1.0);
        t += 1.0 / rate;
    }
    Signal s = filter(pulses, FilterKind::Bandpass, 700, 8);
    mixInto(s, filter(pulses, FilterKind::Bandpass, 1500, 10), 0, 0.8);
    mixInto(s, filter(pulses, FilterKind::Bandpass, 2500, 12), 0, 0.5);
    shape(s, [creak](double x) { return attackHoldRelease(x, 0.05, creak - 0.15, 0.1); });
    const double shut = 0.52;
    mixInto(s, pitchDrop(0.3, 110, 50, 0.08, 0.002, 0.08), shut, 0.25);
    mixInto(s, noiseBurst(random, 0.1, FilterKind::Lowpass, 800, 0.7, 0.001, 0.03), shut, 0.2);
    mixInto(s, modalStrike(0.25, 180, {{1, 1, 0.05}, {2.6, 0.5, 0.035}, {4.4, 0.3, 0.02}}, 0.001), shut,
            0.15);
    mixInto(s, noiseBurst(random, 0.02, FilterKind::Highpass, 3000, 0.7, 0.0003, 0.003), shut + 0.04, 0.08);
    s.resize(static_cast<std::size_t>(samplesFor(0.88)), 0.0);
    return s;
}

Signal footstep(std::uint32_t seed, double lowpass, double from, double to, double decay) {
    Random random(seed);
    Signal s = noiseBurst(random, 0.12, FilterKind::Lowpass, lowpass, 0.7, 0.002, decay);
    mixInto(s, pitchDrop(0.12, from, to, 0.03, 0.002, decay * 1.3), 0, 0.6);
    mixInto(s, noiseBurst(random, 0.05, FilterKind::Bandpass, 2500, 1.0, 0.001, 0.01), 0.004, 0.15);
    return s;
}

Signal footstepLeft() {
    return footstep(15, 900, 130, 90, 0.018);
} // snd15
Signal footstepRight() {
    return footstep(16, 1100, 115, 80, 0.015);
} // snd16

Signal slaughterChop() // snd14: cleaver swing, chop into the block, a dull fall and a low drone
{
    Random random(14);
    const double chop = 0.12;
    Signal s =
        filterSweep(whiteNoise(chop + 0.02, random), FilterKind::Bandpass, Glide{800, 3500, chop}, 1.2);
    shape(s, [chop](double t) {
        return t < chop ? std::pow(t / chop, 2.0) * 0.5 : std::max(0.0, 0.5 - (t - chop) * 25);
    });
    mixInto(s, noiseBurst(random, 0.08, FilterKind::Bandpass, 1800, 1.0, 0.0005, 0.012), chop, 1.0);
    mixInto(s, modalStrike(0.35, 210, {{1, 1, 0.09}, {2.76, 0.5, 0.05}, {5.4, 0.3, 0.03}}, 0.001), chop, 0.7);
    Signal thud = pitchDrop(0.4, 95, 40, 0.12, 0.002, 0.12);
    saturate(thud, 2.0);
    mixInto(s, thud, chop, 1.0);
    const double fall = 0.45;
    mixInto(s, pitchDrop(0.3, 80, 45, 0.1, 0.002, 0.1), fall, 0.6);
    mixInto(s, noiseBurst(random, 0.15, FilterKind::Lowpass, 600, 0.7, 0.001, 0.04), fall, 0.4);
    Signal drone = sineSweep(1.0, Glide{55, 55, 0});
    mixInto(drone, sineSweep(1.0, Glide{58.3, 58.3, 0}), 0, 1.0);
    shape(drone, [](double t) { return attackDecay(t, 0.1, 0.35); });
    taper(drone, 100);
    mixInto(s, drone, chop + 0.03, 0.25);
    s.resize(static_cast<std::size_t>(samplesFor(1.1)), 0.0);
    return reverb(s, 0.027, 0.55, 0.2, 0.1);
}

// --- Menus ---

Signal menuClick() // snd2: short crisp tick
{
    Random random(2);
    Signal s = pitchDrop(0.05, 2200, 1400, 0.01, 0.0005, 0.008);
    mixInto(s, noiseBurst(random, 0.01, FilterKind::Highpass, 4000, 0.7, 0.0002, 0.002), 0, 0.5);
    return s;
}

} // namespace

// The six hits take turns at random, so they share one loudness.
// Both sit 3 dB higher than they did, so a hit and a step are heard clearly over the music.
constexpr double kHitLoudnessDb = -10.0;
constexpr double kStepLoudnessDb = -15.0;

const std::vector<EffectRecipe>& effectRecipes() {
    static const std::vector<EffectRecipe> recipes = {
        {0, "hit: wing slap", -3.0, 2.0, 15.0, hitSlap, kHitLoudnessDb},
        {1, "hit: crunch", -3.0, 2.0, 20.0, hitCrunch, kHitLoudnessDb},
        {2, "menu click", -4.0, 2.0, 5.0, menuClick},
        {3, "hit: heavy punch", -3.0, 2.0, 25.0, hitHeavy, kHitLoudnessDb},
        {4, "hit: thump", -3.0, 2.0, 20.0, hitThump, kHitLoudnessDb},
        {5, "hit: whack", -3.0, 2.0, 20.0, hitWhack, kHitLoudnessDb},
        {6, "connect chime", -3.0, 2.0, 150.0, connectChime},
        {7, "hit: double peck", -3.0, 2.0, 10.0, hitPeck, kHitLoudnessDb},
        {8, "freeze", -3.0, 5.0, 80.0, freezeShimmer},
        {9, "fight open and close", -3.0, 5.0, 200.0, fightGong},
        {10, "miss", -3.0, 5.0, 20.0, missWhoosh},
        {11, "door", -3.0, 5.0, 40.0, doorCreakThud},
        {12, "guard clang", -3.0, 2.0, 150.0, guardClang},
        {14, "slaughterhouse", -3.0, 5.0, 150.0, slaughterChop},
        // Footsteps repeat all the time while walking, so they sit lower, but both feet alike and still
        // clear over the music.
        {15, "footstep", -3.0, 2.0, 15.0, footstepLeft, kStepLoudnessDb},
        {16, "footstep", -3.0, 2.0, 15.0, footstepRight, kStepLoudnessDb},
    };
    return recipes;
}

double punchDb(const Signal& s) {
    const Signal heard = filter(s, FilterKind::Highpass, 150, 0.7);
    const std::size_t window = static_cast<std::size_t>(samplesFor(0.05));
    const std::size_t step = std::max<std::size_t>(1, window / 10);
    double loudest = 0;
    for (std::size_t from = 0; from < heard.size(); from += step) {
        double sum = 0;
        const std::size_t to = std::min(heard.size(), from + window);
        for (std::size_t i = from; i < to; ++i)
            sum += heard[i] * heard[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    return 10 * std::log10(std::max(loudest, 1e-12));
}

std::vector<std::int16_t> synthesise(const EffectRecipe& recipe) {
    Signal s = recipe.make();
    finish(s, recipe.fadeInMs, recipe.fadeOutMs, recipe.peakDb);
    if (recipe.loudnessDb != 0) {
        const double gain = std::pow(10.0, (recipe.loudnessDb - punchDb(s)) / 20.0);
        // A soft limit keeps a raised peak clear of clipping.
        const double limit = std::pow(10.0, -1.5 / 20.0);
        for (double& x : s)
            x = limit * std::tanh(x * gain / limit);
    }
    std::vector<std::int16_t> out(s.size());
    std::transform(s.begin(), s.end(), out.begin(), [](double x) {
        return static_cast<std::int16_t>(std::clamp(std::lround(x * 32767.0), -32767L, 32767L));
    });
    return out;
}

std::vector<std::uint8_t> encodeWave(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kSampleRate);
    put32(kSampleRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (std::int16_t s : samples)
        put16(static_cast<std::uint16_t>(s));
    return out;
}

} // namespace soundgen
