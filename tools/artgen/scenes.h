// Big pictures: the fight arenas (also the title picture), the background
// patterns, the menu backdrop and the weather's clouds.
#pragma once

#include <QImage>

namespace art {

// Arenas are drawn on a 240 x 160 canvas; rows kArenaCropTop.. of it are
// scaled by exactly 3 with no smoothing to the fight's 719 x 401 picture,
// so every source pixel stays a clean 3 x 3 block where the fight shows it.
constexpr int kArenaW = 240, kArenaH = 160;
constexpr int kArenaScale = 3, kArenaCropTop = 16;
constexpr int kArenaShownW = 719, kArenaShownH = 401;
constexpr int kArenaCount = 12, kPatternCount = 14;

QImage arena(int stage); // 719 x 401, opaque
QImage pattern(int n);   // 48 x 48, opaque, seamless
QImage backdrop();       // 400 x 300, opaque
QImage cloud(int which); // 1 large, 2 small, 3 medium; transparent

} // namespace art
