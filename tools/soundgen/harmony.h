// Scales, chord symbols and the note choices the composer makes from them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

enum class Mode { Major, Minor, Dorian, Phrygian, Lydian, Mixolydian, HarmonicMinor, PhrygianDominant };

// Semitones above the tonic of scale degrees 0..6.
using ScaleSteps = std::array<int, 7>;

ScaleSteps modeSteps(Mode mode);

struct ChordTone {
    int degree;   // scale letter above the tonic, 0..6
    int semitone; // above the tonic, 0..11
};

// A chord of the piece's key, written as a Roman numeral relative to the major scale of the tonic:
// "I", "vi", "bVII", "V7", "iio", "Imaj7", "Vsus4", "i5". Upper case is major, lower case minor.
struct Chord {
    std::string symbol;
    int rootDegree = 0;
    int rootSemitone = 0;
    std::vector<ChordTone> tones; // root first, then third (or suspension), fifth, seventh
};

// Throws std::invalid_argument for a symbol it cannot read.
Chord parseChord(std::string_view symbol);

// The mode's scale with the chord's own tones put in, so that passing notes never rub
// against an altered chord tone.
ScaleSteps chordScale(const ScaleSteps& mode, const Chord& chord);

bool isChordDegree(const Chord& chord, int degree);

// Pitch of a diatonic index (0 = tonic at tonicPitch, 7 = an octave up) in a scale.
int pitchOf(int index, int tonicPitch, const ScaleSteps& scale);

std::string noteName(int pitch);

} // namespace soundgen
