// Checks the generated effects and music in the program's folder, read back with independent parsers.
#include <gtest/gtest.h>

#include "soundgen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Build output folder that holds the generated sound/ and music/ folders.
const fs::path kOutDir = VORLUND_OUT_DIR;

// A file that cannot be opened yields an empty vector, so both parsers then return nullopt instead
// of reading past the end.
Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Assembles n bytes least significant first, so bytes 0x34 0x12 give 0x1234. Bounds are not
// checked here, so callers check the size first.
std::uint32_t le(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Most significant byte first, so bytes 0x01 0xE0 give 480.
std::uint32_t be(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Format fields as stored in the fmt chunk. Data is always read as signed 16-bit samples, whatever
// `bits` says.
struct Wave {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Walks the RIFF chunks; nullopt when the file is not a complete WAVE file.
std::optional<Wave> parseWave(const Bytes& b) {
    // The RIFF size at offset 4 covers everything after the first 8 bytes, so the file must be
    // exactly that size plus 8. Both truncation and trailing bytes are rejected.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE" || le(b, 4, 4) + 8 != b.size())
        return std::nullopt;
    Wave w;
    bool haveFormat = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const std::size_t size = le(b, at + 4, 4);
        // A chunk that claims more bytes than remain makes the whole file invalid.
        if (at + 8 + size > b.size())
            return std::nullopt;
        // In the fmt chunk body, format is at offset 0, channels at 2, rate at 4 and bits at 14,
        // after the byte rate and block align.
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(le(b, at + 8, 2));
            w.channels = static_cast<int>(le(b, at + 10, 2));
            w.rate = static_cast<int>(le(b, at + 12, 4));
            w.bits = static_cast<int>(le(b, at + 22, 2));
            haveFormat = true;
        } else if (id == "data") {
            // An odd trailing byte in the data chunk is ignored.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(le(b, at + 8 + i, 2)));
            haveData = true;
        }
        // Odd-sized chunks carry one pad byte, so a 5-byte chunk advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        return std::nullopt;
    return w;
}

// Per-track summary. The -1 fields mean no such event was seen. unpairedNotes counts note-offs
// with no sounding note plus notes still sounding at the track's end.
struct MidiTrackInfo {
    std::string name;
    std::set<int> channels;
    bool programBeforeFirstNote = false;
    bool endsWithEndOfTrack = false;
    int unpairedNotes = 0;
    long endTick = 0;
    long lastNoteOff = -1;
    long firstNoteOn = -1;
    long lastNoteOn = -1;
    int lastNotePitch = -1;
    int notes = 0;
};

// Tempos from every track share one tick-keyed map. `beats` is the numerator of the last time
// signature read and defaults to 4 without one.
struct Midi {
    int format = 0;
    int division = 0;
    std::vector<MidiTrackInfo> tracks;
    std::map<long, double> tempos; // tick -> microseconds per quarter
    int beats = 4;                 // beats in a bar, from the time signature
};

// MIDI variable-length number: 7 bits per byte, with the high bit meaning more follows. For
// example, 0x81 0x00 gives 128. It advances `at`, allows at most four bytes, and fails at `end` or
// on a fifth byte.
std::optional<std::uint32_t> readVariable(const Bytes& b, std::size_t& at, std::size_t end) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end)
            return std::nullopt;
        const std::uint8_t c = b[at++];
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80))
            return v;
    }
    return std::nullopt;
}

