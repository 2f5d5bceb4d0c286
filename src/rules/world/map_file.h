#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "rules/core/game_state.h"

class Random;

// 40 x 30 tile numbers, cell (x, y) at (x - 1) + (y - 1) * 40, both 1-based, like GameState::MapTiles.
using MapTiles = std::array<byte_t, kMapWidth * kMapHeight>;

// The map is a torus: column 40 is followed by column 1, row 30 by row 1. Any whole number wraps.
constexpr int WrapColumn(int x) {
    return ((x - 1) % kMapWidth + kMapWidth) % kMapWidth + 1;
}
constexpr int WrapRow(int y) {
    return ((y - 1) % kMapHeight + kMapHeight) % kMapHeight + 1;
}
constexpr int CellIndex(int x, int y) {
    return (WrapColumn(x) - 1) + (WrapRow(y) - 1) * kMapWidth;
}
inline byte_t TileAt(const MapTiles& map, int x, int y) {
    return map[static_cast<std::size_t>(CellIndex(x, y))];
}
inline void SetTile(MapTiles& map, int x, int y, byte_t tile) {
    map[static_cast<std::size_t>(CellIndex(x, y))] = tile;
}

// True when the Tiles group holds a picture for the number.
bool TileHasPicture(int tile);
// True for the numbers the map editor's palette offers that are map tiles (not sprites or masks).
bool IsMapTile(int tile);
bool IsImpassable(int tile);

// The .map text: 1200 numbers, column by column (x outer, y inner), separated by any mix of line breaks,
// commas and blanks. Nothing when the text is short or holds anything but numbers 0..255; `error` says why.
std::optional<MapTiles> ParseMap(const QByteArray& text, QString* error = nullptr);
// The editor's form: 1200 lines, one decimal number each, CR LF.
QByteArray SerializeMap(const MapTiles& map);

// 1200 numbers of at most three digits with their separators fit many times over; a larger file is not a map.
constexpr qint64 kMaxMapFileSize = 64 * 1024;

// Reads a whole .map file; nothing (and a message in `error`) when it is missing, short, bad or too large.
std::optional<MapTiles> ReadMapFile(const QString& path, QString* error = nullptr);
// Replaces the file atomically, so a failed save never leaves a cut map behind.
bool WriteMapFile(const QString& path, const MapTiles& map, QString* error = nullptr);

// "0.map" etc. in the program's folder (appDir ends with a separator).
QString MapFilePath(const QString& appDir, int area);
// "7.map": the name of an area's map file in the program's (or the player's) folder.
QString MapFileName(int area);
