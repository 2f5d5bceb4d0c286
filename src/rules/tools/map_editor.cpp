/*
 * Edits one map file a page at a time. The MapEditor state picks which of three map files is
 * loaded and saved and which of four pages of the map is shown. Points on the canvas become page
 * cells and then map cells through EditorCellAt, so painting and picking apply the same page
 * offset.
 */
#include "rules/tools/map_editor.h"

#include "rules/world/map_tables.h"

namespace {
constexpr int kCell = 36;
} // namespace

void SwitchEditorMap(MapEditor& editor) {
    // Any number other than Town or GroundFloor goes to Town, so an unexpected value also restarts
    // the cycle.
    editor.mapNumber = editor.mapNumber == Area::Town          ? Area::GroundFloor
                       : editor.mapNumber == Area::GroundFloor ? Area::UpperFloor
                                                               : Area::Town;
}

QString EditorMapCaption(const MapEditor& editor) {
    return QString::number(editor.mapNumber);
}

QString LoadEditorMap(MapEditor& editor, const Folders& folders) {
    QString error;
    const auto map = ReadMapFile(folders.find(MapFileName(editor.mapNumber)), &error);
    if (!map) {
        return error;
    }
    editor.map = *map;
    return {};
}

QString SaveEditorMap(const MapEditor& editor, const Folders& folders) {
    QString error;
    return WriteMapFile(folders.write(MapFileName(editor.mapNumber)), editor.map, &error) ? QString() : error;
}

void FillEditorPage(MapEditor& editor, int tile) {
    for (int c = 1; c <= MapEditor::kPageColumns; ++c) {
        for (int r = 1; r <= MapEditor::kPageRows; ++r) {
            // Page offset: with pageColumn 1 and pageRow 1, page cell (1,1) is map cell (21,16).
            SetTile(editor.map, MapEditor::kPageColumns * editor.pageColumn + c,
                    MapEditor::kPageRows * editor.pageRow + r, static_cast<byte_t>(tile));
        }
    }
}

void ToggleEditorPageColumn(MapEditor& editor) {
    editor.pageColumn = editor.pageColumn == 0 ? 1 : 0;
}

void ToggleEditorPageRow(MapEditor& editor) {
    editor.pageRow = editor.pageRow == 0 ? 1 : 0;
}

std::optional<EditorCell> EditorCellAt(const MapEditor& editor, int px, int py) {
    if (px < 0 || py < 0) {
        return std::nullopt;
    }
    // Example: px 719 gives column 719 / 36 + 1 = 20; px 720 gives 21, which is in the 4 px strip
    // and is rejected below.
    const int c = px / kCell + 1;
    const int r = py / kCell + 1;
    if (c > MapEditor::kPageColumns || r > MapEditor::kPageRows) {
        return std::nullopt;
    }
    return EditorCell{c, r, MapEditor::kPageColumns * editor.pageColumn + c,
                      MapEditor::kPageRows * editor.pageRow + r};
}

std::optional<EditorCell> PaintEditorCell(MapEditor& editor, const GameState& state, int px, int py) {
    const auto cell = EditorCellAt(editor, px, py);
    // The tile range is checked here, not by SetTile: a point off the page or an EditorTile
    // outside 0..kEditorLastTile paints nothing.
    if (!cell || state.EditorTile < 0 || state.EditorTile > kEditorLastTile) {
        return std::nullopt;
    }
    SetTile(editor.map, cell->x, cell->y, static_cast<byte_t>(state.EditorTile));
    return cell;
}

bool PickEditorTile(const MapEditor& editor, GameState& state, int px, int py) {
    const auto cell = EditorCellAt(editor, px, py);
    if (!cell) {
        return false;
    }
    const int tile = TileAt(editor.map, cell->x, cell->y);
    if (tile > kEditorLastTile) {
        return false;
    }
    state.EditorTile = static_cast<int16>(tile);
    return true;
}