// Reads a Standard MIDI File, with running status; nullopt on any malformed part.
std::optional<Midi> parseMidi(const Bytes& b) {
    // The header chunk must be exactly 6 bytes long.
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || be(b, 4, 4) != 6)
        return std::nullopt;
    Midi m;
    m.format = static_cast<int>(be(b, 8, 2));
    const int count = static_cast<int>(be(b, 10, 2));
    m.division = static_cast<int>(be(b, 12, 2));
    // A division with the top bit set is SMPTE time and is rejected, so only ticks per quarter
    // note are accepted.
    if (m.division <= 0 || (m.division & 0x8000))
        return std::nullopt;
    std::size_t at = 14;
    for (int t = 0; t < count; ++t) {
        if (at + 8 > b.size() ||
            std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) != "MTrk")
            return std::nullopt;
        // Each track is bounded by its declared length. `at` jumps to `end` afterwards, so bytes
        // after End of Track inside the chunk are skipped.
        const std::size_t end = at + 8 + be(b, at + 4, 4);
        if (end > b.size())
            return std::nullopt;
        at += 8;
        MidiTrackInfo info;
        long tick = 0;
        // Running status: when an event starts with a data byte (high bit clear), the previous
        // status byte applies again.
        int status = 0;
        bool sawProgram = false, sawNote = false;
        std::map<std::pair<int, int>, int> sounding;
        while (at < end) {
            const auto delta = readVariable(b, at, end);
            if (!delta || at >= end)
                return std::nullopt;
            tick += static_cast<long>(*delta);
            if (b[at] & 0x80)
                status = b[at++];
            if (status == 0xFF) {
                if (at + 1 > end)
                    return std::nullopt;
                const int type = b[at++];
                const auto length = readVariable(b, at, end);
                if (!length || at + *length > end)
                    return std::nullopt;
                if (type == 0x03)
                    info.name.assign(b.begin() + static_cast<long>(at),
                                     b.begin() + static_cast<long>(at + *length));
                if (type == 0x51 && *length == 3)
                    m.tempos[tick] = be(b, at, 3);
                if (type == 0x58 && *length == 4)
                    m.beats = b[at];
                at += *length;
                if (type == 0x2F) {
                    // Counts as a proper ending only when End of Track is the last event in its
                    // chunk.
                    info.endsWithEndOfTrack = at == end;
                    info.endTick = tick;
                    break;
                }
                // Meta and system exclusive events cancel running status, so a following bare data
                // byte fails the status < 0x80 check.
                status = 0;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                const auto length = readVariable(b, at, end);
                if (!length || at + *length > end)
                    return std::nullopt;
                at += *length;
                status = 0;
                continue;
            }
            if (status < 0x80)
                return std::nullopt;
            const int kind = status & 0xF0, channel = status & 0x0F;
            // Program change and channel pressure carry one data byte. Every other channel message
            // carries two.
            const std::size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (at + dataBytes > end)
                return std::nullopt;
            const int d1 = b[at], d2 = dataBytes == 2 ? b[at + 1] : 0;
            at += dataBytes;
            // A program change only counts as set up if it comes before the track's first note.
            if (kind == 0xC0 && !sawNote)
                sawProgram = true;
            // A note-on with velocity 0 falls through to the else branch and is treated as a
            // note-off.
            if (kind == 0x90 && d2 > 0) {
                if (!sawNote) {
                    info.programBeforeFirstNote = sawProgram;
                    info.firstNoteOn = tick;
                }
                sawNote = true;
                info.channels.insert(channel);
                // Counts per channel and pitch, so two overlapping notes of the same pitch need
                // two offs.
                ++sounding[{channel, d1}];
                ++info.notes;
                info.lastNoteOn = tick;
                info.lastNotePitch = d1;
            } else if (kind == 0x80 || kind == 0x90) {
                auto it = sounding.find({channel, d1});
                if (it == sounding.end() || it->second == 0)
                    ++info.unpairedNotes;
                else
                    --it->second;
                info.lastNoteOff = std::max(info.lastNoteOff, tick);
            }
        }
        // Notes still sounding when the track ends count as unpaired.
        for (const auto& [key, n] : sounding)
            info.unpairedNotes += n;
        m.tracks.push_back(info);
        at = end;
    }
    // Bytes after the last declared track make the file invalid.
    if (at != b.size())
        return std::nullopt;
    return m;
}

// Adds up time piece by piece across tempo changes, starting at 500000 µs per quarter note until
// the first change. With division 480 and no tempo events, tick 960 gives 960 × 500000 / 480 / 1e6
// = 1.0 s.
double secondsAt(const Midi& m, long tick) {
    double seconds = 0, tempo = 500000;
    long from = 0;
    for (const auto& [at, micros] : m.tempos) {
        if (at >= tick)
            break;
        seconds += static_cast<double>(at - from) * tempo / m.division / 1e6;
        from = at;
        tempo = micros;
    }
    return seconds + static_cast<double>(tick - from) * tempo / m.division / 1e6;
}

// Returns the first track whose name matches exactly, or null when there is none.
const MidiTrackInfo* trackNamed(const Midi& m, const std::string& name) {
    for (const MidiTrackInfo& t : m.tracks)
        if (t.name == name)
            return &t;
    return nullptr;
}

// Level relative to full scale 32768. The 1e-9 floor keeps silence away from log(0). A peak of
// 16384 gives about -6.02.
double dbfs(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0);
}

