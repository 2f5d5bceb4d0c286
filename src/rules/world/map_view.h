#pragma once

#include <QImage>
#include <array>
#include <vector>

#include "rules/core/game_state.h"
#include "rules/world/map_sprites.h"

class PictureLibrary;

constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;
// The map picture is one pixel narrower than 20 cells, so the last column is cut.
constexpr int kViewWidth = 719;
constexpr int kViewHeight = 540;
constexpr int kHeroViewColumn = 10;
constexpr int kHeroViewRow = 7;

struct MapCell {
    int x, y;
    bool operator==(const MapCell&) const = default;
};
// The map cell shown in window cell (i, j), i = 0..19, j = 0..14, with the hero in cell (10, 7).
MapCell ViewCell(int heroX, int heroY, int i, int j);

// Paints the world map view into one off-screen picture. Keeps the 36 x 36 tiles in the target's pixel
// format so that a redraw is 300 row copies and two masked blits.
class MapRenderer {
public:
    explicit MapRenderer(const PictureLibrary& pictures);

    // A black 719 x 540 picture in the renderer's format.
    static QImage blankView();
    // Repaints every cell from state.MapTiles, then the hero, then the wild chicken if it is out and in view.
    // Notes the chicken's window cell in WildChickenViewX/Y and flips WildChickenStep when it is drawn.
    void drawView(GameState& state, bool chickenOut, QImage& view) const;

    // One tile at (px, py); a number without a picture paints black.
    void drawTile(QImage& view, int tile, int px, int py) const;
    // A 36 x 36 picture at (px, py), clipped to the view; a null one paints black.
    void drawPicture(QImage& view, const QImage& picture, int px, int py) const;
    // The mask ANDed onto the view, then the sprite ORed onto it, both clipped to the view; pure black
    // sprite pixels leave the view as it was (the chickens share one mask among six shapes).
    void drawMasked(QImage& view, SpritePair pair, int px, int py) const;
    // The tile's picture in the renderer's format; null for a number without one.
    const QImage& tile(int n) const;
    // The picture a cell of the map shows for tile n: snow, sand and grass take one of their draws by the
    // cell's place, so a field of them shows no grid; every other tile is tile(n).
    const QImage& tileAt(int n, MapCell cell) const;

private:
    std::array<QImage, 256> tiles_;
    std::array<std::vector<QImage>, 256> variants_;
};

// The background pattern's grid cells (column, row) around the map window, in painting order.
struct PatternCell {
    int c, r;
};
const std::array<PatternCell, 17 + 30 + 12 + 24>& BackgroundCells();
// Paints the pattern into the screen's 800 x 600 picture at its grid cells.
void DrawBackground(QImage& screen, const QImage& pattern);
