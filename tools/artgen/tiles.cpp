/*
 * Draws each numbered picture of the game's tile sheet: map tiles, trainer walking sprites with
 * their masks, and wild-chicken sprites with masks shared by all types. It also builds a sheet of
 * ground variants and writes a Markdown catalogue of every number. Each map tile's draw function
 * paints a ground and then, for most tiles, builds an object from Shapes and four-colour Ramps on
 * its own layer, outlines it and blits it on top. Grounds use fixed seeds, so a plain ground cell
 * and the same ground under an object come out pixel for pixel alike. The tables near the end feed
 * both tileSheet and tileCatalogue, so the picture and its description are built from the same
 * rows.
 */
#include "tiles.h"

#include "chickens.h"
#include "people.h"
#include "raster.h"

#include <QPainter>

#include <cmath>
#include <sstream>

namespace art {

namespace {

// Ramps used by the tiles (dark to light).
constexpr Ramp kWood{Ink, Cedar, Rope, Tan};
// Each ramp runs dark to light and is handed to paint() with a shape. kPale is kWood moved one
// step lighter (Cedar up to Peach), for sign faces, the table top, crate and post caps that must
// read brighter than the wood beside them.
constexpr Ramp kPale{Cedar, Rope, Tan, Peach};
constexpr Ramp kStone{Ink, Dim, Grey, Steel};
constexpr Ramp kRock{Ink, Ash, Dim, Grey};
constexpr Ramp kLeaf{Ink, Moss, Green, Lime};
// Foliage is bluer and darker than the grass it stands on.
constexpr Ramp kCrown{Ink, Slate, Teal, Green};
constexpr Ramp kHedge{Ink, Olive, Moss, Khaki};
// Same four colours as kCrown, kept under its own name for the snowy pine.
constexpr Ramp kPine{Ink, Slate, Teal, Green};
constexpr Ramp kCactus{Slate, Moss, Green, Lime};
constexpr Ramp kRoof{Plum, Red, Rose, Peach};
constexpr Ramp kGold{Cedar, Ochre, Yellow, White};
constexpr Ramp kCloth{Plum, Red, Rose, Pink};
constexpr Ramp kBlueCloth{Ink, Navy, Royal, Sky};
// Steel appears twice, so the two darkest steps of the snow ramp look alike.
constexpr Ramp kSnow{Steel, Steel, Ice, White};
constexpr Ramp kWater{Navy, Blue, Sky, Cyan};
constexpr Ramp kClay{Cedar, Rope, Orange, Tan};

// Wraps both coordinates into the cell, negatives included, so marks that cross an edge reappear
// on the opposite side and the tile repeats seamlessly. On the 36-pixel cell, x = -1 gives (-1 %
// 36) = -1, then +36 = 35; x = 37 gives 1.
void wput(QImage& c, int x, int y, int colour) {
    put(c, ((x % kTile) + kTile) % kTile, ((y % kTile) + kTile) % kTile, colour);
}

// A new empty cell-sized image. Objects are drawn here first so that outline() traces only the
// object and not the ground under it.
QImage layer() {
    return blank(kTile, kTile);
}

// Outlines an object drawn on its own layer and puts it on the cell.
void stamp(QImage& cell, QImage obj, bool outlined = true) {
    // Rugs, mats and the warp pad pass false because they lie flat on the floor and take no
    // outline.
    if (outlined)
        outline(obj);
    blit(cell, obj, 0, 0);
}

// Paints one flat ellipse straight onto the cell. Callers draw it before the object so the object
// covers its upper part.
void shadowUnder(QImage& cell, double cx, double cy, double rx, double ry, int colour) {
    paintFlat(cell, Shape(kTile, kTile).ellipse(cx, cy, rx, ry), colour);
}

// ---- Grounds: each is seamless and always the same, so objects standing on
// a ground match the plain ground tiles around them.

void grassDrawn(QImage& c, uint64_t seed) {
    // A fixed seed fixes every speck. grass() always passes 35; groundVariants passes 1000 plus
    // the variant number for its other draws.
    fill(c, Green);
    Rng rng(seed);
    // Each tuft is a Moss base with Moss blades up-left and up-right and a Green tip between them,
    // one row higher.
    for (int i = 0; i < 34; ++i) {
        // Coordinates cover the whole cell. wput moves the blades that fall off an edge to the
        // other side, so a tuft at x = 0 puts its left blade at x = 35.
        const int x = rng.range(0, 35), y = rng.range(0, 35);
        wput(c, x, y, Moss);
        wput(c, x - 1, y - 1, Moss);
        wput(c, x + 1, y - 1, Moss);
        wput(c, x, y - 1, Green);
    }
    // Lime highlights. About two in five get a second pixel to the right, according to chance(40).
    for (int i = 0; i < 22; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35);
        wput(c, x, y, Lime);
        if (rng.chance(40))
            wput(c, x + 1, y, Lime);
    }
}

void grass(QImage& c) {
    // Every grass cell uses this one seed, including those under trees, fences, flowers and
    // townspeople, so they meet plain grass with no visible seam.
    grassDrawn(c, 35);
}

void sandDrawn(QImage& c, uint64_t seed) {
    fill(c, Tan);
    Rng rng(seed);
    // Ripples. The end pixels stay on row y and the pixels between rise one row, and each has a
    // Peach pixel above its Ochre one. For example, len 4 at (10, 20) puts Ochre at (10,20),
    // (11,19), (12,19) and (13,20).
    for (int i = 0; i < 9; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35), len = rng.range(4, 8);
        for (int k = 0; k < len; ++k) {
            const int dy = (k == 0 || k == len - 1) ? 0 : -1;
            wput(c, x + k, y + dy, Ochre);
            wput(c, x + k, y + dy - 1, Peach);
        }
    }
    // Single grains, split about evenly between Ochre and Peach, then a few darker Rope pebbles.
    for (int i = 0; i < 26; ++i)
        wput(c, rng.range(0, 35), rng.range(0, 35), rng.chance(50) ? Ochre : Peach);
    for (int i = 0; i < 4; ++i)
        wput(c, rng.range(0, 35), rng.range(0, 35), Rope);
}

void sand(QImage& c) {
    sandDrawn(c, 16);
}

void snowDrawn(QImage& c, uint64_t seed) {
    fill(c, Ice);
    Rng rng(seed);
    // Drifts. Each is a White line whose inner pixels get a Steel shadow one row below. The end
    // pixels have no shadow, so the drift tapers.
    for (int i = 0; i < 8; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35), len = rng.range(4, 9);
        for (int k = 0; k < len; ++k) {
            wput(c, x + k, y, White);
            if (k > 0 && k < len - 1)
                wput(c, x + k, y + 1, Steel);
        }
    }
    // A single Rng supplies all the passes, so changing a count in an earlier loop moves
    // everything drawn after it.
    for (int i = 0; i < 14; ++i)
        wput(c, rng.range(0, 35), rng.range(0, 35), rng.chance(60) ? White : Steel);
}

void snow(QImage& c) {
    snowDrawn(c, 2);
}

void caveFloor(QImage& c) {
    fill(c, Ash);
    // Unlike the three seeded grounds, the cave floor has no variant entry point, so its seed is
    // written here.
    Rng rng(32);
    for (int i = 0; i < 6; ++i) {
        // Flat slabs a shade lighter.
        const int x = rng.range(0, 35), y = rng.range(0, 35), w = rng.range(5, 9), h = rng.range(3, 5);
        // The test skips the four corner pixels, which rounds each slab. A 5 x 3 slab keeps 11 of
        // its 15 pixels.
        for (int j = 0; j < h; ++j)
            for (int k = 0; k < w; ++k)
                if (!((j == 0 || j == h - 1) && (k == 0 || k == w - 1)))
                    wput(c, x + k, y + j, Dim);
        // A Slate shadow one row below the slab, under its inner columns only, so the slab seems
        // to sit above the floor.
        for (int k = 1; k < w - 1; ++k)
            wput(c, x + k, y + h, Slate);
    }
    // Cracks. Each one walks six rows down and drifts right by rng.range(0, 1) per row, so it
    // slants a little.
    for (int i = 0; i < 4; ++i) {
        int x = rng.range(0, 35), y = rng.range(0, 35);
        for (int k = 0; k < 6; ++k) {
            wput(c, x, y, Slate);
            x += rng.range(0, 1);
            y += 1;
        }
    }
    // Grey pebbles with a Slate shadow just below.
    for (int i = 0; i < 10; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35);
        wput(c, x, y, Grey);
        wput(c, x, y + 1, Slate);
    }
}

void ashGround(QImage& c) {
    fill(c, Plum);
    Rng rng(42);
    for (int i = 0; i < 7; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35), w = rng.range(5, 10), h = rng.range(3, 5);
        for (int j = 0; j < h; ++j)
            for (int k = 0; k < w; ++k)
                if (!((j == 0 || j == h - 1) && (k == 0 || k == w - 1)))
                    wput(c, x + k, y + j, Cedar);
        // Unlike the cave slabs, the lighter edge is drawn on each slab's top row, across its
        // inner columns.
        for (int k = 1; k < w - 1; ++k)
            wput(c, x + k, y, Rope);
    }
    // Glowing embers, each a Red pixel with an Orange pixel to its right.
    for (int i = 0; i < 5; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35);
        wput(c, x, y, Red);
        wput(c, x + 1, y, Orange);
    }
    for (int i = 0; i < 12; ++i)
        wput(c, rng.range(0, 35), rng.range(0, 35), Ink);
}

void dirt(QImage& c) {
    fill(c, Rope);
    Rng rng(7);
    for (int i = 0; i < 30; ++i)
        wput(c, rng.range(0, 35), rng.range(0, 35), Cedar);
    // Two-by-two clods: a light Tan top row over a dark Cedar bottom row.
    for (int i = 0; i < 9; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35);
        wput(c, x, y, Tan);
        wput(c, x + 1, y, Tan);
        wput(c, x, y + 1, Cedar);
        wput(c, x + 1, y + 1, Cedar);
    }
    for (int i = 0; i < 10; ++i)
        wput(c, rng.range(0, 35), rng.range(0, 35), Ochre);
}

void cobbles(QImage& c) {
    fill(c, Dim);
    Rng rng(1);
    // A grid of 6 rows x 4 columns of 8 x 5 stones at a 9 x 6 pitch fills exactly 36 x 36. Odd
    // rows shift 4 pixels right, and wput wraps the overhang: in row 1 the last stone starts at x
    // = 31 and its right end, x = 38, lands on x = 2.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col) {
            const int x0 = col * 9 + (row % 2) * 4, y0 = row * 6;
            const int w = 8, h = 5;
            for (int j = 0; j < h; ++j)
                for (int k = 0; k < w; ++k) {
                    // Corner pixels are left as Dim mortar, which rounds each stone.
                    if ((j == 0 || j == h - 1) && (k == 0 || k == w - 1))
                        continue;
                    // A light top-left edge and a dark bottom-right edge bevel the stone.
                    int col2 = Grey;
                    if (j == 0 || k == 0)
                        col2 = Steel;
                    else if (j == h - 1 || k == w - 1)
                        col2 = Dim;
                    wput(c, x0 + k, y0 + j, col2);
                }
            // Now and then a Dim chip goes into a stone's upper middle.
            if (rng.chance(30))
                wput(c, x0 + rng.range(2, 5), y0 + 2, Dim);
        }
}

