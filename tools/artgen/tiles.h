// The `Tiles` sheet: 36 x 36 map tiles, walking sprites and their masks.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace art {

constexpr int kTile = 36;

enum class Facing { Up, Down, Left, Right };

// One map tile: what the map makers get when they put this number down.
struct MapTile {
    int number;
    const char* name;
    bool walkable;
    const char* depicts;
    void (*draw)(QImage& cell);
};

// The catalogue of every map-tile number, in number order; drawing and
// TILES.md are both made from it.
const std::vector<MapTile>& mapTiles();

// A trainer's 16-cell walking block: sprite and mask offsets from its start
// by facing and step.
struct WalkFrame {
    Facing facing;
    int step;
    int sprite;
    int mask;
};
struct TrainerBlock {
    int start;
    int pic;
    const char* name;
};
const std::vector<TrainerBlock>& trainerBlocks();
const std::vector<WalkFrame>& trainerFrames();

// Wild chickens: eight sprites per type from 99 + base, masks shared by all
// types (the mask field is an absolute tile number).
struct ChickenBlock {
    int type;
    int base;
    const char* name;
};
const std::vector<ChickenBlock>& chickenBlocks();
const std::vector<WalkFrame>& chickenFrames();
constexpr int kChickenSprites = 99;

// Numbers the sheet holds no picture for.
bool missingTile(int n);

// The whole sheet, 16 x 15 cells of 36 px.
QImage tileSheet();
// Other draws of the plain grounds the map mixes so a field shows no grid: a row each for snow (2), sand (16)
// and grass (35), kGroundVariants cells of 36 px, the first the tile itself.
constexpr int kGroundVariants = 4;
QImage groundVariants();
// The catalogue as Markdown.
std::string tileCatalogue();

} // namespace art
