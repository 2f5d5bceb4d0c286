/*
 * Composes a whole multi-track piece from a PieceSpec and returns it as a Standard MIDI File or as
 * a bar-by-bar text listing. The Composer constructor does all the composing: planSections turns
 * the form's chord strings into chord spans timed in sixteenth steps and makes one two-bar motif
 * per theme; then every section, in order, gets its tune, accompaniment and drums, and
 * composeEnding adds the final chord. Notes gather per role in ticks. The tune's current scale
 * index and the last chord voicings carry from section to section, so sections must be composed in
 * order. midi() then writes a conductor track and one track per role, cutting overlaps and
 * anything past the end tick.
 */
#include "composer.h"

#include "dsp.h"
#include "midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace soundgen {

namespace {

// A step is a sixteenth: 480 ticks a quarter give 120 ticks a step, 16 steps to a 4/4 bar and 12
// to a 3/4 bar.
constexpr int kTicksPerQuarter = 480;
constexpr int kStepTicks = kTicksPerQuarter / 4;
// Channel index 9 is the General MIDI percussion channel.
constexpr int kDrumChannel = 9;

// Role indexes the parallel tables below and parts_; RoleCount is their length.
enum Role { Melody, Harmony, Bass, Pad, Drums, RoleCount };
constexpr const char* kRoleNames[RoleCount] = {"Melody", "Harmony", "Bass", "Pad", "Drums"};
constexpr int kRoleChannels[RoleCount] = {0, 1, 2, 3, kDrumChannel};
// Mix: tune in front, accompaniment behind it, spread left and right.
constexpr int kRoleVolumes[RoleCount] = {110, 82, 100, 70, 96};
// Controller 10 positions around centre 64; midi() scales each distance from 64 by the piece's
// spread.
constexpr int kRolePans[RoleCount] = {64, 44, 64, 86, 64};

// The General MIDI strings and pianos ring on for seconds after their keys are let go, so every struck
// chord leaves five to twenty voices fading under the next ones: most of what the synthesizer spends on a
// piece. Their release is cut (SoundFont NRPN, generator 38, in steps of 2 timecents around 8192): the
// strings still fade for about a second under the reverb, the held pad, which the next chord takes over,
// for about half of one.
constexpr int kReleaseGenerator = 38;
constexpr int kHarmonyReleaseTimecents = -1800;
constexpr int kPadReleaseTimecents = -2400;
// The kit's looped cymbals (the ride above all) ring for seconds after each stroke, so a ride groove keeps
// twenty or more voices going; at a quarter of their release a stroke still rings on under the next.
// The one-shot drums end with their recordings and do not change.
constexpr int kDrumReleaseTimecents = -2400;

void shortenRelease(MidiTrack& t, int channel, int timecents) {
    // Half the timecents moved off the centre value 8192. Example: -1800 gives 7292, sent as low
    // part 124 and high part 56; -2400 gives 6992, sent as 80 and 54.
    const int data = 8192 + timecents / 2;
    t.control(0, channel, 99, 120); // NRPN: SoundFont generators
    t.control(0, channel, 98, kReleaseGenerator);
    t.control(0, channel, 38, data & 0x7F); // data entry, low part first: the high part applies it
    t.control(0, channel, 6, data >> 7);
    t.control(0, channel, 99, 127); // no NRPN selected, so nothing later changes it by accident
    t.control(0, channel, 98, 127);
}

// Times are ticks; end is the note-off, which midi() may still pull earlier.
struct Note {
    int start; // ticks
    int end;
    int pitch;
    int velocity;
};

struct ChordSpan {
    int start; // steps (sixteenths) from the piece start
    int end;
    Chord chord;
};

// A form entry with its absolute start bar, its length in bars and its chords placed in absolute
// steps.
struct Section {
    const SectionSpec* spec;
    int startBar;
    int bars;
    int occurrence; // how many earlier sections had the same theme
    std::vector<ChordSpan> chords;
};

// steps is the length in sixteenths; contour is the move in scale steps from the previous sounding
// note, and stays 0 for a rest.
struct MotifNote {
    int steps;
    int contour;
    bool rest;
};
using MotifBar = std::vector<MotifNote>;

// anchor picks, by position in the chord's tone list, the tone the motif's first note lands on;
// realiseTune clamps it to the chord's size.
struct Motif {
    MotifBar bars[2];
    int anchor = 0;
};

// One note of the tune before its pitch is chosen.
enum class Aim { Follow, Anchor, Approach, OpenCadence, FinalCadence };
// aim tells realiseTune how to pick the pitch: follow the contour, land on the anchor tone, walk
// by step to a cadence, or be the cadence note.
struct PlannedNote {
    int start; // steps
    int steps;
    int contour;
    bool rest;
    Aim aim;
};

int sign(int v) {
    return (v > 0) - (v < 0);
}

// Draws 0..n-1 by modulo; n must be positive.
int below(dsp::Random& random, int n) {
    return static_cast<int>(random.next() % static_cast<std::uint32_t>(n));
}
bool chance(dsp::Random& random, int percent) {
    return below(random, 100) < percent;
}

// Empty fields are kept, so "C||G" yields an empty middle bar, which planSections rejects.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    std::istringstream in(text);
    while (std::getline(in, current, separator))
        parts.push_back(current);
    return parts;
}

// Splits on any whitespace and never yields an empty word.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Rhythm cells for one bar in sixteenths; a negative length is a rest.
const std::vector<std::vector<int>>& rhythmCells(int barSteps, int density) {
    static const std::vector<std::vector<int>> four[3] = {
        {{8, 8}, {12, 4}, {8, 4, 4}, {4, 4, 8}, {6, 2, 8}, {4, 12}, {-4, 4, 8}},
        {{4, 4, 4, 4},
         {6, 2, 4, 4},
         {4, 4, 8},
         {4, 2, 2, 8},
         {4, 4, 6, 2},
         {-2, 2, 4, 4, 4},
         {8, 4, 4},
         {4, 2, 2, 4, 4},
         {6, 2, 6, 2}},
        {{2, 2, 4, 2, 2, 4},
         {2, 2, 2, 2, 4, 4},
         {4, 2, 2, 2, 2, 4},
         {2, 2, 2, 2, 2, 2, 4},
         {3, 1, 2, 2, 4, 4},
         {-2, 2, 2, 2, 4, 4},
         {4, 2, 2, 4, 2, 2},
         {2, 4, 2, 4, 4}},
    };
    static const std::vector<std::vector<int>> three[3] = {
        {{12}, {8, 4}, {4, 8}, {6, 2, 4}},
        {{4, 4, 4}, {4, 2, 2, 4}, {6, 2, 4}, {8, 2, 2}, {2, 2, 4, 4}},
        {{2, 2, 2, 2, 4}, {4, 2, 2, 2, 2}, {2, 2, 4, 2, 2}, {2, 2, 2, 2, 2, 2}},
    };
    // Density is clamped to 1..3; a 12-step bar takes the 3/4 set, any other the 4/4 set. Each
    // cell's absolute lengths fill the bar: {-4, 4, 8} is a quarter rest, a quarter and a half, 16
    // steps.
    const int d = std::clamp(density, 1, 3) - 1;
    return barSteps == 12 ? three[d] : four[d];
}

