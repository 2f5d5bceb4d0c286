#pragma once

#include <QPoint>

class Random;

// One of the two chickens that wander about the arena. Positions are kept in thirds of a pixel because
// the walking box and the step are thirds.
class ChickenWalker {
public:
    // Starts at a pixel position with the sprite block of a chicken type (1..6).
    ChickenWalker(int left, int top, int type);

    // One try: a direction rand(1..4) (up, down, right, left); a blocked direction does nothing. A step
    // shows the direction's frame, or its alternate when rand(1..15) gives 5. Returns whether it moved.
    bool step(Random& random);

    QPoint position() const;
    int left3() const { return left3_; }
    int top3() const { return top3_; }
    // The `Tiles` picture to show, or -1 before the first step (or for an unknown type).
    int frame() const { return frame_; }

    // The walking box for the sprite's top-left corner, in thirds of a pixel (413 1/3 .. 440 down,
    // 293 1/3 .. 406 2/3 across) and the step (6 2/3).
    static constexpr int kTopMin3 = 1240;
    static constexpr int kTopMax3 = 1320;
    static constexpr int kLeftMin3 = 880;
    static constexpr int kLeftMax3 = 1220;
    static constexpr int kStep3 = 20;

private:
    int left3_;
    int top3_;
    int blockOffset_;
    int frame_ = -1;
};

// First `Tiles` frame offset of a type's walking block (Arctic 0, Aqua 8, Earth 16, Sky 24, Dark 32,
// Demon 40), or -1 for an unknown type.
int WalkBlockOffset(int type);
