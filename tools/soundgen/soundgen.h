// Build-time generator of the game's sound effects (wave files) and music (Standard MIDI Files).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// Effect numbers in use: "sound\snd" + n + ".snd".
const std::vector<int>& effectNumbers();
// Piece numbers in use: "music\" + n + ".mid".
const std::vector<int>& pieceNumbers();

// The bytes of a RIFF/WAVE file (16-bit PCM mono). Empty for an unused number.
std::vector<std::uint8_t> renderEffect(int number);
// The bytes of a Standard MIDI File. Empty for an unused number.
std::vector<std::uint8_t> composePiece(int number);

// A readable listing of a piece, bar by bar: chords, melody, bass and drum hits.
std::string describePiece(int number);

// Writes every effect into soundDir and every piece into musicDir, creating the folders.
// Returns false and fills error when a file cannot be written.
bool writeAll(const std::filesystem::path& soundDir, const std::filesystem::path& musicDir,
              std::string& error);

// The instruments of the game's music, cut out of a General MIDI sound font: "music/instruments.sf2".
inline constexpr const char* kInstrumentsFile = "instruments.sf2";
bool writeInstruments(const std::filesystem::path& font, const std::filesystem::path& musicDir,
                      std::string& error);

} // namespace soundgen