// Each cell ends on a note of at least 8 steps, which becomes the cadence note.
const std::vector<std::vector<int>>& cadenceCells(int barSteps) {
    static const std::vector<std::vector<int>> four = {{4, 4, 8}, {8, 8}, {6, 2, 8}, {4, 12}, {2, 2, 4, 8}};
    static const std::vector<std::vector<int>> three = {{4, 8}, {12}, {2, 2, 8}};
    return barSteps == 12 ? three : four;
}

// With swing, tickOf shifts odd sixteenths, so only cells of even lengths, which keep each onset
// on an eighth, are allowed.
bool fitsSwing(const std::vector<int>& cell, int swing) {
    if (swing == 0)
        return true;
    return std::all_of(cell.begin(), cell.end(), [](int v) { return std::abs(v) % 2 == 0; });
}

std::vector<int> pickCell(dsp::Random& random, const std::vector<std::vector<int>>& cells, int swing) {
    std::vector<const std::vector<int>*> usable;
    for (const auto& c : cells)
        if (fitsSwing(c, swing))
            usable.push_back(&c);
    // Each table holds at least one all-even cell, so usable is never empty for them.
    return *usable[static_cast<std::size_t>(below(random, static_cast<int>(usable.size())))];
}

int drawStep(dsp::Random& random) {
    // Mostly steps, some thirds, few wider leaps.
    static constexpr int kWeights[5] = {6, 46, 28, 12, 8};
    // Example: r = 60 passes the 6 and the 46 and falls in the third bucket, size 2, a third.
    int r = below(random, 100);
    for (int size = 0; size < 5; ++size) {
        if (r < kWeights[size])
            return size;
        r -= kWeights[size];
    }
    return 1;
}

// direction is only read here. lastStep carries over between calls, so the rule that a leap of
// three or more steps is answered by one step back also spans the bar line.
MotifBar contourBar(dsp::Random& random, const std::vector<int>& cell, int& direction, int& lastStep) {
    MotifBar bar;
    for (int v : cell) {
        if (v < 0) {
            bar.push_back({-v, 0, true});
            continue;
        }
        int size = drawStep(random);
        // Three times in four a note keeps the bar's direction.
        int dir = chance(random, 75) ? direction : -direction;
        if (std::abs(lastStep) >= 3) { // a leap is answered by a step back
            size = 1;
            dir = -sign(lastStep);
        }
        const int step = size * dir;
        bar.push_back({v, step, false});
        lastStep = step;
    }
    return bar;
}

Motif generateMotif(dsp::Random& random, int density, int barSteps, int swing) {
    Motif m;
    const auto& cells = rhythmCells(barSteps, density);
    std::vector<int> first = pickCell(random, cells, swing);
    // In 30 percent of motifs the second bar reuses the first bar's rhythm.
    std::vector<int> second = chance(random, 30) ? first : pickCell(random, cells, swing);
    int direction = chance(random, 65) ? 1 : -1;
    int last = 0;
    m.bars[0] = contourBar(random, first, direction, last);
    direction = -direction; // arch: answer the first bar's motion
    m.bars[1] = contourBar(random, second, direction, last);
    // The first sounding note is the anchor; the rest move from it.
    bool anchored = false;
    for (MotifBar& bar : m.bars)
        for (MotifNote& n : bar)
            if (!n.rest && !anchored) {
                n.contour = 0;
                anchored = true;
            }
    // One of the first three entries of a chord's tone list.
    m.anchor = below(random, 3);
    return m;
}

// Tokens: "|" between the two bars, "@n" the anchor, "rN" a rest of N steps, "N" a note with no
// move, "N+k" or "N-k" a note moving k scale steps, e.g. "@1 4 4+1 8-2 | 8 r4 4+3" in 4/4. Each
// bar must fill barSteps, so both bars are needed and a second "|" throws.
Motif parseMotif(const std::string& text, int barSteps) {
    Motif m;
    int bar = 0;
    for (const std::string& token : words(text)) {
        if (token == "|") {
            if (++bar > 1)
                throw std::logic_error("a motif has two bars");
            continue;
        }
        if (token[0] == '@') {
            m.anchor = std::stoi(token.substr(1));
            continue;
        }
        MotifNote n{0, 0, false};
        if (token[0] == 'r') {
            n.rest = true;
            n.steps = std::stoi(token.substr(1));
        } else {
            const std::size_t signAt = token.find_first_of("+-");
            n.steps = std::stoi(token.substr(0, signAt));
            if (signAt != std::string::npos)
                n.contour = std::stoi(token.substr(signAt));
        }
        m.bars[bar].push_back(n);
    }
    for (const MotifBar& b : m.bars) {
        int sum = 0;
        for (const MotifNote& n : b)
            sum += n.steps;
        if (sum != barSteps)
            throw std::logic_error("motif bar does not fill a bar: " + text);
    }
    return m;
}

// Splits the longest even note in two, the second a step away: the motif stays recognisable.
MotifBar ornament(MotifBar bar, dsp::Random& random) {
    // Only notes of a multiple of 4 steps qualify, so both halves stay even; among equal lengths
    // the earliest wins. Example: an 8 becomes 4 plus 4, the second a scale step up or down.
    auto longest = bar.end();
    for (auto it = bar.begin(); it != bar.end(); ++it)
        if (!it->rest && it->steps >= 4 && it->steps % 4 == 0 &&
            (longest == bar.end() || it->steps > longest->steps))
            longest = it;
    if (longest == bar.end())
        return bar;
    const int half = longest->steps / 2;
    longest->steps = half;
    const MotifNote extra{half, chance(random, 50) ? 1 : -1, false};
    bar.insert(longest + 1, extra);
    return bar;
}

// Builds the whole piece in its constructor; midi() and listing() only read the result.
class Composer {
public:
    explicit Composer(const PieceSpec& spec);
    std::vector<std::uint8_t> midi() const;
    std::string listing() const;

private:
    void planSections();
    void composeTune(const Section& section, bool lastSection);
    struct Span {
        int low;
        int high;
    };
    void realiseTune(const std::vector<PlannedNote>& plan, int center, int anchor, Span span, int energy);
    void composeAccompaniment(const Section& section, bool lastSection);
    void composeDrums(const Section& section, bool lastSection);
    void composeEnding();
    void playChord(Role role, int start, int end, const std::vector<int>& voicing, int velocity, char strum);

    int tickOf(int step) const;
    const ChordSpan& chordAt(int step) const;
    const ChordSpan* chordAfter(int step) const;
    const Section& sectionAtBar(int bar) const;
    const Band& bandOf(const Section& s) const { return s.spec->alt ? spec_.altBand : spec_.band; }
    std::vector<int> voice(const Chord& chord, int low, int high, const std::vector<int>& previous) const;
    int bassRoot(const Chord& chord) const;
    int nearestChordIndex(int index, const Chord& chord, int preferDirection) const;
    int cadenceGoal(Aim aim, const Chord& chord, int center) const;
    int nearestDegreeIndex(int index, int degree, int preferDirection) const;
    int velocityAt(int step, int base) const;
    int jitter(int amount);
    double tempoOf(const Section& s) const { return s.spec->tempo > 0 ? s.spec->tempo : spec_.tempo; }

