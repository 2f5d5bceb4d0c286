// The game's own cut of a General MIDI sound font: only the instruments its pieces play, so the synthesizer
// loads and keeps a fraction of the font. Presets, instruments and samples are copied unchanged, so each
// note sounds exactly as with the whole font.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

// (bank, program) pairs; the drum channel's kits are bank 128.
using PresetSet = std::set<std::pair<int, int>>;

// Every preset a Standard MIDI File selects, with the ones a synthesizer starts or resets to (bank 0
// program 0, and the drum kit bank 128 program 0). False when the file cannot be read as MIDI.
bool presetsInMidi(const std::vector<std::uint8_t>& midi, PresetSet& presets);

// A SoundFont 2 file holding only `presets` of `font` (those the font has) and what they use. Empty, with
// `error` filled, when `font` is not a SoundFont 2 file this can read.
std::vector<std::uint8_t> subsetSoundFont(const std::vector<std::uint8_t>& font, const PresetSet& presets,
                                          std::string& error);

} // namespace soundgen