void woodFloor(QImage& c) {
    fill(c, Rope);
    Rng rng(14);
    // Six planks of 6 rows each. The top row is lit Tan and the bottom row is shadowed Cedar.
    for (int row = 0; row < 6; ++row) {
        const int y0 = row * 6;
        for (int x = 0; x < kTile; ++x) {
            wput(c, x, y0, Tan);
            wput(c, x, y0 + 5, Cedar);
        }
        // Each plank's end joint sits 13 columns further right than the one above, wrapped: rows 0
        // to 3 get seams at 0, 13, 26 and 3, so the joints stagger like laid boards.
        const int seam = (row * 13) % kTile;
        for (int j = 0; j < 6; ++j)
            wput(c, seam, y0 + j, Cedar);
        // One highlight pixel just right of the seam, on the plank's second row.
        wput(c, seam + 1, y0 + 1, Tan);
        for (int k = 0; k < 3; ++k)
            wput(c, rng.range(0, 35), y0 + rng.range(2, 3), Ochre);
    }
}

void stoneFloor(QImage& c) {
    fill(c, Grey);
    // Four 18 x 18 flagstones. These calls use put, not wput, since every mark stays inside the
    // cell.
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 2; ++bx) {
            const int x0 = bx * 18, y0 = by * 18;
            // Each flag gets a Dim outer edge, a Steel line just inside on its top and left, and
            // Dim on its right and bottom. Flag 0 ends Dim at x = 17 and flag 1 starts Dim at x =
            // 18, so each joint is two dark pixels wide, including the joint across the tile edge
            // (35 and 0).
            for (int k = 0; k < 18; ++k) {
                put(c, x0 + k, y0, Dim);
                put(c, x0, y0 + k, Dim);
                put(c, x0 + k, y0 + 1, Steel);
                put(c, x0 + 1, y0 + k, Steel);
                put(c, x0 + k, y0 + 17, Dim);
                put(c, x0 + 17, y0 + k, Dim);
            }
            // Ash marks the corner where four joints meet.
            put(c, x0, y0, Ash);
        }
    Rng rng(15);
    // Wear specks are kept in 3..32 so they stay off the joints.
    for (int i = 0; i < 10; ++i)
        put(c, rng.range(3, 32), rng.range(3, 32), Dim);
}

// ---- Plain ground tiles.

void drawDirtPath(QImage& c) {
    // These plain draw functions give the table one entry per ground, and the helpers stay
    // callable by the object tiles.
    dirt(c);
}
void drawCobbles(QImage& c) {
    cobbles(c);
}
void drawSnow(QImage& c) {
    snow(c);
}
void drawSand(QImage& c) {
    sand(c);
}
void drawGrass(QImage& c) {
    grass(c);
}
void drawCaveFloor(QImage& c) {
    caveFloor(c);
}
void drawAshGround(QImage& c) {
    ashGround(c);
}
void drawWoodFloor(QImage& c) {
    woodFloor(c);
}
void drawStoneFloor(QImage& c) {
    stoneFloor(c);
}

void drawWater(QImage& c) {
    // Open water, seamless: a pond or river is many of these side by side
    // and above one another, so no edge of the tile may show.
    fill(c, Royal);
    Rng rng(3);
    // Crest trace: len 4 at (5, 10) puts Sky at (5,11) and (8,11), Cyan at (6,10) and (7,10), and
    // a Blue trough along row 12 from x 5 to 8.
    for (int i = 0; i < 10; ++i) {
        // Little wave crests: a light arc over a dark trough.
        const int x = rng.range(0, 35), y = rng.range(0, 35), len = rng.range(4, 7);
        for (int k = 0; k < len; ++k) {
            const bool end = k == 0 || k == len - 1;
            wput(c, x + k, y + (end ? 1 : 0), end ? Sky : Cyan);
            wput(c, x + k, y + 2, Blue);
        }
    }
    // Glints: one White pixel with Cyan beside it.
    for (int i = 0; i < 3; ++i) {
        const int x = rng.range(0, 35), y = rng.range(0, 35);
        wput(c, x, y, White);
        wput(c, x + 1, y, Cyan);
    }
}

void drawLava(QImage& c) {
    // Molten rock: dark crust plates floating on bright seams of melt.
    fill(c, Red);
    Rng rng(41);
    // Six random centres. Every pixel is coloured by how it lies relative to the two nearest
    // centres.
    std::vector<std::pair<int, int>> seeds;
    for (int i = 0; i < 6; ++i)
        seeds.emplace_back(rng.range(0, kTile - 1), rng.range(0, kTile - 1));
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // d1 and d2 track the smallest and second-smallest distance. Starting them at 1e9
            // means the first measurement always replaces d1.
            double d1 = 1e9, d2 = 1e9;
            for (auto [sx, sy] : seeds)
                for (int ox = -1; ox <= 1; ++ox)
                    for (int oy = -1; oy <= 1; ++oy) {
                        // Each centre is also measured at its eight copies one cell away, so
                        // distances are taken on the wrapped cell and the cracks run on across
                        // tile edges. A centre at x = 34 is 3 away from x = 1, through its copy at
                        // -2.
                        const double d = std::hypot(x - sx - ox * kTile, y - sy - oy * kTile);
                        // A new nearest moves the old nearest into second place. Otherwise the
                        // distance may still beat the second.
                        if (d < d1) {
                            d2 = d1;
                            d1 = d;
                        } else if (d < d2) {
                            d2 = d;
                        }
                    }
            int col = Plum;
            // d2 - d1 is small near the border between two plates, so melt glows brightest at the
            // seams. For example, distances 5.0 and 5.8 differ by 0.8, giving Yellow; 7 and 10
            // differ by 3, giving Red; wider gaps stay crust, and pixels within 2.5 of a centre
            // become a Cedar knot.
            if (d2 - d1 < 1.4)
                col = Yellow;
            else if (d2 - d1 < 3.0)
                col = Orange;
            else if (d2 - d1 < 4.4)
                col = Red;
            else if (d1 < 2.5)
                col = Cedar;
            put(c, x, y, col);
        }
    // A few White sparks, placed after the field.
    for (int i = 0; i < 4; ++i)
        wput(c, rng.range(0, 35), rng.range(0, 35), White);
}

void drawCarpet(QImage& c) {
    fill(c, Red);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // The diamond repeats every 12 pixels, three times across the cell, so it tiles
            // seamlessly. dx and dy are the distances from each 12-pixel block's centre at 6: (6,
            // 1) has dx 0 and dy 5, so it lands on the Rose outline.
            const int dx = std::abs((x % 12) - 6), dy = std::abs((y % 12) - 6);
            // dx + dy of 5 traces the Rose diamond and 1 its Yellow core ring. Past 7, in the
            // block corners, a Plum checker on even x + y.
            if (dx + dy == 5)
                put(c, x, y, Rose);
            else if (dx + dy == 1)
                put(c, x, y, Yellow);
            else if ((x + y) % 2 == 0 && dx + dy > 7)
                put(c, x, y, Plum);
        }
}

void drawChecker(QImage& c) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // Squares 9 pixels wide, four across. Integer division picks the square and the parity
            // of the sum alternates dark and light.
            const bool dark = ((x / 9) + (y / 9)) % 2;
            int col = dark ? Navy : Ice;
            // Each square's first row and column is a grout line, darker or lighter to match the
            // square.
            if (x % 9 == 0 || y % 9 == 0)
                col = dark ? Ink : White;
            put(c, x, y, col);
        }
}

void drawFlowers(QImage& c) {
    grass(c);
    Rng rng(8);
    const int petals[] = {Rose, Yellow, White, Pink, Sky};
    for (int i = 0; i < 7; ++i) {
        // Seven flowers in three loose columns (x from 3, 14 or 25, plus up to 5) and rows
        // stepping 5 down. For i = 4: x is 14..19 and y starts at 3 + 20 = 23.
        const int x = 3 + (i % 3) * 11 + rng.range(0, 5), y = 3 + (i * 5) % 30 + rng.range(0, 3);
        const int p = petals[rng.range(0, 4)];
        // Stem two pixels under the centre, then four petals around it.
        wput(c, x, y + 2, Moss);
        wput(c, x - 1, y, p);
        wput(c, x + 1, y, p);
        wput(c, x, y - 1, p);
        wput(c, x, y + 1, p);
        // A yellow flower gets an Orange centre so the centre still stands out.
        wput(c, x, y, Yellow == p ? Orange : Yellow);
    }
}

void drawTallGrass(QImage& c) {
    grass(c);
    QImage obj = layer();
    Rng rng(26);
    for (int i = 0; i < 11; ++i) {
        const int x = rng.range(3, 32), y = rng.range(10, 33), h = rng.range(5, 9);
        // (k * lean) / 3 truncates toward zero, so a leaning blade shifts one column every three
        // pixels: with lean 1, k = 0..2 stay at x and k = 3..5 move to x + 1; with lean -1, k = 3
        // moves to x - 1.
        const int lean = rng.range(-1, 1);
        for (int k = 0; k < h; ++k) {
            const int xx = x + (k * lean) / 3;
            // The top two pixels of a blade are Lime, the bottom two Moss, the rest Green.
            put(obj, xx, y - k, k > h - 3 ? Lime : (k < 2 ? Moss : Green));
        }
        put(obj, x + 1, y, Moss);
        put(obj, x - 1, y - 1, Moss);
    }
    // Outlined in Moss, which blends the tufts into the grass.
    outline(obj, Moss);
    blit(c, obj, 0, 0);
    // Two tiny flowers drawn after the blades so no blade covers them.
    put(c, 9, 9, White);
    put(c, 8, 9, Yellow);
    put(c, 26, 14, Yellow);
    put(c, 27, 14, White);
}

void drawBridge(QImage& c) {
    fill(c, Tan);
    // Six planks, 6 wide, running from row 3 to 32: a Cedar seam, a Peach lit edge, Tan face and
    // an Ochre shaded edge.
    for (int i = 0; i < 6; ++i) {
        const int x0 = i * 6;
        for (int y = 3; y < 33; ++y) {
            put(c, x0, y, Cedar);
            for (int k = 1; k < 6; ++k)
                put(c, x0 + k, y, k == 1 ? Peach : (k == 5 ? Ochre : Tan));
        }
        // A two-pixel knot in the middle of each plank. Its height (8 + i*7 % 20) varies from
        // plank to plank.
        put(c, x0 + 3, 8 + (i * 7) % 20, Ochre);
        put(c, x0 + 3, 9 + (i * 7) % 20, Ochre);
    }
    // The rails fill rows 0..2 and 33..35 across the full width, so neighbouring bridge cells join
    // left to right.
    for (int x = 0; x < kTile; ++x) {
        // Rails along both edges.
        put(c, x, 0, Ink);
        put(c, x, 1, Rope);
        put(c, x, 2, Cedar);
        put(c, x, 33, Rope);
        put(c, x, 34, Cedar);
        put(c, x, 35, Ink);
    }
    // Two posts per rail, drawn last so they sit over the rail rows.
    for (int px : {4, 22})
        for (int y : {0, 1, 2, 33, 34, 35})
            for (int k = 0; k < 4; ++k)
                put(c, px + k, y, k == 0 ? Ink : (k == 1 ? Tan : Cedar));
}