    const PieceSpec& spec_;
    int barSteps_;
    ScaleSteps mode_;
    int tonicPitch_; // the tune's tonic, C4..B4
    // Scale-index limits of the tune: the lowest index pitched at or above melodyLow and the
    // highest at or below melodyHigh.
    int lowIndex_ = 0, highIndex_ = 0;
    std::vector<Section> sections_;
    std::map<char, Motif> motifs_;
    int totalBars_ = 0;
    int endTick_ = 0;
    // Per role, in ticks, in the order composed; midi() sorts them.
    std::vector<Note> parts_[RoleCount];
    // Passed back into voice() so the next chord moves as little as possible from the last one.
    std::vector<int> harmonyVoicing_, padVoicing_;
    // Scale index and MIDI pitch of the last tune note (pitch -1 before any); both carry across
    // sections.
    int tuneIndex_ = 0;
    int lastPitch_ = -1;
    bool tuneStarted_ = false;
    // Only jitter() draws from this; motif and tune choices use their own generators seeded from
    // the spec, so they do not depend on how many jitters came before.
    dsp::Random random_;
};

Composer::Composer(const PieceSpec& spec)
    : spec_(spec), barSteps_(spec.beats * 4), mode_(modeSteps(spec.mode)), tonicPitch_(60 + spec.tonic),
      random_(spec.seed * 2654435761u + static_cast<std::uint32_t>(spec.number)) {
    if (spec.beats != 3 && spec.beats != 4)
        throw std::logic_error("a piece has three or four beats in a bar");
    // Limits start inverted so the scan sets them; indices -30..29 span over eight octaves of
    // scale steps.
    lowIndex_ = 30;
    highIndex_ = -30;
    for (int i = -30; i < 30; ++i) {
        const int p = pitchOf(i, tonicPitch_, mode_);
        if (p >= spec.melodyLow)
            lowIndex_ = std::min(lowIndex_, i);
        if (p <= spec.melodyHigh)
            highIndex_ = std::max(highIndex_, i);
    }
    // Seven indices make an octave; realiseTune's octave folding needs that much room to land
    // inside the range.
    if (highIndex_ - lowIndex_ < 7)
        throw std::logic_error(std::string("tune range under an octave in ") + spec.title);
    planSections();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        // Only a piece that ends has a final chord; a looping piece runs to its last bar line.
        const bool last = i + 1 == sections_.size() && spec.ends;
        composeTune(sections_[i], last);
        composeAccompaniment(sections_[i], last);
        composeDrums(sections_[i], last);
    }
    if (spec.ends)
        composeEnding();
    else
        endTick_ = tickOf(totalBars_ * barSteps_);
}

void Composer::planSections() {
    std::map<char, int> seen;
    int bar = 0;
    for (const SectionSpec& s : spec_.form) {
        // occurrence counts earlier sections of the same theme: the first A gets 0, the second 1.
        Section section{&s, bar, 0, seen[s.theme]++, {}};
        const std::vector<std::string> bars = split(s.chords, '|');
        for (const std::string& b : bars) {
            const std::vector<std::string> symbols = words(b);
            // A bar's symbols split it evenly: in 4/4 two chords get 8 steps each, three are
            // rejected as 16 is not divisible by 3; in 3/4 three get 4 steps each.
            if (symbols.empty() || barSteps_ % static_cast<int>(symbols.size()) != 0)
                throw std::logic_error(std::string("bad bar of chords in ") + spec_.title + ": " + b);
            const int each = barSteps_ / static_cast<int>(symbols.size());
            for (std::size_t k = 0; k < symbols.size(); ++k) {
                const int start = (bar + section.bars) * barSteps_ + static_cast<int>(k) * each;
                section.chords.push_back({start, start + each, parseChord(symbols[k])});
            }
            ++section.bars;
        }
        bar += section.bars;
        sections_.push_back(std::move(section));
    }
    totalBars_ = bar;
    if (sections_.empty())
        throw std::logic_error("a piece needs sections");
    const Chord& last = sections_.back().chords.back().chord;
    if (spec_.ends && last.rootSemitone != 0)
        throw std::logic_error(std::string(spec_.title) + " must end on its tonic chord");
    // A loop's last bar leads back into its first: ending on the tonic would sound like an ending.
    if (!spec_.ends && last.rootSemitone == 0)
        throw std::logic_error(std::string(spec_.title) + " loops, so its last bar must lead back to bar 1");

    for (const SectionSpec& s : spec_.form) {
        if (s.theme == 'I' || s.theme == 'O' || motifs_.count(s.theme))
            continue;
        const auto handMade = spec_.motifs.find(s.theme);
        if (handMade != spec_.motifs.end()) {
            motifs_[s.theme] = parseMotif(handMade->second, barSteps_);
        } else {
            // Seeded from the spec's seed and the theme letter alone, so a theme's motif does not
            // depend on the sections before it.
            dsp::Random r(spec_.seed * 7919u + static_cast<std::uint32_t>(s.theme));
            motifs_[s.theme] = generateMotif(r, s.density, barSteps_, spec_.swing);
        }
    }
    if (!motifs_.count('A'))
        throw std::logic_error("a piece needs an A theme");
}

int Composer::tickOf(int step) const {
    static constexpr int kWithinBeat[4] = {0, 1, 2, 3};
    const int beat = step / 4;
    const int within = kWithinBeat[step % 4];
    // Swing delays each beat's second eighth by swing ticks and the two odd sixteenths by half
    // that. Example: swing 40, step 6 is 480 + 240 + 40 = 760 ticks; step 5 is 480 + 120 + 20 =
    // 620.
    int offset = within * kStepTicks;
    if (within == 2)
        offset += spec_.swing;
    else if (within != 0)
        offset += spec_.swing / 2;
    return beat * kTicksPerQuarter + offset;
}

// Linear search over every section; a step past the last chord returns the last chord.
const ChordSpan& Composer::chordAt(int step) const {
    for (const Section& s : sections_)
        for (const ChordSpan& c : s.chords)
            if (step >= c.start && step < c.end)
                return c;
    return sections_.back().chords.back();
}

// The chord starting exactly where the current one ends, across section borders; null after the
// last chord.
const ChordSpan* Composer::chordAfter(int step) const {
    const ChordSpan& current = chordAt(step);
    for (const Section& s : sections_)
        for (const ChordSpan& c : s.chords)
            if (c.start == current.end)
                return &c;
    return nullptr;
}

// A bar past the piece falls back to the last section.
const Section& Composer::sectionAtBar(int bar) const {
    for (const Section& s : sections_)
        if (bar >= s.startBar && bar < s.startBar + s.bars)
            return s;
    return sections_.back();
}

// Uniform in -amount..amount, drawn from random_.
int Composer::jitter(int amount) {
    return below(random_, 2 * amount + 1) - amount;
}

// Bar start +8, other beats unchanged except the 4/4 middle beat at +4, off-beat eighths -6, other
// sixteenths -10. With base 90, step 8 of a 4/4 bar gives 94 and step 6 gives 84.
int Composer::velocityAt(int step, int base) const {
    const int pos = step % barSteps_;
    if (pos == 0)
        return base + 8;
    if (pos % 4 == 0)
        return base + ((spec_.beats == 4 && pos == 8) ? 4 : 0);
    if (pos % 2 == 0)
        return base - 6;
    return base - 10;
}

