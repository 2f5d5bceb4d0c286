// Big pictures: the fight arenas (also the title picture), the background
// patterns, the menu backdrop and the weather's clouds.
#pragma once

#include <QImage>

namespace art {

constexpr int kArenaW = 240, kArenaH = 160;
constexpr int kArenaCount = 12, kPatternCount = 14;

QImage arena(int stage); // 240 x 160, opaque
QImage pattern(int n);   // 48 x 48, opaque, seamless
QImage backdrop();       // 400 x 300, opaque
QImage cloud(int which); // 1 large, 2 small, 3 medium; transparent

} // namespace art