fs::path soundFile(int n) {
    return kOutDir / "sound" / ("snd" + std::to_string(n) + ".snd");
}
fs::path musicFile(int n) {
    return kOutDir / "music" / (std::to_string(n) + ".mid");
}

// The process id in the name keeps concurrent runs apart. The folder is removed on construction
// and destruction, so leftovers from earlier runs cannot affect the test.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& tag)
        : path(fs::temp_directory_path() / ("vorlund_audio_" + tag + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

} // namespace

// Effect 13 is absent from the list and renders empty. Pieces run from 1 to 17, and numbers
// outside that range compose to nothing.
TEST(AudioAssets, GeneratorCoversEveryNumberTheGameUses) {
    EXPECT_EQ(soundgen::effectNumbers(),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}));
    std::vector<int> pieces(17);
    for (int i = 0; i < 17; ++i)
        pieces[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(soundgen::pieceNumbers(), pieces);
    EXPECT_TRUE(soundgen::renderEffect(13).empty());
    EXPECT_TRUE(soundgen::composePiece(0).empty());
    EXPECT_TRUE(soundgen::composePiece(18).empty());
}

TEST(AudioAssets, EffectsAreCleanWaveFilesOfFittingLength) {
    struct Case {
        int number;
        double minSeconds;
        double maxSeconds;
    };
    // Short ticks for menus and steps, under a second for fight sounds, longer swells where wanted.
    const Case cases[] = {
        {0, 0.05, 0.6},  {1, 0.05, 0.6},  {3, 0.05, 0.6},  {4, 0.05, 0.6}, {5, 0.05, 0.6}, {7, 0.05, 0.6},
        {2, 0.02, 0.15}, {10, 0.2, 1.0},  {12, 0.2, 1.0},  {8, 0.3, 1.0},  {6, 0.3, 1.0},  {9, 1.8, 3.0},
        {11, 0.3, 1.0},  {15, 0.04, 0.3}, {16, 0.04, 0.3}, {14, 0.5, 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(soundFile(c.number).string());
        const auto wave = parseWave(readBytes(soundFile(c.number)));
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->format, 1);
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->bits, 16);
        EXPECT_TRUE(wave->rate == 22050 || wave->rate == 44100) << wave->rate;
        // The files are mono, so the sample count divided by the rate gives the length in seconds.
        const double seconds = static_cast<double>(wave->samples.size()) / wave->rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);

        int peak = 0;
        for (std::int16_t s : wave->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The peak must sit between -9 and -1 dBFS.
        EXPECT_LT(dbfs(peak), -1.0) << "too close to clipping";
        EXPECT_GT(dbfs(peak), -9.0) << "too quiet";

        // No click: the sound fades in over the first half millisecond and the last two milliseconds
        // stay near silence.
        const std::size_t head = static_cast<std::size_t>(wave->rate / 2000);
        // `edge` is 2 ms and `head` 0.5 ms. At 22050 Hz that is 44 and 11 samples, the division
        // truncating.
        const std::size_t edge = static_cast<std::size_t>(wave->rate / 500);
        // The file must be longer than both edge windows together, or the head and tail checks
        // would overlap.
        ASSERT_GT(wave->samples.size(), 2 * edge);
        int headPeak = 0, tailPeak = 0;
        for (std::size_t i = 0; i < edge; ++i) {
            if (i < head)
                headPeak = std::max(headPeak, std::abs(static_cast<int>(wave->samples[i])));
            tailPeak =
                std::max(tailPeak, std::abs(static_cast<int>(wave->samples[wave->samples.size() - 1 - i])));
        }
        EXPECT_EQ(wave->samples.front(), 0);
        EXPECT_EQ(wave->samples.back(), 0);
        EXPECT_LT(headPeak, peak / 2) << "starts with a click";
        // The limit is 32768 / 50 = 655, about -34 dBFS.
        EXPECT_LT(tailPeak, 32768 / 50) << "ends with a click";
    }
}

TEST(AudioAssets, TheSixHitSoundsAreDifferent) {
    const int hits[] = {4, 5, 7, 3, 0, 1};
    std::vector<std::vector<std::int16_t>> waves;
    for (int n : hits) {
        const auto wave = parseWave(readBytes(soundFile(n)));
        ASSERT_TRUE(wave.has_value()) << n;
        waves.push_back(wave->samples);
    }
    for (std::size_t a = 0; a < waves.size(); ++a)
        for (std::size_t b = a + 1; b < waves.size(); ++b) {
            const std::size_t n = std::min(waves[a].size(), waves[b].size());
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t i = 0; i < n; ++i) {
                ab += static_cast<double>(waves[a][i]) * waves[b][i];
                aa += static_cast<double>(waves[a][i]) * waves[a][i];
                bb += static_cast<double>(waves[b][i]) * waves[b][i];
            }
            // Normalised correlation over the shorter sound's length. Taking the absolute value
            // means a polarity-flipped copy also counts as alike.
            EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.8)
                << "snd" << hits[a] << " and snd" << hits[b] << " alike";
        }
}

