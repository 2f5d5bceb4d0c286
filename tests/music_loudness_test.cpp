#include <gtest/gtest.h>

#include <QFile>

#include "app/fluid_player.h"
#include "app/sdl_sound.h"
#include "soundgen.h"
#include "support/loudness.h"

#include <algorithm>

namespace {
constexpr int kRate = 44100;

// One whole pass of a piece through the game's own player (its synthesizer settings and sound font).
std::vector<std::int16_t> RenderPiece(int piece) {
    FluidPlayer player(kRate, true, MusicSoundFont(QStringLiteral(VORLUND_OUT_DIR)), SynthSettings{},
                       kMusicSoundFont);
    EXPECT_TRUE(player.waitUntilReady());
    const auto midi = soundgen::composePiece(piece);
    auto song =
        ParseMidiSong(QByteArray(reinterpret_cast<const char*>(midi.data()), static_cast<int>(midi.size())));
    EXPECT_TRUE(song.has_value());
    const double seconds = song ? song->seconds : 0;
    player.play(std::make_shared<const MidiSong>(std::move(*song)), true);
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(seconds * kRate));
    constexpr int kBlock = 2048;
    for (std::size_t done = 0; done + kBlock <= out.size() / 2; done += kBlock) {
        player.render(out.data() + 2 * done, kBlock);
    }
    return out;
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

TEST(Loudness, EveryPieceIsAtTheSameLevel) {
    if (!QFile::exists(kMusicSoundFont)) {
        GTEST_SKIP() << "no General MIDI sound font";
    }
    for (int piece : soundgen::pieceNumbers()) {
        SCOPED_TRACE(piece);
        const std::vector<std::int16_t> sound = RenderPiece(piece);
        EXPECT_NEAR(IntegratedLoudness(sound, kRate), -20.0, 1.0);
        // Brought up to the level, no piece reaches full scale.
        const auto [low, high] = std::minmax_element(sound.begin(), sound.end());
        EXPECT_LT(std::max(-static_cast<int>(*low), static_cast<int>(*high)), 32000);
    }
}
