/*
 * Moves an arena chicken one random step within a fixed box and chooses the sprite frame for that
 * step, all in thirds of a pixel.
 */
#include "rules/fight/fight_walk.h"

#include "platform/random.h"

#include <array>
#include <cmath>

namespace {
// Index = type - 1: Earth, Arctic, Aqua, Sky, Dark, Demon.
constexpr std::array<int, 6> kBlockOffset{16, 0, 8, 24, 32, 40};

struct Direction {
    int dx3;
    int dy3;
    int frame;     // `Tiles` index in the Arctic block
    int alternate; // shown once in 15 steps
};
// rand(1..4): 1 up, 2 down, 3 right, 4 left.
constexpr std::array<Direction, 4> kDirections{{
    {0, -ChickenWalker::kStep3, 106, 105},
    {0, ChickenWalker::kStep3, 100, 99},
    {ChickenWalker::kStep3, 0, 103, 104},
    {-ChickenWalker::kStep3, 0, 101, 102},
}};
} // namespace

// Any type outside 1..6 gives -1, and then every frame the walker shows is -1.
int WalkBlockOffset(int type) {
    return type >= 1 && type <= 6 ? kBlockOffset[type - 1] : -1;
}

ChickenWalker::ChickenWalker(int left, int top, int type)
    : left3_(left * 3), top3_(top * 3), blockOffset_(WalkBlockOffset(type)) {}

bool ChickenWalker::step(Random& random) {
    const int direction = random.Range(1, 4);
    bool allowed = false;
    switch (direction) {
    case 1:
        // Each check looks at the position before the move. From top3_ 1250 an up step is allowed
        // and lands at 1230.
        allowed = top3_ > kTopMin3;
        break;
    case 2:
        allowed = top3_ < kTopMax3;
        break;
    case 3:
        allowed = left3_ < kLeftMax3;
        break;
    default:
        allowed = left3_ > kLeftMin3;
        break;
    }
    if (!allowed) {
        return false;
    }
    const Direction& d = kDirections[direction - 1];
    left3_ += d.dx3;
    top3_ += d.dy3;
    // One chance in 15 of the alternate frame.
    const bool alternate = random.Range(1, 15) == 5;
    frame_ = blockOffset_ < 0 ? -1 : blockOffset_ + (alternate ? d.alternate : d.frame);
    return true;
}

QPoint ChickenWalker::position() const {
    // Rounds to the nearest pixel, e.g. 1241 thirds is 413.67, giving 414.
    return {static_cast<int>(std::lround(left3_ / 3.0)), static_cast<int>(std::lround(top3_ / 3.0))};
}
