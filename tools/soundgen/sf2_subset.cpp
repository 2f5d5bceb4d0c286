/*
 * Reads which (bank, program) presets a Standard MIDI File selects, then cuts a SoundFont 2 file
 * down to those presets and the instruments and samples they reach. presetsInMidi walks each MTrk
 * chunk's events and tracks bank select per channel. subsetSoundFont parses the RIFF lists with
 * readFont, then follows preset zones' instrument generators to instruments and instrument zones'
 * sampleID generators to samples, adding stereo partners. It writes the kept samples with rebased
 * offsets and copies instruments and presets through copyLevel, with their pointers renumbered to
 * the new positions. Each list is closed with its terminal records, and everything is wrapped into
 * sdta and pdta lists under a new RIFF header beside the unchanged INFO list.
 */
#include "sf2_subset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

namespace soundgen {

namespace {

// Big-endian read of `bytes` bytes starting at `at`, the byte order MIDI uses for its chunk
// lengths; the caller must keep at + bytes within d.
std::uint32_t be(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | d[at + static_cast<std::size_t>(i)];
    return v;
}

// Little-endian read, the byte order of RIFF and SoundFont fields: for bytes {0x34, 0x12} the loop
// starts at the last byte and yields 0x1234.
std::uint32_t le(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Writes the low `bytes` bytes of v, least significant first; higher bits are dropped, so a 2-byte
// field keeps v modulo 65536.
void putLe(std::uint8_t* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Zero-based MIDI channel whose program changes are always taken as drum kits, whatever bank it
// selected.
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

} // namespace

// The two default presets go in before any check, so they are present even when the file is
// rejected. Chunks are walked by their big-endian lengths: the header chunk is skipped by its own
// length at offset 4, non-MTrk chunks are skipped whole, and a chunk running past the file makes
// the result false.
bool presetsInMidi(const std::vector<std::uint8_t>& midi, PresetSet& presets) {
    presets.insert({0, 0});
    presets.insert({kDrumBank, 0});
    if (midi.size() < 14 || std::memcmp(midi.data(), "MThd", 4) != 0)
        return false;
    // Bank last selected on each channel through controller 0; it is 0 until a track sets it, and
    // it carries over from one track to the next.
    std::array<int, 16> bank{};
    std::size_t at = 8 + be(midi, 4, 4);
    while (at + 8 <= midi.size()) {
        const std::size_t end = at + 8 + be(midi, at + 4, 4);
        if (end > midi.size())
            return false;
        if (std::memcmp(midi.data() + at, "MTrk", 4) != 0) {
            at = end;
            continue;
        }
        std::size_t p = at + 8;
        // Running status: the last channel-message status byte, reused when an event starts with a
        // data byte; a data byte with no earlier status makes the file unreadable.
        int running = 0;
        // Reads a variable-length quantity of at most four bytes, seven bits each, a set high bit
        // meaning more follow: bytes 0x81 0x00 give 128. Empty when four bytes all have the high
        // bit set or the track ends first.
        auto varLength = [&](std::size_t& q) {
            std::uint32_t v = 0;
            for (int i = 0; i < 4 && q < end; ++i) {
                const std::uint8_t b = midi[q++];
                v = (v << 7) | (b & 0x7F);
                if (b < 0x80)
                    return std::optional<std::uint32_t>(v);
            }
            return std::optional<std::uint32_t>();
        };
        while (p < end) {
            // Each event begins with its delta time; only its length matters here, not its value.
            if (!varLength(p) || p >= end)
                return false;
            int status = midi[p];
            if (status >= 0x80)
                ++p;
            else if (running)
                status = running;
            else
                return false;
            // Meta event: the status byte was already skipped, so the extra increment skips its
            // type byte, then its length-prefixed data is skipped.
            if (status == 0xFF) {
                if (++p > end)
                    return false;
                const auto length = varLength(p);
                if (!length || p + *length > end)
                    return false;
                p += *length;
                continue;
            }
            // SysEx events carry a length right after the status byte; they leave running status
            // as it was.
            if (status == 0xF0 || status == 0xF7) {
                const auto length = varLength(p);
                if (!length || p + *length > end)
                    return false;
                p += *length;
                continue;
            }
            running = status;
            const int kind = status & 0xF0;
            const int channel = status & 0x0F;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            const std::size_t size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (p + size > end)
                return false;
            // Controller 0 is bank select, and its value becomes the bank for later program
            // changes on that channel. Example: B3 00 08 then C3 10 inserts (8, 16), while C9 19
            // inserts (128, 25) whatever bank channel 9 selected.
            if (kind == 0xB0 && midi[p] == 0)
                bank[static_cast<std::size_t>(channel)] = midi[p + 1];
            if (kind == 0xC0)
                presets.insert(
                    {channel == kDrumChannel ? kDrumBank : bank[static_cast<std::size_t>(channel)], midi[p]});
            p += size;
        }
        at = end;
    }
    return true;
}

namespace {

// One list of fixed-size records of the font's "pdta" chunk; the last one is the list's terminal record.
struct Records {
    // Bytes per record; a Records left at 0 reports a count of 0.
    std::size_t size = 0;
    std::vector<std::uint8_t> bytes;
    std::size_t count() const { return size ? bytes.size() / size : 0; }
    // No bounds check: callers keep i below count() themselves.
    const std::uint8_t* at(std::size_t i) const { return bytes.data() + i * size; }
};

// The parts of a SoundFont kept for the cut; pdta maps each chunk id of kRecordSizes to its
// records.
struct Font {
    std::vector<std::uint8_t> info;   // the whole INFO list, copied as it is
    std::vector<std::uint8_t> sample; // the smpl chunk's data
    std::map<std::string, Records, std::less<>> pdta;
};

// Record size of each pdta chunk as the SoundFont 2 format fixes it; readFont rejects a chunk
// whose size is not a nonzero multiple of its entry here.
constexpr std::array<std::pair<std::string_view, std::size_t>, 9> kRecordSizes{{{"phdr", 38},
                                                                                {"pbag", 4},
                                                                                {"pmod", 10},
                                                                                {"pgen", 4},
                                                                                {"inst", 22},
                                                                                {"ibag", 4},
                                                                                {"imod", 10},
                                                                                {"igen", 4},
                                                                                {"shdr", 46}}};

// Generator numbers of the instrument and sampleID generators, whose amount is an index into the
// level below.
constexpr int kGenInstrument = 41;
constexpr int kGenSampleId = 53;

// Walks the top-level LIST chunks inside RIFF/sfbk, each padded to an even size, and the chunks
// within the sdta and pdta lists. Any chunk or list overrunning its parent fails, as does a
// top-level entry that is not a LIST. It succeeds only when all nine pdta chunks, an INFO list and
// nonempty sample data were found.
bool readFont(const std::vector<std::uint8_t>& d, Font& font, std::string& error) {
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "sfbk", 4) != 0) {
        error = "not a SoundFont 2 file";
        return false;
    }
    // The RIFF size counts from offset 8; clamping to the file size lets a header that claims more
    // than the file holds still be read up to the file's end.
    const std::size_t riffEnd = std::min<std::size_t>(d.size(), 8 + le(d.data() + 4, 4));
    for (std::size_t at = 12; at + 12 <= riffEnd;) {
        const std::size_t listEnd = at + 8 + le(d.data() + at + 4, 4);
        if (listEnd > riffEnd || std::memcmp(d.data() + at, "LIST", 4) != 0) {
            error = "damaged RIFF list";
            return false;
        }
        const std::string_view kind(reinterpret_cast<const char*>(d.data() + at + 8), 4);
        // INFO is kept with its own LIST header and size, so it can be written back unchanged.
        if (kind == "INFO")
            font.info.assign(d.begin() + static_cast<std::ptrdiff_t>(at),
                             d.begin() + static_cast<std::ptrdiff_t>(listEnd));
        // INFO's subchunks are not parsed; the condition skips this loop for that list.
        for (std::size_t c = at + 12; c + 8 <= listEnd && kind != "INFO";) {
            const std::size_t size = le(d.data() + c + 4, 4);
            if (c + 8 + size > listEnd) {
                error = "damaged chunk";
                return false;
            }
            const std::string_view id(reinterpret_cast<const char*>(d.data() + c), 4);
            const auto* data = d.data() + c + 8;
            if (kind == "sdta" && id == "smpl")
                font.sample.assign(data, data + size);
            for (auto [name, recordSize] : kRecordSizes) {
                if (kind == "pdta" && id == name) {
                    // size < recordSize rejects an empty chunk, so every list has at least its
                    // terminal record.
                    if (size % recordSize != 0 || size < recordSize) {
                        error = "damaged " + std::string(name) + " chunk";
                        return false;
                    }
                    font.pdta[std::string(name)] = {recordSize, std::vector<std::uint8_t>(data, data + size)};
                }
            }
            // Chunks are word aligned: an odd size is followed by one pad byte.
            c += 8 + size + (size & 1);
        }
        at = listEnd + ((listEnd - at) & 1);
    }
    for (auto [name, size] : kRecordSizes) {
        if (!font.pdta.contains(name)) {
            error = "no " + std::string(name) + " chunk";
            return false;
        }
    }
    if (font.info.empty() || font.sample.empty()) {
        error = "no INFO list or no samples";
        return false;
    }
    return true;
}

// Zones [first, last) of header h, where each header's bag index is at `bagField` bytes into its record.
std::pair<std::size_t, std::size_t> zonesOf(const Records& headers, std::size_t h, std::size_t bagField) {
    // Header h+1 exists for every real header because the list ends with a terminal record; its
    // bag index marks where h's zones stop.
    return {le(headers.at(h) + bagField, 2), le(headers.at(h + 1) + bagField, 2)};
}

// One level of the font's hierarchy (presets over instruments, instruments over samples): its headers and
// their zones' bags, generators and modulators.
struct Level {
    // Bags, generators and modulators have fixed 4, 4 and 10-byte records; only the header size
    // differs between levels.
    Records headers, bags{4, {}}, gens{4, {}}, mods{10, {}};
    // 20 for instruments (after the 20-byte name) and 24 for presets (after name, program and
    // bank).
    std::size_t bagField; // where a header keeps its first bag's index
};

// Copies the zones [first, last) into `out`, renumbering the generator that points one level down
// (instrument or sample) through `renumber`; false on an index out of range.
bool copyZones(const Level& in, std::size_t first, std::size_t last, int pointer,
               const std::map<std::uint32_t, std::uint32_t>& renumber, Level& out) {
    // Zone z's generators and modulators run up to those of bag z+1, so bag `last` must exist too.
    if (first > last || last + 1 > in.bags.count())
        return false;
    for (std::size_t z = first; z < last; ++z) {
        const std::size_t g0 = le(in.bags.at(z), 2);
        const std::size_t g1 = le(in.bags.at(z + 1), 2);
        const std::size_t m0 = le(in.bags.at(z) + 2, 2);
        const std::size_t m1 = le(in.bags.at(z + 1) + 2, 2);
        if (g0 > g1 || g1 > in.gens.count() || m0 > m1 || m1 > in.mods.count())
            return false;
        std::uint8_t bag[4];
        // The new bag points at the output's current ends, so the gens and mods written for this
        // zone follow it. Example: with 7 generators and 2 modulators already written, the bag
        // holds 7 and 2.
        putLe(bag, static_cast<std::uint32_t>(out.gens.count()), 2);
        putLe(bag + 2, static_cast<std::uint32_t>(out.mods.count()), 2);
        out.bags.bytes.insert(out.bags.bytes.end(), bag, bag + 4);
        for (std::size_t g = g0; g < g1; ++g) {
            std::array<std::uint8_t, 4> gen;
            std::memcpy(gen.data(), in.gens.at(g), 4);
            // Only the pointing generator is rewritten; an old index missing from `renumber` means
            // its target was not kept, which fails the copy.
            if (static_cast<int>(le(gen.data(), 2)) == pointer) {
                const auto it = renumber.find(le(gen.data() + 2, 2));
                if (it == renumber.end())
                    return false;
                putLe(gen.data() + 2, it->second, 2);
            }
            out.gens.bytes.insert(out.gens.bytes.end(), gen.begin(), gen.end());
        }
        // Modulators are copied as one block, unchanged.
        out.mods.bytes.insert(out.mods.bytes.end(), in.mods.at(m0),
                              in.mods.at(m0) + (m1 - m0) * in.mods.size);
    }
    return true;
}

// Copies the chosen headers of `in`, each with its zones, into `out`; false on a damaged index.
template <typename Indices>
bool copyLevel(const Level& in, const Indices& chosen, int pointer,
               const std::map<std::uint32_t, std::uint32_t>& renumber, Level& out) {
    // Headers come out in the order of `chosen`; the level above was renumbered in that same
    // order, so the two must agree.
    for (const auto h : chosen) {
        // The terminal header, or anything past it, has no zone range of its own and is rejected.
        if (h + 1 >= in.headers.count())
            return false;
        std::vector<std::uint8_t> record(in.headers.at(h), in.headers.at(h) + in.headers.size);
        // The copied header's bag index is rebased to where its zones start in the output.
        putLe(record.data() + in.bagField, static_cast<std::uint32_t>(out.bags.count()), 2);
        out.headers.bytes.insert(out.headers.bytes.end(), record.begin(), record.end());
        const auto [first, last] = zonesOf(in.headers, h, in.bagField);
        if (!copyZones(in, first, last, pointer, renumber, out))
            return false;
    }
    return true;
}

// What the zones [first, last) point to through generator `pointer`.
std::set<std::uint32_t> pointedTo(const Records& bags, const Records& gens, std::size_t first,
                                  std::size_t last, int pointer) {
    std::set<std::uint32_t> out;
    // Indices past the end of bags or gens are skipped rather than reported; range errors surface
    // later in copyZones.
    for (std::size_t z = first; z < last && z + 1 < bags.count(); ++z) {
        for (std::size_t g = le(bags.at(z), 2); g < le(bags.at(z + 1), 2) && g < gens.count(); ++g) {
            if (static_cast<int>(le(gens.at(g), 2)) == pointer)
                out.insert(le(gens.at(g) + 2, 2));
        }
    }
    return out;
}

// A zeroed record whose name starts with `name`; with a nonzero bagField its bag index is set to
// `bags`. The name must fit in the record.
void appendTerminal(Records& records, std::string_view name, std::size_t bagField, std::size_t bags) {
    std::vector<std::uint8_t> record(records.size, 0);
    std::memcpy(record.data(), name.data(), name.size());
    if (bagField)
        putLe(record.data() + bagField, static_cast<std::uint32_t>(bags), 2);
    records.bytes.insert(records.bytes.end(), record.begin(), record.end());
}

// The terminal records that close a level: a last header and bag pointing past the real ones, and a zero
// generator and modulator.
void closeLevel(Level& level, std::string_view name) {
    std::uint8_t bag[4];
    // The terminal bag takes the generator and modulator counts before the terminal generator and
    // modulator are appended, so the last real bag's range ends at the last real entry.
    putLe(bag, static_cast<std::uint32_t>(level.gens.count()), 2);
    putLe(bag + 2, static_cast<std::uint32_t>(level.mods.count()), 2);
    // The terminal header points at the terminal bag, appended next, which closes the last real
    // header's zones.
    appendTerminal(level.headers, name, level.bagField, level.bags.count());
    level.bags.bytes.insert(level.bags.bytes.end(), bag, bag + 4);
    appendTerminal(level.gens, "", 0, 0);
    appendTerminal(level.mods, "", 0, 0);
}

void appendChunk(std::vector<std::uint8_t>& out, std::string_view id, const std::vector<std::uint8_t>& data) {
    out.insert(out.end(), id.begin(), id.end());
    std::uint8_t size[4];
    putLe(size, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), size, size + 4);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1)
        out.push_back(0);
}

} // namespace