// Pieces loop, so each runs to a bar line that leads back into its first bar: no slowing down, no held
// chord, no silence. Only the ending's piece (16) ends, broadening into its tonic.
namespace {
// Samples scaled to [-1, 1). `rate` defaults to 1 so a missing file gives an empty sound rather
// than a division by zero.
struct Sound {
    std::vector<double> s;
    int rate = 1;
};

Sound soundOf(int n) {
    const auto wave = parseWave(readBytes(soundFile(n)));
    Sound out;
    if (wave) {
        out.rate = wave->rate;
        for (std::int16_t v : wave->samples)
            out.s.push_back(v / 32768.0);
    }
    return out;
}

// First-order high-pass (or, with `low`, low-pass) at `hz`.
std::vector<double> firstOrder(const std::vector<double>& in, int rate, double hz, bool low) {
    // RC filter with rc = 1/(2πf). Low-pass moves y toward the input by dt/(rc+dt) each sample.
    // High-pass scales the previous output plus the input's change by rc/(rc+dt).
    const double rc = 1 / (2 * M_PI * hz), dt = 1.0 / rate;
    std::vector<double> out(in.size());
    double y = 0, px = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        y = low ? y + dt / (rc + dt) * (in[i] - y) : rc / (rc + dt) * (y + in[i] - px);
        px = in[i];
        out[i] = y;
    }
    return out;
}

// RMS in dB of the loudest 50 ms.
double loudestDb(const std::vector<double>& s, int rate) {
    // Uses a 50 ms window stepped by 5 ms. Each sum is divided by the full window length, so a
    // partial window at the end reads quieter.
    const std::size_t window = static_cast<std::size_t>(rate / 20);
    double loudest = 0;
    for (std::size_t from = 0; from < s.size(); from += window / 10) {
        double sum = 0;
        for (std::size_t i = from; i < std::min(s.size(), from + window); ++i)
            sum += s[i] * s[i];
        loudest = std::max(loudest, sum / window);
    }
    // 10·log10 of the mean square gives the RMS level in dB. The floor keeps silence finite.
    return 10 * std::log10(std::max(loudest, 1e-12));
}
} // namespace

TEST(AudioAssets, HitsAreEquallyLoudAndHeardOnSmallSpeakers) {
    std::vector<double> punch;
    for (int n : {4, 5, 7, 3, 0, 1}) {
        const Sound sound = soundOf(n);
        const std::vector<double>& s = sound.s;
        // At least 50 ms of audio is needed for the head slice below.
        ASSERT_GT(s.size(), static_cast<std::size_t>(sound.rate / 20)) << n;
        // What a laptop speaker gives: little below 200 Hz.
        punch.push_back(loudestDb(firstOrder(s, sound.rate, 200, false), sound.rate));
        SCOPED_TRACE(n);
        // An attack in the 1-3 kHz band within the first 50 ms.
        const std::vector<double> head(s.begin(), s.begin() + sound.rate / 20);
        // The 1 to 3 kHz band is formed by a 1 kHz high-pass followed by a 3 kHz low-pass. Its
        // loudest 50 ms must come within 14 dB of the sound's high-passed loudness.
        const double band = loudestDb(
            firstOrder(firstOrder(head, sound.rate, 1000, false), sound.rate, 3000, true), sound.rate);
        EXPECT_GT(band, punch.back() - 14) << "no attack the ear picks up";
        // Not a thud a laptop cannot play: a good part of the blow's energy is above 200 Hz.
        const auto energy = [](const std::vector<double>& v) {
            return std::inner_product(v.begin(), v.end(), v.begin(), 0.0);
        };
        // At least 15% of the total energy must remain after a 200 Hz high-pass.
        EXPECT_GT(energy(firstOrder(s, sound.rate, 200, false)) / energy(s), 0.15) << "share above 200 Hz";
    }
    const auto [quietest, loudest] = std::minmax_element(punch.begin(), punch.end());
    // All six hits' high-passed loudness must lie within a 2.5 dB range.
    EXPECT_LT(*loudest - *quietest, 2.5) << "hit loudness spread in dB";

    // Heard over the music: the guard's clang is a blow like the hits, the footsteps a little under them.
    for (const auto& [n, under] : {std::pair{12, 2.0}, std::pair{15, 6.0}, std::pair{16, 6.0}}) {
        // Sound 12 must reach within 2 dB of the quietest hit, and sounds 15 and 16 within 6 dB.
        SCOPED_TRACE(n);
        const Sound sound = soundOf(n);
        EXPECT_GT(loudestDb(firstOrder(sound.s, sound.rate, 200, false), sound.rate), *quietest - under);
    }
}

