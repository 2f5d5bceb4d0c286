#pragma once

#include <QString>
#include <optional>

#include "platform/folders.h"
#include "rules/core/game_state.h"
#include "rules/world/map_file.h"

// The map editor's own map, page and file number; the shared EditorTile is the tile it paints with.
struct MapEditor {
    static constexpr int kPageColumns = 20;
    static constexpr int kPageRows = 15;
    // `main` is 724 x 544: cells of 36 px and a 4 px strip at the right and at the bottom.
    static constexpr int kCanvasWidth = 724;
    static constexpr int kCanvasHeight = 544;

    MapTiles map{};
    int pageColumn = 0; // 0 or 1
    int pageRow = 0;    // 0 or 1
    int mapNumber = 0;  // 0, 7 or 8: the file Load and Save use
};

struct EditorCell {
    int c, r; // cell of the page, 1..20 and 1..15
    int x, y; // the map cell it shows
};

// "0" -> "7" -> "8" -> "0"; nothing is loaded or saved.
void SwitchEditorMap(MapEditor& editor);
QString EditorMapCaption(const MapEditor& editor);
// Reads the current number's file into the editor map; a missing, short or bad file leaves the map as
// it was and returns the message to show (empty on success).
QString LoadEditorMap(MapEditor& editor, const Folders& folders);
// Writes the editor map over the current number's file atomically; returns the message to show on failure.
QString SaveEditorMap(const MapEditor& editor, const Folders& folders);
// Every cell of the shown page becomes `tile`.
void FillEditorPage(MapEditor& editor, int tile);
void ToggleEditorPageColumn(MapEditor& editor);
void ToggleEditorPageRow(MapEditor& editor);
// The page cell under a point of `main`; nothing in the 4 px strip or outside.
std::optional<EditorCell> EditorCellAt(const MapEditor& editor, int px, int py);
// Puts EditorTile on the cell under the point; the painted cell, or nothing.
std::optional<EditorCell> PaintEditorCell(MapEditor& editor, const GameState& state, int px, int py);
// Takes the tile of the cell under the point as EditorTile; false when there is no cell or the tile is
// not one the palette offers (0..152).
bool PickEditorTile(const MapEditor& editor, GameState& state, int px, int py);
