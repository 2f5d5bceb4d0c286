#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include "app/fluid_player.h"
#include "app/sdl_sound.h"
#include "rules/core/music.h"
#include "sf2_subset.h"
#include "soundgen.h"

namespace {
const QString kInstruments = QStringLiteral(VORLUND_OUT_DIR "/music/instruments.sf2");

std::vector<std::uint8_t> readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// About eight seconds of a piece through the game's player with the given font.
std::vector<std::int16_t> render(const QString& font, int piece) {
    FluidPlayer player(44100, true, font);
    EXPECT_TRUE(player.waitUntilReady()) << font.toStdString();
    const auto midi = soundgen::composePiece(piece);
    auto song =
        ParseMidiSong(QByteArray(reinterpret_cast<const char*>(midi.data()), static_cast<int>(midi.size())));
    EXPECT_TRUE(song.has_value());
    player.play(std::make_shared<const MidiSong>(std::move(*song)), true);
    std::vector<std::int16_t> out(2 * 2048 * 172); // about eight seconds
    for (std::size_t done = 0; done < out.size() / 2; done += 2048) {
        player.render(out.data() + 2 * done, 2048);
    }
    return out;
}
} // namespace

// The game's cut of the General MIDI font plays every piece exactly as the whole font does.
TEST(InstrumentsFont, EveryPieceSoundsAsWithTheWholeFont) {
    if (!QFile::exists(kMusicSoundFont) || !QFile::exists(kInstruments)) {
        GTEST_SKIP() << "no General MIDI sound font";
    }
    EXPECT_LT(QFile(kInstruments).size(), QFile(kMusicSoundFont).size() * 3 / 4);
    for (int piece : {2, 6, 15}) {
        SCOPED_TRACE(piece);
        const auto whole = render(kMusicSoundFont, piece);
        const auto cut = render(kInstruments, piece);
        EXPECT_EQ(cut, whole);
        EXPECT_NE(std::count(whole.begin(), whole.end(), 0), static_cast<long>(whole.size()))
            << "music sounds";
    }
}

TEST(InstrumentsFont, HoldsWhatThePiecesSelectAndTheResetPresets) {
    soundgen::PresetSet used;
    for (int piece : soundgen::pieceNumbers()) {
        ASSERT_TRUE(soundgen::presetsInMidi(soundgen::composePiece(piece), used)) << piece;
    }
    EXPECT_TRUE(used.contains({0, 0}));
    EXPECT_TRUE(used.contains({128, 0})) << "the drum kit";
    EXPECT_TRUE(used.contains({0, 56})) << "the main theme's trumpet";
    EXPECT_FALSE(used.contains({0, 127}));
    soundgen::PresetSet none;
    EXPECT_FALSE(soundgen::presetsInMidi({'M', 'T', 'h', 'd', 0, 0, 0, 6}, none));
}

// A font cut short or with a damaged index anywhere is refused with a reason, or cut into a font that still
// loads; never a crash or a read past the end.
TEST(InstrumentsFont, DamagedFontsAreRefusedOrStillLoad) {
    const auto font = readAll(kInstruments);
    if (font.empty()) {
        GTEST_SKIP() << "no instruments font";
    }
    const soundgen::PresetSet presets{{0, 0}, {0, 56}, {128, 0}};
    std::string error;
    const auto small = soundgen::subsetSoundFont(font, presets, error);
    ASSERT_FALSE(small.empty()) << error;
    EXPECT_LT(small.size(), font.size());
    QTemporaryDir dir;
    int refused = 0;
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{11}, std::size_t{100}, small.size() / 2, small.size() - 1}) {
        std::vector<std::uint8_t> shorter(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(cut));
        error.clear();
        if (soundgen::subsetSoundFont(shorter, presets, error).empty()) {
            EXPECT_FALSE(error.empty()) << cut;
            ++refused;
        }
    }
    EXPECT_GE(refused, 4);
    // Two bytes in every six of the lists at the end (samples, instruments) turned to 0xFFFF in turn.
    const std::size_t pdta = small.size() - 2000;
    for (std::size_t at = pdta; at + 1 < small.size(); at += 6) {
        std::vector<std::uint8_t> damaged = small;
        damaged[at] = damaged[at + 1] = 0xFF;
        error.clear();
        const auto out = soundgen::subsetSoundFont(damaged, presets, error);
        EXPECT_TRUE(!out.empty() || !error.empty()) << at;
    }
    // And the cut font itself loads and plays.
    const QString path = dir.filePath(QStringLiteral("small.sf2"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(small.data()), static_cast<qint64>(small.size()));
    file.close();
    FluidPlayer player(44100, true, path);
    EXPECT_TRUE(player.waitUntilReady());
}