TEST(AudioAssets, TheFightGongStrikesAtOnce) {
    const Sound sound = soundOf(9);
    const std::vector<double>& s = sound.s;
    ASSERT_FALSE(s.empty());
    const double peak = std::abs(
        *std::max_element(s.begin(), s.end(), [](double a, double b) { return std::abs(a) < std::abs(b); }));
    // The strike is the first sample reaching half the peak and must come within 0.15 s.
    const auto strike =
        std::find_if(s.begin(), s.end(), [peak](double v) { return std::abs(v) >= peak / 2; });
    EXPECT_LT(static_cast<double>(strike - s.begin()) / sound.rate, 0.15) << "seconds of build-up";
    // A gong rings on: a second after the strike it is still within 30 dB of it, not a thud that stops.
    const auto rms = [&s, &sound](std::size_t from) {
        const std::size_t window = static_cast<std::size_t>(sound.rate / 10);
        double sum = 0;
        for (std::size_t i = from; i < std::min(s.size(), from + window); ++i) {
            sum += s[i] * s[i];
        }
        return std::sqrt(sum / static_cast<double>(window));
    };
    const std::size_t at = static_cast<std::size_t>(strike - s.begin());
    // Requires 1.1 s of audio after the strike so the window one second later is complete.
    ASSERT_GT(s.size(), at + static_cast<std::size_t>(sound.rate * 11 / 10));
    EXPECT_GT(20 * std::log10(rms(at + static_cast<std::size_t>(sound.rate)) / rms(at)), -30.0)
        << "dB a second on";
}

