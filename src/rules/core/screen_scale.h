#pragma once

#include "platform/display.h"

#include <optional>

struct ExtraSettings;

// The screens' size: 800 x 600, switched to when the display offers it.
inline constexpr QSize kGameScreenSize{800, 600};

// The whole factor every screen is drawn at for this run: 1 where the display will be switched to
// 800 x 600 (as the game always did), else the player's setting, else the largest that fits the free
// desktop (the whole screen when the game starts fullscreen), else 1.
int ScreenScale(bool keepsDisplay, const ExtraSettings& settings, const std::optional<DesktopProbe>& desktop);