std::vector<std::uint8_t> subsetSoundFont(const std::vector<std::uint8_t>& d, const PresetSet& presets,
                                          std::string& error) {
    Font font;
    if (!readFont(d, font, error))
        return {};
    // References into font.pdta; readFont ensured all nine entries exist, so these lookups add
    // none.
    const Records& phdr = font.pdta["phdr"];
    const Records& inst = font.pdta["inst"];
    const Records& shdr = font.pdta["shdr"];
    auto fail = [&error](const char* why) {
        error = why;
        return std::vector<std::uint8_t>();
    };

    // What the chosen presets need, in the font's own order.
    std::vector<std::size_t> keptPresets;
    std::set<std::uint32_t> instruments;
    // p + 1 skips the terminal record; program and bank sit at offsets 20 and 22 of a preset
    // header.
    for (std::size_t p = 0; p + 1 < phdr.count(); ++p) {
        const int program = static_cast<int>(le(phdr.at(p) + 20, 2));
        const int bank = static_cast<int>(le(phdr.at(p) + 22, 2));
        if (!presets.contains({bank, program}))
            continue;
        keptPresets.push_back(p);
        const auto [first, last] = zonesOf(phdr, p, 24);
        // Kept presets stay in the font's order; instrument indices go into a set, so an
        // instrument shared by several presets is copied once.
        instruments.merge(pointedTo(font.pdta["pbag"], font.pdta["pgen"], first, last, kGenInstrument));
    }
    std::set<std::uint32_t> samples;
    for (std::uint32_t i : instruments) {
        // Every collected index is checked against the instrument list before its zones are read.
        if (i + 1 >= inst.count())
            return fail("an instrument index out of range");
        const auto [first, last] = zonesOf(inst, i, 20);
        samples.merge(pointedTo(font.pdta["ibag"], font.pdta["igen"], first, last, kGenSampleId));
    }
    // Stereo pairs keep both sides.
    for (std::uint32_t s : std::set<std::uint32_t>(samples)) {
        if (s + 1 >= shdr.count())
            return fail("a sample index out of range");
        const std::uint32_t type = le(shdr.at(s) + 44, 2);
        if (type != 1 && (type & 0x8000) == 0)
            samples.insert(le(shdr.at(s) + 42, 2));
    }

    // Samples, each followed by the 46 points the format keeps after it.
    std::map<std::uint32_t, std::uint32_t> sampleIndex;
    for (std::uint32_t s : samples)
        sampleIndex.emplace(s, static_cast<std::uint32_t>(sampleIndex.size()));
    Records outShdr{46, {}};
    std::vector<std::uint8_t> outSample;
    // Sample data is 16-bit, so a point is two bytes.
    const std::size_t points = font.sample.size() / 2;
    for (std::uint32_t s : samples) {
        // Partners added for stereo pairs are first checked here.
        if (s + 1 >= shdr.count())
            return fail("a sample index out of range");
        std::array<std::uint8_t, 46> record;
        std::memcpy(record.data(), shdr.at(s), 46);
        const std::uint32_t start = le(record.data() + 20, 4);
        const std::uint32_t end = le(record.data() + 24, 4);
        if (start > end || end > points)
            return fail("a sample outside the sample data");
        // Where this sample starts in the output, in points.
        const auto offset = static_cast<std::uint32_t>(outSample.size() / 2);
        // The 46 points after a sample are the font's own, zeros or not: a synthesizer that loads samples
        // one by one reads a little past the end, and the cut must sound as the whole font.
        const std::size_t tail = std::min<std::size_t>(points, end + 46);
        outSample.insert(outSample.end(), font.sample.begin() + 2 * static_cast<std::ptrdiff_t>(start),
                         font.sample.begin() + 2 * static_cast<std::ptrdiff_t>(tail));
        // Where the font's data ends inside the 46 points, the rest is zero-filled, so each sample
        // takes end - start + 46 points.
        outSample.insert(outSample.end(), 2 * (end + 46 - tail), 0);
        // Start, end, loop start and loop end are rebased to the new data. Example: start 1000,
        // end 1500, loops 1100 and 1400 at offset 0 give 0, 500, 100 and 400, and the next sample
        // starts at offset 546.
        for (std::size_t field : {20u, 24u, 28u, 32u})
            putLe(record.data() + field, le(record.data() + field, 4) - start + offset, 4);
        const auto link = sampleIndex.find(le(record.data() + 42, 2));
        const bool mono = le(record.data() + 44, 2) == 1;
        // The link becomes the partner's new index; mono samples and those whose partner was not
        // kept get 0.
        putLe(record.data() + 42, !mono && link != sampleIndex.end() ? link->second : 0, 2);
        outShdr.bytes.insert(outShdr.bytes.end(), record.begin(), record.end());
    }
    appendTerminal(outShdr, "EOS", 0, 0);

    // Instruments, then presets, each with their zones renumbered.
    std::map<std::uint32_t, std::uint32_t> instrumentIndex;
    for (std::uint32_t i : instruments)
        instrumentIndex.emplace(i, static_cast<std::uint32_t>(instrumentIndex.size()));
    const Level inInstruments{inst, font.pdta["ibag"], font.pdta["igen"], font.pdta["imod"], 20};
    const Level inPresets{phdr, font.pdta["pbag"], font.pdta["pgen"], font.pdta["pmod"], 24};
    Level outInstruments{{22, {}}, {4, {}}, {4, {}}, {10, {}}, 20};
    Level outPresets{{38, {}}, {4, {}}, {4, {}}, {10, {}}, 24};
    // Instruments are copied in ascending index order, matching instrumentIndex, with sampleID
    // generators renumbered through sampleIndex; presets likewise go through instrumentIndex.
    if (!copyLevel(inInstruments, instruments, kGenSampleId, sampleIndex, outInstruments))
        return fail("damaged instrument zones");
    if (!copyLevel(inPresets, keptPresets, kGenInstrument, instrumentIndex, outPresets))
        return fail("damaged preset zones");
    closeLevel(outInstruments, "EOI");
    closeLevel(outPresets, "EOP");

    std::vector<std::uint8_t> sdta{'s', 'd', 't', 'a'};
    appendChunk(sdta, "smpl", outSample);
    std::vector<std::uint8_t> pdta{'p', 'd', 't', 'a'};
    // The nine pdta chunks in the order the SoundFont 2 format requires.
    const std::pair<std::string_view, const Records*> lists[] = {
        {"phdr", &outPresets.headers},  {"pbag", &outPresets.bags},        {"pmod", &outPresets.mods},
        {"pgen", &outPresets.gens},     {"inst", &outInstruments.headers}, {"ibag", &outInstruments.bags},
        {"imod", &outInstruments.mods}, {"igen", &outInstruments.gens},    {"shdr", &outShdr}};
    for (auto [id, records] : lists)
        appendChunk(pdta, id, records->bytes);
    std::vector<std::uint8_t> body{'s', 'f', 'b', 'k'};
    // font.info already holds its LIST header, so it is appended raw, with a pad byte when its
    // size is odd.
    body.insert(body.end(), font.info.begin(), font.info.end());
    if (font.info.size() & 1)
        body.push_back(0);
    appendChunk(body, "LIST", sdta);
    appendChunk(body, "LIST", pdta);
    std::vector<std::uint8_t> out;
    // The RIFF size covers everything after it, starting with the sfbk form type.
    appendChunk(out, "RIFF", body);
    return out;
}

} // namespace soundgen
