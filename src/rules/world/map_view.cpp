/*
 * Paints the world map window into one off-screen picture. The constructor caches every tile
 * converted to the view format and sized 36 x 36, plus alternative draws for snow, sand and grass
 * cut from the "grounds" picture. drawView maps each of the 20 x 15 window cells to a wrapped map
 * cell through ViewCell, copies its tile row by row, then blits the hero and, if visible, the wild
 * chicken through their masks. BackgroundCells and DrawBackground tile the pattern around the
 * window.
 */
#include "rules/world/map_view.h"

#include <QPainter>

#include <cstring>

#include "rules/core/picture_library.h"
#include "rules/world/map_file.h"
#include "rules/world/map_tables.h"

namespace {
constexpr QImage::Format kViewFormat = QImage::Format_RGB32;

// Returned by reference for numbers outside the cache, so callers always get a live object.
const QImage& nullImage() {
    static const QImage none;
    return none;
}

// The part of a 36 x 36 square at (px, py) that lies inside the view.
struct Clip {
    int x0, y0, x1, y1; // source columns/rows [x0, x1) x [y0, y1)
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
// The last window column at px 684 keeps x1 = 719 - 684 = 35, so one pixel is cut; a cell at px
// -10 starts at source column 10.
Clip clipCell(const QImage& view, int px, int py) {
    return {std::max(0, -px), std::max(0, -py), std::min(kTileSize, view.width() - px),
            std::min(kTileSize, view.height() - py)};
}
} // namespace

MapCell ViewCell(int heroX, int heroY, int i, int j) {
    // Hero at (1, 1), window cell (0, 0): columns wrap from -9 to 31 and rows from -6 to 24,
    // giving map cell (31, 24).
    return {WrapColumn(heroX + i - kHeroViewColumn), WrapRow(heroY + j - kHeroViewRow)};
}

MapRenderer::MapRenderer(const PictureLibrary& pictures) {
    for (int n = 0; n < kTileCount; ++n) {
        const QImage& source = pictures.image(PicGroup::Tiles, n);
        // Numbers without a picture, or missing from the library, stay null and so paint black.
        if (!TileHasPicture(n) || source.isNull()) {
            continue;
        }
        QImage square = source.convertToFormat(kViewFormat);
        // An exact 36 x 36 size keeps drawPicture's fixed-width row copies inside the source.
        if (square.size() != QSize(kTileSize, kTileSize)) {
            square = square.scaled(kTileSize, kTileSize);
        }
        tiles_[static_cast<std::size_t>(n)] = square;
    }
    // The other draws stand in for a ground only while it shows its own first draw: a replaced picture is
    // shown as it is.
    const QImage& grounds = pictures.extra(QStringLiteral("grounds"));
    // Grounds rows 0, 1 and 2 hold the draws for snow, sand and grass in that order.
    const int rows[] = {TileId::Snow, TileId::Sand, TileId::Grass};
    for (int row = 0; row < 3 && !grounds.isNull(); ++row) {
        std::vector<QImage> draws;
        // Only whole 36-pixel cells are cut; a grounds picture too short for a row gives that
        // ground no draws.
        for (int x = 0; x + kTileSize <= grounds.width() && (row + 1) * kTileSize <= grounds.height();
             x += kTileSize) {
            draws.push_back(
                grounds.copy(x, row * kTileSize, kTileSize, kTileSize).convertToFormat(kViewFormat));
        }
        // The first draw and the cached tile are both in the view format, so comparing them tests
        // only their pixels.
        if (!draws.empty() && draws.front() == tiles_[static_cast<std::size_t>(rows[row])]) {
            variants_[static_cast<std::size_t>(rows[row])] = std::move(draws);
        }
    }
}

const QImage& MapRenderer::tileAt(int n, MapCell cell) const {
    // Tiles without draws, and numbers outside the table, fall back to the plain cached picture.
    if (n < 0 || n >= static_cast<int>(variants_.size()) || variants_[static_cast<std::size_t>(n)].empty()) {
        return tile(n);
    }
    const auto& draws = variants_[static_cast<std::size_t>(n)];
    // A fixed scramble of the place, the same every time the cell is drawn.
    const auto h =
        static_cast<std::uint32_t>(cell.x) * 73856093u ^ static_cast<std::uint32_t>(cell.y) * 19349663u;
    // The same cell always picks the same draw, so redraws never flicker between draws.
    return draws[(h >> 4) % draws.size()];
}

QImage MapRenderer::blankView() {
    QImage view(kViewWidth, kViewHeight, kViewFormat);
    view.fill(Qt::black);
    return view;
}

const QImage& MapRenderer::tile(int n) const {
    if (n < 0 || n >= static_cast<int>(tiles_.size())) {
        return nullImage();
    }
    return tiles_[static_cast<std::size_t>(n)];
}

void MapRenderer::drawTile(QImage& view, int n, int px, int py) const {
    drawPicture(view, tile(n), px, py);
}

void MapRenderer::drawPicture(QImage& view, const QImage& source, int px, int py) const {
    const Clip clip = clipCell(view, px, py);
    if (clip.empty()) {
        return;
    }
    // Row width in bytes of the visible part; RGB32 pixels are one QRgb each.
    const std::size_t bytes = static_cast<std::size_t>(clip.x1 - clip.x0) * sizeof(QRgb);
    // One detach check for the whole cell instead of one per row.
    uchar* const base = view.bits();
    const qsizetype stride = view.bytesPerLine();
    for (int y = clip.y0; y < clip.y1; ++y) {
        // Adding clip.x0 skips the part of a cell that lies left of the view.
        auto* to = reinterpret_cast<QRgb*>(base + (py + y) * stride) + px + clip.x0;
        if (source.isNull()) {
            // A null source zeroes the row, which shows as black.
            std::memset(to, 0, bytes);
        } else {
            std::memcpy(to, reinterpret_cast<const QRgb*>(source.constScanLine(y)) + clip.x0, bytes);
        }
    }
}

void MapRenderer::drawMasked(QImage& view, SpritePair pair, int px, int py) const {
    const QImage& mask = tile(pair.mask);
    const QImage& sprite = tile(pair.sprite);
    const Clip clip = clipCell(view, px, py);
    // A missing sprite or mask draws nothing, leaving the tile beneath visible.
    if (mask.isNull() || sprite.isNull() || clip.empty()) {
        return;
    }
    for (int y = clip.y0; y < clip.y1; ++y) {
        auto* to = reinterpret_cast<QRgb*>(view.scanLine(py + y)) + px;
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(sprite.constScanLine(y));
        for (int x = clip.x0; x < clip.x1; ++x) {
            // Only figure pixels overwrite the view; the rest keep the tile drawn under them.
            if (FigurePixel(s[x], m[x])) {
                to[x] = s[x];
            }
        }
    }
}

void MapRenderer::drawView(GameState& state, bool chickenOut, QImage& view) const {
    // A view of another size or format is replaced, because the raw row writes assume 719 x 540
    // RGB32.
    if (view.format() != kViewFormat || view.size() != QSize(kViewWidth, kViewHeight)) {
        view = blankView();
    }
    bool chickenInView = false;
    for (int i = 0; i < kViewColumns; ++i) {
        for (int j = 0; j < kViewRows; ++j) {
            const MapCell cell = ViewCell(state.HeroX, state.HeroY, i, j);
            // The window holds at most one copy of each map cell, so the chicken's window cell is
            // noted once at most.
            if (chickenOut && cell.x == state.WildChickenX && cell.y == state.WildChickenY) {
                state.WildChickenViewX = static_cast<byte_t>(i);
                state.WildChickenViewY = static_cast<byte_t>(j);
                chickenInView = true;
            }
            drawPicture(view, tileAt(state.mapCell(cell.x, cell.y), cell), i * kTileSize, j * kTileSize);
        }
    }
    // The hero always sits in window cell (10, 7); an out-of-range facing skips drawing him.
    if (const auto hero = HeroSprite(state.TrainerPic, state.HeroFacing, state.HeroStep)) {
        drawMasked(view, *hero, kHeroViewColumn * kTileSize, kHeroViewRow * kTileSize);
    }
    if (chickenInView) {
        if (const auto chicken =
                WildChickenSprite(state.WildChickenType, state.WildChickenFacing, state.WildChickenStep)) {
            drawMasked(view, *chicken, state.WildChickenViewX * kTileSize,
                       state.WildChickenViewY * kTileSize);
        }
        // The chicken's walking frame changes only on redraws that show it.
        state.WildChickenStep = state.WildChickenStep == 0 ? 1 : 0;
    }
}

// 83 cells: row 0 columns 0..16, rows 11 and 12 columns 1..15, column 0 rows 1..12, columns 15 and
// 16 rows 1..12, painted in this order.
const std::array<PatternCell, 17 + 30 + 12 + 24>& BackgroundCells() {
    static const auto cells = [] {
        std::array<PatternCell, 17 + 30 + 12 + 24> out{};
        std::size_t k = 0;
        for (int c = 0; c <= 16; ++c) {
            out[k++] = {c, 0};
        }
        for (int r : {11, 12}) {
            for (int c = 1; c <= 15; ++c) {
                out[k++] = {c, r};
            }
        }
        for (int r = 1; r <= 12; ++r) {
            out[k++] = {0, r};
        }
        for (int c : {15, 16}) {
            for (int r = 1; r <= 12; ++r) {
                out[k++] = {c, r};
            }
        }
        return out;
    }();
    return cells;
}

void DrawBackground(QImage& screen, const QImage& pattern) {
    if (pattern.isNull()) {
        return;
    }
    QPainter p(&screen);
    for (const PatternCell cell : BackgroundCells()) {
        // The grid pitch is the pattern's own size, so cell (c, r) sits at c times its width and r
        // times its height.
        p.drawImage(cell.c * pattern.width(), cell.r * pattern.height(), pattern);
    }
}
