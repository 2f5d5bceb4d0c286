/*
 * Turns the effect recipes and piece specifications into files: each effect is synthesised and
 * encoded as a wave file, and each piece is composed into MIDI bytes. writeAll writes them all
 * through writeFile, turning any exception into an error string. writeInstruments composes every
 * piece again to gather the presets it selects, then cuts the given sound font down to them and
 * writes the result into the music folder.
 */
#include "soundgen.h"

#include "composer.h"
#include "effects.h"
#include "sf2_subset.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace soundgen {

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
    // Write beside the target and rename, so an interrupted build never leaves half a file.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // trunc discards a temporary left by an earlier run; the inner block closes the stream
        // before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Catches both a failed open and a failed write, since either leaves the stream failed.
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    // The error_code form reports failure instead of throwing, and the message gets the system's
    // reason appended.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

const PieceSpec* findPiece(int number) {
    for (const PieceSpec& p : pieceSpecs())
        if (p.number == number)
            return &p;
    return nullptr;
}

} // namespace

const std::vector<int>& effectNumbers() {
    // Built once on the first call, in the recipe table's order; later calls return the same
    // vector.
    static const std::vector<int> numbers = [] {
        std::vector<int> n;
        for (const EffectRecipe& r : effectRecipes())
            n.push_back(r.number);
        return n;
    }();
    return numbers;
}

const std::vector<int>& pieceNumbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> n;
        for (const PieceSpec& p : pieceSpecs())
            n.push_back(p.number);
        return n;
    }();
    return numbers;
}

// Linear search of the recipes; the first one with the number wins.
std::vector<std::uint8_t> renderEffect(int number) {
    for (const EffectRecipe& r : effectRecipes())
        if (r.number == number)
            return encodeWave(synthesise(r));
    return {};
}

std::vector<std::uint8_t> composePiece(int number) {
    const PieceSpec* p = findPiece(number);
    return p ? composeMidi(*p) : std::vector<std::uint8_t>{};
}

std::string describePiece(int number) {
    const PieceSpec* p = findPiece(number);
    return p ? describeComposition(*p) : std::string{};
}

bool writeAll(const std::filesystem::path& soundDir, const std::filesystem::path& musicDir,
              std::string& error) {
    std::error_code ec;
    // Both folders are created first, so a folder that cannot be made fails before any file is
    // written.
    for (const auto& dir : {soundDir, musicDir}) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "cannot create " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    // An exception from any effect or piece is caught and its message becomes the error. Writing
    // stops at the first failed file, leaving the ones already written in place.
    try {
        for (int n : effectNumbers())
            if (!writeFile(soundDir / ("snd" + std::to_string(n) + ".snd"), renderEffect(n), error))
                return false;
        for (int n : pieceNumbers())
            if (!writeFile(musicDir / (std::to_string(n) + ".mid"), composePiece(n), error))
                return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool writeInstruments(const std::filesystem::path& font, const std::filesystem::path& musicDir,
                      std::string& error) {
    PresetSet presets;
    // Presets from all pieces accumulate into one set, and each call also adds the two defaults.
    for (int n : pieceNumbers()) {
        if (!presetsInMidi(composePiece(n), presets)) {
            error = "piece " + std::to_string(n) + " is not readable MIDI";
            return false;
        }
    }
    std::ifstream in(font, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // Reading to the end sets eof, which counts as success; a file that could not be opened leaves
    // the stream failed without eof.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + font.string();
        return false;
    }
    // subsetSoundFont fills error itself when it returns empty; the font's path is then put in
    // front.
    const std::vector<std::uint8_t> cut = subsetSoundFont(bytes, presets, error);
    if (cut.empty()) {
        error = font.string() + ": " + error;
        return false;
    }
    return writeFile(musicDir / kInstrumentsFile, cut, error);
}

} // namespace soundgen
