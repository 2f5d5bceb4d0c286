/*
 * Builds scales and chords for a key. modeSteps gives each mode's semitone offsets per degree.
 * parseChord turns a Roman-numeral symbol into a root and chord tones measured against the major
 * scale, and chordScale lays those tones over a mode to give the scale under that chord. pitchOf
 * maps a scale index, which may cross octaves, to a pitch, and noteName prints a pitch from a
 * fixed spelling table.
 */
#include "harmony.h"

#include <stdexcept>

namespace soundgen {

namespace {

constexpr ScaleSteps kMajor = {0, 2, 4, 5, 7, 9, 11};

int floorDiv(int a, int b) {
    // Rounds towards negative infinity for positive b, e.g. floorDiv(-1, 7) = -1 where plain
    // division gives 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

ScaleSteps modeSteps(Mode mode) {
    switch (mode) {
    case Mode::Major:
        return kMajor;
    case Mode::Minor:
        return {0, 2, 3, 5, 7, 8, 10};
    case Mode::Dorian:
        return {0, 2, 3, 5, 7, 9, 10};
    case Mode::Phrygian:
        return {0, 1, 3, 5, 7, 8, 10};
    case Mode::Lydian:
        return {0, 2, 4, 6, 7, 9, 11};
    case Mode::Mixolydian:
        return {0, 2, 4, 5, 7, 9, 10};
    case Mode::HarmonicMinor:
        return {0, 2, 3, 5, 7, 8, 11};
    case Mode::PhrygianDominant:
        return {0, 1, 4, 5, 7, 8, 10};
    }
    // Fallback for a value outside the listed enumerators.
    return kMajor;
}

Chord parseChord(std::string_view symbol) {
    Chord chord;
    chord.symbol = std::string(symbol);
    std::string_view rest = symbol;
    int accidental = 0;
    // A leading b or # counts as an accidental only when a numeral follows it.
    if (!rest.empty() && (rest.front() == 'b' || rest.front() == '#') && rest.size() > 1 &&
        (rest[1] == 'I' || rest[1] == 'i' || rest[1] == 'V' || rest[1] == 'v')) {
        accidental = rest.front() == 'b' ? -1 : 1;
        rest.remove_prefix(1);
    }
    // Longer numerals are tried first, so VII is not read as V and III is not read as II.
    static constexpr std::string_view kNumerals[7] = {"VII", "III", "IV", "VI", "II", "V", "I"};
    static constexpr int kDegrees[7] = {6, 2, 3, 5, 1, 4, 0};
    int degree = -1;
    bool major = true;
    for (int i = 0; i < 7 && degree < 0; ++i) {
        const std::string_view n = kNumerals[i];
        if (rest.size() < n.size())
            continue;
        bool upper = true, lower = true;
        for (std::size_t k = 0; k < n.size(); ++k) {
            upper = upper && rest[k] == n[k];
            // A numeral matches only when it is all upper case or all lower case; lower case gives
            // a minor third.
            lower = lower && rest[k] == n[k] - 'A' + 'a';
        }
        if (upper || lower) {
            degree = kDegrees[i];
            major = upper;
            rest.remove_prefix(n.size());
        }
    }
    if (degree < 0)
        throw std::invalid_argument("unreadable chord symbol: " + std::string(symbol));

    int third = major ? 4 : 3, fifth = 7, seventh = -1;
    int thirdDegree = 2;
    if (rest == "o") {
        fifth = 6;
    } else if (rest == "+") {
        fifth = 8;
    } else if (rest == "7") {
        seventh = 10;
    } else if (rest == "maj7") {
        seventh = 11;
    } else if (rest == "o7") {
        fifth = 6;
        seventh = 9;
    } else if (rest == "sus4") {
        third = 5;
        thirdDegree = 3;
    } else if (rest == "sus2") {
        third = 2;
        thirdDegree = 1;
    } else if (rest == "5") {
        third = -1;
    } else if (!rest.empty()) {
        // Any suffix other than the listed qualities rejects the whole symbol.
        throw std::invalid_argument("unreadable chord symbol: " + std::string(symbol));
    }

    chord.rootDegree = degree;
    // The root semitone is the major-scale step plus the accidental, wrapped into 0–11, e.g. bVII
    // gives 11 - 1 = 10.
    chord.rootSemitone = ((kMajor[static_cast<std::size_t>(degree)] + accidental) % 12 + 12) % 12;
    auto add = [&chord](int steps, int semis) {
        // E.g. V7 gives degrees 4, 6, 1, 3 with semitones 7, 11, 2, 5.
        chord.tones.push_back({(chord.rootDegree + steps) % 7, (chord.rootSemitone + semis) % 12});
    };
    add(0, 0);
    if (third >= 0)
        add(thirdDegree, third);
    add(4, fifth);
    if (seventh >= 0)
        add(6, seventh);
    return chord;
}

ScaleSteps chordScale(const ScaleSteps& mode, const Chord& chord) {
    ScaleSteps s = mode;
    for (const ChordTone& t : chord.tones) {
        // Keep the steps rising inside the octave (a tone that wraps stays near its degree).
        int semis = t.semitone;
        // E.g. a tonic-degree tone at semitone 11 becomes -1.
        if (t.degree == 0 && semis > 6)
            semis -= 12;
        if (t.degree == 6 && semis < 6)
            semis += 12;
        s[static_cast<std::size_t>(t.degree)] = semis;
    }
    // No augmented second between the sixth and seventh degrees of minor keys: the raised leading note
    // only where the chord has it (with a raised sixth to reach it, as in melodic minor).
    if (s[6] - s[5] == 3) {
        // E.g. in Minor under V, degree 6 becomes 11 against a sixth of 8; the sixth is not a
        // chord degree, so it is raised to 9.
        if (!isChordDegree(chord, 6))
            s[6] -= 1;
        else if (!isChordDegree(chord, 5))
            s[5] += 1;
    }
    return s;
}

bool isChordDegree(const Chord& chord, int degree) {
    // Wraps any integer into 0–6, so -1 means degree 6.
    const int d = ((degree % 7) + 7) % 7;
    for (const ChordTone& t : chord.tones)
        if (t.degree == d)
            return true;
    return false;
}

int pitchOf(int index, int tonicPitch, const ScaleSteps& scale) {
    // E.g. index -1 gives octave -1 and degree 6, one step below the tonic.
    const int octave = floorDiv(index, 7);
    const int degree = index - octave * 7;
    return tonicPitch + 12 * octave + scale[static_cast<std::size_t>(degree)];
}

std::string noteName(int pitch) {
    static constexpr const char* kNames[12] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                               "F#", "G",  "Ab", "A",  "Bb", "B"};
    // E.g. pitch 60 prints C4 and pitch 69 prints A4.
    return std::string(kNames[((pitch % 12) + 12) % 12]) + std::to_string(pitch / 12 - 1);
}

} // namespace soundgen