void drawCactus(QImage& c) {
    sand(c);
    // The shadow goes on the sand before the cactus, so the plant covers its upper part.
    shadowUnder(c, 20, 32, 10, 3, Ochre);
    QImage obj = layer();
    Shape body(kTile, kTile);
    body.ellipse(18, 8.5, 4.5, 4.5).rect(14, 8, 9, 25);
    Shape arms(kTile, kTile);
    arms.ellipse(8.5, 9, 2.5, 3).rect(6, 9, 5, 9).rect(6, 15, 10, 4);
    arms.ellipse(27.5, 5, 2.5, 3).rect(25, 5, 5, 12).rect(20, 13, 10, 4);
    // Arms are painted first, so the body painted after covers where they join.
    paint(obj, arms, kCactus, {1, 1, false});
    paint(obj, body, kCactus, {2, 2, false});
    for (int y = 6; y < 31; y += 3) {
        put(obj, 16, y, Moss);
        put(obj, 19, y + 1, Moss);
    }
    // Spine tips in Peach, set just outside the body and arm edges.
    const int spines[][2] = {{13, 12}, {23, 15}, {13, 22}, {23, 25}, {5, 11}, {30, 8}, {17, 3}, {13, 28}};
    for (auto& s : spines)
        put(obj, s[0], s[1], Peach);
    // A small flower on the crown.
    put(obj, 18, 3, Rose);
    put(obj, 19, 4, Pink);
    stamp(c, obj);
}

void drawSnowPine(QImage& c) {
    snow(c);
    shadowUnder(c, 19, 32.5, 11, 3, Steel);
    QImage obj = layer();
    // Trunk first, so the tiers cover all of it but the foot.
    paint(obj, Shape(kTile, kTile).rect(16, 27, 5, 6), kWood, {1, 1, false});
    // Each tier is {apex offset, base row, half-width}, from top to bottom. Each lower tier is
    // painted after the one above and covers that tier's lower edge.
    const double tiers[][3] = {{5, 16, 9}, {11, 23, 12}, {17, 30, 15}};
    for (auto& t : tiers) {
        Shape tier(kTile, kTile);
        // The triangle's apex is 4 rows above t[0], and its base spans 18.5 ± t[2] on row t[1].
        tier.poly({{18.5, t[0] - 4}, {18.5 + t[2], t[1]}, {18.5 - t[2], t[1]}});
        paint(obj, tier, kPine, {1, 2, false});
        Shape cap(kTile, kTile);
        // The snow cap is a narrower triangle (0.55 of the tier's half-width) from the same apex
        // down to row t[0] + 3.
        cap.poly({{18.5, t[0] - 4}, {18.5 + t[2] * 0.55, t[0] + 3}, {18.5 - t[2] * 0.55, t[0] + 3}});
        paint(obj, cap, kSnow, {1, 0, false});
        // White dots along the base. For the top tier (half-width 9), k runs -7, -4, -1, 2, 5,
        // putting dots at x 11, 14, 17, 20, 23 on row 15.
        for (int k = -int(t[2]) + 2; k < int(t[2]) - 1; k += 3)
            put(obj, 18 + k, int(t[1]) - 1, White);
    }
    stamp(c, obj);
}

void drawRock(QImage& c) {
    // Ink fills the gaps between boulders, so no ground shows through.
    fill(c, Ink);
    // Boulders fill the whole cell so the rock joins neighbouring rocks and
    // sits on cave floor and volcanic ground alike.
    const double stones[][4] = {{9, 9, 10, 9}, {27, 8, 10, 9}, {7, 27, 9, 9}, {20, 22, 9, 8}, {30, 28, 8, 8}};
    QImage obj = layer();
    for (auto& s : stones) {
        Shape b(kTile, kTile);
        b.ellipse(s[0], s[1], s[2], s[3]);
        // Boulders are painted in order and later ones overlap earlier ones. Each gets two Steel
        // pixels up and to the left of its centre.
        paint(obj, b, kRock, {2, 2, true});
        put(obj, int(s[0]) - 3, int(s[1]) - 4, Steel);
        put(obj, int(s[0]) - 2, int(s[1]) - 4, Steel);
    }
    // blit, not stamp: the Ink background already separates the stones, so no outline is added.
    blit(c, obj, 0, 0);
    for (int k = 0; k < 4; ++k)
        put(c, 24 + k, 21 + k, Ink);
}

// A tree three cells tall, cut into top, middle and trunk.
QImage wholeTree() {
    // One image three cells tall. The crown fills the top two cells and spills into the third, and
    // the trunk runs from row 70 down to the roots at 104.
    QImage t = blank(kTile, kTile * 3);
    auto sh = [] { return Shape(kTile, kTile * 3); };
    paint(t, sh().rect(14, 70, 9, 34).poly({{11, 104}, {26, 104}, {22, 96}, {15, 96}}), kWood, {2, 2, false});
    const double blobs[][4] = {{18, 16, 14, 13}, {8.5, 32, 8.5, 11}, {27.5, 30, 8.5, 11}, {18, 44, 17, 16},
                               {9, 58, 9, 10},   {27, 58, 9, 10},    {18, 64, 13, 9}};
    // All blobs join into one crown shape, painted once, so shading and outline treat it as a
    // single mass.
    Shape crown = sh();
    for (auto& b : blobs)
        crown.ellipse(b[0], b[1], b[2], b[3]);
    paint(t, crown, kCrown, {2, 3, false});
    // Leaf clumps give the crown some depth.
    Rng rng(37);
    for (int i = 0; i < 40; ++i) {
        const int x = rng.range(4, 31), y = rng.range(6, 68);
        // A clump is kept only if its point and the points two pixels along both diagonals lie
        // inside the crown, so clumps never touch the crown's outline.
        if (!crown.at(x, y) || !crown.at(x + 2, y + 2) || !crown.at(x - 2, y - 2))
            continue;
        put(t, x, y, Slate);
        put(t, x + 1, y, Slate);
        put(t, x - 1, y - 1, Green);
    }
    // The whole tree is outlined before it is cut, so the outline lines up across the three
    // stacked cells.
    outline(t);
    return t;
}

void treePart(QImage& c, int part) {
    grass(c);
    // The ground shadow goes only under the trunk cell.
    if (part == 2)
        shadowUnder(c, 19, 33, 13, 3, Moss);
    // The whole tree is rebuilt on each call and the three parts cut from it.
    const QImage t = wholeTree();
    QPainter p(&c);
    // Copies the cell-high band for this part: part 2 takes source rows 72..107.
    p.drawImage(0, 0, t, 0, part * kTile, kTile, kTile);
}
void drawTreeTop(QImage& c) {
    treePart(c, 0);
}
void drawTreeMiddle(QImage& c) {
    treePart(c, 1);
}
void drawTreeTrunk(QImage& c) {
    treePart(c, 2);
}

void drawBush(QImage& c) {
    grass(c);
    shadowUnder(c, 19, 31, 17, 4, Moss);
    QImage obj = layer();
    Shape b(kTile, kTile);
    // The rectangle flattens the bush's lower half so it sits squarely on the ground and lines up
    // in a hedge.
    b.ellipse(9, 20, 9, 10).ellipse(27, 20, 9, 10).ellipse(18, 14, 12, 11).rect(1, 20, 35, 11);
    paint(obj, b, kHedge, {2, 3, false});
    // Each berry is a Rose pixel with a Red pixel to its right.
    const int berries[][2] = {{9, 16}, {22, 11}, {28, 22}, {14, 24}, {20, 19}};
    for (auto& q : berries) {
        put(obj, q[0], q[1], Rose);
        put(obj, q[0] + 1, q[1], Red);
    }
    stamp(c, obj);
}

void drawFenceH(QImage& c) {
    grass(c);
    QImage obj = layer();
    Shape rails(kTile, kTile);
    // The rails span the full width so they meet the next fence cell.
    rails.rect(0, 12, 36, 4).rect(0, 22, 36, 4);
    paint(obj, rails, kWood, {1, 1, false});
    // Posts at x 7 and 25, each with a rounded top.
    for (int px : {7, 25}) {
        Shape post(kTile, kTile);
        post.rect(px, 7, 5, 25).ellipse(px + 2.5, 7.5, 2.5, 2);
        paint(obj, post, kWood, {1, 1, false});
    }
    outline(obj);
    // The rails run on into the neighbours, so no outline on the cell's sides.
    for (int y : {12, 13, 14, 15, 22, 23, 24, 25}) {
        put(obj, 0, y, y == 12 || y == 22 ? Tan : Rope);
        put(obj, 35, y, Cedar);
    }
    blit(c, obj, 0, 0);
    // Small shadows at the post feet, drawn after the fence.
    shadowUnder(c, 9.5, 33, 4, 1.2, Moss);
    shadowUnder(c, 27.5, 33, 4, 1.2, Moss);
}

void drawFenceV(QImage& c) {
    grass(c);
    QImage obj = layer();
    // The rail runs the full height so it meets the fence cells above and below.
    paint(obj, Shape(kTile, kTile).rect(15, 0, 6, 36), kWood, {1, 1, false});
    for (int py : {2, 20}) {
        Shape post(kTile, kTile);
        post.rect(14, py, 8, 11).ellipse(18, py + 0.5, 4, 2);
        paint(obj, post, kWood, {1, 1, false});
        // A lighter oval on each post gives it a flat top seen from above.
        paint(obj, Shape(kTile, kTile).ellipse(18, py + 0.5, 3, 1.5), kPale, {0, 0, false});
    }
    outline(obj);
    // Repaints the rail's top and bottom rows after outline(), removing the edge lines so the
    // upright fence joins its neighbours.
    for (int x = 15; x < 21; ++x) {
        put(obj, x, 0, x == 15 ? Tan : Rope);
        put(obj, x, 35, x == 15 ? Tan : Rope);
    }
    blit(c, obj, 0, 0);
    // Shadows to the right of each post.
    shadowUnder(c, 23, 13, 1.5, 2, Moss);
    shadowUnder(c, 23, 31, 1.5, 2, Moss);
}

// ---- Buildings, outside.

void stoneWall(QImage& c) {
    // The Ash fill is left as one pixel of mortar between the blocks.
    fill(c, Ash);
    for (int row = 0; row < 4; ++row) {
        // Four courses 9 high. Every other course shifts by half a 12-pixel block, and 3 blocks
        // span 36.
        const int y0 = row * 9, off = (row % 2) * 6;
        // Starting at col -1 lets the shifted rows fill their left edge: with offset 6, block -1
        // covers x -6..4, which wraps to 30..35 and 0..4.
        for (int col = -1; col < 3; ++col) {
            const int x0 = col * 12 + off;
            for (int j = 0; j < 8; ++j)
                for (int k = 0; k < 11; ++k) {
                    // Light top and left edges, dark bottom and right.
                    int colr = Grey;
                    if (j == 0 || k == 0)
                        colr = Steel;
                    else if (j == 7 || k == 10)
                        colr = Dim;
                    wput(c, x0 + k, y0 + j, colr);
                }
        }
    }
    Rng rng(5);
    // Dim specks, kept in 2..33.
    for (int i = 0; i < 8; ++i)
        put(c, rng.range(2, 33), rng.range(2, 33), Dim);
}

