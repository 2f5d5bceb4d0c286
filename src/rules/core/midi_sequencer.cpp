#include "rules/core/midi_sequencer.h"

#include <algorithm>
#include <cmath>

void MidiSequencer::start(std::shared_ptr<const MidiSong> song, bool loop) {
    song_ = std::move(song);
    frames_.clear();
    next_ = 0;
    position_ = 0;
    loops_ = 0;
    loop_ = loop;
    ended_ = false;
    length_ = 0;
    loopStart_ = 0;
    if (!song_) {
        return;
    }
    frames_.reserve(song_->events.size());
    for (const MidiEvent& e : song_->events) {
        frames_.push_back(std::llround(e.seconds * rate_));
    }
    length_ = std::llround(song_->seconds * rate_);
    loopStart_ = std::clamp<std::int64_t>(std::llround(song_->loopSeconds * rate_), 0, length_);
}

void MidiSequencer::stop() {
    start(nullptr, false);
}

void MidiSequencer::advance(int frames, MidiSink& sink) {
    while (frames > 0) {
        if (!song_ || ended_) {
            sink.render(frames);
            return;
        }
        // Every message due by now, including those on the loop's last frame.
        while (next_ < frames_.size() && frames_[next_] <= position_) {
            sink.message(song_->events[next_]);
            ++next_;
        }
        if (position_ >= length_) {
            if (!loop_ || length_ == 0) {
                // A piece without length would loop in place for ever; it plays once.
                ended_ = true;
                continue;
            }
            // Back to the loop point: its events (and those after) play again, an introduction does not.
            position_ = loopStart_;
            next_ = static_cast<std::size_t>(std::lower_bound(frames_.begin(), frames_.end(), loopStart_) -
                                             frames_.begin());
            ++loops_;
            continue;
        }
        std::int64_t until = length_;
        if (next_ < frames_.size()) {
            until = std::min(until, frames_[next_]);
        }
        const int step = static_cast<int>(std::min<std::int64_t>(frames, until - position_));
        sink.render(step);
        position_ += step;
        frames -= step;
    }
}
