/*
 * Builds Standard MIDI File bytes in memory. A MidiTrack collects events in any order, each stored
 * as raw message bytes with a tick, a same-tick priority and its insertion number; the
 * channel-message methods check their data bytes first. encode sorts a copy, writes the gaps
 * between events as variable-length quantities and closes the chunk with End of Track.
 * encodeMidiFile writes the format-1 header and appends every track's chunk, all ending at one
 * shared tick.
 */
#include "midi_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

namespace {

// Keeps the low eight bits, so negative values wrap: byte(-2) is 0xFE, the signed byte a key
// signature with two flats needs.
std::uint8_t byte(int v) {
    return static_cast<std::uint8_t>(v & 0xFF);
}

// Writes value seven bits per byte, most significant group first, setting the top bit on every
// byte but the last: 200 becomes 0x81 0x48, and 0 becomes a single 0x00. Five bytes hold any
// 32-bit value.
void putVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t buffer[5];
    int n = 0;
    // The lowest group is taken first and, being written last, is the one byte without the
    // continuation bit.
    buffer[n++] = static_cast<std::uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0)
        buffer[n++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
    while (n > 0)
        out.push_back(buffer[--n]);
}

// Big-endian, the byte order of the chunk lengths in the file.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Data bytes must keep the top bit clear, so values outside 0..127 throw std::out_of_range instead
// of being masked.
void checkData(int v) {
    if (v < 0 || v > 127)
        throw std::out_of_range("MIDI data byte out of range");
}

} // namespace

// sequence is the event's position in events_; encode uses it to break ties, so events with the
// same tick and order stay in the order they were added.
void MidiTrack::add(int tick, int order, std::vector<std::uint8_t> bytes) {
    if (tick < 0)
        throw std::out_of_range("negative MIDI tick");
    events_.push_back({tick, order, events_.size(), std::move(bytes)});
}

// Order 2 puts note-ons after note-offs at the same tick, so a pitch that ends and starts again
// there is released first. Velocity 0 is raised to 1, because a note-on with velocity 0 would act
// as a note-off.
void MidiTrack::noteOn(int tick, int channel, int pitch, int velocity) {
    checkData(pitch);
    checkData(velocity);
    add(tick, 2, {byte(0x90 | channel), byte(pitch), byte(std::max(1, velocity))});
}

void MidiTrack::noteOff(int tick, int channel, int pitch) {
    checkData(pitch);
    add(tick, 1, {byte(0x80 | channel), byte(pitch), 0x40});
}

void MidiTrack::program(int tick, int channel, int program) {
    checkData(program);
    add(tick, 0, {byte(0xC0 | channel), byte(program)});
}

void MidiTrack::control(int tick, int channel, int controller, int value) {
    checkData(controller);
    checkData(value);
    add(tick, 0, {byte(0xB0 | channel), byte(controller), byte(value)});
}

// Track Name meta event, placed at tick 0 whatever the call order.
void MidiTrack::name(std::string_view text) {
    std::vector<std::uint8_t> b = {0xFF, 0x03};
    putVariableLength(b, static_cast<std::uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    add(0, 0, std::move(b));
}

void MidiTrack::marker(int tick, std::string_view text) {
    std::vector<std::uint8_t> b = {0xFF, 0x06};
    putVariableLength(b, static_cast<std::uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
    add(tick, 0, std::move(b));
}

// Set Tempo holds microseconds per quarter note in three bytes: 120 beats per minute gives 500000,
// written as 07 A1 20.
void MidiTrack::tempo(int tick, double beatsPerMinute) {
    const auto micros = static_cast<std::uint32_t>(std::lround(60000000.0 / beatsPerMinute));
    add(tick, 0,
        {0xFF, 0x51, 0x03, byte(static_cast<int>(micros >> 16)), byte(static_cast<int>(micros >> 8)),
         byte(static_cast<int>(micros))});
}

// The denominator is written as a power of two: 4 gives 2 and 8 gives 3, and values between powers
// round up, so 6 gives 3.
void MidiTrack::timeSignature(int tick, int beats, int beatUnit) {
    int power = 0;
    while ((1 << power) < beatUnit)
        ++power;
    add(tick, 0, {0xFF, 0x58, 0x04, byte(beats), byte(power), 24, 8});
}

void MidiTrack::keySignature(int tick, int sharps, bool minor) {
    add(tick, 0, {0xFF, 0x59, 0x02, byte(sharps), byte(minor ? 1 : 0)});
}

int MidiTrack::lastTick() const {
    int last = 0;
    for (const Event& e : events_)
        last = std::max(last, e.tick);
    return last;
}

// Sorting a copy leaves events_ unchanged, so encode can be called more than once.
std::vector<std::uint8_t> MidiTrack::encode(int endTick) const {
    std::vector<Event> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.order != b.order)
            return a.order < b.order;
        return a.sequence < b.sequence;
    });
    std::vector<std::uint8_t> body;
    int now = 0;
    for (const Event& e : sorted) {
        putVariableLength(body, static_cast<std::uint32_t>(e.tick - now));
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // If endTick is earlier than the last event, the delta is clamped to 0 and End of Track falls
    // on that event.
    putVariableLength(body, static_cast<std::uint32_t>(std::max(0, endTick - now)));
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    // The length field counts only the body, not these eight header bytes.
    std::vector<std::uint8_t> out = {'M', 'T', 'r', 'k'};
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> encodeMidiFile(int ticksPerQuarter, const std::vector<MidiTrack>& tracks,
                                         int endTick) {
    // MThd, a header length of 6 and format 1, followed by the track count and the ticks per
    // quarter, each as two big-endian bytes.
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    out.push_back(byte(static_cast<int>(tracks.size()) >> 8));
    out.push_back(byte(static_cast<int>(tracks.size())));
    out.push_back(byte(ticksPerQuarter >> 8));
    out.push_back(byte(ticksPerQuarter));
    // Every chunk is encoded with the same endTick, so the tracks end together.
    for (const MidiTrack& t : tracks) {
        const std::vector<std::uint8_t> chunk = t.encode(endTick);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

} // namespace soundgen