void plasterWall(QImage& c) {
    fill(c, Peach);
    Rng rng(25);
    // Plaster specks stay in rows 4..26, between the beam and the footing.
    for (int i = 0; i < 14; ++i)
        put(c, rng.range(0, 35), rng.range(4, 26), Tan);
    for (int x = 0; x < kTile; ++x) {
        // Timber beam under the eaves and a stone footing.
        put(c, x, 0, Ink);
        for (int y = 1; y < 4; ++y)
            put(c, x, y, y == 1 ? Rope : Cedar);
        // The footing starts with an Ink row at 28, and a Dim course line at 32. Vertical joints
        // shift by 6 between the two courses: on rows 29..31 (y/4 = 7) they fall at x 6, 18, 30;
        // on rows 33..35 (y/4 = 8) at 0, 12, 24.
        for (int y = 28; y < 36; ++y)
            put(c, x, y,
                (y == 28) ? Ink : ((y - 28) % 4 == 0 ? Dim : ((x + (y / 4) * 6) % 12 == 0 ? Dim : Grey)));
    }
    // A timber upright on the left two columns, between beam and footing. Side by side, wall cells
    // show one every 36 pixels.
    for (int y = 4; y < 28; ++y) {
        put(c, 0, y, Cedar);
        put(c, 1, y, Rope);
    }
}

void windowIn(QImage& c, int x0, int y0, int w, int h, bool arched) {
    QImage obj = layer();
    Shape frame(kTile, kTile);
    frame.rect(x0, y0, w, h);
    // The arch is a half-ellipse centred on the frame's top edge, as wide as the frame and w/2.5
    // tall.
    if (arched)
        frame.ellipse(x0 + w / 2.0, y0, w / 2.0, w / 2.5);
    paint(obj, frame, kWood, {1, 1, false});
    Shape glass(kTile, kTile);
    // The glass is inset 2 pixels on every side, and its arch 2 smaller, so a frame border shows
    // all round.
    glass.rect(x0 + 2, y0 + 2, w - 4, h - 4);
    if (arched)
        glass.ellipse(x0 + w / 2.0, y0 + 1, w / 2.0 - 2, w / 2.5 - 2);
    paint(obj, glass, {Navy, Blue, Sky, Cyan}, {2, 2, false});
    // The vertical bar starts at the top of the glass, arch included, and is drawn only where
    // glass is. For the stone window (w 14, y0 12) the arch is 5.6 tall, so the loop starts at 12
    // - 5 + 1 = 8.
    for (int y = y0 - (arched ? int(w / 2.5) : 0) + 1; y < y0 + h - 1; ++y)
        if (glass.at(x0 + w / 2, y))
            put(obj, x0 + w / 2, y, Rope);
    // The horizontal bar across the middle of the glass.
    for (int x = x0 + 2; x < x0 + w - 2; ++x)
        put(obj, x, y0 + h / 2, Rope);
    // A two-pixel diagonal glint in the top-left pane.
    put(obj, x0 + 3, y0 + 3, White);
    put(obj, x0 + 4, y0 + 4, White);
    stamp(c, obj);
}

void drawHouseWall(QImage& c) {
    plasterWall(c);
}

void drawHouseWindow(QImage& c) {
    plasterWall(c);
    // The window's frame covers rows 6..20, and the flower box starts at 21 just under it.
    windowIn(c, 9, 6, 18, 15, false);
    // Flower box under the window.
    QImage obj = layer();
    paint(obj, Shape(kTile, kTile).rect(7, 21, 22, 4), kWood, {1, 1, false});
    // The flowers stand on row 20, on the frame's lower edge. (x / 3) % 2 alternates them: x = 8
    // gives Yellow, x = 11 Rose.
    for (int x = 8; x < 28; x += 3) {
        put(obj, x, 20, (x / 3) % 2 ? Rose : Yellow);
        put(obj, x + 1, 20, Green);
    }
    stamp(c, obj);
}

void drawStoneWall(QImage& c) {
    stoneWall(c);
}

void drawStoneWindow(QImage& c) {
    stoneWall(c);
    windowIn(c, 11, 12, 14, 18, true);
    // A stone sill: a Steel top over a Dim shadow, drawn straight on the cell after the window.
    rect(c, 9, 30, 18, 2, Steel);
    rect(c, 9, 32, 18, 1, Dim);
}

// Columns of half-round clay tiles, each course overlapping the one below.
void roofRows(QImage& c, int firstRow) {
    // Rows above firstRow keep this Red fill, to be covered by the caller.
    fill(c, Red);
    for (int y = firstRow; y < kTile; ++y) {
        // v is the row within a 9-high course, u the column within a 6-wide tile. A roof cell
        // starting at 0 holds four courses and six tiles, so roof cells stack and sit side by side
        // without a break.
        const int v = (y - firstRow) % 9;
        for (int x = 0; x < kTile; ++x) {
            const int u = x % 6;
            // Across one tile: dark Plum edges, Rose on the lit left, Red on the right.
            const int ramp[6] = {Plum, Rose, Rose, Red, Red, Plum};
            int col = ramp[u];
            // A course's top row is a dark lip (Ink at the tile seams), its second row a Peach
            // highlight on the left half, and its last row dark at the seams only.
            if (v == 0)
                col = (u == 0 || u == 5) ? Ink : Plum;
            else if (v == 1)
                col = (u == 0 || u == 5) ? Plum : (u < 3 ? Peach : Rose);
            else if (v == 8 && (u == 0 || u == 5))
                col = Ink;
            put(c, x, y, col);
        }
    }
}

void drawRoof(QImage& c) {
    roofRows(c, 0);
    // The eave's shadow at the bottom.
    for (int x = 0; x < kTile; ++x) {
        // The bottom three rows are replaced by the eave's dark band, cutting the last course
        // short.
        put(c, x, 33, Ink);
        put(c, x, 34, Cedar);
        put(c, x, 35, Ink);
    }
}

void drawRoofRidge(QImage& c) {
    // Courses start at row 9, giving three below the cap.
    roofRows(c, 9);
    // The ridge cap along the top.
    for (int x = 0; x < kTile; ++x) {
        const int cap[9] = {Ink, Plum, Rose, Peach, Rose, Red, Red, Plum, Ink};
        for (int y = 0; y < 9; ++y)
            put(c, x, y, (x % 9 == 0 && y > 1 && y < 8) ? Plum : cap[y]);
    }
}

void drawDoor(QImage& c) {
    stoneWall(c);
    QImage obj = layer();
    Shape frame(kTile, kTile);
    // An arched stone frame, wider than the door, drawn first so the door covers its middle.
    frame.rect(5, 8, 26, 28).ellipse(18, 10, 13, 9);
    paint(obj, frame, kStone, {1, 1, false});
    Shape door(kTile, kTile);
    door.rect(8, 10, 20, 26).ellipse(18, 11, 10, 7);
    paint(obj, door, kWood, {1, 2, false});
    // Dark plank joints, only where the door shape is, so the arch keeps its curve.
    for (int x : {12, 17, 22})
        for (int y = 6; y < 36; ++y)
            if (door.at(x, y))
                put(obj, x, y, Cedar);
    // Two dark iron bands across the door.
    for (int x = 8; x < 28; ++x) {
        put(obj, x, 15, Ink);
        put(obj, x, 28, Ink);
    }
    // A Yellow handle with an Ochre shadow below it.
    put(obj, 24, 22, Yellow);
    put(obj, 24, 23, Ochre);
    outline(obj);
    blit(c, obj, 0, 0);
    // A dark threshold, drawn straight on the cell after the door.
    rect(c, 8, 34, 20, 2, Cedar);
}

void sign(QImage& c, int x0, int y0, int w, int h) {
    QImage obj = layer();
    // A wood border, then a pale face inset two pixels, on one layer outlined together.
    paint(obj, Shape(kTile, kTile).rect(x0, y0, w, h), kWood, {1, 1, true});
    paint(obj, Shape(kTile, kTile).rect(x0 + 2, y0 + 2, w - 4, h - 4), kPale, {1, 1, false});
    outline(obj);
    blit(c, obj, 0, 0);
}

void drawShopSign(QImage& c) {
    plasterWall(c);
    sign(c, 3, 7, 30, 16);
    // "SHOP" in 3 x 5 letters.
    const char* glyphs[4][5] = {{"###", "#..", "###", "..#", "###"},
                                {"#.#", "#.#", "###", "#.#", "#.#"},
                                {"###", "#.#", "#.#", "#.#", "###"},
                                {"###", "#.#", "###", "#..", "#.."}};
    // Letter g starts at x 10 + 4g, so each 3-wide letter has one empty column after it. The four
    // letters cover x 10..24 and rows 12..16, inside the board (x 3..32, y 7..22). Each string is
    // one row of a letter, top to bottom, and '#' marks a Red pixel.
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i)
                if (glyphs[g][j][i] == '#')
                    put(c, 10 + g * 4 + i, 12 + j, Red);
}

void drawSwordSign(QImage& c) {
    stoneWall(c);
    QImage obj = layer();
    Shape shield(kTile, kTile);
    // A rectangle with a triangle below it, making a pointed shield.
    shield.rect(8, 6, 20, 12).poly({{8, 17}, {28, 17}, {18, 31}});
    paint(obj, shield, kBlueCloth, {1, 2, true});
    Shape blade(kTile, kTile);
    // The blade narrows to a point at row 2. The one-pixel rect fills in the tip.
    blade.poly({{17, 4}, {19, 2}, {21, 4}, {21, 26}, {17, 26}}).rect(18, 2, 1, 2);
    paint(obj, blade, kStone, {1, 1, false});
    // Gold crossguard, then the wooden grip below it and a Yellow pommel at row 33.
    paint(obj, Shape(kTile, kTile).rect(12, 24, 14, 3), kGold, {1, 1, false});
    paint(obj, Shape(kTile, kTile).rect(17, 27, 4, 5), kWood, {1, 1, false});
    put(obj, 19, 33, Yellow);
    put(obj, 18, 33, Yellow);
    outline(obj);
    blit(c, obj, 0, 0);
}

void drawFountain(QImage& c) {
    cobbles(c);
    QImage obj = layer();
    Shape basin(kTile, kTile);
    // Stone basin first, then the smaller pool inside it, so a stone rim shows around the water.
    basin.ellipse(18, 21, 16, 12);
    paint(obj, basin, kStone, {1, 2, true});
    Shape pool(kTile, kTile);
    pool.ellipse(18, 20, 12, 8);
    paint(obj, pool, kWater, {1, 1, false});
    // The central pillar with a rounded top, painted over the pool.
    paint(obj, Shape(kTile, kTile).rect(16, 6, 5, 13).ellipse(18.5, 6, 4, 2.5), kStone, {1, 1, false});
    // Cyan spray drops fanning out around the pillar top, with White glints.
    const int spray[][2] = {{14, 5}, {23, 5}, {12, 9}, {25, 9}, {11, 13}, {26, 13}, {18, 2}, {19, 2}};
    for (auto& s : spray)
        put(obj, s[0], s[1], Cyan);
    put(obj, 13, 7, White);
    put(obj, 24, 7, White);
    put(obj, 12, 21, White);
    put(obj, 24, 19, White);
    stamp(c, obj);
}

