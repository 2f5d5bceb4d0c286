#pragma once

#include <array>
#include <cstdint>

#include "rules/core/game_state.h"

// The world map's tables: which tiles block, how the wild areas are made, where the places are, which
// pictures walk, where the clouds start. Every world rule reads them from here.

namespace Area {
constexpr byte_t Town = 0;
constexpr byte_t Desert = 1;
constexpr byte_t Arctic = 2;
constexpr byte_t Plains = 3;
constexpr byte_t Forest = 4;
constexpr byte_t Caves = 5;
constexpr byte_t Volcano = 6;
constexpr byte_t GroundFloor = 7;
constexpr byte_t UpperFloor = 8;
} // namespace Area

// The town and the two building floors come from files; 1..6 are generated; the rest do not exist.
constexpr bool IsFileArea(int area) {
    return area == Area::Town || area == Area::GroundFloor || area == Area::UpperFloor;
}
constexpr bool IsWildArea(int area) {
    return area >= Area::Desert && area <= Area::Volcano;
}

namespace TileId {
constexpr byte_t Door = 4;
constexpr byte_t StairsUp = 33;
constexpr byte_t StairsDown = 34;
constexpr byte_t Snow = 2;
constexpr byte_t Sand = 16;
constexpr byte_t Grass = 35;
} // namespace TileId

constexpr int kTileCount = 239; // Tiles 0..238
constexpr int kEditorLastTile = 152;
constexpr int kTileSize = 36;

// Destinations the hero cannot step onto.
inline constexpr std::array<byte_t, 39> kImpassableTiles{
    3,  5,  6,  7,  13, 22, 24, 25, 28, 29, 37, 38, 39,  40,  41,  48,  54,  58,  61, 62,
    63, 64, 65, 66, 75, 76, 77, 78, 79, 80, 81, 98, 147, 148, 149, 150, 151, 152, 153};

// Tiles that hold a picture: every number below 239 except these.
inline constexpr std::array<byte_t, 5> kTilesWithoutPicture{154, 171, 172, 173, 174};

// Numbers of the Tiles group that are map tiles (the rest are walking sprites and masks).
struct TileRange {
    int first, last;
};
inline constexpr std::array<TileRange, 5> kMapTileRanges{{{0, 43}, {60, 66}, {75, 81}, {98, 98}, {147, 153}}};

// How each wild area is made. Scatters run first (over rows 1..scatterRows), then the columns of three.
struct WildAreaRecipe {
    byte_t fill;
    byte_t scatterTile;
    int scatterPasses; // 0: no scatter
    int scatterRows;
    std::array<byte_t, 3> column; // top, middle, bottom; all 0: no columns
};
// Index = AreaId - 1.
inline constexpr std::array<WildAreaRecipe, 6> kWildAreaRecipes{{
    {16, 13, 2, 27, {0, 0, 0}},  // Desert: sand with cacti
    {2, 22, 3, 27, {0, 0, 0}},   // Arctic: snow with pines
    {35, 26, 1, 27, {0, 0, 0}},  // Plains: grass with tall grass
    {35, 0, 0, 0, {37, 38, 40}}, // Forest: grass with trees
    {32, 6, 3, 30, {6, 6, 6}},   // Caves: cave floor with rocks
    {42, 6, 3, 30, {6, 6, 6}},   // Volcano: ash with rocks
}};
constexpr int kColumnTopRows = 27; // a column of three starts on rows 1..27

// The places of the town and the building floors that act when the hero arrives on them.
enum class Place {
    Ken,
    CommunityBoard,
    Ray,
    Justin,
    Tommy,
    Tony,
    Clarissa,
    Craig,
    Linda,
    Ron,
    SnackShop,
    Healing,
    Slaughterhouse,
    TournamentDesk,
    AttackTraining,
    DefenseTraining,
};

