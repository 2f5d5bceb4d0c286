#pragma once

#include <QString>

class GamePads;
class Sound;
struct GameContext;

// What the sound module gives the game: its sound (SDL_mixer and FluidSynth) and its game pads (SDL). The
// module alone links those libraries, so the program maps them only once its first window is up.
class SoundServices {
public:
    virtual ~SoundServices() = default;
    virtual Sound& sound() = 0;
    virtual GamePads& pads() = 0;
};

// The module beside the program and its entry point: SoundServices* (GameContext&), made on the GUI thread.
inline const QString kSoundModuleName = QStringLiteral("vorlund_sound.so");
inline constexpr const char* kSoundEntryPoint = "VorlundCreateSound";
using CreateSoundFunction = SoundServices* (*)(const GameContext&);
