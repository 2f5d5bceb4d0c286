#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "app/fluid_player.h"
#include "app/sdl_sound.h"
#include "rules/core/midi_sequencer.h"
#include "rules/core/music.h"

namespace {
QByteArray be(std::uint32_t value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// A format-1 file at 480 ticks per quarter: a tempo track and a track of raw events (delta times included).
QByteArray twoTrackFile(const QByteArray& tempoTrack, const QByteArray& events) {
    QByteArray out = "MThd" + be(6, 4) + be(1, 2) + be(2, 2) + be(480, 2);
    for (const QByteArray& track : {tempoTrack, events}) {
        out += "MTrk" + be(static_cast<std::uint32_t>(track.size()), 4) + track;
    }
    return out;
}

const QByteArray kEnd("\x00\xFF\x2F\x00", 4);

// 120 bpm for two quarters, then 240 bpm.
QByteArray tempoTrack() {
    return QByteArray("\x00\xFF\x51\x03\x07\xA1\x20", 7) + QByteArray("\x87\x40\xFF\x51\x03\x03\xD0\x90", 8) +
           kEnd;
}

struct Heard {
    std::int64_t frame;
    std::uint8_t status;
    std::uint8_t key;
};

// Records each message at the output frame it falls on, and how many frames were rendered.
class RecordingSink : public MidiSink {
public:
    void message(const MidiEvent& e) override { heard.push_back({rendered, e.status, e.data1}); }
    void render(int frames) override { rendered += frames; }
    std::vector<Heard> heard;
    std::int64_t rendered = 0;
};

// A held note from the first frame to the last: at the loop point it stops and starts on the same frame.
std::shared_ptr<MidiSong> heldNote(double seconds, int program) {
    auto song = std::make_shared<MidiSong>();
    song->events = {
        {0, 0xC0, static_cast<std::uint8_t>(program), 0}, {0, 0x90, 60, 100}, {seconds, 0x80, 60, 0}};
    song->seconds = seconds;
    return song;
}
} // namespace

TEST(ParseMidiSong, TimesEveryMessageByTheTempoMapAcrossTracks) {
    // Running status after the first note; a program change and a pitch bend.
    const QByteArray events = QByteArray("\x00\x90\x3C\x64", 4) + QByteArray("\x83\x60\x40\x64", 4) +
                              QByteArray("\x87\x40\xC1\x05", 4) + QByteArray("\x00\xE1\x00\x40", 4) +
                              QByteArray("\x83\x60\x81\x3C\x00", 5) + kEnd;
    const auto song = ParseMidiSong(twoTrackFile(tempoTrack(), events));
    ASSERT_TRUE(song.has_value());
    struct Want {
        double seconds;
        int status, data1, data2;
    };
    const Want want[] = {{0.0, 0x90, 60, 100},
                         {0.5, 0x90, 64, 100},
                         {1.25, 0xC1, 5, 0},
                         {1.25, 0xE1, 0, 64},
                         {1.5, 0x81, 60, 0}};
    ASSERT_EQ(song->events.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(song->events[i].seconds, want[i].seconds, 1e-9);
        EXPECT_EQ(song->events[i].status, want[i].status);
        EXPECT_EQ(song->events[i].data1, want[i].data1);
        EXPECT_EQ(song->events[i].data2, want[i].data2);
    }
    EXPECT_NEAR(song->seconds, 1.5, 1e-9);
}

TEST(MidiSequencer, ALoopingPieceGoesOnAtFrameZeroOnTheFrameAfterItsLast) {
    MidiSequencer sequencer(1000);
    sequencer.start(heldNote(0.5, 0), true);
    ASSERT_EQ(sequencer.length(), 500);
    RecordingSink sink;
    // Blocks of odd sizes, so loop points fall inside them.
    for (int block : {7, 333, 1000, 160, 100}) {
        sequencer.advance(block, sink);
    }
    EXPECT_EQ(sink.rendered, 1600) << "every frame asked for is rendered, none twice, none skipped";
    std::vector<std::int64_t> noteOn;
    std::vector<std::int64_t> noteOff;
    for (const Heard& h : sink.heard) {
        if (h.status == 0x90) {
            noteOn.push_back(h.frame);
        } else if (h.status == 0x80) {
            noteOff.push_back(h.frame);
        }
    }
    EXPECT_EQ(noteOn, (std::vector<std::int64_t>{0, 500, 1000, 1500}));
    EXPECT_EQ(noteOff, (std::vector<std::int64_t>{500, 1000, 1500}));
    // At the loop point the last round's note ends before the next round's starts.
    for (std::size_t i = 1; i < sink.heard.size(); ++i) {
        EXPECT_LE(sink.heard[i - 1].frame, sink.heard[i].frame);
    }
    EXPECT_EQ(sequencer.loops(), 3);
    EXPECT_EQ(sequencer.position(), 100);
    EXPECT_FALSE(sequencer.ended());
}

// An introduction (note 60) before a "loop" marker plays once; the body (note 62) loops from the marker.
TEST(MidiSequencer, ALoopMarkerPlaysTheIntroductionOnce) {
    // At 120 bpm (the default tempo) a quarter of 480 ticks is 0.5 s: intro 0..0.5 s, body 0.5..1 s.
    const QByteArray withMarker = QByteArray("\x83\x60\xFF\x06\x04loop", 9) + kEnd; // the marker at tick 480
    const QByteArray notes = QByteArray("\x00\x90\x3C\x40", 4) + QByteArray("\x83\x60\x80\x3C\x00", 5) +
                             QByteArray("\x00\x90\x3E\x40", 4) + QByteArray("\x83\x60\x80\x3E\x00", 5) + kEnd;
    const auto song = ParseMidiSong(twoTrackFile(withMarker, notes));
    ASSERT_TRUE(song.has_value());
    EXPECT_DOUBLE_EQ(song->seconds, 1.0);
    EXPECT_DOUBLE_EQ(song->loopSeconds, 0.5);

    MidiSequencer sequencer(1000);
    sequencer.start(std::make_shared<const MidiSong>(*song), true);
    RecordingSink sink;
    sequencer.advance(2200, sink);
    std::vector<std::pair<std::int64_t, int>> noteOn;
    for (const Heard& h : sink.heard) {
        if (h.status == 0x90) {
            noteOn.emplace_back(h.frame, h.key);
        }
    }
    // The body comes round every 0.5 s with no gap: 1000 frames of the first pass, then 500 a round.
    EXPECT_EQ(noteOn, (std::vector<std::pair<std::int64_t, int>>{
                          {0, 60}, {500, 62}, {1000, 62}, {1500, 62}, {2000, 62}}));
    EXPECT_EQ(sink.rendered, 2200);

    // A marker with other text, or none, loops the whole piece.
    const QByteArray other = QByteArray("\x83\x60\xFF\x06\x04LOOP", 9) + kEnd;
    EXPECT_DOUBLE_EQ(ParseMidiSong(twoTrackFile(other, notes))->loopSeconds, 0.0);
}

TEST(MidiSequencer, APieceThatDoesNotLoopEndsAndThenRendersSilence) {
    MidiSequencer sequencer(1000);
    sequencer.start(heldNote(0.5, 0), false);
    RecordingSink sink;
    sequencer.advance(499, sink);
    EXPECT_FALSE(sequencer.ended());
    sequencer.advance(300, sink);
    EXPECT_TRUE(sequencer.ended());
    EXPECT_EQ(sink.rendered, 799);
    EXPECT_EQ(sink.heard.size(), 3u) << "no message after the end";

    // A piece of no length plays its messages once instead of looping in place.
    auto empty = std::make_shared<MidiSong>();
    empty->events = {{0, 0x90, 60, 100}};
    sequencer.start(empty, true);
    RecordingSink once;
    sequencer.advance(50, once);
    EXPECT_EQ(once.heard.size(), 1u);
    EXPECT_EQ(once.rendered, 50);
    EXPECT_TRUE(sequencer.ended());
}

// The real synthesizer: an organ note held over the loop point neither gaps nor clicks.
TEST(FluidPlayer, TheLoopPointHasNoGapAndNoClick) {
    if (!QFile::exists(kMusicSoundFont)) {
        GTEST_SKIP() << "no General MIDI sound font";
    }
    constexpr int kRate = 44100;
    FluidPlayer player(kRate, true, kMusicSoundFont);
    ASSERT_TRUE(player.waitUntilReady());
    player.play(heldNote(0.5, 19), true);
    const int loop = kRate / 2;
    std::vector<std::int16_t> out(2 * 3 * static_cast<std::size_t>(loop));
    for (std::size_t done = 0; done < out.size() / 2;) {
        const int block = std::min<int>(1024, static_cast<int>(out.size() / 2 - done));
        player.render(out.data() + 2 * done, block);
        done += static_cast<std::size_t>(block);
    }
    EXPECT_EQ(player.loops(), 2);
    // Loudness in 5 ms windows of the left channel.
    auto rms = [&](int from) {
        double sum = 0;
        const int n = kRate / 200;
        for (int i = from; i < from + n; ++i) {
            sum += std::pow(out[2 * static_cast<std::size_t>(i)], 2);
        }
        return std::sqrt(sum / n);
    };
    auto largestStep = [&](int from, int to) {
        int step = 0;
        for (int i = from + 1; i < to; ++i) {
            step = std::max(step, std::abs(out[2 * static_cast<std::size_t>(i)] -
                                           out[2 * static_cast<std::size_t>(i - 1)]));
        }
        return step;
    };
    const double held = rms(loop / 2);
    ASSERT_GT(held, 300) << "the note sounds";
    for (int at : {loop, 2 * loop}) {
        SCOPED_TRACE(at);
        for (int w = at - kRate / 50; w < at + kRate / 50; w += kRate / 200) {
            EXPECT_GT(rms(w), held / 4) << "window at frame " << w;
        }
        EXPECT_LE(largestStep(at - 256, at + 256), 2 * largestStep(loop / 2 - 256, loop / 2 + 256) + 200);
    }
}

// However the mixer cuts its blocks, odd sizes included, the same piece gives the same sound, and the
// position counts the frames the mixer took.
TEST(FluidPlayer, OutputDoesNotDependOnTheMixersBlocks) {
    if (!QFile::exists(kMusicSoundFont)) {
        GTEST_SKIP() << "no General MIDI sound font";
    }
    constexpr int kRate = 44100;
    const auto song = heldNote(0.5, 0);
    auto renderAll = [&](std::initializer_list<int> blocks) {
        FluidPlayer player(kRate, true, kMusicSoundFont);
        EXPECT_TRUE(player.waitUntilReady());
        player.play(song, true);
        std::vector<std::int16_t> out;
        for (int block : blocks) {
            std::vector<std::int16_t> part(2 * static_cast<std::size_t>(block));
            player.render(part.data(), block);
            out.insert(out.end(), part.begin(), part.end());
        }
        const int total = static_cast<int>(out.size() / 2);
        EXPECT_EQ(player.length(), kRate / 2);
        EXPECT_EQ(player.position(), total % (kRate / 2)) << "after " << total << " frames";
        return out;
    };
    const auto whole = renderAll({8001, 22000});
    EXPECT_EQ(renderAll({1, 1, 1023, 3, 2048, 4925, 1, 21999}), whole);
    double energy = 0;
    for (std::int16_t v : whole) {
        energy += std::abs(v);
    }
    EXPECT_GT(energy / static_cast<double>(whole.size()), 100) << "the piano sounds";
}

// The music keeps its top end: a closed hi-hat's sizzle reaches past 12 kHz (a synthesizer at half the
// mixer's rate has nothing above 11 kHz; how far past depends on the sound font's own recordings).
TEST(FluidPlayer, AHiHatKeepsItsTopEnd) {
    if (!QFile::exists(kMusicSoundFont)) {
        GTEST_SKIP() << "no General MIDI sound font";
    }
    constexpr int kRate = 44100;
    auto song = std::make_shared<MidiSong>();
    song->events = {{0, 0x99, 42, 120}, {0.05, 0x89, 42, 0}};
    song->seconds = 1.0;
    FluidPlayer player(kRate, true, kMusicSoundFont);
    ASSERT_TRUE(player.waitUntilReady());
    player.play(song, false);
    constexpr int kWindow = 4096;
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(kWindow));
    player.render(out.data(), kWindow);
    // Energy per band from a plain DFT of the left channel, with a Hann window.
    std::vector<double> cosine(kWindow);
    std::vector<double> windowed(kWindow);
    for (int n = 0; n < kWindow; ++n) {
        cosine[static_cast<std::size_t>(n)] = std::cos(2 * std::numbers::pi * n / kWindow);
        windowed[static_cast<std::size_t>(n)] =
            (0.5 - 0.5 * cosine[static_cast<std::size_t>(n)]) * out[2 * static_cast<std::size_t>(n)];
    }
    double total = 0;
    double above12 = 0;
    for (int bin = 1; bin < kWindow / 2; ++bin) {
        double re = 0;
        double im = 0;
        for (int n = 0; n < kWindow; ++n) {
            const int phase = (bin * n) % kWindow;
            re += windowed[static_cast<std::size_t>(n)] * cosine[static_cast<std::size_t>(phase)];
            // sin(x) = cos(x - a quarter turn)
            im -= windowed[static_cast<std::size_t>(n)] *
                  cosine[static_cast<std::size_t>((phase + 3 * kWindow / 4) % kWindow)];
        }
        const double power = re * re + im * im;
        const double hz = static_cast<double>(bin) * kRate / kWindow;
        total += power;
        above12 += hz >= 12000 ? power : 0;
    }
    ASSERT_GT(total, 0) << "the hi-hat sounds";
    EXPECT_GT(above12 / total, 0.02) << "share of the hi-hat's energy above 12 kHz";
}

