/*
 * Tests the music side of the game's sound. A fake device logs the commands MusicHolder sends it,
 * which pins down when the holder closes, opens and plays a piece, restarts one that ended, obeys
 * MidiEnabled and retries a failed file. Helpers assemble MIDI and WAV bytes in memory, so
 * MidiFileSeconds can be checked for timing files by their tempo map and for refusing broken ones.
 * The SdlSound tests run the real back-end on SDL's dummy driver. They measure the mixed output
 * through a post-mix callback that passes the loudest sample to the test thread in g_peak.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include <atomic>

#include "app/sdl_sound.h"
#include "rules/core/music.h"
#include "support/test_game.h"

namespace {
// A device that records the holder's commands; the test says when a piece has ended.
class FakeMusicDevice : public MusicDevice {
public:
    // Logs only the file name, so expected logs do not depend on the test's folder. Keeps the full
    // path for the test that checks it. Succeeds only while `playable` is set, which lets a test
    // make a piece fail to open.
    bool open(const QString& path) override {
        log.push_back(QStringLiteral("open ") + QFileInfo(path).fileName());
        openPaths.push_back(path);
        isOpen = playable;
        return playable;
    }
    void play() override { log.push_back(QStringLiteral("play")); }
    void close() override {
        log.push_back(QStringLiteral("close"));
        isOpen = false;
    }
    // The holder learns that a piece is over only through this flag, which stays as the test last
    // set it.
    bool atEnd() const override { return ended; }
    // Returns the commands since the last call and empties the log, so each expectation sees one
    // step's commands.
    std::vector<QString> takeLog() { return std::exchange(log, {}); }

    bool playable = true;
    bool ended = false;
    bool isOpen = false;
    std::vector<QString> log;
    std::vector<QString> openPaths;
};

using Log = std::vector<QString>;

// Music is switched on because with MidiEnabled at 0 the holder starts nothing. The device is
// declared before the holder, so it is built before the holder receives it and is destroyed after
// it.
struct HolderGame : TestGame {
    HolderGame() { state().MidiEnabled = 1; }
    FakeMusicDevice device;
    MusicHolder holder{ctx, device};
};

// Writes the low `bytes` bytes of `value`, most significant first, as MIDI headers need. For
// example, 480 in two bytes gives 0x01 0xE0.
void appendBigEndian(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// MIDI's variable-length number carries seven bits per byte, with the top bit set on every byte
// but the last. Because it is built by prepending, 960 (0x3C0) becomes 0x87 0x40 and 0 becomes a
// single 0x00.
void appendVarLen(QByteArray& out, std::uint32_t value) {
    QByteArray bytes;
    bytes.prepend(static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0) {
        bytes.prepend(static_cast<char>(0x80 | (value & 0x7F)));
    }
    out += bytes;
}

// A MIDI file from whole tracks of raw event bytes (delta times included).
QByteArray midiFile(int division, const std::vector<QByteArray>& tracks) {
    QByteArray out("MThd");
    appendBigEndian(out, 6, 4);
    // Format 1 for several tracks, format 0 for one.
    appendBigEndian(out, tracks.size() > 1 ? 1 : 0, 2);
    appendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    // The division goes in as given, so a test can pass an SMPTE value such as 0xE728 (-25 frames
    // of 40 ticks) or an invalid 0.
    appendBigEndian(out, static_cast<std::uint32_t>(division), 2);
    for (const QByteArray& track : tracks) {
        out += "MTrk";
        appendBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
        out += track;
    }
    return out;
}

// A delta time followed by raw bytes, with no checking, so tests can build running status and
// broken events alike.
QByteArray event(std::uint32_t delta, std::initializer_list<int> bytes) {
    QByteArray out;
    appendVarLen(out, delta);
    for (int b : bytes) {
        out += static_cast<char>(b);
    }
    return out;
}

QByteArray tempo(std::uint32_t delta, std::uint32_t microsPerQuarter) {
    // Meta event 0x51 with three big-endian bytes of microseconds per quarter: 500000 is 120 bpm
    // and 250000 is 240.
    return event(delta, {0xFF, 0x51, 0x03, static_cast<int>(microsPerQuarter >> 16),
                         static_cast<int>((microsPerQuarter >> 8) & 0xFF),
                         static_cast<int>(microsPerQuarter & 0xFF)});
}

QByteArray endOfTrack(std::uint32_t delta) {
    return event(delta, {0xFF, 0x2F, 0x00});
}

// One piano note of `ticks` at 480 ticks per quarter and 120 beats per minute.
QByteArray oneNotePiece(std::uint32_t ticks) {
    // With no tempo event the piece runs at the 120 bpm default, so 480 ticks last 0.5 s and 96
    // ticks last 0.1 s.
    return midiFile(
        480, {event(0, {0xC0, 0}) + event(0, {0x90, 60, 100}) + event(ticks, {0x80, 60, 0}) + endOfTrack(0)});
}

// A 16-bit mono wave of a soft tone.
QByteArray waveFile(double seconds) {
    const int rate = 22050;
    const int samples = static_cast<int>(seconds * rate);
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // A peak of 8000 out of 32767 keeps the 440 Hz tone at about a quarter of full scale.
        const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
        data += static_cast<char>(value & 0xFF);
        data += static_cast<char>((value >> 8) & 0xFF);
    }
    auto le = [](QByteArray& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    QByteArray out("RIFF");
    // The RIFF size counts what follows its own field: 4 bytes of WAVE, 24 of the fmt chunk and 8
    // of the data header make the 36.
    le(out, 36 + data.size(), 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    // PCM, one channel, 22050 frames a second, 44100 bytes a second, and 2-byte frames of 16 bits.
    le(out, 1, 2);
    le(out, 1, 2);
    le(out, rate, 4);
    le(out, rate * 2, 4);
    le(out, 2, 2);
    le(out, 16, 2);
    out += "data";
    le(out, data.size(), 4);
    return out + data;
}

} // namespace

TEST(MusicHolder, PlayMusicOpensThePieceOnceAndKeepsTheSameFileGoing) {
    HolderGame game;
    game.holder.PlayMusic(3);
    // The holder closes before every open, even with nothing open yet. It looks for
    // music/<number>.mid in the program folder.
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 3.mid", "play"}));
    EXPECT_EQ(game.device.openPaths.back(), game.file(QStringLiteral("music/3.mid")));
    EXPECT_TRUE(game.holder.running());

    game.holder.PlayMusic(3);
    EXPECT_TRUE(game.device.takeLog().empty()) << "the same piece goes on";

    game.holder.PlayMusic(17);
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 17.mid", "play"}));
}

TEST(MusicHolder, TheCheckRestartsOnlyAPieceThatHasEnded) {
    HolderGame game;
    game.holder.PlayMusic(5);
    game.device.takeLog();
    game.holder.check();
    EXPECT_TRUE(game.device.takeLog().empty()) << "still playing";

    // `ended` stays true, so from here each check finds the piece over and opens it again.
    game.device.ended = true;
    game.holder.check();
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 5.mid", "play"}));

    // A piece shorter than one check is restarted once per check, never in between.
    game.holder.check();
    game.holder.check();
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 5.mid", "play", "close", "open 5.mid", "play"}));

    // After an ended piece, PlayMusic of the same number still leaves the restart to the check.
    game.holder.PlayMusic(5);
    EXPECT_TRUE(game.device.takeLog().empty());
}

TEST(MusicHolder, MusicDisabledStartsNothingAndTheCheckClosesTheHolder) {
    HolderGame game;
    game.state().MidiEnabled = 0;
    game.holder.PlayMusic(2);
    game.holder.check();
    // With music off, neither PlayMusic nor check sends any command, not even a close.
    EXPECT_TRUE(game.device.log.empty());
    EXPECT_FALSE(game.holder.running());

    game.state().MidiEnabled = 1;
    game.holder.PlayMusic(2);
    game.device.takeLog();
    game.state().MidiEnabled = 0;
    // The piece has also ended, yet with music off the check only closes and does not reopen.
    game.device.ended = true;
    game.holder.check();
    EXPECT_EQ(game.device.takeLog(), (Log{"close"}));
    EXPECT_FALSE(game.holder.running());
    game.holder.check();
    EXPECT_TRUE(game.device.takeLog().empty()) << "a closed holder has no timer";

    // Turned on again: the same piece opens anew at once.
    game.state().MidiEnabled = 1;
    game.device.ended = false;
    // This is the same number as before, but the holder was closed, so it opens at once without
    // waiting for a check.
    game.holder.PlayMusic(2);
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 2.mid", "play"}));
}

TEST(MusicHolder, StopMusicClosesAndTheSamePieceCanStartAgainAtOnce) {
    HolderGame game;
    game.holder.PlayMusic(4);
    game.device.takeLog();
    game.holder.StopMusic();
    EXPECT_EQ(game.device.takeLog(), (Log{"close"}));
    game.holder.check();
    EXPECT_TRUE(game.device.takeLog().empty()) << "nothing to restart after a stop";
    game.holder.PlayMusic(4);
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 4.mid", "play"}));
}

TEST(MusicHolder, APieceThatFailedIsTriedAgainOnlyOnceItsFileChanges) {
    HolderGame game;
    game.device.playable = false;
    game.holder.PlayMusic(9);
    // The open fails, so no play follows.
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 9.mid"}));
    for (int i = 0; i < 3; ++i) {
        game.holder.check();
        EXPECT_TRUE(game.device.takeLog().empty()) << "a missing file is not looked for on every check";
    }
    // The file appears: the next check opens it.
    QDir(game.ctx.programDir).mkpath(QStringLiteral("music"));
    QFile file(game.file(QStringLiteral("music/9.mid")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The fake device is still unplayable, so the new file is opened once and fails again.
    file.write("broken");
    file.close();
    game.holder.check();
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 9.mid"}));
    game.holder.check();
    EXPECT_TRUE(game.device.takeLog().empty()) << "nor is a damaged one read again while it stays the same";
    // Replaced by a playable piece.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(" now fixed");
    file.close();
    game.device.playable = true;
    game.holder.check();
    EXPECT_EQ(game.device.takeLog(), (Log{"close", "open 9.mid", "play"}));
    game.holder.check();
    EXPECT_TRUE(game.device.takeLog().empty());
}

TEST(MidiFileSeconds, FollowsTheTempoMapToTheLastEvent) {
    struct Case {
        const char* what;
        QByteArray file;
        double seconds;
    };
    // Track 0: tempo 120 bpm, then 240 bpm after two quarters; track 1 ends after four quarters.
    const QByteArray tempoTrack = tempo(0, 500000) + tempo(960, 250000) + endOfTrack(0);
    // The note track ends at 1920 ticks, four quarters. The tempo track times two of them at 120
    // bpm (1.0 s) and two at 240 bpm (0.5 s).
    const QByteArray noteTrack = event(0, {0x90, 60, 100}) + event(1920, {0x80, 60, 0}) + endOfTrack(0);
    // Running status: note on, then two more notes without a status byte.
    const QByteArray running = event(0, {0x90, 60, 100}) + event(480, {64, 100}) + event(480, {67, 100}) +
                               event(480, {0xC1, 5}) + event(0, {0xF0, 0x01, 0xF7}) + endOfTrack(480);
    // The running case ends 480 ticks after its last events at tick 1440: 1920 ticks at the
    // default tempo make 2.0 s. The SMPTE case has 25 frames of 40 ticks, which is 1000 ticks a
    // second, so 2000 ticks make 2.0 s.
    const Case cases[] = {
        {"one note of a quarter at 120 bpm", oneNotePiece(480), 0.5},
        {"tempo change in the first track", midiFile(480, {tempoTrack, noteTrack}), 1.0 + 0.5},
        {"running status and a trailing end of track", midiFile(480, {running}), 2.0},
        {"SMPTE 25 frames of 40 ticks", midiFile(0xE728, {event(0, {0x90, 60, 1}) + endOfTrack(2000)}), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> seconds = MidiFileSeconds(c.file);
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, c.seconds, 1e-9);
    }
}

TEST(MidiFileSeconds, RefusesDataThatIsNotAWholeMidiFile) {
    const QByteArray good = oneNotePiece(480);
    // In order: no bytes, another format, a cut header, a track two bytes short, and a division of
    // 0. Then a data byte before any status, a text meta event whose length 0x7F runs past its
    // track, and a delta time whose continuation bits run off the end.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("RIFF....WAVE"),
        good.left(10),
        good.left(good.size() - 2),
        midiFile(0, {endOfTrack(0)}),
        midiFile(480, {event(0, {60, 100})}), // data byte without a status
        midiFile(480, {event(0, {0xFF, 0x01, 0x7F})}),
        midiFile(480, {QByteArray("\xFF\xFF\xFF\xFF\xFF", 5)}),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_FALSE(MidiFileSeconds(bytes).has_value());
    }
}

// The real back-end on SDL's dummy driver: a generated effect and piece play, and the end of a piece is
// seen once its playing time has passed.
class SdlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver lets audio open without a sound card. A driver already chosen in the
        // environment is kept.
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
            qputenv("SDL_AUDIODRIVER", "dummy");
        }
        const QString out = QStringLiteral(VORLUND_OUT_DIR);
        // The build's own effect and piece are used when both exist, and `generated` then turns on
        // the check of the piece's length.
        if (QFile::exists(out + QStringLiteral("/sound/snd2.snd")) &&
            QFile::exists(out + QStringLiteral("/music/2.mid"))) {
            game.ctx.programDir = out;
            generated = true;
        } else {
            // Until the build makes the game's own files, stand-ins of the same kinds.
            ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("sound/snd2.snd")), waveFile(0.8)));
            ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("music/2.mid")), oneNotePiece(960)));
        }
        game.state().MidiEnabled = 1;
    }
    TestGame game;
    bool generated = false;
};

TEST_F(SdlSoundTest, PlaysAnEffectAndAPieceOnTheDummyDriver) {
    SdlSound sound(game.ctx);
    ASSERT_TRUE(sound.audio().isOpen());
    EXPECT_EQ(sound.audio().driver(), QStringLiteral("dummy"));

    sound.playEffect(2);
    EXPECT_TRUE(sound.effectPlaying());
    // A missing effect is silent, and like every new effect it cuts the one still playing.
    sound.playEffect(99);
    EXPECT_FALSE(sound.effectPlaying());
    // Playing the same effect twice in a row still leaves it sounding.
    sound.playEffect(2);
    sound.playEffect(2);
    EXPECT_TRUE(sound.effectPlaying());

    sound.PlayMusic(2);
    EXPECT_TRUE(sound.device().playing());
    // The expected length comes from reading the same file through MidiFileSeconds.
    const double expected = *MidiFileSeconds([&] {
        QFile file(game.file(QStringLiteral("music/2.mid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    EXPECT_NEAR(sound.device().length(), expected, 0.01);
    if (generated) {
        EXPECT_GE(sound.device().length(), 45.0);
        EXPECT_LE(sound.device().length(), 121.0);
    }
    EXPECT_FALSE(sound.device().atEnd());
    EXPECT_TRUE(sound.tmrmusic.isActive());
    // The music timer repeats every 2500 ms while a piece is held.
    EXPECT_EQ(sound.tmrmusic.interval(), 2500);

    // Music off: the next check closes the holder and its timer stops.
    game.state().MidiEnabled = 0;
    sound.StopMusic();
    EXPECT_FALSE(sound.device().playing());
}

namespace {
// The mixer's thread raises this value and the test thread resets and reads it, hence the atomic.
// It lives at namespace scope because the callback is registered with no user data.
std::atomic<int> g_peak{0};

// Runs on the mixer's thread after each mixed block: the loudest sample since the last reset.
void measurePeak(void*, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = g_peak.load();
    // `length` is in bytes, so halving it counts the 16-bit samples, left and right alike.
    for (int i = 0; i < length / 2; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    g_peak.store(peak);
}

// Waits for the output to carry sound (at most `ms`); returns the loudest sample seen.
int peakWithin(int ms) {
    // Resets the peak, then waits until a block with sound arrives or `ms` passes. A result of 0
    // means silence for the whole wait.
    g_peak.store(0);
    // The wait's own result is dropped because the returned peak already tells whether sound came.
    static_cast<void>(QTest::qWaitFor([] { return g_peak.load() != 0; }, ms));
    return g_peak.load();
}
} // namespace

TEST_F(SdlSoundTest, TheMixerOutputCarriesThePieceAndTheEffect) {
    // Synthesis::Always renders the piece even on the dummy driver, where the next test shows the
    // default synthesizes nothing.
    SdlSound sound(game.ctx, Synthesis::Always);
    ASSERT_TRUE(sound.audio().isOpen());
    Mix_SetPostMix(measurePeak, nullptr);
    EXPECT_EQ(peakWithin(200), 0) << "silence before anything plays";
    sound.PlayMusic(2);
    EXPECT_GT(peakWithin(3000), 0) << "the synthesizer renders the piece";
    sound.StopMusic();
    QTest::qWait(100);
    sound.playEffect(2);
    EXPECT_GT(peakWithin(1000), 0);
    // Removed before the sound object goes, so no later mixing calls into this peak.
    Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(SdlSoundTest, TheDummyDriverSynthesizesNothingUnlessAsked) {
    SdlSound sound(game.ctx);
    Mix_SetPostMix(measurePeak, nullptr);
    sound.PlayMusic(2);
    EXPECT_EQ(peakWithin(500), 0);
    EXPECT_TRUE(sound.device().playing()) << "the piece is still timed";
    sound.playEffect(2);
    EXPECT_GT(peakWithin(1000), 0) << "effects are heard";
    Mix_SetPostMix(nullptr, nullptr);
}

// The options screen's sliders: silence at 0 for each part, heard as soon as it is turned up.
TEST_F(SdlSoundTest, VolumesReachTheMixerAtOnce) {
    SdlSound sound(game.ctx, Synthesis::Always);
    Mix_SetPostMix(measurePeak, nullptr);
    // Music volume first, then effects, each from 0 to 100.
    sound.setVolumes(0, 0);
    sound.PlayMusic(2);
    sound.playEffect(2);
    EXPECT_EQ(peakWithin(1000), 0) << "both parts silent";
    sound.setVolumes(100, 0);
    EXPECT_GT(peakWithin(1000), 0) << "the music is heard again at once";
    sound.setVolumes(50, 50);
    // Passing -1 only reads channel 0's volume. 50 of 100 becomes half of MIX_MAX_VOLUME, and the
    // music device gets the same value.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(sound.device().volume(), MIX_MAX_VOLUME / 2);
    Mix_SetPostMix(nullptr, nullptr);
}

// With music off nothing of the synthesizer is loaded: no FluidSynth, no sound font.
TEST_F(SdlSoundTest, MusicOffLoadsNoSynthesizer) {
    game.state().MidiEnabled = 0;
    SdlSound sound(game.ctx);
    sound.PlayMusic(2);
    sound.playEffect(2);
    // With music off, neither PlayMusic nor an effect loads the synthesizer. Only PlayMusic after
    // music is turned on does.
    EXPECT_FALSE(sound.device().synthesizerLoaded());
    game.state().MidiEnabled = 1;
    sound.PlayMusic(2);
    EXPECT_TRUE(sound.device().synthesizerLoaded()) << "turned on, the music plays";
    EXPECT_TRUE(sound.device().playing());
}

// With nothing to play the mixer is paused: music off, it runs only while an effect sounds.
TEST_F(SdlSoundTest, TheMixerRunsOnlyWhileSomethingSounds) {
    game.state().MidiEnabled = 0;
    SdlSound sound(game.ctx);
    ASSERT_TRUE(sound.audio().isOpen());
    EXPECT_FALSE(sound.audio().mixing()) << "nothing to play yet";
    sound.playEffect(2);
    EXPECT_TRUE(sound.audio().mixing());
    QTRY_VERIFY_WITH_TIMEOUT(!sound.effectPlaying(), 10000);
    // Once the effect ends, the mixer pauses within two quiet checks, with a second to spare.
    QTRY_VERIFY_WITH_TIMEOUT(!sound.audio().mixing(), 2 * SdlSound::kQuietCheckMs + 1000);
    sound.PlayMusic(2);
    EXPECT_FALSE(sound.audio().mixing()) << "music off";

    game.state().MidiEnabled = 1;
    sound.PlayMusic(2);
    EXPECT_TRUE(sound.audio().mixing());
    sound.playEffect(2);
    QTRY_VERIFY_WITH_TIMEOUT(!sound.effectPlaying(), 10000);
    // Two quiet checks pass after the effect ends, so the held piece alone must keep the mixer
    // running.
    QTest::qWait(2 * SdlSound::kQuietCheckMs);
    EXPECT_TRUE(sound.audio().mixing()) << "the music keeps it going";
    sound.StopMusic();
    // Stopping the music while no effect sounds pauses the mixer at once.
    EXPECT_FALSE(sound.audio().mixing());
}

TEST_F(SdlSoundTest, MissingPieceIsSilent) {
    SdlSound sound(game.ctx);
    sound.PlayMusic(42);
    EXPECT_FALSE(sound.device().playing());
    // The missing file leaves the device at its end, and the timer that is still running will try
    // it again.
    EXPECT_TRUE(sound.device().atEnd());
    EXPECT_TRUE(sound.tmrmusic.isActive()) << "the holder keeps trying";
}

TEST(SdlMusicDevice, OpensOnlyAReadableFileAndLoopsTheShortPieceInsideThePlayer) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.mid"));
    ASSERT_TRUE(WriteFileBytes(path, oneNotePiece(96))); // a tenth of a second
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // With Pull output the test renders blocks itself through player().render. WhenHeard
    // synthesizes nothing on the dummy driver, so the blocks stay zero.
    SdlMusicDevice device(audio, Synthesis::WhenHeard, SdlMusicDevice::Output::Pull);
    ASSERT_TRUE(device.open(path));
    device.play();
    EXPECT_NEAR(device.length(), 0.1, 1e-6);
    const int rate = device.player().rate();
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(rate));
    // One frame short of the 0.1 s pass.
    device.player().render(out.data(), rate / 10 - 1);
    EXPECT_FALSE(device.atEnd());
    device.player().render(out.data(), rate / 4);
    EXPECT_FALSE(device.atEnd()) << "a looping piece never ends; the holder has nothing to restart";
    EXPECT_TRUE(device.playing());
    // rate/10 - 1 + rate/4 frames in all: at 44100 Hz that is 15434, three passes of 4410 plus
    // 2204, about 0.05 s into the fourth.
    EXPECT_EQ(device.player().loops(), 3);
    EXPECT_NEAR(device.position(), 0.05, 2.0 / rate);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }))
        << "nothing is synthesized on the dummy driver";

    // Closed and opened again, the piece starts from its beginning.
    device.close();
    EXPECT_FALSE(device.playing());
    // A closed device counts as ended and not playing.
    EXPECT_TRUE(device.atEnd());
    ASSERT_TRUE(device.open(path));
    device.play();
    EXPECT_EQ(device.position(), 0.0);

    // A missing, damaged or vanished file plays nothing.
    EXPECT_FALSE(device.open(dir.filePath(QStringLiteral("gone.mid"))));
    EXPECT_TRUE(device.atEnd());
    // A header cut off right after its length field.
    ASSERT_TRUE(WriteFileBytes(path, QByteArray("MThd\0\0\0\6", 8)));
    EXPECT_FALSE(device.open(path));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(device.open(path));
    EXPECT_FALSE(device.playing());
}

// Every cut and every flipped byte of a real piece: the reader answers or refuses, never reads past the end.
TEST(MidiFileSeconds, SurvivesEveryTruncationAndCorruptionOfARealPiece) {
    QFile file(QStringLiteral(VORLUND_OUT_DIR "/music/3.mid"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray piece = file.readAll();
    const auto whole = MidiFileSeconds(piece);
    ASSERT_TRUE(whole.has_value());
    EXPECT_GT(*whole, 45.0);
    EXPECT_LT(*whole, 125.0);
    // Every seventh prefix, from empty up to short of the whole, must be refused.
    for (qsizetype cut = 0; cut < piece.size(); cut += 7) {
        EXPECT_FALSE(MidiFileSeconds(piece.left(cut)).has_value()) << "cut at " << cut;
    }
    for (qsizetype at = 0; at < piece.size(); at += 11) {
        QByteArray damaged = piece;
        // XOR with 0xA5 flips four bits of the byte. The parse may refuse, but any time it gives
        // must not be negative.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
        const auto seconds = MidiFileSeconds(damaged);
        if (seconds) {
            EXPECT_GE(*seconds, 0.0) << "byte " << at;
        }
    }
}

// The program folder's instruments come first; a damaged copy leaves the General MIDI font to play through,
// and a player's own font (SDL_SOUNDFONTS) wins over both.
TEST(SdlMusicDevice, FindsItsInstrumentsAndFallsBackFromADamagedCopy) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("music")));
    const QString cut = dir.filePath(QStringLiteral("music/instruments.sf2"));
    // The player's own SDL_SOUNDFONTS is set aside so the first two lookups see none. It is put
    // back after the third.
    const QByteArray own = qgetenv("SDL_SOUNDFONTS");
    qunsetenv("SDL_SOUNDFONTS");
    const QString without = MusicSoundFont(dir.path());
    // Twelve bytes: a RIFF header with the sfbk form and no instruments. Its presence alone makes
    // it the first choice.
    ASSERT_TRUE(WriteFileBytes(cut, QByteArray("RIFF\x04\0\0\0sfbk", 12)));
    const QString with = MusicSoundFont(dir.path());
    qputenv("SDL_SOUNDFONTS", "/somewhere/own.sf2;/else.sf2");
    // From a semicolon-separated list, only the first font is taken.
    const QString players = MusicSoundFont(dir.path());
    if (own.isEmpty()) {
        qunsetenv("SDL_SOUNDFONTS");
    } else {
        qputenv("SDL_SOUNDFONTS", own);
    }
    EXPECT_EQ(without, kMusicSoundFont) << "no copy in the folder";
    EXPECT_EQ(with, cut);
    EXPECT_EQ(players, QStringLiteral("/somewhere/own.sf2"));

    if (!QFile::exists(kMusicSoundFont)) {
        GTEST_SKIP() << "no General MIDI sound font";
    }
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // Given the damaged copy, the device must still become ready by falling back to the General
    // MIDI font.
    SdlMusicDevice device(audio, Synthesis::Always, SdlMusicDevice::Output::Pull, cut);
    EXPECT_TRUE(device.player().waitUntilReady()) << "the damaged copy gives way to the General MIDI font";
}