void drawNoticeBoard(QImage& c) {
    grass(c);
    shadowUnder(c, 18, 33, 14, 2, Moss);
    QImage obj = layer();
    // Legs first, so the board covers their tops.
    paint(obj, Shape(kTile, kTile).rect(7, 18, 3, 15).rect(26, 18, 3, 15), kWood, {1, 1, false});
    paint(obj, Shape(kTile, kTile).rect(4, 4, 28, 19), kWood, {1, 1, true});
    // A cork face inset two pixels in the wood frame.
    paint(obj, Shape(kTile, kTile).rect(6, 6, 24, 15), {Cedar, Ochre, Tan, Peach}, {0, 1, false});
    // Each note is {x, y, width, height, colour}.
    const int notes[][5] = {
        {8, 8, 7, 6, White}, {17, 7, 6, 8, Yellow}, {24, 9, 5, 5, Rose}, {10, 15, 8, 5, Ice}};
    for (auto& n : notes) {
        rect(obj, n[0], n[1], n[2], n[3], n[4]);
        // A grey line of writing on each note's third row, skipping every third pixel (x + y
        // divisible by 3) to look like words.
        for (int x = n[0] + 1; x < n[0] + n[2] - 1; ++x)
            if ((x + n[1]) % 3)
                put(obj, x, n[1] + 2, Grey);
        // A Red pin at the middle of each note's top edge.
        put(obj, n[0] + n[2] / 2, n[1], Red);
    }
    stamp(c, obj);
}

// ---- Inside.

void interiorWall(QImage& c) {
    fill(c, Khaki);
    // The top 24 rows are wallpaper: an Olive stripe every 9 columns, a Moss stripe halfway
    // between, and a Lime dot on it every 6 rows.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int u = x % 9;
            if (u == 0)
                put(c, x, y, Olive);
            else if (u == 4 && (y % 6) == 2)
                put(c, x, y, Lime);
            else if (u == 4)
                put(c, x, y, Moss);
        }
    // Row 0 is Ink. A Tan and Ochre rail at 24..25, then panelling to the bottom.
    for (int x = 0; x < kTile; ++x) {
        put(c, x, 0, Ink);
        put(c, x, 24, Tan);
        put(c, x, 25, Ochre);
        for (int y = 26; y < 36; ++y)
            put(c, x, y, (x % 12 == 0) ? Cedar : (y == 35 ? Ink : (x % 12 == 1 ? Tan : Rope)));
    }
}

void drawInteriorWall(QImage& c) {
    interiorWall(c);
}

void drawInteriorWindow(QImage& c) {
    interiorWall(c);
    windowIn(c, 9, 4, 18, 16, false);
    // A Tan sill under the window.
    rect(c, 7, 20, 22, 2, Tan);
}

void drawFireplace(QImage& c) {
    interiorWall(c);
    QImage obj = layer();
    // Stone surround first, then the wooden mantel across its top.
    paint(obj, Shape(kTile, kTile).rect(3, 8, 30, 28), kStone, {1, 1, true});
    paint(obj, Shape(kTile, kTile).rect(2, 6, 32, 4), kWood, {1, 1, false});
    Shape mouth(kTile, kTile);
    mouth.rect(9, 18, 18, 18).ellipse(18, 18, 9, 6);
    // The firebox is a flat Ink arch. The flames are painted over it.
    paintFlat(obj, mouth, Ink);
    Shape flame(kTile, kTile);
    // A jagged flame outline with several tips, then a smaller, hotter tongue inside it.
    flame.poly({{11, 34}, {14, 22}, {17, 28}, {19, 19}, {22, 27}, {24, 23}, {25, 34}});
    paint(obj, flame, {Red, Red, Orange, Yellow}, {2, 1, false});
    paint(obj, Shape(kTile, kTile).poly({{15, 34}, {18, 26}, {21, 34}}), {Orange, Orange, Yellow, White},
          {1, 0, false});
    // A log along the bottom of the fire.
    paint(obj, Shape(kTile, kTile).rect(10, 33, 16, 2), kWood, {0, 1, false});
    stamp(c, obj);
}

void drawCounter(QImage& c) {
    fill(c, Rope);
    for (int x = 0; x < kTile; ++x) {
        // The top surface covers rows 0..11: a Cedar edge, a Peach lit band on rows 1..2, Tan, and
        // Cedar at the front edge.
        for (int y = 0; y < 12; ++y)
            put(c, x, y, y == 0 ? Cedar : (y < 3 ? Peach : (y == 11 ? Cedar : Tan)));
        // An Ink lip between the top and the front.
        put(c, x, 12, Ink);
        for (int y = 13; y < 36; ++y) {
            // The front is 12-wide panels, three per cell so counters join left to right: a Cedar
            // joint, a Tan highlight, and recessed lines at rows 16 and 31 across columns 3..9.
            const int u = x % 12;
            int col = Rope;
            if (u == 0)
                col = Cedar;
            else if (u == 1)
                col = Tan;
            else if (y == 16 || y == 31)
                col = (u > 2 && u < 10) ? Cedar : Rope;
            put(c, x, y, col);
        }
        put(c, x, 35, Ink);
    }
    // Two small items on the countertop.
    put(c, 8, 6, White);
    put(c, 9, 6, Steel);
    put(c, 26, 7, Ochre);
    put(c, 27, 7, Ochre);
}

void drawDesk(QImage& c) {
    fill(c, Cedar);
    for (int x = 0; x < kTile; ++x) {
        // A lit top surface ending in an Ink edge at row 11, then a dark Cedar front.
        for (int y = 0; y < 12; ++y)
            put(c, x, y, y == 0 ? Ink : (y < 2 ? Tan : (y == 11 ? Ink : Rope)));
        for (int y = 12; y < 36; ++y)
            put(c, x, y, y == 35 ? Ink : Cedar);
    }
    QImage obj = layer();
    // Banner with the tournament's star.
    Shape banner(kTile, kTile);
    // The banner hangs on the front and ends in a point at row 34.
    banner.rect(6, 12, 24, 16).poly({{6, 28}, {30, 28}, {18, 34}});
    paint(obj, banner, kCloth, {1, 1, true});
    Shape star(kTile, kTile);
    star.poly(
        {{18, 15}, {20, 20}, {25, 20}, {21, 23}, {23, 28}, {18, 25}, {13, 28}, {15, 23}, {11, 20}, {16, 20}});
    paint(obj, star, kGold, {1, 1, false});
    // A trophy and papers on the desk.
    Shape cup(kTile, kTile);
    // A gold cup on the top's right: bowl, stem and base.
    cup.ellipse(27, 3, 4, 3).rect(26, 5, 3, 3).rect(24, 8, 7, 2);
    paint(obj, cup, kGold, {1, 1, false});
    // A paper sheet with four Grey marks of writing.
    paint(obj, Shape(kTile, kTile).rect(5, 3, 8, 6), {Steel, Steel, White, White}, {0, 1, false});
    put(obj, 7, 5, Grey);
    put(obj, 8, 5, Grey);
    put(obj, 10, 5, Grey);
    put(obj, 7, 7, Grey);
    stamp(c, obj);
}

void shelfFrame(QImage& c) {
    fill(c, Cedar);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            int col = Plum;
            // Side posts are 3 wide and the top 2 high, with Ink on their outermost line. Inside,
            // a Plum back.
            if (x < 3 || x > 32 || y < 2)
                col = (x == 0 || x == 35 || y == 0) ? Ink : Rope;
            else if (y % 11 == 0 || y % 11 == 1)
                col = (y % 11 == 0) ? Tan : Rope;
            put(c, x, y, col);
        }
}

void drawBookshelf(QImage& c) {
    shelfFrame(c);
    Rng rng(64);
    const int spines[] = {Red, Navy, Moss, Ochre, Purple, Blue, Rose, Teal};
    for (int shelf = 0; shelf < 3; ++shelf) {
        // Items stand on rows 10, 21 and 32, just above each board.
        const int base = shelf * 11 + 10;
        int x = 3;
        while (x < 32) {
            // Widths 2..3 and heights 5..8, drawn from the Rng with a colour for each book.
            const int w = rng.range(2, 3), h = rng.range(5, 8), col = spines[rng.range(0, 7)];
            // A book that would end past column 32 is left out. For example x 30 with w 3 still
            // fits (30..32), while x 31 with w 3 does not.
            if (x + w > 33)
                break;
            for (int k = 0; k < w; ++k)
                for (int j = 0; j < h; ++j)
                    put(c, x + k, base - j, k == 0 ? Peach : (k == w - 1 ? Ink : col));
            // A Yellow label pixel near the top of each spine.
            put(c, x + 1, base - h + 2, Yellow);
            x += w;
            // A gap of two now and then.
            if (rng.chance(15))
                x += 2;
        }
    }
}

void drawSnackShelf(QImage& c) {
    shelfFrame(c);
    for (int shelf = 0; shelf < 3; ++shelf) {
        const int base = shelf * 11 + 10;
        for (int i = 0; i < 5; ++i) {
            const int x = 4 + i * 6;
            // (shelf + i) % 3 picks the item, so the pattern shifts one place per shelf: shelf 0
            // starts with corn, shelf 1 with a jar.
            if ((shelf + i) % 3 == 0) {
                // Corn cob.
                for (int j = 0; j < 7; ++j)
                    for (int k = 0; k < 3; ++k)
                        put(c, x + k, base - j, (j + k) % 2 ? Yellow : Ochre);
                put(c, x + 3, base - 1, Green);
                put(c, x + 3, base - 2, Lime);
            } else if ((shelf + i) % 3 == 1) {
                // Jar of seeds.
                for (int j = 0; j < 7; ++j)
                    for (int k = 0; k < 5; ++k)
                        put(c, x + k, base - j, j == 6 ? Red : (k == 0 ? White : (j % 2 ? Tan : Ochre)));
            } else {
                // Sack.
                for (int j = 0; j < 6; ++j)
                    for (int k = 0; k < 5; ++k)
                        if (!(j == 5 && (k == 0 || k == 4)))
                            put(c, x + k, base - j, k == 0 ? Peach : (k == 4 ? Rope : Tan));
                put(c, x + 2, base - 6, Cedar);
            }
        }
    }
}

void drawBed(QImage& c) {
    woodFloor(c);
    QImage obj = layer();
    // The bed frame nearly fills the cell, then the pillow at the head.
    paint(obj, Shape(kTile, kTile).rect(3, 1, 30, 34), kWood, {1, 1, true});
    paint(obj, Shape(kTile, kTile).rect(5, 4, 26, 7), {Steel, Steel, White, White}, {1, 1, false});
    paint(obj, Shape(kTile, kTile).rect(4, 13, 28, 21), kBlueCloth, {1, 2, false});
    // A White fold line across the blanket's top row.
    for (int x = 4; x < 32; ++x)
        put(obj, x, 13, White);
    // Sky dots 4 apart in rows 4 apart. Every other row shifts by 2: row 16 (16/4 = 4, even)
    // starts at x 6 and row 20 starts at 8.
    for (int y = 16; y < 33; y += 4)
        for (int x = 6; x < 30; x += 4)
            put(obj, x + (y / 4) % 2 * 2, y, Sky);
    stamp(c, obj);
}

