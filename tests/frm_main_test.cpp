/*
 * Drives the tile map editor screen, frmMain, with Qt test events and checks what it shows and
 * what it stores. Most tests first write a sample map as 0.map in a TestGame folder, because
 * frmMain reads that file when it is built. The tests then click its buttons, its arrow images and
 * the map view, and check the editor's tile array, the shared game state and the files on disk.
 * Page cells are compared with a MapRenderer drawing of the same tile, so the editor and the
 * renderer must paint a cell the same way.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/widgets.h"
#include "rules/core/picture_library.h"
#include "rules/world/map_area.h"
#include "rules/world/map_file.h"
#include "rules/world/map_view.h"
#include "screens/tools/frm_main.h"
#include "support/test_game.h"

namespace {
// Fills all 1200 cells with (k * 11) % 44, so that neighbouring cells differ: cell 0 holds 0, cell
// 1 holds 11, cell 3 holds 33 and cell 4 holds 0 again. Tests compare whole maps with a fresh
// call, so the pattern must not depend on anything else.
MapTiles sample() {
    MapTiles map{};
    for (int k = 0; k < 1200; ++k) {
        map[static_cast<std::size_t>(k)] = static_cast<byte_t>((k * 11) % 44);
    }
    return map;
}

// Sends a full click at one point: the widget gets both the press and the release.
void press(QWidget* w, Qt::MouseButton button, QPoint at) {
    QTest::mousePress(w, button, Qt::NoModifier, at);
    QTest::mouseRelease(w, button, Qt::NoModifier, at);
}

void drag(QWidget* w, QPoint at) {
    // The event is built by hand so that its buttons field reports the left button as held, as
    // during a drag. No button changes in this event.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The page cell's picture as the renderer paints it.
QImage cellOf(const QImage& page, int c, int r) {
    // Cells are 36 px squares numbered from 1, so column 20, row 15 starts at pixel (684, 504).
    return page.copy((c - 1) * 36, (r - 1) * 36, 36, 36);
}
} // namespace

TEST(MapEditorScreen, OpensOnTheTownsFirstPage) {
    TestGame g;
    ASSERT_TRUE(WriteMapFile(g.file("0.map"), sample()));
    frmMain editor(g.ctx);
    EXPECT_EQ(editor.size(), QSize(800, 600));
    // 724 is 20 cells of 36 px (720) plus a 4 px strip. 544 is 15 cells (540) plus the same strip.
    EXPECT_EQ(editor.main->geometry(), QRect(40, 32, 724, 544));
    EXPECT_EQ(editor.main->toolTip(), "The map!");
    EXPECT_EQ(editor.lblMapType->text(), "0");
    EXPECT_EQ(editor.cmdButton[3]->text(), "Switch");
    EXPECT_EQ(editor.cmdButton[2]->text(), "Load");
    EXPECT_EQ(editor.cmdButton[1]->text(), "Save");
    EXPECT_EQ(editor.cmdButton[4]->text(), "Fill");
    EXPECT_EQ(editor.scroll->maximum(), 152);
    EXPECT_EQ(editor.editor.map, sample());
    // Draws map tile (20, 15) on its own into a 36 px image. If page cell (20, 15) matches it, the
    // first page starts at the map's top-left corner.
    const MapRenderer renderer{PictureLibrary{}};
    QImage expected(36, 36, QImage::Format_RGB32);
    renderer.drawTile(expected, TileAt(sample(), 20, 15), 0, 0);
    EXPECT_EQ(cellOf(editor.page(), 20, 15), expected);
    EXPECT_TRUE(g.dialogs.messages.empty());
}

TEST(MapEditorScreen, ButtonsSwitchLoadSaveAndFill) {
    TestGame g;
    frmMain editor(g.ctx);
    // A missing 0.map does not stop the screen from opening. It shows exactly one message that
    // names the file.
    ASSERT_EQ(g.dialogs.messages.size(), 1u) << "a missing 0.map is reported";
    EXPECT_TRUE(g.dialogs.messages[0].text.contains("0.map"));

    editor.editor.map = sample();
    // Switch goes round 0, 7, 8, 0, so four clicks from 0 show 7, 8, 0 and 7. The tiles being
    // edited stay the same through every switch.
    for (const char* caption : {"7", "8", "0", "7"}) {
        editor.cmdButton[3]->click();
        EXPECT_EQ(editor.lblMapType->text(), caption);
    }
    EXPECT_EQ(editor.editor.map, sample());
    // Save writes to the map file named by the current type, which is 7 after the loop.
    editor.cmdButton[1]->click();
    EXPECT_EQ(ReadFileBytes(g.file("7.map")), SerializeMap(sample()));

    // Moving the scroll bar sets the shared EditorTile, and Fill uses that tile.
    editor.scroll->setValue(78);
    EXPECT_EQ(g.state().EditorTile, 78);
    editor.cmdButton[4]->click();
    EXPECT_EQ(TileAt(editor.editor.map, 20, 15), 78);
    EXPECT_EQ(TileAt(editor.editor.map, 21, 15), TileAt(sample(), 21, 15));
    // Load reads 7.map again, so the fill that was never saved is thrown away.
    editor.cmdButton[2]->click();
    EXPECT_EQ(editor.editor.map, sample()) << "Load brings the saved file back";
    // Area 7 loaded by the game's own LoadArea reads the file the editor wrote.
    g.state().AreaId = 7;
    ASSERT_TRUE(LoadArea(g.state(), AppDir(g.ctx), g.random).ok);
    EXPECT_EQ(g.state().MapTiles, sample()) << "and the game reads it unchanged";
}

TEST(MapEditorScreen, ArrowsPaintingPickingAndTheDeadStrip) {
    TestGame g;
    ASSERT_TRUE(WriteMapFile(g.file("0.map"), sample()));
    frmMain editor(g.ctx);
    // The first press on imgScroll[0] moves the page to column 1 and the second brings it back to
    // 0.
    press(editor.imgScroll[0], Qt::LeftButton, {5, 5});
    EXPECT_EQ(editor.editor.pageColumn, 1);
    press(editor.imgScroll[0], Qt::LeftButton, {5, 5});
    EXPECT_EQ(editor.editor.pageColumn, 0);
    // With pageRow 1 the page shows map rows 16 onward, so page row 1 is map row 16.
    press(editor.imgScroll[3], Qt::LeftButton, {5, 5});
    EXPECT_EQ(editor.editor.pageRow, 1);

    editor.scroll->setValue(37);
    // The press at x 10 and the moves to 50 and 90 land in cells 1 (0 to 35), 2 (36 to 71) and 3
    // (72 to 107). Each event paints the cell under it with tile 37. Column 4 starts at 108 and is
    // never reached.
    QTest::mousePress(editor.main, Qt::LeftButton, Qt::NoModifier, {10, 10});
    drag(editor.main, {50, 10});
    drag(editor.main, {90, 10});
    QTest::mouseRelease(editor.main, Qt::LeftButton, Qt::NoModifier, {90, 10});
    for (int x = 1; x <= 3; ++x) {
        EXPECT_EQ(TileAt(editor.editor.map, x, 16), 37) << "column " << x;
    }
    EXPECT_EQ(TileAt(editor.editor.map, 4, 16), TileAt(sample(), 4, 16));

    // x 147 falls in page column 5 (144 to 179). A right click picks up map tile (5, 16) and sets
    // both EditorTile and the scroll bar to it.
    press(editor.main, Qt::RightButton, {4 * 36 + 3, 3});
    EXPECT_EQ(g.state().EditorTile, TileAt(sample(), 5, 16));
    EXPECT_EQ(editor.scroll->value(), TileAt(sample(), 5, 16));

    const MapTiles before = editor.editor.map;
    // x 721 is past 20 * 36 = 720, and y 542 is past 15 * 36 = 540. Both points fall in the 4 px
    // strip.
    press(editor.main, Qt::LeftButton, {721, 10});
    press(editor.main, Qt::LeftButton, {10, 542});
    EXPECT_EQ(editor.editor.map, before) << "the 4 px strip does nothing";
}

TEST(MapEditorScreen, TileWithoutAPictureShowsAsAMarkedCell) {
    TestGame g;
    MapTiles map = sample();
    // Tile 154 has no picture, so its cell is drawn as a marked cell and not as a blank one.
    SetTile(map, 1, 1, 154);
    ASSERT_TRUE(WriteMapFile(g.file("0.map"), map));
    frmMain editor(g.ctx);
    EXPECT_EQ(TileAt(editor.editor.map, 1, 1), 154);
    const QImage cell = cellOf(editor.page(), 1, 1);
    EXPECT_GT(qRed(cell.pixel(18, 18)), 150) << "crossed in red";
    EXPECT_LT(qRed(cell.pixel(18, 2)), 60) << "on a dark cell";
}

TEST(MapEditorScreen, EscapeLeavesItAsTheQuitButtonDoes) {
    TestGame g;
    ASSERT_TRUE(WriteMapFile(g.file("0.map"), sample()));
    frmMain editor(g.ctx);
    editor.show();
    // Escape hides the screen, the same as its quit button does.
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
}
