#pragma once

#include <QImage>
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

// Whether a sprite's pixel belongs to the figure: its mask is dark there and it is not pure black. The wild
// chickens' masks are shared by all six types, so a mask can be dark where one type's own shape has
// already ended; pure black is never part of a figure.
inline bool FigurePixel(QRgb sprite, QRgb mask) {
    return (sprite & 0xffffffu) != 0 && qGray(mask) <= 127;
}

// The mask of a wild chicken's picture (Tiles 99..146, eight to a type; the masks are shared by every type),
// or -1 for another picture. Fights and scenes draw chickens with it, as the map does.
int ChickenSpriteMask(int sprite);

// The sprite with everything outside its figure transparent, for drawing over any picture exactly as the
// map draws it.
QImage MaskedSpriteImage(const QImage& sprite, const QImage& mask);