void drawTable(QImage& c) {
    woodFloor(c);
    // The shadow sits right of and below the top, as if lit from the upper left.
    shadowUnder(c, 20, 24, 15, 10, Cedar);
    QImage obj = layer();
    // The leg is painted before the top, so only its lower part shows.
    paint(obj, Shape(kTile, kTile).rect(16, 20, 4, 13), kWood, {1, 1, false});
    paint(obj, Shape(kTile, kTile).ellipse(18, 16, 15, 11), kPale, {2, 2, true});
    // A mug with a two-pixel handle to its right and a Rope drink showing.
    paint(obj, Shape(kTile, kTile).rect(20, 9, 5, 6), {Ink, Steel, White, White}, {1, 1, false});
    put(obj, 25, 11, White);
    put(obj, 25, 12, White);
    put(obj, 21, 10, Rope);
    put(obj, 22, 10, Rope);
    // A plate on the left of the table.
    paint(obj, Shape(kTile, kTile).ellipse(11, 16, 4, 2.5), {Grey, Steel, White, White}, {0, 1, false});
    stamp(c, obj);
}

void drawRug(QImage& c) {
    woodFloor(c);
    QImage obj = layer();
    Shape rug(kTile, kTile);
    rug.ellipse(18, 18, 17, 13);
    paint(obj, rug, {Plum, Plum, Purple, Pink}, {0, 0, true});
    Shape inner(kTile, kTile);
    inner.ellipse(18, 18, 13, 9);
    // Three nested ovals: the purple rug, a red field and a gold centre.
    paint(obj, inner, {Rose, Rose, Red, Rose}, {0, 0, true});
    paint(obj, Shape(kTile, kTile).ellipse(18, 18, 6, 3.5), kGold, {0, 0, true});
    // A rug lies flat, so it gets no outline.
    stamp(c, obj, false);
}

void drawServiceMat(QImage& c) {
    // Edge to edge, so it lies on any floor.
    QImage obj = layer();
    // The gold border fills every pixel, so no floor needs to be drawn under the mat.
    paint(obj, Shape(kTile, kTile).rect(0, 0, 36, 36), kGold, {1, 1, true});
    paint(obj, Shape(kTile, kTile).rect(4, 4, 28, 28), kCloth, {1, 1, true});
    Shape star(kTile, kTile);
    star.poly({{18, 9},
               {20.5, 15},
               {27, 15},
               {22, 19},
               {24, 26},
               {18, 22},
               {12, 26},
               {14, 19},
               {9, 15},
               {15.5, 15}});
    paint(obj, star, kGold, {1, 1, false});
    // No outline: the mat reaches the cell's edges.
    stamp(c, obj, false);
}

void drawWarpPad(QImage& c) {
    stoneFloor(c);
    QImage obj = layer();
    // A dark blue disc as the base.
    paint(obj, Shape(kTile, kTile).ellipse(18, 18, 15, 15), {Navy, Navy, Navy, Blue}, {0, 0, true});
    Shape ring(kTile, kTile);
    // A cyan band painted in one flat colour, between radius 13 and 10.5.
    ring.ellipse(18, 18, 13, 13).ellipse(18, 18, 10.5, 10.5, false);
    paintFlat(obj, ring, Cyan);
    Shape core(kTile, kTile);
    core.ellipse(18, 18, 6, 6);
    paint(obj, core, {Royal, Royal, Cyan, White}, {1, 1, false});
    // Eight directions 45 degrees apart, a White spark at radius 8.5 and one at 11.8. int()
    // truncates, so a = 0 gives (26, 18) and (29, 18), and a = 4 gives (9, 18) and (6, 18).
    for (int a = 0; a < 8; ++a) {
        const double ang = a * M_PI / 4;
        put(obj, int(18 + std::cos(ang) * 8.5), int(18 + std::sin(ang) * 8.5), White);
        put(obj, int(18 + std::cos(ang) * 11.8), int(18 + std::sin(ang) * 11.8), White);
    }
    stamp(c, obj, false);
}

void stairs(QImage& c, bool up) {
    if (up) {
        // Wooden steps climbing toward the top, lit more the higher they
        // go, under a bright landing and between banisters.
        fill(c, Rope);
        for (int step = 0; step < 6; ++step) {
            // Six steps of 5 rows from row 4. Each has 3 tread rows, a riser row and a Cedar
            // shadow row, so step 0 covers 4..8 and step 5 covers 29..33. Lower step numbers,
            // nearer the top, get the lighter colours.
            const int y0 = 4 + step * 5, level = step;
            const int tread = level < 2 ? Peach : (level < 4 ? Tan : Rope);
            const int riser = level < 2 ? Tan : (level < 4 ? Rope : Cedar);
            for (int x = 4; x < 32; ++x) {
                for (int y = y0; y < y0 + 3; ++y)
                    put(c, x, y, tread);
                put(c, x, y0 + 3, riser);
                put(c, x, y0 + 4, Cedar);
            }
        }
        // The landing covers rows 0..3, with a Peach edge on row 3.
        rect(c, 4, 0, 28, 4, White);
        rect(c, 4, 3, 28, 1, Peach);
        // Banisters on both sides, 4 wide, with an Ink line facing the steps.
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < 4; ++x)
                put(c, x, y, x == 3 ? Ink : (x == 1 ? Tan : Rope));
            for (int x = 32; x < 36; ++x)
                put(c, x, y, x == 32 ? Ink : (x == 34 ? Tan : Rope));
        }
        // An arrow on the landing.
        for (int k = 0; k < 4; ++k)
            for (int x = 18 - k; x <= 17 + k; ++x)
                put(c, x, 8 + k, Ochre);
        return;
    }
    // Stone steps sinking into a dark well that narrows away from the viewer.
    fill(c, Ink);
    for (int step = 0; step < 6; ++step) {
        // Each step is 6 rows: 2 tread, 2 riser, and 2 rows left Ink. The inset grows 2 per step,
        // so step 0 spans x 2..33 and step 5 spans 12..23, narrowing into the dark.
        const int y0 = step * 6, inset = 2 + step * 2;
        const int tread = step < 2 ? Steel : (step < 4 ? Grey : Dim);
        const int riser = step < 2 ? Dim : (step < 4 ? Ash : Slate);
        for (int x = inset; x < kTile - inset; ++x) {
            for (int y = y0; y < y0 + 2; ++y)
                put(c, x, y, tread);
            for (int y = y0 + 2; y < y0 + 4; ++y)
                put(c, x, y, riser);
        }
    }
    // A lit edge on rows 0..1 where the floor above drops into the stairwell.
    for (int x = 0; x < kTile; ++x) {
        put(c, x, 0, Ice);
        put(c, x, 1, Steel);
    }
}
void drawStairsUp(QImage& c) {
    stairs(c, true);
}
void drawStairsDown(QImage& c) {
    stairs(c, false);
}

// The tops of the thick walls between and around the rooms, seen from above: dark staggered blocks, lit a
// little on their top-left edges, so the space outside a room reads as building and not as a hole.
void drawSolidWall(QImage& c) {
    fill(c, Plum);
    // Blocks of 12 x 9: three across and four down fill the 36-pixel cell exactly, so the wall
    // tiles seamlessly.
    constexpr int kBlockW = 12, kBlockH = 9;
    for (int row = 0; row < kTile / kBlockH; ++row) {
        const int y0 = row * kBlockH;
        // Odd rows move half a block. wput wraps the shifted joints, so row 1 has joints at 6, 18
        // and 30.
        const int shift = (row % 2) * (kBlockW / 2);
        for (int x = 0; x < kTile; ++x) {
            wput(c, x, y0, Ink);
            // An Ink mortar row on top of each course, then a Cedar lit row below it except where
            // it meets a joint.
            wput(c, x, y0 + 1, (x + shift) % kBlockW == 0 ? Ink : Cedar);
        }
        for (int bx = 0; bx < kTile; bx += kBlockW)
            for (int y = y0; y < y0 + kBlockH; ++y) {
                // Ink vertical joints. The column right of each one is lit Cedar on the block's
                // rows 2..3 (kBlockH / 2 is 4) and Plum below.
                wput(c, bx + shift, y, Ink);
                if (y > y0 + 1)
                    wput(c, bx + shift + 1, y, (y - y0) < kBlockH / 2 ? Cedar : Plum);
            }
    }
    // Scattered Ink pits.
    Rng rng(78);
    for (int i = 0; i < 14; ++i)
        wput(c, rng.range(0, kTile - 1), rng.range(0, kTile - 1), Ink);
}

void drawCrates(QImage& c) {
    woodFloor(c);
    shadowUnder(c, 20, 31, 15, 4, Cedar);
    QImage obj = layer();
    Shape crate(kTile, kTile);
    crate.rect(2, 12, 19, 20);
    paint(obj, crate, kPale, {1, 1, true});
    Shape slats(kTile, kTile);
    // Two one-pixel diagonals form a double brace, and a horizontal band crosses the crate's
    // middle.
    slats.line(3, 13, 19, 30).line(4, 13, 20, 29).rect(3, 21, 17, 2);
    paintFlat(obj, slats, Rope);
    Shape barrel(kTile, kTile);
    barrel.ellipse(26.5, 20, 8, 12);
    paint(obj, barrel, kWood, {2, 2, true});
    // Grey hoops on rows 13 and 26, only inside the barrel.
    for (int y : {13, 26})
        for (int x = 19; x < 35; ++x)
            if (barrel.at(x, y))
                put(obj, x, y, Grey);
    // A pale oval lid on top of the barrel.
    paint(obj, Shape(kTile, kTile).ellipse(26.5, 10, 6.5, 2.5), kPale, {1, 0, false});
    stamp(c, obj);
}

void drawPottedPlant(QImage& c) {
    woodFloor(c);
    shadowUnder(c, 20, 32, 9, 3, Cedar);
    QImage obj = layer();
    Shape leaves(kTile, kTile);
    // Leaves first, so the pot painted after covers their base.
    leaves.ellipse(18, 12, 9, 8).ellipse(11, 16, 6, 5).ellipse(25, 16, 6, 5).ellipse(18, 6, 5, 5);
    paint(obj, leaves, kLeaf, {1, 2, false});
    Shape pot(kTile, kTile);
    pot.poly({{10, 21}, {26, 21}, {23, 33}, {13, 33}});
    paint(obj, pot, kClay, {1, 2, false});
    // The pot's rim is a wider band across its top.
    paint(obj, Shape(kTile, kTile).rect(9, 20, 18, 3), kClay, {1, 1, false});
    put(obj, 16, 9, Rose);
    put(obj, 22, 13, Rose);
    put(obj, 12, 15, Yellow);
    stamp(c, obj);
}