TEST(AudioAssets, PiecesAreCompleteMidiFilesThatLoopOrEnd) {
    constexpr int kEnding = 16;
    // lengthsInBars counts looping pieces per length in bars. metres collects the time signature
    // numerators used.
    std::map<long, int> lengthsInBars;
    std::set<int> metres;
    for (int n : soundgen::pieceNumbers()) {
        SCOPED_TRACE(musicFile(n).string());
        const auto midi = parseMidi(readBytes(musicFile(n)));
        ASSERT_TRUE(midi.has_value());
        EXPECT_EQ(midi->format, 1);

        // The piece's end is taken from its latest End of Track across all tracks, and firstNote
        // is the earliest note-on in any track.
        long end = 0, lastNoteOff = 0, firstNote = -1;
        int notes = 0;
        for (const MidiTrackInfo& t : midi->tracks) {
            SCOPED_TRACE(t.name);
            EXPECT_TRUE(t.endsWithEndOfTrack);
            EXPECT_EQ(t.unpairedNotes, 0);
            end = std::max(end, t.endTick);
            lastNoteOff = std::max(lastNoteOff, t.lastNoteOff);
            notes += t.notes;
            if (t.firstNoteOn >= 0 && (firstNote < 0 || t.firstNoteOn < firstNote))
                firstNote = t.firstNoteOn;
        }
        const double seconds = secondsAt(*midi, end);
        EXPECT_GE(seconds, 45.0);
        EXPECT_LE(seconds, 120.0);
        // The silence between the last note-off and the end, in seconds.
        const double tail = seconds - secondsAt(*midi, lastNoteOff);
        // Bar length in ticks counts each beat as a quarter note, since only the numerator is
        // parsed. For example, division 480 with 3 beats gives 1440.
        const long bar = static_cast<long>(midi->division) * midi->beats;

        for (const char* role : {"Melody", "Harmony", "Bass"}) {
            const MidiTrackInfo* t = trackNamed(*midi, role);
            ASSERT_NE(t, nullptr) << role;
            EXPECT_GT(t->notes, 0) << role;
            EXPECT_TRUE(t->programBeforeFirstNote) << role;
            // Channel 9 (0-based) is the General MIDI percussion channel, so the pitched tracks
            // must avoid it.
            EXPECT_EQ(t->channels.count(9), 0u) << role;
        }
        const MidiTrackInfo* drums = trackNamed(*midi, "Drums");
        ASSERT_NE(drums, nullptr);
        EXPECT_GT(drums->notes, 0);
        EXPECT_EQ(drums->channels, std::set<int>{9});
        const MidiTrackInfo* melody = trackNamed(*midi, "Melody");
        const MidiTrackInfo* bass = trackNamed(*midi, "Bass");

        // Piece 16 ends instead of looping: the final note-off is followed by a short release, and
        // melody and bass land together on the same pitch class.
        if (n == kEnding) {
            EXPECT_GT(tail, 0.1) << "End of Track must follow the last note-off";
            EXPECT_LT(tail, 3.0);
            // The tune and the bass both come to rest on the key note.
            EXPECT_EQ(melody->lastNotePitch % 12, bass->lastNotePitch % 12);
            EXPECT_EQ(melody->lastNoteOn, bass->lastNoteOn);
            continue;
        }
        EXPECT_EQ(firstNote, 0) << "the loop starts on its first beat";
        EXPECT_EQ(end % bar, 0) << "the loop point is a bar line";
        EXPECT_LT(tail, 0.25) << "no silence before the loop point";
        // One tempo from the first bar to the last: nothing slows into the loop point.
        for (const auto& [tick, micros] : midi->tempos)
            EXPECT_EQ(micros, midi->tempos.begin()->second) << "tempo change at tick " << tick;
        // The bass's last note must start inside the final bar.
        EXPECT_GT(bass->lastNoteOn, end - bar) << "the bass plays through the last bar";
        lengthsInBars[end / bar]++;
        metres.insert(midi->beats);
        // Pieces 4 to 15 must start their melody in the first bar and average at least 20 notes
        // per second across all tracks.
        if (n >= 4 && n <= 15) {
            // Fights start at once with the tune and keep moving.
            EXPECT_LT(melody->firstNoteOn, bar) << "no introduction before a fight's tune";
            EXPECT_GE(notes / seconds, 20.0) << "notes a second";
        }
    }
    // At most four looping pieces may share a length in bars, and the set needs at least two
    // different metres.
    for (const auto& [bars, count] : lengthsInBars)
        EXPECT_LE(count, 4) << count << " pieces of " << bars << " bars";
    EXPECT_GE(metres.size(), 2u);
}

TEST(AudioAssets, EveryPieceIsItsOwn) {
    std::map<int, Bytes> pieces;
    for (int n : soundgen::pieceNumbers()) {
        const Bytes bytes = readBytes(musicFile(n));
        for (const auto& [other, earlier] : pieces)
            EXPECT_FALSE(bytes == earlier) << n << ".mid repeats " << other << ".mid";
        pieces[n] = bytes;
    }
}

// Two fresh runs of writeAll must produce identical files, and both must match the build's output.
TEST(AudioAssets, GeneratorWritesTheSameBytesEveryTime) {
    TempDir first("first"), second("second");
    std::string error;
    ASSERT_TRUE(soundgen::writeAll(first.path / "sound", first.path / "music", error)) << error;
    ASSERT_TRUE(soundgen::writeAll(second.path / "sound", second.path / "music", error)) << error;
    for (int n : soundgen::effectNumbers()) {
        const fs::path name = "snd" + std::to_string(n) + ".snd";
        const Bytes bytes = readBytes(first.path / "sound" / name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, readBytes(second.path / "sound" / name)) << name;
        EXPECT_EQ(bytes, readBytes(soundFile(n))) << name << " differs from the build's";
    }
    for (int n : soundgen::pieceNumbers()) {
        const fs::path name = std::to_string(n) + ".mid";
        const Bytes bytes = readBytes(first.path / "music" / name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, readBytes(second.path / "music" / name)) << name;
        EXPECT_EQ(bytes, readBytes(musicFile(n))) << name << " differs from the build's";
    }
}

TEST(AudioAssets, GeneratorReportsAFolderItCannotCreate) {
    TempDir dir("blocked");
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "file") << "not a folder";
    std::string error;
    // The sound folder's parent is an ordinary file, so writeAll must fail and name the sound
    // folder in `error`.
    EXPECT_FALSE(soundgen::writeAll(dir.path / "file" / "sound", dir.path / "music", error));
    EXPECT_NE(error.find("sound"), std::string::npos) << error;
}