struct PlaceCell {
    byte_t area;
    byte_t x, y;
    Place place;
};
// In the order the rows are tried; no two share a cell.
inline constexpr std::array<PlaceCell, 16> kPlaceCells{{
    {Area::Town, 5, 13, Place::Ken},
    {Area::Town, 21, 15, Place::CommunityBoard},
    {Area::Town, 16, 15, Place::Ray},
    {Area::Town, 17, 15, Place::Justin},
    {Area::Town, 34, 24, Place::Tommy},
    {Area::Town, 22, 21, Place::Tony},
    {Area::Town, 14, 21, Place::Clarissa},
    {Area::Town, 8, 7, Place::Craig},
    {Area::GroundFloor, 16, 10, Place::Linda},
    {Area::GroundFloor, 19, 10, Place::Ron},
    {Area::GroundFloor, 11, 19, Place::SnackShop},
    {Area::GroundFloor, 6, 3, Place::Healing},
    {Area::GroundFloor, 24, 19, Place::Slaughterhouse},
    {Area::UpperFloor, 21, 13, Place::TournamentDesk},
    {Area::UpperFloor, 12, 3, Place::AttackTraining},
    {Area::UpperFloor, 7, 4, Place::DefenseTraining},
}};

// The upper floor's jump: stepping on either cell moves the hero to the other.
struct JumpPair {
    byte_t area;
    byte_t ax, ay;
    byte_t bx, by;
};
inline constexpr JumpPair kJumpPair{Area::UpperFloor, 15, 12, 5, 3};

// Where a new game and the area list's "Town" put the hero.
constexpr byte_t kTownStartX = 4;
constexpr byte_t kTownStartY = 22;
// The tutorial's town places: in front of the store, the inn and the tournament building.
struct TownSpot {
    byte_t x, y;
};
inline constexpr std::array<TownSpot, 3> kTutorialSpots{{{11, 22}, {5, 7}, {19, 15}}};

// Walking sprites: the first picture of each trainer's block of 16; any other trainer walks with Marlee's.
struct TrainerBlock {
    byte_t pic;
    byte_t start;
};
inline constexpr std::array<TrainerBlock, 7> kTrainerBlocks{{
    {6, 44},
    {15, 82},
    {11, 155},
    {24, 175},
    {8, 191},
    {35, 207},
    {16, 223},
}};
constexpr byte_t kDefaultTrainerBlock = 82;

struct SpriteFrame {
    byte_t sprite; // offset from the block start (trainers) or from the type's first sprite (chickens)
    byte_t mask;   // offset from the block start (trainers) or the mask's own number (chickens)
};
// Index [facing][step], facing 0 left, 1 up, 2 right, 3 down.
inline constexpr std::array<std::array<SpriteFrame, 2>, 4> kTrainerFrames{{
    {{{13, 14}, {12, 15}}},
    {{{1, 2}, {0, 3}}},
    {{{8, 11}, {9, 10}}},
    {{{5, 6}, {4, 7}}},
}};
inline constexpr std::array<std::array<SpriteFrame, 2>, 4> kChickenFrames{{
    {{{2, 67}, {3, 68}}},
    {{{6, 71}, {7, 72}}},
    {{{5, 73}, {4, 74}}},
    {{{0, 69}, {1, 70}}},
}};
constexpr int kChickenSpritesStart = 99;
// Index = type - 1: Earth, Arctic, Aqua, Sky, Dark, Demon.
inline constexpr std::array<byte_t, 6> kChickenSpriteBase{16, 0, 8, 24, 32, 40};

// Clouds 1..15: which picture each one shows and where it starts inside the map picture.
enum class CloudPicture { Large, Medium, Small };
struct CloudStart {
    CloudPicture picture;
    int left, top;
};
inline constexpr std::array<CloudStart, 15> kCloudStarts{{
    {CloudPicture::Large, 144, 152},
    {CloudPicture::Small, 448, 384},
    {CloudPicture::Medium, 392, 152},
    {CloudPicture::Medium, 48, 280},
    {CloudPicture::Medium, 400, 488},
    {CloudPicture::Large, 312, 120},
    {CloudPicture::Large, 56, 408},
    {CloudPicture::Large, 184, 368},
    {CloudPicture::Small, 328, 352},
    {CloudPicture::Small, 520, 176},
    {CloudPicture::Small, 32, 112},
    {CloudPicture::Small, 528, 328},
    {CloudPicture::Small, 432, 432},
    {CloudPicture::Small, 312, 240},
    {CloudPicture::Small, 424, 256},
}};

// Music while in an area: the town and its buildings play track 3, the wild areas track 17.
constexpr byte_t kTownMusic = 3;
constexpr byte_t kWildMusic = 17;
