#pragma once

#include <optional>

// A walking picture and its mask, both numbers of the Tiles group.
struct SpritePair {
    int sprite;
    int mask;
    bool operator==(const SpritePair&) const = default;
};

// First picture of the trainer's walking block; trainers without a block of their own use 82's.
int TrainerBlockStart(int trainerPic);
// The hero's picture pair for facing 0 left, 1 up, 2 right, 3 down and step 0/1; nothing for another
// facing.
std::optional<SpritePair> HeroSprite(int trainerPic, int facing, int step);
// The wild chicken's picture pair for type 1..6; nothing for another type or facing.
std::optional<SpritePair> WildChickenSprite(int type, int facing, int step);
