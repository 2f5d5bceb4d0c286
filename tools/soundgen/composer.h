// Algorithmic composer: turns a short description of a piece into a Standard MIDI File.
#pragma once

#include "harmony.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soundgen {

// One drum per line; a pattern has one character per sixteenth of a bar: '1'..'9' a hit of that
// strength, '.' nothing.
struct DrumLine {
    int note;
    const char* pattern;
};

struct DrumStyle {
    std::vector<DrumLine> main;  // the groove
    std::vector<DrumLine> light; // quieter sections
    std::vector<DrumLine> fill;  // last bar of a section
};

// The instruments of a piece (General MIDI programs) and how the accompaniment moves. Patterns have
// one character per sixteenth of a bar.
//  harmony: 'X'/'x' whole chord (accented/plain), 'D'/'d' and 'U'/'u' strummed down/up,
//           '0'..'5' one chord note from the bottom (arpeggio), '-' hold, '.' silence.
//  bass:    'R'/'r' root, 'O'/'o' root an octave up, '5' fifth, '3' third, 'A' a semitone
//           approach to the next chord's root, '-' hold, '.' silence.
struct Band {
    int melody;
    int harmony;
    int pad; // -1: none
    int bass;
    const char* harmonyPattern;
    const char* bassPattern;
    const DrumStyle* drums;
};

struct SectionSpec {
    char theme;         // 'I' introduction (no tune), 'A'.. tunes, 'O' closing cadence
    const char* chords; // bars separated by '|', chords of one bar by spaces
    int energy;         // 0 silent drums, 1 light, 2 full, 3 full with more crashes
    int density = 2;    // tune notes: 1 long, 2 moderate, 3 busy
    bool alt = false;   // played by the piece's second band
    int tempo = 0;      // 0: unchanged
};

struct PieceSpec {
    int number;
    const char* title;
    int tempo;
    int beats; // beats per bar: 3 or 4
    int tonic; // pitch class, 0 = C
    Mode mode;
    int swing = 0; // ticks the off-beat eighth is delayed
    bool pentatonic = false;
    bool powerChords = false;
    bool strum = false;
    int melodyLow = 60, melodyHigh = 84;
    int harmonyLow = 52, harmonyHigh = 74;
    int bassLow = 28;
    int legato = 90; // percent of a tune note's time it sounds
    int reverb = 50;
    int volume = 100;  // percent applied to every part's channel volume, to even out the pieces
    int front = 0;     // the tune's level above (or below) the band
    int drumLevel = 0; // the drums' level against the band
    int spread = 100;  // percent of the usual left-right spread of the band
    int chorus = 30;   // chorus on the chords and pad (a third of it on the rest)
    Band band{};
    Band altBand{};
    std::vector<SectionSpec> form;
    // Hand-made motifs by theme: "@k" starts on chord tone k, then per note its length in
    // sixteenths and its step in the scale ("4", "2+1", "8-2"), "r4" a rest, '|' ends a bar.
    std::map<char, const char*> motifs{};
    std::uint32_t seed = 1;
    bool ends = false; // the one piece that ends; every other piece loops, past its introduction
};

const std::vector<PieceSpec>& pieceSpecs();

// Throws std::logic_error when a description is inconsistent (bad pattern length, bad chord...).
std::vector<std::uint8_t> composeMidi(const PieceSpec& spec);
std::string describeComposition(const PieceSpec& spec);

} // namespace soundgen
