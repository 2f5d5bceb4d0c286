#pragma once

#include <QString>
#include <functional>
#include <optional>

struct GameContext;
struct GameState;
class DisplayBackend;

// First call: 800 x 600; every later call: the desktop size measured before the first switch.
void SwitchDisplay(GameState& state, DisplayBackend& display);
// The whole command line is exactly "nores": the display is left alone.
bool KeepsDisplay(const GameState& state);

// A load step that failed: the message to show before the program ends.
struct StartupFailure {
    QString message;
};

// Start-up steps 3 to 8 without the splash's timers: settings, save titles, taunts, pictures, music, display.
// `setCaption` shows the splash's status line.
std::optional<StartupFailure> RunLoadSequence(GameContext& ctx,
                                              const std::function<void(const QString&)>& setCaption);

inline const QString kGraphicsErrorPrefix =
    QStringLiteral("An error has occured loading the graphics.  The exact error was:  ");
inline const QString kUnspecifiedErrorPrefix = QStringLiteral(
    "An unspecified error has occured!  One or more files may be corrupt or missing.  Exact error was:  ");
