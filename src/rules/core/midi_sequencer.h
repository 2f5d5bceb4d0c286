#pragma once

#include "rules/core/music.h"

#include <cstdint>
#include <memory>
#include <vector>

// Where the sequencer's output goes: the synthesizer takes each message and renders sound between them.
class MidiSink {
public:
    virtual ~MidiSink() = default;
    virtual void message(const MidiEvent& event) = 0;
    // The next `frames` sample frames of output.
    virtual void render(int frames) = 0;
};

// Plays a MidiSong in sample frames. Each message falls on the frame its time gives at the output rate, and
// a looping piece goes on at its loop point (frame 0, or the piece's "loop" marker) on the very frame after
// its last one, so the loop has no gap.
class MidiSequencer {
public:
    explicit MidiSequencer(int rate) : rate_(rate) {}

    void start(std::shared_ptr<const MidiSong> song, bool loop);
    void stop();
    // The next `frames` frames: messages in time and the sound between them. Silence when nothing plays or
    // a piece that does not loop has ended.
    void advance(int frames, MidiSink& sink);

    bool playing() const { return song_ != nullptr; }
    // The piece played to its end and does not loop.
    bool ended() const { return ended_; }
    int rate() const { return rate_; }
    // Length and position of the piece in frames; on every loop the position goes back to the loop point.
    std::int64_t length() const { return length_; }
    std::int64_t position() const { return position_; }
    int loops() const { return loops_; }

private:
    int rate_;
    std::shared_ptr<const MidiSong> song_;
    std::vector<std::int64_t> frames_; // each event's frame
    std::size_t next_ = 0;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
    std::int64_t loopStart_ = 0;
    int loops_ = 0;
    bool loop_ = false;
    bool ended_ = false;
};