// With nothing heard the piece is only timed, and its position still follows the frames the mixer took.
TEST(FluidPlayer, ATimedPieceKeepsItsPositionOverOddBlocks) {
    constexpr int kRate = 44100;
    FluidPlayer player(kRate, false, QString());
    ASSERT_FALSE(player.waitUntilReady());
    player.play(heldNote(0.5, 0), true);
    std::vector<std::int16_t> out(2 * 22000);
    int total = 0;
    for (int block : {1, 1023, 3, 4925, 1, 21999, 7}) {
        player.render(out.data(), block);
        total += block;
        EXPECT_EQ(player.position(), total % (kRate / 2)) << "after " << total << " frames";
    }
    EXPECT_EQ(player.loops(), total / (kRate / 2));
}

// The mixer renders on its own thread while the game starts and stops pieces on its thread, from before the
// sound font is in until after: the last piece chosen is the one that plays (the ThreadSanitizer run
// checks the hand-overs).
TEST(FluidPlayer, PiecesChangeWhileTheAudioThreadRenders) {
    constexpr int kRate = 44100;
    FluidPlayer player(kRate, true, kMusicSoundFont);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<std::int16_t> out(2 * 256);
        while (!done) {
            player.render(out.data(), 256);
        }
    });
    const auto shortNote = heldNote(0.05, 0);
    const auto longNote = heldNote(0.2, 19);
    for (int i = 0; i < 300; ++i) {
        player.play(i % 2 ? shortNote : longNote, i % 3 != 0);
        if (i % 7 == 0) {
            player.stop();
        }
        EXPECT_LE(player.position(), player.length());
        std::this_thread::yield();
    }
    EXPECT_TRUE(player.waitUntilReady());
    player.play(shortNote, true);
    for (int wait = 0; wait < 1000 && player.loops() < 3; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done = true;
    audio.join();
    EXPECT_GE(player.loops(), 3) << "the last piece loops on the audio thread";
    EXPECT_EQ(player.length(), kRate / 20);
    EXPECT_TRUE(player.playing());
}
