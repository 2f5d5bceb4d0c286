#include <gtest/gtest.h>

#include <QFile>

#include "app/fluid_player.h"
#include "app/sdl_sound.h"
#include "soundgen.h"
#include "support/loudness.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kRate = 44100;

struct Rendered {
    std::vector<std::int16_t> sound; // interleaved stereo
    std::size_t pass = 0;            // frames in the first pass, up to the loop
    double loopSeconds = 0;
    bool loops = false;
};

// One whole pass of a piece and `extra` seconds after it, through the game's own player (its synthesizer
// settings and sound font).
Rendered RenderPiece(int piece, double extra) {
    FluidPlayer player(kRate, true, MusicSoundFont(QStringLiteral(VORLUND_OUT_DIR)), SynthSettings{},
                       kMusicSoundFont);
    EXPECT_TRUE(player.waitUntilReady());
    const auto midi = soundgen::composePiece(piece);
    auto song =
        ParseMidiSong(QByteArray(reinterpret_cast<const char*>(midi.data()), static_cast<int>(midi.size())));
    EXPECT_TRUE(song.has_value());
    Rendered out;
    out.pass = song ? static_cast<std::size_t>(player.rate() * song->seconds) : 0;
    out.loopSeconds = song ? song->loopSeconds : 0;
    player.play(std::make_shared<const MidiSong>(std::move(*song)), true);
    out.sound.resize(2 * (out.pass + static_cast<std::size_t>(extra * kRate)));
    constexpr int kBlock = 2048;
    for (std::size_t done = 0; done + kBlock <= out.sound.size() / 2; done += kBlock) {
        player.render(out.sound.data() + 2 * done, kBlock);
    }
    out.loops = !player.ended();
    return out;
}

// The loudness of `seconds` of sound from frame `from`.
double LoudnessOf(const std::vector<std::int16_t>& sound, std::size_t from, double seconds) {
    const auto begin = sound.begin() + static_cast<std::ptrdiff_t>(2 * from);
    return IntegratedLoudness({begin, begin + static_cast<std::ptrdiff_t>(2 * seconds * kRate)}, kRate);
}
} // namespace

TEST(Loudness, ASineReadsAsTheStandardSays) {
    // BS.1770's own check: a full-scale 997 Hz sine on one channel reads -3.01 LUFS, so on both channels
    // at -20 dBFS it reads -20.0.
    std::vector<std::int16_t> sine(2 * kRate * 5);
    for (std::size_t i = 0; i < sine.size() / 2; ++i) {
        const double v = 0.1 * std::sin(2 * 3.14159265358979323846 * 997.0 * static_cast<double>(i) / kRate);
        sine[2 * i] = sine[2 * i + 1] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    EXPECT_NEAR(IntegratedLoudness(sine, kRate), -20.0, 0.1);
    EXPECT_LE(IntegratedLoudness(std::vector<std::int16_t>(2 * kRate), kRate), -70.0);
}

// Every piece at one loudness, and no dip where a piece goes round: a piece with an introduction plays it
// once and loops back to its first tune.
TEST(Loudness, EveryPieceIsAtTheSameLevelAndLoopsWithoutADip) {
    if (!QFile::exists(kMusicSoundFont)) {
        GTEST_SKIP() << "no General MIDI sound font";
    }
    constexpr double kAround = 3.0; // seconds either side of the loop
    int introductions = 0;
    for (int piece : soundgen::pieceNumbers()) {
        SCOPED_TRACE(piece);
        const Rendered r = RenderPiece(piece, kAround);
        const std::vector<std::int16_t> pass(r.sound.begin(),
                                             r.sound.begin() + static_cast<std::ptrdiff_t>(2 * r.pass));
        const double lufs = IntegratedLoudness(pass, kRate);
        EXPECT_NEAR(lufs, -20.0, 1.0);
        // In the XML report (--gtest_output=xml), for setting a new piece's level.
        ::testing::Test::RecordProperty("lufs_" + std::to_string(piece), std::to_string(lufs));
        // Brought up to the level, no piece reaches full scale.
        const auto [low, high] = std::minmax_element(r.sound.begin(), r.sound.end());
        EXPECT_LT(std::max(-static_cast<int>(*low), static_cast<int>(*high)), 32000);
        introductions += r.loopSeconds > 0 ? 1 : 0;
        if (!r.loops) {
            continue; // the ending's piece plays once
        }
        const double before =
            LoudnessOf(r.sound, r.pass - static_cast<std::size_t>(kAround * kRate), kAround);
        const double after = LoudnessOf(r.sound, r.pass, kAround);
        EXPECT_NEAR(after, before, 3.0) << "the level round the loop";
    }
    EXPECT_GE(introductions, 3) << "the pieces that open with an introduction loop past it";
}