void drawDummy(QImage& c) {
    stoneFloor(c);
    shadowUnder(c, 19, 33, 8, 2, Dim);
    QImage obj = layer();
    // Post and base, then the crossbar for arms, then the round body and head.
    paint(obj, Shape(kTile, kTile).rect(16, 20, 4, 14).rect(12, 32, 12, 2), kWood, {1, 1, false});
    paint(obj, Shape(kTile, kTile).rect(6, 11, 24, 4), kPale, {1, 1, false});
    paint(obj, Shape(kTile, kTile).ellipse(18, 17, 7, 8), {Cedar, Ochre, Tan, Peach}, {1, 2, false});
    paint(obj, Shape(kTile, kTile).ellipse(18, 6, 5, 5), {Cedar, Ochre, Tan, Peach}, {1, 1, false});
    // A red target with a White centre on the body.
    paint(obj, Shape(kTile, kTile).ellipse(18, 17, 4, 4), kCloth, {0, 1, false});
    paint(obj, Shape(kTile, kTile).ellipse(18, 17, 1.6, 1.6), {White, White, White, White}, {0, 0, false});
    // Straw marks: five Ochre pixels in a zigzag below the target, and five along the crossbar
    // from x 6 to 10.
    for (int k = -2; k <= 2; ++k) {
        put(obj, 18 + k, 22 + (k % 2 == 0 ? 0 : 1), Ochre);
        put(obj, 6 + (k + 2), 10, Ochre);
    }
    stamp(c, obj);
}

void drawArmorRack(QImage& c) {
    stoneFloor(c);
    shadowUnder(c, 19, 33, 12, 2, Dim);
    QImage obj = layer();
    paint(obj, Shape(kTile, kTile).rect(17, 4, 3, 29).rect(9, 31, 19, 3), kWood, {1, 1, false});
    Shape plate(kTile, kTile);
    // A tapered breastplate with rounded shoulder ellipses at both top corners.
    plate.poly({{10, 9}, {27, 9}, {25, 24}, {12, 24}}).ellipse(10, 10, 4, 3).ellipse(27, 10, 4, 3);
    paint(obj, plate, kStone, {2, 2, true});
    paint(obj, Shape(kTile, kTile).ellipse(18.5, 5.5, 4, 3.5), kStone, {1, 1, true});
    // A Dim seam down the middle of the breastplate.
    for (int y = 12; y < 22; ++y)
        put(obj, 18, y, Dim);
    Shape shield(kTile, kTile);
    // A small pointed shield leaning on the right, with a yellow emblem.
    shield.rect(24, 15, 9, 8).poly({{24, 22}, {33, 22}, {28.5, 30}});
    paint(obj, shield, kBlueCloth, {1, 1, true});
    put(obj, 28, 19, Yellow);
    put(obj, 29, 19, Yellow);
    put(obj, 28, 20, Yellow);
    stamp(c, obj);
}

void drawButcherBlock(QImage& c) {
    stoneFloor(c);
    shadowUnder(c, 20, 30, 15, 5, Dim);
    QImage obj = layer();
    paint(obj, Shape(kTile, kTile).rect(4, 14, 28, 16), kWood, {1, 2, true});
    paint(obj, Shape(kTile, kTile).ellipse(18, 14, 14, 6), kPale, {1, 1, true});
    // Growth rings at radius 2, 5, 8 and 11, squashed to 0.42 of their height to match the top's
    // oval. Of 24 angle steps of 15 degrees, only even ones are drawn, so each ring has 12 dots; r
    // = 11 at angle 0 lands on (29, 14).
    for (int r = 2; r < 12; r += 3)
        for (int a = 0; a < 24; ++a) {
            const double ang = a * M_PI / 12;
            const int x = int(18 + std::cos(ang) * r), y = int(14 + std::sin(ang) * r * 0.42);
            if (a % 2 == 0)
                put(obj, x, y, Ochre);
        }
    Shape blade(kTile, kTile);
    // A cleaver blade resting on the block, with a wooden handle and a White glint.
    blade.rect(9, 6, 11, 7);
    paint(obj, blade, kStone, {1, 1, true});
    paint(obj, Shape(kTile, kTile).rect(20, 8, 8, 3), kWood, {0, 1, false});
    put(obj, 11, 8, White);
    stamp(c, obj);
}

void drawTrophyStatue(QImage& c) {
    stoneFloor(c);
    QImage obj = layer();
    // A stone plinth with a narrower step on top.
    paint(obj, Shape(kTile, kTile).rect(6, 24, 24, 10), kStone, {1, 2, true});
    paint(obj, Shape(kTile, kTile).rect(9, 20, 18, 5), kStone, {1, 1, true});
    // A golden chicken on the plinth.
    Shape bird(kTile, kTile);
    // Body, head, and a tail polygon rising up to the left, then two legs, all painted as one gold
    // shape.
    bird.ellipse(17, 14, 8, 6).ellipse(23, 7, 3.5, 3.5).poly({{9, 13}, {5, 4}, {8, 5}, {11, 10}});
    bird.rect(15, 18, 2, 3).rect(19, 18, 2, 3);
    paint(obj, bird, kGold, {1, 2, true});
    // Beak at the head's right, Red comb on top, Ink eye.
    put(obj, 27, 7, Orange);
    put(obj, 28, 7, Orange);
    put(obj, 23, 3, Red);
    put(obj, 22, 3, Red);
    put(obj, 24, 6, Ink);
    stamp(c, obj);
}

void townsperson(QImage& c, int pic, void (*ground)(QImage&)) {
    ground(c);
    // Compares function pointers to pick the shadow: Moss on grass, Cedar on any other ground.
    shadowUnder(c, 18, 33.5, 8, 2, ground == grass ? Moss : Cedar);
    // The person's first downward walking frame, blitted over the ground.
    blit(c, walking(*person(pic), Facing::Down, 0), 0, 0);
}

// Each row is {number in the sheet, name, walkable, what it shows, draw function}. The numbers
// skip the ranges held by the sprite blocks below. tileSheet places each at column number % 16,
// row number / 16, so 147 is column 3 of row 9. The townsperson lambdas call the same pose code as
// the sprites, for the given portrait.
const std::vector<MapTile> kMapTiles = {
    {0, "Dirt path", true, "bare brown earth for roads and yards", drawDirtPath},
    {1, "Cobblestones", true, "grey paving for streets and the town square", drawCobbles},
    {2, "Snow", true, "the Arctic's ground", drawSnow},
    {3, "Water", false, "a pond or river", drawWater},
    {4, "Door", true, "wooden door in a stone frame; leads between the town and the building floors",
     drawDoor},
    {5, "Stone wall", false, "grey block wall of the big stone buildings", drawStoneWall},
    {6, "Rock", false, "a pile of boulders filling the cell (caves and volcano)", drawRock},
    {7, "Fence", false, "wooden fence on grass, running left to right", drawFenceH},
    {8, "Flowers", true, "grass with small flowers", drawFlowers},
    {9, "Bridge", true, "wooden planks with rails on both sides, crossing left to right", drawBridge},
    {10, "Tony", true, "the slaughterhouse man (portrait 0) standing on grass",
     [](QImage& c) { townsperson(c, 0, grass); }},
    {11, "Clarissa", true, "the snack-shop keeper (portrait 12) standing on grass",
     [](QImage& c) { townsperson(c, 12, grass); }},
    {12, "Craig", true, "the innkeeper (portrait 32) standing on grass",
     [](QImage& c) { townsperson(c, 32, grass); }},
    {13, "Cactus", false, "a cactus on sand (desert obstacle)", drawCactus},
    {14, "Wooden floor", true, "plank floor inside the buildings", drawWoodFloor},
    {15, "Stone floor", true, "large grey flagstones", drawStoneFloor},
    {16, "Sand", true, "the Desert's ground", drawSand},
    {17, "Carpet", true, "red carpet with a gold diamond pattern", drawCarpet},
    {18, "Checkered floor", true, "blue and white tiles, e.g. a shop floor", drawChecker},
    {19, "Ken", true, "townsman Ken (portrait 20) standing on grass",
     [](QImage& c) { townsperson(c, 20, grass); }},
    {20, "Ray", true, "townsman Ray (portrait 23) standing on grass",
     [](QImage& c) { townsperson(c, 23, grass); }},
    {21, "Justin", true, "townsman Justin (portrait 31) standing on grass",
     [](QImage& c) { townsperson(c, 31, grass); }},
    {22, "Snowy pine", false, "a snow-covered pine on snow (Arctic obstacle)", drawSnowPine},
    {23, "Tommy", true, "townsman Tommy (portrait 27) standing on grass",
     [](QImage& c) { townsperson(c, 27, grass); }},
    {24, "House wall with window", false, "plaster wall with a window and a flower box", drawHouseWindow},
    {25, "House wall", false, "plaster wall under a timber beam, stone footing", drawHouseWall},
    {26, "Tall grass", true, "tall grass tufts on grass (Plains decoration)", drawTallGrass},
    {27, "Linda", true, "Linda (portrait 30) standing on the wooden floor",
     [](QImage& c) { townsperson(c, 30, woodFloor); }},
    {28, "Roof", false, "red tiled roof with the eave's shadow at the bottom; put it above a wall row",
     drawRoof},
    {29, "Roof ridge", false, "red tiled roof with the ridge at the top; put it above a roof row",
     drawRoofRidge},
    {30, "Ron", true, "Ron (portrait 18) standing on the wooden floor",
     [](QImage& c) { townsperson(c, 18, woodFloor); }},
    {31, "Service mat", true,
     "red mat with a gold star and border, filling the cell: marks a shop, healing, training or tournament "
     "spot",
     drawServiceMat},
    {32, "Cave floor", true, "the Caves' ground", drawCaveFloor},
    {33, "Stairs up", true, "stairs rising toward the top; switches between the two building floors",
     drawStairsUp},
    {34, "Stairs down", true, "stairs sinking into the dark; switches between the two building floors",
     drawStairsDown},
    {35, "Grass", true, "the Plains' and Forest's ground; the town's lawn", drawGrass},
    {36, "Warp circle", true,
     "glowing blue circle on stone floor, for the upper floor's jump between two spots", drawWarpPad},
    {37, "Tree top", false, "crown of a tree three cells tall (top cell)", drawTreeTop},
    {38, "Tree middle", false, "crown of a tree three cells tall (middle cell)", drawTreeMiddle},
    {39, "Bush", false, "round berry bush on grass; a row of them makes a hedge", drawBush},
    {40, "Tree trunk", false, "trunk of a tree three cells tall (bottom cell)", drawTreeTrunk},
    {41, "Lava", false, "molten rock", drawLava},
    {42, "Volcanic ground", true, "the Volcano's dark ash ground", drawAshGround},
    {43, "Rug", true, "oval purple rug on the wooden floor", drawRug},
    {60, "Notice board", true, "the community board on grass, papers pinned to it", drawNoticeBoard},
    {61, "Inside wall", false, "green striped wallpaper over wood panelling", drawInteriorWall},
    {62, "Counter", false, "wooden shop counter, top and front; runs left to right", drawCounter},
    {63, "Tournament desk", false, "dark desk with a star banner, a trophy and papers", drawDesk},
    {64, "Bookshelf", false, "shelf of books", drawBookshelf},
    {65, "Bed", false, "bed with a blue blanket on the wooden floor (the inn)", drawBed},
    {66, "Table", false, "round table with a mug and a plate on the wooden floor", drawTable},
    {75, "Shop sign", false, "plaster wall with a board reading SHOP", drawShopSign},
    {76, "Sword sign", false, "stone wall with a shield and sword (the inn and tournament hall)",
     drawSwordSign},
    {77, "Fountain", false, "stone fountain on cobblestones", drawFountain},
    {78, "Solid wall", false,
     "the tops of thick walls, seen from above: fills the map outside the building's rooms", drawSolidWall},
    {79, "Stone wall with window", false, "grey block wall with an arched window", drawStoneWindow},
    {80, "Crates", false, "a crate and a barrel on the wooden floor", drawCrates},
    {81, "Potted plant", false, "leafy plant in a clay pot on the wooden floor", drawPottedPlant},
    {98, "Training dummy", false, "straw dummy with a target on the stone floor (attack training)",
     drawDummy},
    {147, "Armor stand", false,
     "breastplate, helmet and shield on a stand on the stone floor (defense training)", drawArmorRack},
    {148, "Chopping block", false, "butcher's block with a cleaver on the stone floor (slaughterhouse)",
     drawButcherBlock},
    {149, "Snack shelf", false, "shelf of corn, seed jars and sacks", drawSnackShelf},
    {150, "Fireplace", false, "stone fireplace with a fire, in the inside wall", drawFireplace},
    {151, "Inside wall with window", false, "inside wall with a window", drawInteriorWindow},
    {152, "Chicken statue", false, "golden chicken on a stone plinth on the stone floor", drawTrophyStatue},
    {153, "Fence, upright", false, "wooden fence on grass, running top to bottom", drawFenceV},
};

