/*
 * Plays the game's MIDI pieces through a MusicDevice and reads Standard MIDI Files into timed
 * messages. MusicHolder resolves a track number to a file with FindFile, keeps it open, and on
 * each check() restarts a piece that has ended, holding back a failed file until its stamp
 * changes. ParseMidiSong reads the header, scans each MTrk chunk through its own bounded
 * ByteReader, merges the tracks' events by tick, then turns ticks into seconds with a SMPTE rate
 * or the tempo map.
 */
#include "rules/core/music.h"

#include "rules/core/game_context.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

MusicHolder::FileStamp MusicHolder::stampOf(const QString& path) {
    const QFileInfo info(path);
    // Two stamps are equal only when all three values match, so a file that appears, changes size
    // or is rewritten counts as changed.
    return {info.exists(), info.size(), info.lastModified().toMSecsSinceEpoch()};
}

void MusicHolder::openAndPlay() {
    // On failure the file's current stamp is kept in failed_ for check() to compare against;
    // success clears it.
    open_ = device_.open(fileName_);
    if (open_) {
        failed_.reset();
        device_.play();
    } else {
        failed_ = stampOf(fileName_);
    }
}

void MusicHolder::PlayMusic(int track) {
    // With music disabled the call does nothing at all, not even marking the holder running.
    if (ctx_.state.MidiEnabled == 0) {
        return;
    }
    running_ = true;
    const QString path = FindFile(ctx_, QStringLiteral("music/%1.mid").arg(track));
    // Same path as the current file: nothing changes, even when that file failed to open; check()
    // handles retries.
    if (path == fileName_) {
        return;
    }
    device_.close();
    fileName_ = path;
    openAndPlay();
}

void MusicHolder::StopMusic() {
    device_.close();
    open_ = false;
    // Forgetting the file lets a later PlayMusic of the same piece start it at once.
    fileName_.clear();
}

void MusicHolder::check() {
    if (!running_) {
        return;
    }
    if (ctx_.state.MidiEnabled == 0) {
        // The holder closes itself and releases the device.
        device_.close();
        open_ = false;
        fileName_.clear();
        running_ = false;
        return;
    }
    // No file after StopMusic: nothing to restart.
    if (fileName_.isEmpty()) {
        return;
    }
    // A file that failed to open is not read again until it changes.
    if (!open_ && failed_ && *failed_ == stampOf(fileName_)) {
        return;
    }
    // Reopens both a file that failed but has since changed and a piece that played to its end,
    // which is how pieces repeat every kCheckIntervalMs.
    if (!open_ || device_.atEnd()) {
        device_.close();
        openAndPlay();
    }
}

namespace {
// Reads big-endian fields and variable-length numbers, refusing to step past the end.
class ByteReader {
public:
    ByteReader(const QByteArray& data, qsizetype begin, qsizetype end)
        : data_(data), pos_(begin), end_(end) {}
    bool has(qsizetype n) const { return n >= 0 && end_ - pos_ >= n; }
    bool atEnd() const { return pos_ >= end_; }
    qsizetype pos() const { return pos_; }
    bool u8(std::uint32_t& out) {
        if (!has(1)) {
            return false;
        }
        out = static_cast<std::uint8_t>(data_[pos_++]);
        return true;
    }
    bool be(int bytes, std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < bytes; ++i) {
            std::uint32_t b = 0;
            if (!u8(b)) {
                return false;
            }
            // Big-endian: each byte shifts the earlier ones up, so bytes 01 02 give 258.
            out = (out << 8) | b;
        }
        return true;
    }
    bool varLen(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint32_t b = 0;
            if (!u8(b)) {
                return false;
            }
            // Seven bits per byte, the high bit meaning more follows: bytes 81 00 give 128; a
            // fourth byte with the high bit set fails the read.
            out = (out << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }
    bool skip(std::uint32_t n) {
        if (!has(static_cast<qsizetype>(n))) {
            return false;
        }
        pos_ += static_cast<qsizetype>(n);
        return true;
    }

private:
    const QByteArray& data_;
    qsizetype pos_;
    qsizetype end_;
};

// Used until a file's first tempo event; the SMF default of 120 quarter notes per minute.
constexpr std::uint32_t kDefaultTempo = 500000; // microseconds per quarter note

// A channel message before its time is known, with its absolute tick and track for the merge sort.
struct TickEvent {
    std::uint64_t tick;
    int track;
    MidiEvent event;
};

// Walks one track's events; records tempo changes and channel messages and returns the tick of its last
// event.
bool scanTrack(ByteReader in, int track, std::map<std::uint64_t, std::uint32_t>& tempos,
               std::vector<TickEvent>& events, std::uint64_t& lastTick,
               std::optional<std::uint64_t>& loopTick) {
    // Delta times add up to an absolute tick within this track; every track starts at tick 0.
    std::uint64_t tick = 0;
    std::uint32_t runningStatus = 0;
    while (!in.atEnd()) {
        std::uint32_t delta = 0;
        std::uint32_t status = 0;
        if (!in.varLen(delta) || !in.u8(status)) {
            return false;
        }
        tick += delta;
        if (status == 0xFF) {
            std::uint32_t type = 0;
            std::uint32_t length = 0;
            if (!in.u8(type) || !in.varLen(length)) {
                return false;
            }
            if (type == 0x51 && length == 3) {
                std::uint32_t tempo = 0;
                if (!in.be(3, tempo)) {
                    return false;
                }
                // A later tempo at the same tick, from any track, overwrites an earlier one in the
                // shared map.
                tempos[tick] = tempo;
            } else if (type == 0x06 && length == 4) {
                std::uint32_t text = 0;
                if (!in.be(4, text)) {
                    return false;
                }
                if (text == 0x6C6F6F70u && !loopTick) { // "loop"
                    loopTick = tick;
                }
            } else if (!in.skip(length)) {
                return false;
            }
            // Meta and system exclusive events cancel running status, so a following data byte
            // without a status fails the track.
            runningStatus = 0;
            if (type == 0x2F) {
                lastTick = std::max(lastTick, tick);
                return true;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!in.varLen(length) || !in.skip(length)) {
                return false;
            }
            runningStatus = 0;
        } else {
            std::uint32_t data[2] = {0, 0};
            int have = 0;
            if (status & 0x80) {
                runningStatus = status;
            } else {
                // Running status: this byte is already the first data byte.
                if (runningStatus == 0) {
                    return false;
                }
                data[0] = status;
                have = 1;
            }
            const std::uint32_t kind = runningStatus & 0xF0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            const int needed = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            for (; have < needed; ++have) {
                if (!in.u8(data[have])) {
                    return false;
                }
            }
            // Data bytes are masked to seven bits; seconds stays 0 until the tempo map is built.
            events.push_back({tick, track,
                              MidiEvent{0, static_cast<std::uint8_t>(runningStatus),
                                        static_cast<std::uint8_t>(data[0] & 0x7F),
                                        static_cast<std::uint8_t>(data[1] & 0x7F)}});
        }
        // lastTick is the largest tick reached in any track, which becomes the song's length.
        lastTick = std::max(lastTick, tick);
    }
    return true;
}
} // namespace

