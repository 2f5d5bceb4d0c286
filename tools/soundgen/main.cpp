// soundgen SOUND_DIR MUSIC_DIR [GM_FONT]: writes the game's effects and music, and with a General MIDI sound
// font the instruments the music plays, cut out of it.
// soundgen --describe N: prints piece N bar by bar, for reading the composition.
#include "soundgen.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--describe") == 0) {
        try {
            const std::string text = soundgen::describePiece(std::stoi(argv[2]));
            if (text.empty()) {
                std::cerr << "soundgen: no piece " << argv[2] << "\n";
                return 1;
            }
            std::cout << text;
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "soundgen: " << e.what() << "\n";
            return 1;
        }
    }
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: soundgen SOUND_DIR MUSIC_DIR [GM_FONT]\n       soundgen --describe PIECE\n";
        return 2;
    }
    std::string error;
    if (!soundgen::writeAll(argv[1], argv[2], error) ||
        (argc == 4 && !soundgen::writeInstruments(argv[3], argv[2], error))) {
        std::cerr << "soundgen: " << error << "\n";
        return 1;
    }
    return 0;
}
