/*
 * Checks the map editor's rules on a 40 by 30 map of 1200 tiles, shown as four pages of 20 by 15
 * cells of 36 px: switching the map number, turning pixels into page and map cells, painting,
 * picking, filling, saving and loading. Each test builds its own MapEditor, and the file tests
 * work in a TestGame's program folder.
 */
#include <gtest/gtest.h>

#include "rules/tools/map_editor.h"
#include "rules/world/map_area.h"
#include "rules/world/map_tables.h"
#include "support/test_game.h"

TEST(MapEditorRules, SwitchCyclesTheMapNumberWithoutTouchingTheMap) {
    MapEditor editor;
    SetTile(editor.map, 3, 4, 37);
    const MapTiles before = editor.map;
    // From a fresh editor the captions run 7, 8, then back to 0.
    const char* captions[] = {"7", "8", "0"};
    for (const char* caption : captions) {
        SwitchEditorMap(editor);
        EXPECT_EQ(EditorMapCaption(editor), caption);
    }
    EXPECT_EQ(editor.map, before);
}

TEST(MapEditorRules, PagePointsAndTheDeadStrip) {
    MapEditor editor;
    // Cells count from 1: pixels 0 to 35 are cell 1 and 36 starts cell 2, so a page spans 720 by
    // 540 px. From 720 across, from 540 down, or below 0 there is no cell.
    const struct {
        int px, py;
        bool cell;
        int c, r;
    } points[] = {{0, 0, true, 1, 1},     {35, 0, true, 1, 1},      {36, 0, true, 2, 1},
                  {37, 0, true, 2, 1},    {719, 539, true, 20, 15}, {720, 10, false, 0, 0},
                  {723, 10, false, 0, 0}, {10, 540, false, 0, 0},   {10, 543, false, 0, 0},
                  {-1, 10, false, 0, 0}};
    for (const auto& p : points) {
        const auto cell = EditorCellAt(editor, p.px, p.py);
        ASSERT_EQ(cell.has_value(), p.cell) << p.px << "," << p.py;
        if (cell) {
            EXPECT_EQ(cell->c, p.c);
            EXPECT_EQ(cell->r, p.r);
        }
    }
    // With both page toggles, page cell (2, 1) at pixel (36, 0) is map cell (22, 16), so the pages
    // are offset by 20 columns and 15 rows.
    ToggleEditorPageColumn(editor);
    ToggleEditorPageRow(editor);
    EXPECT_EQ(EditorCellAt(editor, 36, 0)->x, 22);
    EXPECT_EQ(EditorCellAt(editor, 36, 0)->y, 16);
    ToggleEditorPageColumn(editor);
    EXPECT_EQ(editor.pageColumn, 0) << "the right arrow twice comes back to page column 0";
    EXPECT_EQ(EditorCellAt(editor, 719, 539)->x, 20);
    EXPECT_EQ(EditorCellAt(editor, 719, 539)->y, 30);
}

TEST(MapEditorRules, PaintingDragPickingAndFill) {
    MapEditor editor;
    GameState s;
    s.EditorTile = 5;
    ToggleEditorPageRow(editor);
    // A drag along the second row of the lower page, every 12 px.
    for (int px = 0; px < 200; px += 12) {
        PaintEditorCell(editor, s, px, 40);
    }
    // Pixels 0 to 192 in steps of 12 fall in columns 1 to 6 (192 / 36 is 5, plus 1). Pixel row 40
    // is page row 2, which is map row 17 on the lower page.
    for (int x = 1; x <= 40; ++x) {
        EXPECT_EQ(TileAt(editor.map, x, 17), x <= 6 ? 5 : 0) << "column " << x;
    }
    EXPECT_FALSE(PaintEditorCell(editor, s, 721, 40).has_value());

    SetTile(editor.map, 3, 16, 37);
    // Pixel 73 is page cell (3, 1), which is map cell (3, 16) on the lower page.
    EXPECT_TRUE(PickEditorTile(editor, s, 2 * 36 + 1, 1));
    EXPECT_EQ(s.EditorTile, 37);
    SetTile(editor.map, 4, 16, 200); // a walking sprite from a hand-edited file: not in the palette
    EXPECT_FALSE(PickEditorTile(editor, s, 3 * 36 + 1, 1));
    EXPECT_EQ(s.EditorTile, 37);

    FillEditorPage(editor, 78);
    int filled = 0;
    for (byte_t t : editor.map) {
        filled += t == 78 ? 1 : 0;
    }
    // 300 is one page of 20 by 15. Every tile painted or set on that page above is covered.
    EXPECT_EQ(filled, 300);
    EXPECT_EQ(TileAt(editor.map, 20, 30), 78);
    EXPECT_EQ(TileAt(editor.map, 21, 30), 0) << "only the shown page is filled";
    EXPECT_EQ(TileAt(editor.map, 1, 15), 0);
}

TEST(MapEditorRules, SavedMapsLoadUnchangedInTheEditorAndTheGame) {
    TestGame game;
    MapEditor editor;
    for (int k = 0; k < 1200; ++k) {
        editor.map[static_cast<std::size_t>(k)] = static_cast<byte_t>(k % 153);
    }
    SwitchEditorMap(editor); // 7
    ASSERT_TRUE(SaveEditorMap(editor, AppDir(game.ctx)).isEmpty());

    MapEditor other;
    other.mapNumber = 7;
    ASSERT_TRUE(LoadEditorMap(other, AppDir(game.ctx)).isEmpty());
    EXPECT_EQ(other.map, editor.map);

    game.state().AreaId = Area::GroundFloor;
    // The test expects the area loader to read the file saved as map 7 for the ground floor.
    ASSERT_TRUE(LoadArea(game.state(), AppDir(game.ctx), game.random).ok);
    EXPECT_EQ(game.state().MapTiles, editor.map);
}

TEST(MapEditorRules, LoadingAMissingOrShortFileKeepsTheMapAndSaysSo) {
    TestGame game;
    MapEditor editor;
    SetTile(editor.map, 1, 1, 9);
    const MapTiles before = editor.map;
    QString message = LoadEditorMap(editor, AppDir(game.ctx));
    EXPECT_TRUE(message.contains("0.map")) << message.toStdString();
    EXPECT_EQ(editor.map, before);

    // Two lines fall short of the 1200 tiles.
    ASSERT_TRUE(WriteFileBytes(game.file("0.map"), "1\r\n2\r\n"));
    message = LoadEditorMap(editor, AppDir(game.ctx));
    EXPECT_TRUE(message.contains("holds 2 of the 1200")) << message.toStdString();
    EXPECT_EQ(editor.map, before);

    EXPECT_FALSE(SaveEditorMap(editor, game.file("no/such/folder/")).isEmpty());
}