std::optional<MidiSong> ParseMidiSong(const QByteArray& data) {
    ByteReader in(data, 0, data.size());
    std::uint32_t magic = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t division = 0;
    // A header longer than 6 bytes has its extra bytes skipped; division 0 is refused because
    // ticks are divided by it later.
    if (!in.be(4, magic) || magic != 0x4D546864 /* MThd */ || !in.be(4, headerLength) || headerLength < 6 ||
        !in.be(2, format) || !in.be(2, trackCount) || !in.be(2, division) || !in.skip(headerLength - 6) ||
        division == 0) {
        return std::nullopt;
    }
    std::map<std::uint64_t, std::uint32_t> tempos;
    std::vector<TickEvent> events;
    std::uint64_t lastTick = 0;
    std::optional<std::uint64_t> loopTick;
    for (std::uint32_t t = 0; t < trackCount; ++t) {
        std::uint32_t chunk = 0;
        std::uint32_t length = 0;
        // has(length) makes a chunk that claims more bytes than remain fail the whole file.
        if (!in.be(4, chunk) || !in.be(4, length) || !in.has(length)) {
            return std::nullopt;
        }
        // Chunks of any other type are skipped but still count toward trackCount.
        if (chunk == 0x4D54726B /* MTrk */ &&
            !scanTrack(ByteReader(data, in.pos(), in.pos() + length), static_cast<int>(t), tempos, events,
                       lastTick, loopTick)) {
            return std::nullopt;
        }
        in.skip(length);
    }
    // Tracks merged in time; at one tick the earlier track and the file's order come first.
    std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
    });
    std::function<double(std::uint64_t)> seconds;
    if (division & 0x8000) {
        // SMPTE time: frames per second times ticks per frame.
        const int frames = -static_cast<std::int8_t>((division >> 8) & 0xFF);
        const int ticksPerFrame = static_cast<int>(division & 0xFF);
        if (frames <= 0 || ticksPerFrame == 0) {
            return std::nullopt;
        }
        seconds = [rate = static_cast<double>(frames * ticksPerFrame)](std::uint64_t tick) {
            return static_cast<double>(tick) / rate;
        };
    } else {
        // The tempo map as (tick, seconds at that tick, tempo from there on).
        struct Step {
            std::uint64_t tick;
            double at;
            std::uint32_t tempo;
        };
        std::vector<Step> steps{{0, 0.0, kDefaultTempo}};
        for (const auto& [tick, tempo] : tempos) {
            const Step& last = steps.back();
            // Each step's start adds the previous step's stretch: with division 480 and the
            // default tempo, a tempo event at tick 960 starts at 960 x 500000 / 1e6 / 480 = 1.0 s.
            steps.push_back(
                {tick, last.at + static_cast<double>(tick - last.tick) * last.tempo / 1e6 / division, tempo});
        }
        seconds = [steps = std::move(steps), division](std::uint64_t tick) {
            // Finds the last step at or before the tick; the step at tick 0 guarantees one exists.
            // After a change to 250000 at tick 960, tick 1440 gives 1.0 + 480 x 250000 / 1e6 / 480
            // = 1.25 s.
            auto it = std::upper_bound(steps.begin(), steps.end(), tick,
                                       [](std::uint64_t t, const Step& s) { return t < s.tick; });
            const Step& s = *std::prev(it);
            return s.at + static_cast<double>(tick - s.tick) * s.tempo / 1e6 / division;
        };
    }
    MidiSong song;
    song.events.reserve(events.size());
    for (TickEvent& e : events) {
        e.event.seconds = seconds(e.tick);
        song.events.push_back(e.event);
    }
    // The length is the time of the last event in any track, meta events included, not only of the
    // last channel message.
    song.seconds = seconds(lastTick);
    // A marker at or past the end would leave nothing to loop.
    if (loopTick && *loopTick < lastTick) {
        song.loopSeconds = seconds(*loopTick);
    }
    return song;
}

std::optional<double> MidiFileSeconds(const QByteArray& data) {
    const auto song = ParseMidiSong(data);
    return song ? std::optional<double>(song->seconds) : std::nullopt;
}