// Each row is {first number, portrait, name}. A block covers 16 numbers, so Nina holds 44..59 and
// Frank 223..238.
const std::vector<TrainerBlock> kTrainerBlocks = {
    {44, 6, "Nina"}, {82, 15, "Marlee"}, {155, 11, "Paula"}, {175, 24, "Jo"},
    {191, 8, "Kan"}, {207, 35, "Ryu"},   {223, 16, "Frank"},
};

const std::vector<WalkFrame> kTrainerFrames = {
    {Facing::Up, 0, 1, 2},     {Facing::Up, 1, 0, 3},     {Facing::Down, 0, 5, 6},
    {Facing::Down, 1, 4, 7},   {Facing::Right, 0, 8, 11}, {Facing::Right, 1, 9, 10},
    {Facing::Left, 0, 13, 14}, {Facing::Left, 1, 12, 15},
};

// Each row is {chicken type, base, name}. Types are 8 apart in base, one sprite number per frame.
const std::vector<ChickenBlock> kChickenBlocks = {
    {1, 16, "Earth"}, {2, 0, "Arctic"}, {3, 8, "Aqua"}, {4, 24, "Sky"}, {5, 32, "Dark"}, {6, 40, "Demon"},
};

// Sprite offsets 0..7 each appear once. The mask numbers 67..74 are absolute sheet numbers and are
// not added to any base.
const std::vector<WalkFrame> kChickenFrames = {
    {Facing::Left, 0, 2, 67},  {Facing::Left, 1, 3, 68},  {Facing::Up, 0, 6, 71},   {Facing::Up, 1, 7, 72},
    {Facing::Right, 0, 5, 73}, {Facing::Right, 1, 4, 74}, {Facing::Down, 0, 0, 69}, {Facing::Down, 1, 1, 70},
};

const char* facingName(Facing f) {
    switch (f) {
    case Facing::Up:
        return "up";
    case Facing::Down:
        return "down";
    case Facing::Left:
        return "left";
    case Facing::Right:
        return "right";
    }
    // Reached only for a value outside the four named facings.
    return "";
}

} // namespace

// These accessors return the tables, which live for the whole program, so the references stay
// valid.
const std::vector<MapTile>& mapTiles() {
    return kMapTiles;
}
const std::vector<TrainerBlock>& trainerBlocks() {
    return kTrainerBlocks;
}
const std::vector<WalkFrame>& trainerFrames() {
    return kTrainerFrames;
}
const std::vector<ChickenBlock>& chickenBlocks() {
    return kChickenBlocks;
}
const std::vector<WalkFrame>& chickenFrames() {
    return kChickenFrames;
}

bool missingTile(int n) {
    // These match the numbers no table fills: 154 falls between tiles 153 and Paula's block at
    // 155, 171..174 between Paula's block ending at 170 and Jo's starting at 175, and 239 after
    // Frank's block.
    return n == 154 || (n >= 171 && n <= 174) || n >= 239;
}

QImage groundVariants() {
    struct Ground {
        void (*plain)(QImage&);
        void (*drawn)(QImage&, uint64_t);
    };
    // Row 0 is snow, 1 sand, 2 grass.
    const Ground rows[] = {{snow, snowDrawn}, {sand, sandDrawn}, {grass, grassDrawn}};
    // One cell per variant across and one ground per row down, without alpha.
    QImage sheet(kGroundVariants * kTile, 3 * kTile, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int row = 0; row < 3; ++row)
        for (int v = 0; v < kGroundVariants; ++v) {
            // Each cell starts opaque black before the ground is painted over it.
            QImage cell = opaque(kTile, kTile, Black);
            // Draw 0 is the tile itself, so every object drawn on the plain ground matches it.
            if (v == 0)
                rows[row].plain(cell);
            else
                rows[row].drawn(cell, 1000 + uint64_t(v));
            p.drawImage(v * kTile, row * kTile, cell);
        }
    return sheet;
}

QImage tileSheet() {
    // 16 x 15 cells holds numbers 0..239. Black fill leaves unused numbers black.
    QImage sheet(16 * kTile, 15 * kTile, QImage::Format_RGB32);
    sheet.fill(0xff000000);
    QPainter p(&sheet);
    // Number n goes to column n % 16, row n / 16, so 60 lands at column 12 of row 3.
    auto place = [&](int n, const QImage& img) { p.drawImage((n % 16) * kTile, (n / 16) * kTile, img); };

    for (const MapTile& t : kMapTiles) {
        QImage cell = opaque(kTile, kTile, Black);
        t.draw(cell);
        // Converting to RGB32 drops alpha so the sheet holds opaque pixels only.
        place(t.number, cell.convertToFormat(QImage::Format_RGB32));
    }
    for (const TrainerBlock& b : kTrainerBlocks)
        for (const WalkFrame& f : kTrainerFrames) {
            // Each trainer frame is drawn on black and placed with its mask at the block's start
            // plus the frame's offsets.
            const QImage sprite = onBlack(walking(*person(b.pic), f.facing, f.step));
            place(b.start + f.sprite, sprite);
            place(b.start + f.mask, maskOf(sprite));
        }
    for (const ChickenBlock& b : kChickenBlocks)
        for (const WalkFrame& f : kChickenFrames) {
            const QImage sprite = onBlack(walkingChicken(b.type, f.facing, f.step));
            // Only the sprite is placed here. The chicken masks are built in the next loop.
            place(kChickenSprites + b.base + f.sprite, sprite);
        }
    // The six types share each frame's mask, so it covers all their
    // silhouettes; the sprite stays pure black where its own figure ends.
    for (const WalkFrame& f : kChickenFrames) {
        QImage mask(kTile, kTile, QImage::Format_RGB32);
        // The mask starts all white. A pixel turns black if it is black (red 0) in any type's own
        // mask, so the shared mask covers the union of all six figures.
        mask.fill(0xffffffff);
        for (const ChickenBlock& b : kChickenBlocks) {
            // Every type is re-rendered for each of the eight frames to take its own mask.
            const QImage own = maskOf(onBlack(walkingChicken(b.type, f.facing, f.step)));
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x)
                    if (qRed(own.pixel(x, y)) == 0)
                        mask.setPixel(x, y, 0xff000000);
        }
        // f.mask is an absolute number (67..74), not offset by a base.
        place(f.mask, mask);
    }
    return sheet;
}

std::string tileCatalogue() {
    std::ostringstream out;
    // The catalogue is Markdown. Its fixed text describes the building recipes using the tile
    // numbers from kMapTiles.
    out << "# Tiles catalogue\n\n"
        << "What every number of the `Tiles` picture group shows. Map makers put the map-tile numbers into\n"
        << "the `.map` files; the other numbers are walking sprites and their masks, drawn by the game "
           "itself.\n"
        << "Blocked numbers cannot be walked onto. This file is written by `artgen --tile-catalogue` from "
           "the\n"
        << "table in `tiles.cpp`, which also drives the drawing; edit the table, not this file.\n\n"
        << "Building recipes: a house is a row of roof ridge (29) over a row of roof (28) over a wall row "
           "of\n"
        << "house walls (25, 24) with a door (4); a stone building uses stone walls (5, 79) and the sword "
           "sign\n"
        << "(76). A room is inside walls (61, 151, 150) along the top over wooden (14) or stone (15) floor,\n"
        << "with solid wall (78) around it. A tree is 37 over 38 over 40.\n\n"
        << "## Map tiles\n\n| Number | Name | Walk | Shows |\n|---|---|---|---|\n";
    // One table row per map tile, in the order of kMapTiles (already ascending by number).
    for (const MapTile& t : kMapTiles)
        out << "| " << t.number << " | " << t.name << " | " << (t.walkable ? "yes" : "blocked") << " | "
            << t.depicts << " |\n";
    out << "\n## Trainer walking sprites\n\nEach block of 16 starts at S; sprite and mask by facing and "
           "step:\n\n"
        << "| Block | Trainer (picture) |\n|---|---|\n";
    // Block ranges are start to start + 15, matching the 16 offsets of kTrainerFrames.
    for (const TrainerBlock& b : kTrainerBlocks)
        out << "| " << b.start << ".." << b.start + 15 << " | " << b.name << " (" << b.pic << ") |\n";
    out << "\n| Facing | Step | Sprite | Mask |\n|---|---|---|---|\n";
    for (const WalkFrame& f : kTrainerFrames)
        out << "| " << facingName(f.facing) << " | " << f.step << " | S+" << f.sprite << " | S+" << f.mask
            << " |\n";
    out << "\nNumbers 48, 54 and 58 lie in Nina's block (a sprite and two masks), not map tiles.\n";
    out << "\n## Wild chickens\n\nEight sprites per type from T = 99 + base; the masks 67..74 are shared by "
           "all "
           "types.\n\n| Type | Base | Sprites |\n|---|---|---|\n";
    // Sprite ranges are kChickenSprites + base to that plus 7, one number per frame.
    for (const ChickenBlock& b : kChickenBlocks)
        out << "| " << b.type << " " << b.name << " | " << b.base << " | " << kChickenSprites + b.base << ".."
            << kChickenSprites + b.base + 7 << " |\n";
    out << "\n| Facing | Step | Sprite | Mask |\n|---|---|---|---|\n";
    for (const WalkFrame& f : kChickenFrames)
        out << "| " << facingName(f.facing) << " | " << f.step << " | T+" << f.sprite << " | " << f.mask
            << " |\n";
    // Restates the numbers missingTile reports, for readers of the catalogue.
    out << "\n## No picture\n\n154, 171..174 and 239 are not in the group; their cells are black.\n";
    return out.str();
}

} // namespace art