// Looks one octave each way for an index with the degree, taken as index mod 7 made non-negative,
// so -1 is degree 6. Distance costs 4 a step, leaving the range 100, going against preferDirection
// 1, which only breaks ties. Example: index 3, degree 0, preferring down: 0 scores 12, 7 scores
// 17, so 0 wins.
int Composer::nearestDegreeIndex(int index, int degree, int preferDirection) const {
    int best = index, bestScore = 1000;
    for (int i = index - 7; i <= index + 7; ++i) {
        if (((i % 7) + 7) % 7 != degree)
            continue;
        int score = std::abs(i - index) * 4;
        if (i < lowIndex_ || i > highIndex_)
            score += 100;
        if (preferDirection != 0 && sign(i - index) == -preferDirection)
            score += 1;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// Finds each chord tone's nearest index first, then keeps the tone closest by the same scoring.
int Composer::nearestChordIndex(int index, const Chord& chord, int preferDirection) const {
    int best = index, bestScore = 1000;
    for (const ChordTone& t : chord.tones) {
        const int i = nearestDegreeIndex(index, t.degree, preferDirection);
        int score =
            std::abs(i - index) * 4 + ((preferDirection != 0 && sign(i - index) == -preferDirection) ? 1 : 0);
        if (i < lowIndex_ || i > highIndex_)
            score += 100;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void Composer::composeTune(const Section& section, bool lastSection) {
    const char theme = section.spec->theme;
    if (theme == 'I')
        return;
    // The closing cadence recalls the opening of the A theme.
    const Motif& motif = motifs_.at(theme == 'O' ? 'A' : theme);
    // Seeded with the occurrence too, so each return of a theme draws its own ornaments, contours
    // and cadence cells.
    dsp::Random random(spec_.seed * 104729u + static_cast<std::uint32_t>(theme) * 31u +
                       static_cast<std::uint32_t>(section.occurrence));
    const int barsWithTune = lastSection ? section.bars - 1 : section.bars; // the last bar is the final chord
    // Only a section ending on the tonic chord, and not the final one, closes its last phrase with
    // a full cadence; the final one gets composeEnding's chord.
    const bool endsOnTonic = section.chords.back().chord.rootSemitone == 0 && !lastSection;

    std::vector<PlannedNote> plan;
    // Lays one motif bar at its absolute step; its first sounding note takes firstAim and the
    // others follow their contours.
    auto addBar = [&](const MotifBar& bar, int barIndex, Aim firstAim) {
        int step = (section.startBar + barIndex) * barSteps_;
        bool first = true;
        for (const MotifNote& n : bar) {
            plan.push_back({step, n.steps, n.contour, n.rest, (first && !n.rest) ? firstAim : Aim::Follow});
            if (!n.rest)
                first = false;
            step += n.steps;
        }
    };
    // Every cadence note but the last walks towards the cadence; the last one is the cadence.
    auto addCadence = [&](int barIndex, Aim aim) {
        const std::vector<int> cell = pickCell(random, cadenceCells(barSteps_), spec_.swing);
        int step = (section.startBar + barIndex) * barSteps_;
        for (std::size_t k = 0; k < cell.size(); ++k) {
            plan.push_back({step, cell[k], 0, false, k + 1 == cell.size() ? aim : Aim::Approach});
            step += cell[k];
        }
    };

    // Four-bar phrases, the last shorter if needed: 6 bars give 4 and 2. A full phrase is motif
    // bar 1, motif bar 2 (ornamented in odd phrases or odd occurrences), bar 1 again or a new
    // contour, then a cadence bar; a 2-bar phrase is bar 1 and cadence, a 1-bar phrase a cadence
    // alone.
    const int phrases = (barsWithTune + 3) / 4;
    for (int p = 0; p < phrases; ++p) {
        const int first = p * 4;
        const int length = std::min(4, barsWithTune - first);
        const bool lastPhrase = p + 1 == phrases;
        const Aim cadence = (lastPhrase && endsOnTonic) ? Aim::FinalCadence : Aim::OpenCadence;
        if (length >= 2)
            addBar(motif.bars[0], first, Aim::Anchor);
        if (length >= 3) {
            const bool vary = (p % 2 == 1) || (section.occurrence % 2 == 1);
            addBar(vary ? ornament(motif.bars[1], random) : motif.bars[1], first + 1, Aim::Follow);
        }
        if (length == 4) {
            if (p % 2 == 0) {
                addBar(motif.bars[0], first + 2, Aim::Follow); // sequence on the new chord
            } else {
                int dir = chance(random, 50) ? 1 : -1, last = 0;
                const auto cell =
                    pickCell(random, rhythmCells(barSteps_, section.spec->density), spec_.swing);
                addBar(contourBar(random, cell, dir, last), first + 2, Aim::Follow);
            }
        }
        addCadence(first + length - 1, cadence);
    }

    // B themes sit a little higher for contrast; the motif's whole climb must fit the range.
    const int middle = (lowIndex_ + highIndex_) / 2;
    // climb is the running sum of contours over both bars; highest and lowest are its extremes
    // relative to the first note.
    int climb = 0, highest = 0, lowest = 0;
    for (const MotifBar& bar : motif.bars)
        for (const MotifNote& n : bar) {
            climb += n.contour;
            highest = std::max(highest, climb);
            lowest = std::min(lowest, climb);
        }
    int center = theme == 'A' || theme == 'O' ? middle : middle + 2;
    // Keeps the whole climb strictly inside the range: with indices 0..12 the middle is 6, a B
    // theme aims at 8, but highest 5 pulls it to 12 - 5 - 1 = 6.
    center = std::max(lowIndex_ - lowest + 1, std::min(center, highIndex_ - highest - 1));
    // Only the first tune section starts at the centre; later ones carry on from the previous
    // note.
    if (!tuneStarted_) {
        tuneIndex_ = center;
        tuneStarted_ = true;
    }
    realiseTune(plan, center, motif.anchor, {lowest, highest}, section.spec->energy);
}

// A final cadence goes to the tonic degree, preferring at or below the current note; an open one
// to the chord tone nearest a step towards the centre.
int Composer::cadenceGoal(Aim aim, const Chord& chord, int center) const {
    if (aim == Aim::FinalCadence)
        return nearestDegreeIndex(tuneIndex_, 0, -1);
    return nearestChordIndex(tuneIndex_ + (tuneIndex_ > center ? -1 : 1), chord, 0);
}

void Composer::realiseTune(const std::vector<PlannedNote>& plan, int center, int anchor, Span span,
                           int energy) {
    // Base velocity 82, 90 or 98 for energy 1, 2 or 3.
    const int base = 74 + 8 * std::clamp(energy, 1, 3);
    constexpr int kNoGoal = -1000;
    int goal = kNoGoal; // the cadence note that approach notes walk to
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedNote& n = plan[i];
        if (n.rest)
            continue;
        const Chord& chord = chordAt(n.start).chord;
        // Strong means on the bar or half bar in 4/4, on the bar in 3/4, 8 steps or longer, or an
        // off-beat note of 4 steps or more.
        const int pos = n.start % barSteps_;
        // Downbeats, long notes and syncopations carry the harmony; quarter notes on weak beats may pass.
        const bool strong =
            pos % (spec_.beats == 4 ? 8 : 12) == 0 || n.steps >= 8 || (pos % 4 != 0 && n.steps >= 4);
        // By default a note moves from the last tune note by its contour.
        int index = tuneIndex_ + n.contour;
        switch (n.aim) {
        case Aim::Anchor: {
            const ChordTone& t = chord.tones[static_cast<std::size_t>(
                std::clamp(anchor, 0, static_cast<int>(chord.tones.size()) - 1))];
            // The anchor tone nearest the centre, shifted an octave if the motif's climb from
            // there would leave the range and the shift fits.
            index = nearestDegreeIndex(center, t.degree, 0);
            if (index + span.high > highIndex_ && index - 7 + span.low >= lowIndex_)
                index -= 7;
            else if (index + span.low < lowIndex_ && index + 7 + span.high <= highIndex_)
                index += 7;
            break;
        }
        case Aim::FinalCadence:
        case Aim::OpenCadence:
            // Uses the goal the approach notes chose, so walk and arrival agree, then clears it
            // for the next cadence.
            index = goal != kNoGoal ? goal : cadenceGoal(n.aim, chord, center);
            goal = kNoGoal;
            break;
        case Aim::Approach: {
            // Walk towards the cadence note by step.
            std::size_t target = i;
            while (target < plan.size() && plan[target].aim == Aim::Approach)
                ++target;
            // distance is 1 on the last approach note, and the note sits that far from the goal on
            // the tune's current side. Example: goal 4, tune at 7, two approach notes give 6, 5,
            // then the cadence on 4.
            const int distance = static_cast<int>(target - i);
            // With no cadence note after the approach notes, the walk aims at the current note.
            if (goal == kNoGoal)
                goal = target < plan.size()
                           ? cadenceGoal(plan[target].aim, chordAt(plan[target].start).chord, center)
                           : tuneIndex_;
            const int from = sign(tuneIndex_ - goal) == 0 ? 1 : sign(tuneIndex_ - goal);
            index = goal + distance * from;
            // On a strong beat only a step above the goal, or the leading note before the tonic, may lean
            // on the chord, and never a minor ninth above its root.
            if (strong && !isChordDegree(chord, index)) {
                const ScaleSteps scale = chordScale(mode_, chord);
                const int pitch = pitchOf(index, tonicPitch_, scale);
                const int goalPitch = pitchOf(goal, tonicPitch_, scale);
                const bool finalGoal = target < plan.size() && plan[target].aim == Aim::FinalCadence;
                const bool leaning =
                    distance == 1 && (index == goal + 1 || (finalGoal && pitch == goalPitch - 1));
                const int overRoot = ((pitch - spec_.tonic - chord.rootSemitone) % 12 + 12) % 12;
                // overRoot 1, a minor ninth over the root, is always snapped; so is any leaning
                // note not allowed above, towards the goal's side.
                if (!leaning || overRoot == 1)
                    index = nearestChordIndex(index, chord, -from);
            }
            break;
        }
        case Aim::Follow:
            // Lines drift back towards the middle of the range instead of creeping to an edge.
            if ((tuneIndex_ - center > 4 && n.contour > 0) || (center - tuneIndex_ > 4 && n.contour < 0))
                index = tuneIndex_ - n.contour;
            // Strong notes snap to the nearest chord tone, preferring the contour's direction.
            if (strong) {
                index = nearestChordIndex(index, chord, sign(n.contour));
            } else if (spec_.pentatonic) {
                // Skip the fourth and seventh degrees (major) or second and sixth (minor).
                const bool major = mode_[2] == 4;
                auto avoided = [major](int d) {
                    const int deg = ((d % 7) + 7) % 7;
                    return major ? (deg == 3 || deg == 6) : (deg == 1 || deg == 5);
                };
                // A weak note on an avoided degree moves one more step in its direction of travel.
                if (avoided(index))
                    index += n.contour >= 0 ? 1 : -1;
            }
            break;
        }
        // Leaving the range reverses the contour; the loops below then fold any overshoot by
        // octaves, which lands inside because the range spans at least seven indices.
        if (index > highIndex_ || index < lowIndex_) {
            index = tuneIndex_ - n.contour; // turn the line around
            if (strong)
                index = nearestChordIndex(index, chord, -sign(n.contour));
        }
        while (index > highIndex_)
            index -= 7;
        while (index < lowIndex_)
            index += 7;
        // The index becomes a pitch in the scale chordScale gives for this chord.
        const ScaleSteps scale = chordScale(mode_, chord);
        int pitch = pitchOf(index, tonicPitch_, scale);
        // The tune never leaps by a tritone: a passing note takes the neighbour towards the last note,
        // a chord note the next chord note.
        if (n.aim == Aim::Follow && lastPitch_ >= 0 && std::abs(pitch - lastPitch_) == 6) {
            const int toward = pitch > lastPitch_ ? -1 : 1;
            if (strong) {
                // Looks at most three indices towards the last note for an in-range chord degree;
                // if none is found the note stays.
                for (int k = index + toward; k != index + 4 * toward; k += toward)
                    if (isChordDegree(chord, k) && k >= lowIndex_ && k <= highIndex_) {
                        index = k;
                        break;
                    }
            } else {
                index += toward;
            }
            pitch = pitchOf(index, tonicPitch_, scale);
        }
        tuneIndex_ = index;
        lastPitch_ = pitch;
        const int cadential = n.aim == Aim::FinalCadence || n.aim == Aim::OpenCadence;
        int endStep = n.start + n.steps;
        // A held note that would clash with the next chord stops where that chord starts.
        const ChordSpan& span = chordAt(n.start);
        if (endStep > span.end) {
            const ChordSpan* next = chordAfter(n.start);
            if (next && !isChordDegree(next->chord, index))
                endStep = span.end;
        }
        const int start = tickOf(n.start);
        int end = tickOf(endStep);
        // Non-cadence notes keep legato percent of their length, never under 60 ticks: 8 steps are
        // 960 ticks, at legato 85 they sound 816.
        if (!cadential)
            end = start + std::max(60, (end - start) * spec_.legato / 100);
        int velocity = velocityAt(n.start, base) + (n.steps >= 8 ? 4 : 0) + jitter(3);
        parts_[Melody].push_back({start, end, pitch, std::clamp(velocity, 30, 127)});
    }
}

std::vector<int> Composer::voice(const Chord& chord, int low, int high,
                                 const std::vector<int>& previous) const {
    std::vector<int> pcs;
    // Power chords ignore high and the last voicing: root at the lowest matching pitch at or above
    // low, the chord's fifth degree or else a perfect fifth above it, and the root an octave up.
    // Low 48 with root class 9 gives 57, 64, 69.
    if (spec_.powerChords) {
        const int root = (spec_.tonic + chord.rootSemitone) % 12;
        int fifth = root + 7;
        for (const ChordTone& t : chord.tones)
            if (t.degree == (chord.rootDegree + 4) % 7)
                fifth = (spec_.tonic + t.semitone) % 12;
        int bottom = low + ((root - low) % 12 + 12) % 12;
        int f = bottom + ((fifth - bottom) % 12 + 12) % 12;
        return {bottom, f, bottom + 12};
    }
    for (const ChordTone& t : chord.tones)
        pcs.push_back((spec_.tonic + t.semitone) % 12);
    const bool triad = pcs.size() == 3;
    std::vector<int> best;
    int bestScore = 1 << 30;
    const int target = (low + high) / 2;
    // Every inversion, its bottom in the octave from low, the other tones stacked closely above, a
    // triad's bottom doubled an octave up; each stack is tried as is and an octave higher, and any
    // whose top passes high is dropped.
    for (std::size_t inversion = 0; inversion < pcs.size(); ++inversion) {
        for (int bottom = low; bottom < low + 12; ++bottom) {
            if (bottom % 12 != pcs[inversion])
                continue;
            std::vector<int> v = {bottom};
            for (std::size_t k = 1; k < pcs.size(); ++k) {
                const int pc = pcs[(inversion + k) % pcs.size()];
                int p = v.back() + 1;
                while (p % 12 != pc)
                    ++p;
                v.push_back(p);
            }
            if (triad)
                v.push_back(v.front() + 12); // four voices: double the bottom note an octave up
            for (int shift = 0; shift <= 12; shift += 12) {
                std::vector<int> c = v;
                for (int& p : c)
                    p += shift;
                if (c.back() > high)
                    continue;
                // With a same-size previous voicing the score is the total voice movement,
                // otherwise twice the distance from the range's middle; a smaller drift term is
                // added either way, and ties keep the earlier stack.
                int score = 0;
                if (previous.size() == c.size()) {
                    for (std::size_t k = 0; k < c.size(); ++k)
                        score += std::abs(c[k] - previous[k]);
                } else {
                    score = std::abs((c.front() + c.back()) / 2 - target) * 2;
                }
                // Drift back towards the middle so the voicing does not creep away.
                score += std::abs((c.front() + c.back()) / 2 - target) / 2;
                if (score < bestScore) {
                    bestScore = score;
                    best = c;
                }
            }
        }
    }
    // Thrown when no stack fits under high.
    if (best.empty())
        throw std::logic_error(std::string("no room to voice a chord in ") + spec_.title);
    return best;
}

// The root's pitch class in the octave from bassLow: bassLow 40 and class 7 give 43.
int Composer::bassRoot(const Chord& chord) const {
    const int pc = (spec_.tonic + chord.rootSemitone) % 12;
    return spec_.bassLow + ((pc - spec_.bassLow) % 12 + 12) % 12;
}

// 'D' or 'd' sounds the voicing bottom up, 'U' or 'u' top down with only the highest three notes;
// each later note comes 14 ticks later and 3 softer. Other characters sound all notes together.
// Notes last at least 30 ticks.
void Composer::playChord(Role role, int start, int end, const std::vector<int>& voicing, int velocity,
                         char strum) {
    const bool down = strum == 'D' || strum == 'd';
    const bool up = strum == 'U' || strum == 'u';
    std::vector<int> notes = voicing;
    if (up) {
        std::reverse(notes.begin(), notes.end());
        if (notes.size() > 3)
            notes.resize(3);
    }
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const int offset = (down || up) ? static_cast<int>(k) * 14 : 0;
        const int v = velocity - ((down || up) ? static_cast<int>(k) * 3 : 0) + jitter(3);
        parts_[role].push_back(
            {start + offset, std::max(start + offset + 30, end), notes[k], std::clamp(v, 20, 127)});
    }
}

// Patterns hold one character per step of a bar and repeat every bar: '-' continues, '.' is a
// rest, anything else starts an event. The final section's last bar is left to composeEnding.
void Composer::composeAccompaniment(const Section& section, bool lastSection) {
    const Band& band = bandOf(section);
    const int energy = std::clamp(section.spec->energy, 1, 3);
    const std::string harmonyPattern = band.harmonyPattern;
    const std::string bassPattern = band.bassPattern;
    if (static_cast<int>(harmonyPattern.size()) != barSteps_ ||
        static_cast<int>(bassPattern.size()) != barSteps_)
        throw std::logic_error(std::string("accompaniment pattern length does not match the bar in ") +
                               spec_.title);
    const int first = section.startBar * barSteps_;
    const int last = (section.startBar + section.bars - (lastSection ? 1 : 0)) * barSteps_;

    auto isEvent = [](char c) { return c != '-'; };
    // An event lasts to the next step with an event or a chord change, capped at the section's
    // end.
    auto nextEvent = [&](const std::string& pattern, int step) {
        int s = step + 1;
        while (s < last && !isEvent(pattern[static_cast<std::size_t>((s - first) % barSteps_)]) &&
               chordAt(s).start != s)
            ++s;
        return s;
    };

    // Harmony.
    const int harmonyBase = 56 + 8 * energy;
    for (int step = first; step < last; ++step) {
        char c = harmonyPattern[static_cast<std::size_t>((step - first) % barSteps_)];
        const ChordSpan& span = chordAt(step);
        if (c == '-' && span.start == step)
            c = 'x'; // a new chord is always sounded
        if (c == '-' || c == '.')
            continue;
        // Voiced again on every event against the last voicing, so repeated strokes of one chord
        // stay close to the previous stack.
        harmonyVoicing_ = voice(span.chord, spec_.harmonyLow, spec_.harmonyHigh, harmonyVoicing_);
        const int end = tickOf(nextEvent(harmonyPattern, step)) - 10;
        // Upper-case X, D and U are 12 louder, 'u' is 8 softer.
        const int accent = (c == 'X' || c == 'D' || c == 'U') ? 12 : 0;
        const int velocity = velocityAt(step, harmonyBase) + accent - ((c == 'u') ? 8 : 0);
        // A digit plays one voice counted from the bottom; past the voicing's size it wraps and
        // goes an octave up, so '5' over four voices plays voice 1 plus 12.
        if (c >= '0' && c <= '9') {
            const std::size_t k = static_cast<std::size_t>(c - '0');
            const int pitch = k < harmonyVoicing_.size() ? harmonyVoicing_[k]
                                                         : harmonyVoicing_[k % harmonyVoicing_.size()] + 12;
            parts_[Harmony].push_back({tickOf(step), std::max(tickOf(step) + 30, end), pitch,
                                       std::clamp(velocity + jitter(3), 20, 127)});
        } else {
            // Strum letters apply only when the piece strums; otherwise every event is a block
            // chord.
            playChord(Harmony, tickOf(step), end, harmonyVoicing_, velocity, spec_.strum ? c : 'x');
        }
    }

    // Pad: one sustained chord per bar or per chord.
    if (band.pad >= 0) {
        for (int step = first; step < last; ++step) {
            const ChordSpan& span = chordAt(step);
            // A pad chord starts at each chord change and each bar line, and lasts until the
            // earliest of the chord's end, the section's end and the next bar line, less 5 ticks.
            if (span.start != step && (step - first) % barSteps_ != 0)
                continue;
            padVoicing_ = voice(span.chord, spec_.harmonyLow - 5, spec_.harmonyHigh - 2, padVoicing_);
            const int end = tickOf(std::min({span.end, last, (step / barSteps_ + 1) * barSteps_})) - 5;
            playChord(Pad, tickOf(step), end, padVoicing_, 46 + 8 * energy, 'x');
        }
    }

    // Bass.
    const int bassBase = 78 + 7 * energy;
    for (int step = first; step < last; ++step) {
        char c = bassPattern[static_cast<std::size_t>((step - first) % barSteps_)];
        const ChordSpan& span = chordAt(step);
        if ((c == '-' || c == '.') && span.start == step)
            c = 'r'; // every chord change lands on its root
        if (c == '-' || c == '.')
            continue;
        const int root = bassRoot(span.chord);
        int pitch = root;
        switch (c) {
        case 'O':
        case 'o':
            pitch = root + 12;
            break;
        case '5': {
            int fifth = root + 7;
            for (const ChordTone& t : span.chord.tones)
                if (t.degree == (span.chord.rootDegree + 4) % 7)
                    fifth = root + ((t.semitone - span.chord.rootSemitone) % 12 + 12) % 12;
            // Folded down an octave if more than 19 semitones above bassLow.
            pitch = fifth > spec_.bassLow + 19 ? fifth - 12 : fifth;
            break;
        }
        case '3': {
            // '3' plays the second entry of the chord's tone list, or the root if it has one tone,
            // placed above the root.
            const ChordTone& t = span.chord.tones.size() > 1 ? span.chord.tones[1] : span.chord.tones[0];
            pitch = root + ((t.semitone - span.chord.rootSemitone) % 12 + 12) % 12;
            break;
        }
        case 'A': {
            // 'A' leads into the next chord from a semitone below its root; if the root stays, it
            // plays a fifth above or a fourth below.
            const ChordSpan* next = chordAfter(step);
            const int target = next ? bassRoot(next->chord) : root;
            // A leading note from below; the bass may dip a little under its usual floor for it.
            pitch = target == root ? (root + 7 > spec_.bassLow + 19 ? root - 5 : root + 7) : target - 1;
            break;
        }
        default:
            break;
        }
        const int next = nextEvent(bassPattern, step);
        int end = tickOf(next);
        // Released 20 ticks early before a '.' or the section's end, 8 before any other event, and
        // never shorter than 40 ticks.
        end -= (bassPattern[static_cast<std::size_t>((next - first) % barSteps_)] == '.' || next >= last) ? 20
                                                                                                          : 8;
        // R and O are 10 louder; any unlisted character plays the root.
        const int accent = (c == 'R' || c == 'O') ? 10 : 0;
        parts_[Bass].push_back({tickOf(step), std::max(tickOf(step) + 40, end), pitch,
                                std::clamp(velocityAt(step, bassBase) + accent + jitter(3), 30, 127)});
    }
}

void Composer::composeDrums(const Section& section, bool lastSection) {
    const int energy = section.spec->energy;
    // Energy 0 means no drums in this section.
    if (energy <= 0)
        return;
    const DrumStyle& style = *bandOf(section).drums;
    const int lastBar = section.bars - (lastSection ? 1 : 0);
    for (int b = 0; b < lastBar; ++b) {
        // A fill closes each long section, and the loop's last bar, which leads back to bar 1.
        const bool loopsHere = !spec_.ends && &section == &sections_.back();
        const bool fill = b == lastBar - 1 && (section.bars >= 4 || loopsHere) && !lastSection;
        const std::vector<DrumLine>& lines = fill ? style.fill : energy == 1 ? style.light : style.main;
        const int barStart = (section.startBar + b) * barSteps_;
        // A digit d gives (10 + 13d) scaled by 85, 100 or 106 percent: '5' at energy 2 gives 75,
        // '9' at energy 3 gives 134, clamped to 127.
        const int scale = energy == 1 ? 85 : energy == 2 ? 100 : 106;
        for (const DrumLine& line : lines) {
            const std::string pattern = line.pattern;
            if (static_cast<int>(pattern.size()) != barSteps_)
                throw std::logic_error(std::string("drum pattern length does not match the bar in ") +
                                       spec_.title);
            for (int s = 0; s < barSteps_; ++s) {
                const char c = pattern[static_cast<std::size_t>(s)];
                if (c < '1' || c > '9')
                    continue;
                const int velocity = ((10 + (c - '0') * 13) * scale) / 100 + jitter(4);
                const int t = tickOf(barStart + s);
                parts_[Drums].push_back({t, t + 60, line.note, std::clamp(velocity, 15, 127)});
            }
        }
        // General MIDI crash 1 (49) on the section's first bar from energy 2, crash 2 (57) every
        // fourth bar at energy 3, each doubled by bass drum 36.
        const bool crash = (energy >= 2 && b == 0) || (energy >= 3 && b % 4 == 0);
        if (crash) {
            const int t = tickOf(barStart);
            parts_[Drums].push_back(
                {t, t + 60, b == 0 ? 49 : 57, std::clamp(96 + 8 * (energy - 2) + jitter(3), 1, 127)});
            parts_[Drums].push_back({t, t + 60, 36, 110});
        }
    }
}

void Composer::composeEnding() {
    const Section& last = sections_.back();
    const Band& band = bandOf(last);
    const ChordSpan& final = last.chords.back();
    const int step = (totalBars_ - 1) * barSteps_;
    const int start = tickOf(step);
    // In 4/4 this is (16 + 8) * 120 = 2880 ticks.
    const int ring = (barSteps_ + 8) * kStepTicks; // a bar and two beats
    const int end = start + ring;
    const int energy = std::clamp(last.spec->energy, 1, 3);

    // Tune lands on the tonic.
    const int index = nearestDegreeIndex(tuneIndex_, 0, -1);
    parts_[Melody].push_back(
        {start, end, pitchOf(index, tonicPitch_, mode_), std::min(127, 86 + 8 * energy)});
    harmonyVoicing_ = voice(final.chord, spec_.harmonyLow, spec_.harmonyHigh, harmonyVoicing_);
    playChord(Harmony, start, end, harmonyVoicing_, 70 + 8 * energy, spec_.strum ? 'D' : 'x');
    if (band.pad >= 0) {
        padVoicing_ = voice(final.chord, spec_.harmonyLow - 5, spec_.harmonyHigh - 2, padVoicing_);
        playChord(Pad, start, end, padVoicing_, 56 + 8 * energy, 'x');
    }
    parts_[Bass].push_back({start, end, bassRoot(final.chord), 100});
    if (last.spec->energy > 0) {
        parts_[Drums].push_back({start, start + 60, 49, 110});
        parts_[Drums].push_back({start, start + 60, 36, 112});
    }
    endTick_ = end + kTicksPerQuarter; // a short tail so the loop restarts after a breath
}

// The major key's pitch class times 7, mod 12, counts sharps round the circle of fifths; above 6
// turns into flats. F (5) gives 11, so -1, one flat; D (2) gives two sharps.
int keySharps(int tonic, Mode mode) {
    // Key signature of the parent major scale.
    static constexpr int kOffset[] = {0, 3, -2, -4, -5, -7, 3, 5};
    const int major = ((tonic + kOffset[static_cast<int>(mode)]) % 12 + 12) % 12;
    int sharps = (major * 7) % 12;
    return sharps > 6 ? sharps - 12 : sharps;
}

std::vector<std::uint8_t> Composer::midi() const {
    std::vector<MidiTrack> tracks(1);
    MidiTrack& conductor = tracks[0];
    conductor.name(std::string("Vorlund - ") + spec_.title);
    conductor.timeSignature(0, spec_.beats, 4);
    conductor.keySignature(0, keySharps(spec_.tonic, spec_.mode),
                           spec_.mode == Mode::Minor || spec_.mode == Mode::HarmonicMinor);
    // Starting at 0 makes the first section always write its tempo; later sections only when it
    // changes.
    double tempo = 0;
    for (const Section& s : sections_) {
        if (tempoOf(s) != tempo) {
            tempo = tempoOf(s);
            conductor.tempo(tickOf(s.startBar * barSteps_), tempo);
        }
    }
    // A looping piece plays its introduction once: the player goes back to the first tune.
    if (!spec_.ends && sections_.size() > 1 && sections_.front().spec->theme == 'I')
        conductor.marker(tickOf(sections_[1].startBar * barSteps_), "loop");
    // Each beat of the last but one bar slows 4 percent more (96, 92, 88, 84 in 4/4); the final
    // bar plays at 80 percent.
    if (spec_.ends) {
        // Broaden into the final chord.
        const int penultimate = (totalBars_ - 2) * barSteps_;
        for (int beat = 0; beat < spec_.beats; ++beat)
            conductor.tempo(tickOf(penultimate + beat * 4), tempo * (0.96 - 0.04 * beat));
        conductor.tempo(tickOf((totalBars_ - 1) * barSteps_), tempo * 0.8);
    }

    // A pad track exists if either band has a pad; every other role always gets a track.
    const bool hasPad = spec_.band.pad >= 0 || spec_.altBand.pad >= 0;
    for (int role = 0; role < RoleCount; ++role) {
        if (role == Pad && !hasPad)
            continue;
        MidiTrack t;
        const int channel = kRoleChannels[role];
        t.name(kRoleNames[role]);
        // Each piece's own mix: how far the tune stands out, how wide the band sits, how much chorus.
        const int level = kRoleVolumes[role] + (role == Melody  ? spec_.front
                                                : role == Drums ? spec_.drumLevel
                                                                : 0);
        // Controller 7 volume: a melody at 110 with front 10 and volume 90 gives 120 * 90 / 100 =
        // 108.
        t.control(0, channel, 7, std::clamp(level * spec_.volume / 100, 1, 127));
        // Harmony at 44 with spread 50 gives 64 - 10 = 54.
        const int pan = 64 + (kRolePans[role] - 64) * spec_.spread / 100;
        t.control(0, channel, 10, std::clamp(pan, 0, 127));
        // Controllers 91 and 93 are reverb and chorus sends; harmony and pad get the full chorus,
        // the rest a third.
        t.control(0, channel, 91, std::clamp(spec_.reverb, 0, 127));
        t.control(0, channel, 93,
                  std::clamp(role == Pad || role == Harmony ? spec_.chorus : spec_.chorus / 3, 0, 127));
        if (role == Pad || role == Harmony || role == Drums)
            shortenRelease(t, channel,
                           role == Pad       ? kPadReleaseTimecents
                           : role == Harmony ? kHarmonyReleaseTimecents
                                             : kDrumReleaseTimecents);
        // A programme change is written where the band changes; drums always get programme 0, and
        // a negative programme writes none.
        const Band* current = nullptr;
        for (const Section& s : sections_) {
            const Band& b = bandOf(s);
            if (current == &b)
                continue;
            current = &b;
            const int programs[RoleCount] = {b.melody, b.harmony, b.bass, b.pad, 0};
            if (programs[role] >= 0)
                t.program(tickOf(s.startBar * barSteps_), channel, programs[role]);
        }
        // Cut a note short where the same key is struck again, so note-ons and note-offs pair up.
        std::vector<Note> notes;
        for (Note n : parts_[role]) {
            // A looping piece stops every note at its last bar line, where bar 1 takes over.
            if (n.start >= endTick_)
                continue;
            n.end = std::min(n.end, endTick_);
            notes.push_back(n);
        }
        // Notes starting together keep their composing order.
        std::stable_sort(notes.begin(), notes.end(),
                         [](const Note& a, const Note& b) { return a.start < b.start; });
        std::map<int, std::size_t> sounding;
        std::vector<bool> keep(notes.size(), true);
        // sounding holds the latest note of each pitch; if it still sounds when that pitch starts
        // again it ends there, and a note left with no length is dropped.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            auto it = sounding.find(notes[i].pitch);
            if (it != sounding.end() && notes[it->second].end > notes[i].start) {
                Note& earlier = notes[it->second];
                earlier.end = notes[i].start;
                if (earlier.end <= earlier.start)
                    keep[it->second] = false;
            }
            sounding[notes[i].pitch] = i;
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (!keep[i])
                continue;
            t.noteOn(notes[i].start, channel, notes[i].pitch, notes[i].velocity);
            t.noteOff(notes[i].end, channel, notes[i].pitch);
        }
        tracks.push_back(std::move(t));
    }
    // In an ending piece every event must come before endTick_, in a loop at or before it;
    // otherwise composing throws.
    for (const MidiTrack& t : tracks)
        if (t.lastTick() > endTick_ || (spec_.ends && t.lastTick() >= endTick_))
            throw std::logic_error(std::string("a note outlasts the end of ") + spec_.title);
    return encodeMidiFile(kTicksPerQuarter, tracks, endTick_);
}

std::string Composer::listing() const {
    std::ostringstream out;
    out << spec_.number << " " << spec_.title << ": " << totalBars_ << " bars of " << spec_.beats << "\n";
    auto notesIn = [&](Role role, int from, int to) {
        std::vector<Note> ns;
        for (const Note& n : parts_[role])
            if (n.start >= from && n.start < to)
                ns.push_back(n);
        std::stable_sort(ns.begin(), ns.end(),
                         [](const Note& a, const Note& b) { return a.start < b.start; });
        return ns;
    };
    for (int bar = 0; bar < totalBars_; ++bar) {
        const Section& s = sectionAtBar(bar);
        const int from = tickOf(bar * barSteps_), to = tickOf((bar + 1) * barSteps_);
        out << "bar " << bar + 1 << " [" << s.spec->theme << s.occurrence << " e" << s.spec->energy << "] ";
        for (const Section& sec : sections_)
            for (const ChordSpan& c : sec.chords)
                if (c.start / barSteps_ == bar)
                    out << c.chord.symbol << " ";
        out << "\n  tune:";
        // Note name, start step in the bar and length in steps; adding half a step, 60 ticks,
        // rounds lengths shortened by legato to the nearest step.
        for (const Note& n : notesIn(Melody, from, to))
            out << " " << noteName(n.pitch) << "@" << (n.start - from) / kStepTicks << "/"
                << (n.end - n.start + 60) / kStepTicks;
        out << "\n  bass:";
        for (const Note& n : notesIn(Bass, from, to))
            out << " " << noteName(n.pitch) << "@" << (n.start - from) / kStepTicks;
        out << "\n  harm:";
        int lastStart = -1;
        for (const Note& n : notesIn(Harmony, from, to)) {
            // Notes starting in the same 40-tick slot are joined by commas, so a block chord
            // prints as one group.
            out << (n.start / 40 == lastStart ? "," : " ") << noteName(n.pitch);
            lastStart = n.start / 40;
        }
        out << "\n  drums: " << notesIn(Drums, from, to).size() << " hits\n";
    }
    return out.str();
}

} // namespace

// Each call builds a new Composer, so the piece is composed again even for the same spec.
std::vector<std::uint8_t> composeMidi(const PieceSpec& spec) {
    return Composer(spec).midi();
}

std::string describeComposition(const PieceSpec& spec) {
    return Composer(spec).listing();
}

} // namespace soundgen
