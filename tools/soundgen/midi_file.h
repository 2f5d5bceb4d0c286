// Writer for Standard MIDI Files (format 1).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace soundgen {

class MidiTrack {
public:
    void noteOn(int tick, int channel, int pitch, int velocity);
    void noteOff(int tick, int channel, int pitch);
    void program(int tick, int channel, int program);
    void control(int tick, int channel, int controller, int value);
    void name(std::string_view text);
    // A Marker meta event ("loop": where a looping player goes back to).
    void marker(int tick, std::string_view text);
    void tempo(int tick, double beatsPerMinute);
    void timeSignature(int tick, int beats, int beatUnit);
    void keySignature(int tick, int sharps, bool minor);

    // Delta-timed events ending with End of Track at endTick (or the last event, if later).
    std::vector<std::uint8_t> encode(int endTick) const;
    int lastTick() const;

private:
    struct Event {
        int tick;
        int order; // at one tick: meta and controls, then note-offs, then note-ons
        std::size_t sequence;
        std::vector<std::uint8_t> bytes;
    };
    void add(int tick, int order, std::vector<std::uint8_t> bytes);
    std::vector<Event> events_;
};

std::vector<std::uint8_t> encodeMidiFile(int ticksPerQuarter, const std::vector<MidiTrack>& tracks,
                                         int endTick);

} // namespace soundgen
