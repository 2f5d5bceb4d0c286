/*
 * Draws the game's backgrounds: twelve arena scenes, 48 x 48 seamless patterns, a parchment
 * backdrop and translucent weather clouds, all from the fixed palette and raster.h's shapes and
 * bevels. Each scene is painted back to front onto one image, so every later call overwrites what
 * an earlier one left, and the order of calls inside a scene sets the depth. Each random choice
 * comes from an Rng with a fixed seed, so repeated runs draw the same pixels. An arena is drawn
 * small at W x H, and arena() then cuts off the top kArenaCropTop rows and enlarges the rest by
 * nearest neighbour into a kArenaShownW x kArenaShownH picture.
 */
#include "scenes.h"

#include "raster.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Every scene helper works on the small arena canvas, so these short names stand for its size
// throughout.
constexpr int W = kArenaW, H = kArenaH;
// Horizon row of the small canvas: skies and far scenery are drawn above it, floors from it down.
constexpr int kHorizon = 104; // the fighters stand below this line
// Guarantees that the window arena() copies (start row kArenaCropTop, kArenaShownH rows and
// kArenaShownW columns at kArenaScale times the size) lies inside the enlarged canvas, so its
// scanline reads stay in range.
static_assert(kArenaCropTop * kArenaScale + kArenaShownH <= kArenaH * kArenaScale &&
              kArenaShownW <= kArenaW * kArenaScale);

// Ordered-dither thresholds 0..15 over a 4 x 4 tile; a test "kBayer[y & 3][x & 3] < n" sets
// exactly n of every 16 cells, so n works as a density from 0 (none) to 16 (all).
const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Sky bands: each colour gets an equal flat band with a single checkered
// row where two meet, so the picture keeps clean rows when it is scaled up.
void gradient(QImage& img, int y0, int y1, const std::vector<int>& cols, int x0 = 0, int x1 = -1) {
    // A negative right edge, the default, means the whole width of the image.
    if (x1 < 0)
        x1 = img.width();
    const int n = int(cols.size());
    for (int y = y0; y < y1; ++y) {
        // Band of this row: the span y0..y1 is cut into n equal parts. With y0 = 0, y1 = 104 and
        // five colours, row 20 gives 100 / 104 = 0 and row 21 gives 105 / 104 = 1, so band 0 holds
        // rows 0..20.
        const int i = std::min(n - 1, (y - y0) * n / std::max(1, y1 - y0));
        // The band of the next row; it differs only on the last row of a band, which is then drawn
        // as a checkerboard of the two colours (row 20 in the example above).
        const int next = std::min(n - 1, (y + 1 - y0) * n / std::max(1, y1 - y0));
        for (int x = x0; x < x1; ++x)
            put(img, x, y, next != i && (x + y) % 2 == 0 ? cols[size_t(next)] : cols[size_t(i)]);
    }
}

// Shapes of a scene run on past its frame.
Shape canvas() {
    // Sized to the scene with runsOn set, so a shape that touches the frame gets no outline or lit
    // band along it when painted.
    Shape s(W, H);
    s.runsOn = true;
    return s;
}

// A smooth skyline: y of the ridge at each column.
std::vector<double> ridgeLine(uint64_t seed, double base, double amp) {
    // Sum of four sines across the width, each with a random phase of 0..6.28 and a frequency of
    // (k+1) * 1.7 plus 0..1 cycles per width, and weighted 1/(k+1) so higher frequencies add finer
    // wiggles.
    Rng rng(seed);
    double ph[4], fr[4];
    for (int k = 0; k < 4; ++k) {
        ph[k] = rng.range(0, 628) / 100.0;
        fr[k] = (k + 1) * 1.7 + rng.range(0, 100) / 100.0;
    }
    std::vector<double> ys(W);
    for (int x = 0; x < W; ++x) {
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += std::sin(x / double(W) * 2 * M_PI * fr[k] + ph[k]) / (k + 1);
        // Subtracted because y grows downward: a larger sum lifts the ridge. The weights add up to
        // about 2.08, so the ridge stays within base ± 2.08 * amp, e.g. 91.8..104.2 for base 98
        // and amp 3.
        ys[size_t(x)] = base - v * amp;
    }
    return ys;
}

// Fills under a skyline down to `bottom`, lit edge on top.
void hills(QImage& img, const std::vector<double>& ys, int bottom, int body, int lit, int shade = -1) {
    for (int x = 0; x < W; ++x) {
        // Ridge rows may lie above the picture or below `bottom`; the loop starts at row 0 at the
        // earliest and draws nothing in a column whose ridge is at or below `bottom`.
        const int top = int(ys[size_t(x)]);
        // Change of the ridge over two columns, clamped at the ends; negative means the ridge
        // climbs toward the right.
        const double slope = ys[size_t(std::min(W - 1, x + 1))] - ys[size_t(std::max(0, x - 1))];
        for (int y = std::max(0, top); y < bottom; ++y) {
            int c = body;
            // The first two rows under the ridge take the lit colour unless the ridge climbs to
            // the right by more than 0.6 px over two columns.
            if (y - top < 2 && slope > -0.6)
                c = lit;
            else if (shade >= 0 && slope < -0.5 && y - top < 6 && (x + y) % 2 == 0)
                c = shade;
            // On steeper climbs the first six rows get a checker of the shade colour instead, when
            // one was given (shade >= 0); between -0.6 and -0.5 the lit band still wins its two
            // rows.
            put(img, x, y, c);
        }
    }
}

// Scans the square of the disc plus a 4-pixel glow ring around it; distances are from pixel
// centres.
void sun(QImage& img, int cx, int cy, int r, int core, int rim, int glow) {
    for (int y = cy - r - 4; y <= cy + r + 4; ++y)
        for (int x = cx - r - 4; x <= cx + r + 4; ++x) {
            const double d = std::hypot(x - cx + 0.5, y - cy + 0.5);
            // Core up to r - 2, a two-pixel rim up to r, then a 4-pixel glow whose dither density
            // falls off outward: 9 of 16 cells at one pixel past r, 3 of 16 at three pixels past.
            if (d <= r - 2)
                put(img, x, y, core);
            else if (d <= r)
                put(img, x, y, rim);
            else if (d <= r + 4 && kBayer[y & 3][x & 3] < int((r + 4 - d) * 3))
                put(img, x, y, glow);
        }
}

// Three overlapping ellipses, a wide flat base and two domes on top, all sized from `size`.
void puffCloud(QImage& img, int cx, int cy, int size, int body = White, int shade = Ice, int edge = Steel) {
    Shape s = canvas();
    s.ellipse(cx, cy, size * 1.6, size * 0.7)
        .ellipse(cx - size * 0.7, cy - size * 0.3, size * 0.7, size * 0.6)
        .ellipse(cx + size * 0.3, cy - size * 0.6, size * 0.9, size * 0.8);
    // No lit band and no border colour, only a 2-pixel shaded band at the bottom right; the ramp's
    // light slot repeats the body colour.
    paint(img, s, ramp(edge, shade, body, body), {0, 2, false});
}

// Ground from the horizon down with texture lines that spread out toward
// the viewer.
void ground(QImage& img, int y0, int base, int line, int lit, uint64_t seed, int density = 6) {
    // Solid base first; the texture dashes then go on top of it.
    rect(img, 0, y0, W, H - y0, base);
    Rng rng(seed);
    // Row spacing grows with distance from y0 as 2 + (y - y0) / 9: rows 2 apart just under the
    // horizon, 4 apart 18 rows lower, so the texture spreads toward the viewer.
    for (int y = y0 + 2; y < H; y += 2 + (y - y0) / 9) {
        // Dashes per row rise by one every 8 rows and dash length by one every 10, with 0..3 extra
        // pixels at random.
        const int n = density + (y - y0) / 8;
        for (int i = 0; i < n; ++i) {
            const int x = rng.range(0, W - 1), len = 2 + (y - y0) / 10 + rng.range(0, 3);
            for (int k = 0; k < len; ++k)
                put(img, x + k, y, line);
            // The lit row sits one pixel above each dash and skips its two end pixels, so each
            // dash reads as a ridge lit from above.
            for (int k = 1; k < len - 1; ++k)
                put(img, x + k, y - 1, lit);
        }
    }
}

void pine(QImage& img, int x, int baseY, int h, const Ramp& leaf, bool snowy) {
    Shape trunk = canvas();
    // Trunk 3 wide and h/5 tall, ending at baseY.
    trunk.rect(x - 1, baseY - h / 5, 3, h / 5);
    paint(img, trunk, {Ink, Cedar, Rope, Tan}, {0, 1, false});
    for (int t = 0; t < 3; ++t) {
        // Three stacked triangles, top tier first; each lower tier starts 0.22 h lower, ends lower
        // and is wider, and is painted over the one above. For h = 40 at baseY = 106, tier 0 spans
        // rows 66..89.7 with half-width 7.2 and tier 2 spans 83.6..99.3 with half-width 13.6.
        const double top = baseY - h + t * h * 0.22, bot = baseY - h / 6.0 - (2 - t) * h * 0.12;
        const double half = h * (0.18 + t * 0.08);
        Shape tier = canvas();
        tier.poly({{x + 0.5, top}, {x + 0.5 + half, bot}, {x + 0.5 - half, bot}});
        paint(img, tier, leaf, {1, 1, true});
        if (snowy) {
            // Snow covers the upper half of each tier at half its width, from the same apex.
            Shape cap = canvas();
            cap.poly({{x + 0.5, top},
                      {x + 0.5 + half * 0.5, top + (bot - top) * 0.5},
                      {x + 0.5 - half * 0.5, top + (bot - top) * 0.5}});
            paint(img, cap, {Steel, Ice, White, White}, {0, 1, false});
        }
    }
}

// Lit leaves scattered inside a crown (away from its edge): `count` tries at places in `area`.
void leafGlints(QImage& img, const Shape& crown, uint64_t seed, int count, QRect area, int lit, int shade) {
    Rng leaves(seed);
    for (int i = 0; i < count; ++i) {
        // Both coordinates are drawn on every try, kept or not, so the random sequence and thus
        // the result depend only on seed and count; QRect's right() and bottom() are inclusive.
        const int x = leaves.range(area.left(), area.right()), y = leaves.range(area.top(), area.bottom());
        // A glint is kept only where the crown also covers the pixels two steps up-left and
        // down-right, keeping it off the crown's edge.
        if (crown.at(x, y) && crown.at(x + 2, y + 2) && crown.at(x - 2, y - 2)) {
            put(img, x, y, lit);
            put(img, x + 1, y + 1, shade);
        }
    }
}

void roundTree(QImage& img, int x, int baseY, int h, const Ramp& leaf) {
    // Trunk 4 wide reaching halfway up the tree; the crown drawn next covers its top.
    paint(img, canvas().rect(x - 2, baseY - h / 2, 4, h / 2), {Ink, Cedar, Rope, Tan}, {1, 1, true});
    Shape crown = canvas();
    // A large central ellipse with two smaller ones lower at either side.
    crown.ellipse(x, baseY - h * 0.65, h * 0.35, h * 0.33)
        .ellipse(x - h * 0.22, baseY - h * 0.5, h * 0.25, h * 0.22)
        .ellipse(x + h * 0.22, baseY - h * 0.48, h * 0.25, h * 0.22);
    paint(img, crown, leaf, {2, 2, true});
}

// ---- The twelve arenas.

void desert(QImage& img) {
    gradient(img, 0, kHorizon, {Royal, Sky, Cyan, Ice, Peach});
    sun(img, 188, 28, 11, White, Yellow, Peach);
    // Mesas.
    Shape mesa = canvas();
    // Two trapezoid mesas standing on the horizon row, one on each side of the middle.
    mesa.poly({{8, 104}, {22, 66}, {68, 64}, {84, 104}}).poly({{140, 104}, {156, 74}, {196, 72}, {212, 104}});
    paint(img, mesa, {Cedar, Rope, Tan, Peach}, {2, 6, true});
    // Strata lines at rows 74 and 84, drawn only where the mesa also covers the pixel three rows
    // up, so they stay off its top and thin upper edges.
    for (int y : {74, 84})
        for (int x = 0; x < W; ++x)
            if (mesa.at(x, y) && mesa.at(x, y - 3))
                put(img, x, y, Rope);
    // Low dunes just above the horizon, then the sand floor from the horizon down.
    hills(img, ridgeLine(11, 98, 3), kHorizon, Tan, Peach, Ochre);
    ground(img, kHorizon, Tan, Ochre, Peach, 12, 5);
    // Cacti at the edges, out of the fighters' way.
    for (int cx : {16, 226}) {
        Shape c = canvas();
        // Trunk with a round top, and a left arm made of an upright and a crossbar joining the
        // trunk; the next statement adds the right arm and the rounded arm tips.
        c.rect(cx - 3, 82, 7, 28).ellipse(cx + 0.5, 82, 3.5, 3).rect(cx - 9, 90, 3, 9).rect(cx - 9, 97, 8, 3);
        c.rect(cx + 7, 86, 3, 10)
            .rect(cx + 3, 94, 6, 3)
            .ellipse(cx - 7.5, 90, 1.5, 1.5)
            .ellipse(cx + 8.5, 86, 1.5, 1.5);
        paint(img, c, {Slate, Moss, Green, Lime}, {1, 1, true});
    }
    // A bleached skull.
    paint(img, canvas().ellipse(36, 138, 5, 3.5).rect(33, 140, 6, 2), {Grey, Steel, Ice, White},
          {0, 1, true});
    // Two dark eye sockets on the skull.
    put(img, 34, 138, Ink);
    put(img, 37, 138, Ink);
}

void arctic(QImage& img) {
    gradient(img, 0, kHorizon, {Blue, Royal, Sky, Cyan, Ice});
    // Far range with snow caps.
    const auto far = ridgeLine(21, 62, 14);
    // Snowy far range; the loop after it overwrites the seven rows under each ridge point with
    // snow caps.
    hills(img, far, kHorizon, Steel, Ice, Grey);
    for (int x = 0; x < W; ++x)
        for (int y = int(far[size_t(x)]); y < far[size_t(x)] + 7; ++y)
            put(img, x, y, (y - int(far[size_t(x)]) < 2) ? White : Ice);
    hills(img, ridgeLine(22, 86, 7), kHorizon, Ice, White, Steel);
    // Starts 4 rows above the horizon, so the snowfield covers the foot of the nearer hills.
    ground(img, kHorizon - 4, Ice, Steel, White, 23, 4);
    // Frozen pond.
    paint(img, canvas().ellipse(120, 112, 46, 6), {Steel, Sky, Cyan, White}, {1, 1, true});
    // Glints on the ice, two pixels wide each.
    for (int x : {90, 118, 140})
        put(img, x, 111, White), put(img, x + 1, 111, White);
    for (int x : {10, 30, 206, 228})
        pine(img, x, 106 + (x % 3), 42 - (x % 7), {Ink, Slate, Teal, Green}, true);
    // Falling snow over the whole scene, drawn last so it lies over everything.
    Rng rng(24);
    for (int i = 0; i < 70; ++i)
        put(img, rng.range(0, W - 1), rng.range(0, H - 1), White);
}

void plains(QImage& img) {
    // Flat open country: a low horizon of far woods, a big sky and a field
    // of ripe golden grass, where the hills arena rolls green.
    const int edge = 84;
    gradient(img, 0, edge, {Royal, Sky, Sky, Cyan, Ice});
    puffCloud(img, 50, 30, 10);
    puffCloud(img, 170, 30, 13);
    puffCloud(img, 120, 52, 6);
    for (int x = 0; x < W; ++x) {
        // The woods' top line wobbles 0..3 rows above edge - 3 with two sines; its first row is
        // the lighter colour.
        const int top = edge - 3 - int(std::abs(std::sin(x / 7.0) * 2 + std::sin(x / 3.1)));
        for (int y = top; y < edge + 2; ++y)
            put(img, x, y, y == top ? Teal : Slate);
    }
    rect(img, 0, edge + 2, W, H - edge - 2, Khaki);
    // An 8-row blend from khaki to tan between the woods and the solid tan field below.
    gradient(img, edge + 2, edge + 10, {Khaki, Tan});
    rect(img, 0, edge + 10, W, H - edge - 10, Tan);
    // Grass stalks, taller and sparser toward the viewer.
    Rng rng(33);
    for (int y = edge + 6; y < H; y += 2) {
        // Depth t runs from about 0.07 at the first stalk row to 1 at the bottom; stalk count per
        // row grows from about 22 to 50 and length from 1 to 7.
        const double t = (y - edge) / double(H - edge);
        const int n = 20 + int(t * 30), len = 1 + int(t * 6);
        for (int i = 0; i < n; ++i) {
            // Lean -1, 0 or 1 shifts a stalk sideways by k * lean / 3, one pixel per three rows of
            // height.
            const int x = rng.range(0, W - 1), lean = rng.range(-1, 1);
            const int c = rng.chance(30) ? Ochre : (rng.chance(50) ? Peach : Khaki);
            for (int k = 0; k < len; ++k)
                put(img, x + (k * lean) / 3, y - k, k == len - 1 && len > 2 ? Yellow : c);
        }
    }
    // The same Rng goes on to place the flowers, so their places depend on every draw made for the
    // stalks.
    const int petals[] = {Red, White, Royal, Rose};
    for (int i = 0; i < 30; ++i)
        put(img, rng.range(0, W - 1), rng.range(edge + 14, H - 2), petals[rng.range(0, 3)]);
    // One lone oak and a fence post line.
    roundTree(img, 206, 92, 30, {Ink, Moss, Green, Lime});
    // Posts at x = 6, 20, ..., 76, each 4 + x/14 tall with its foot at 96 + x/10, so they rise and
    // step down toward the right.
    for (int x = 6; x < 90; x += 14) {
        const int h = 4 + x / 14;
        paint(img, canvas().rect(x, 96 + x / 10 - h, 2, h), {Ink, Cedar, Rope, Tan}, {0, 0, false});
    }
    // The rail follows the post-top formula one row down, passing just under the top of each post.
    for (int x = 6; x < 88; ++x)
        put(img, x, 96 + x / 10 - (4 + x / 14) + 1, Cedar);
}

void fern(QImage& img, int x, int y, int size, bool flip) {
    const int dir = flip ? -1 : 1;
    for (int f = 0; f < 4; ++f) {
        // Each frond arcs out from the root with leaflets along it.
        const double ang = (-0.6 - f * 0.45) * dir;
        double fx = x, fy = y;
        for (int k = 0; k < size; ++k) {
            // Sideways step; odd and even fronds go opposite ways, so the fern spreads to both
            // sides of its root.
            fx += std::sin(ang + k * 0.06 * dir) * dir * (f % 2 ? 1.0 : -1.0) + 0.0;
            // Rise per step shrinks by 0.05 each step, so fronds arch. For frond 0, cos(0.6) * 0.9
            // is about 0.74, so it climbs for all 14 steps of size 14; frond 3, at -1.95 radians,
            // falls from its first step.
            fy -= std::cos(ang) * 0.9 - k * 0.05;
            put(img, int(fx), int(fy), Moss);
            // A leaflet pair and a light tip above every second point from the third on.
            if (k % 2 == 0 && k > 1) {
                put(img, int(fx) - 1, int(fy) - 1, Green);
                put(img, int(fx) + 1, int(fy) - 1, Green);
                put(img, int(fx), int(fy) - 1, Lime);
            }
        }
    }
}

void forest(QImage& img) {
    gradient(img, 0, kHorizon, {Slate, Moss, Teal, Khaki});
    // Far trunks, then nearer ones, in the haze.
    for (int x = 2; x < W; x += 13)
        paint(img, canvas().rect(x, 10, 3, kHorizon - 10), {Olive, Olive, Moss, Teal}, {0, 0, false});
    // Nearer trunks, wider and darker, painted over the far ones.
    for (int x = 9; x < W; x += 23)
        paint(img, canvas().rect(x, 14, 6, kHorizon - 12), {Ink, Olive, Cedar, Rope}, {1, 1, false});
    // Near trunks framing the clearing.
    for (int x : {8, 40, 192, 226})
        paint(img,
              canvas()
                  .rect(x - 6, 0, 13, kHorizon + 8)
                  .poly({{x - 10.0, kHorizon + 8.0},
                         {x + 11.0, kHorizon + 8.0},
                         {x + 6.0, kHorizon - 4.0},
                         {x - 6.0, kHorizon - 4.0}}),
              {Ink, Cedar, Rope, Tan}, {2, 3, true});
    // Canopy.
    Shape canopy = canvas();
    // Ellipses along the top, 22 apart and from off-screen on both sides; the remainder keeps its
    // sign for negative x, so x = -10 gives -70 % 9 = -7 and a centre at row 1.
    for (int x = -10; x < W + 10; x += 22)
        canopy.ellipse(x, 8 + (x * 7) % 9, 20, 16);
    paint(img, canopy, {Ink, Slate, Moss, Green}, {2, 3, true});
    // Glints only in the top 27 rows.
    leafGlints(img, canopy, 41, 120, QRect(0, 0, W, 27), Green, Moss);
    ground(img, kHorizon, Moss, Olive, Green, 42, 6);
    Rng rng(43);
    for (int i = 0; i < 30; ++i) {
        // Fallen leaves, each two pixels wide so they read as leaves and not as specks.
        const int x = rng.range(0, W - 2), y = rng.range(kHorizon + 3, H - 2);
        const int c = rng.chance(50) ? Ochre : Rope;
        put(img, x, y, c);
        put(img, x + 1, y, c);
    }
    for (int fx : {16, 56, 186, 226})
        fern(img, fx, 158, 14, fx > 120);
    for (int mx : {30, 206}) {
        // Mushroom stem, then a red cap over its top and two white spots.
        paint(img, canvas().rect(mx - 1, 116, 3, 5), {Grey, Steel, Ice, White}, {0, 0, false});
        paint(img, canvas().ellipse(mx + 0.5, 116, 5, 3), {Plum, Red, Rose, Pink}, {0, 1, true});
        put(img, mx - 2, 115, White);
        put(img, mx + 2, 116, White);
    }
}

void crystals(QImage& img, int cx, int baseY, int size, const Ramp& r, int glow) {
    // Dithered halo behind the cluster: an ellipse around a point above the base, filled in 3 of
    // every 16 cells.
    for (int y = baseY - size * 2; y < baseY + 4; ++y)
        for (int x = cx - size * 2; x < cx + size * 2; ++x)
            if (std::hypot(x - cx, (y - baseY + size * 0.6) * 1.2) < size * 1.6 && kBayer[y & 3][x & 3] < 3)
                put(img, x, y, glow);
    const double lean[] = {-0.45, -0.15, 0.1, 0.4};
    const double tall[] = {0.6, 1.0, 0.8, 0.5};
    for (int k = 0; k < 4; ++k) {
        // Four prisms spread around cx at offsets of -1.5..1.5 times 0.4 size, each with its own
        // lean and height; size 16 puts them 9.6 and 3.2 pixels either side, with heights 12.5,
        // 20.8, 16.6 and 10.4.
        const double bx = cx + (k - 1.5) * size * 0.4, h = size * tall[k] * 1.3;
        const double tx = bx + lean[k] * h, ty = baseY - h;
        const double w = size * 0.3;
        Shape prism = canvas();
        // Five-point prism: a base one row below baseY, shoulders w below the tip, and the tip
        // shifted by lean times height.
        prism.poly({{bx - w, baseY + 1.0},
                    {tx - w * 0.7, ty + w},
                    {tx, ty},
                    {tx + w * 0.7, ty + w},
                    {bx + w, baseY + 1.0}});
        paint(img, prism, r, {1, 1, true});
        // A one-pixel light streak up the left face, from base to shoulder.
        paintFlat(img, canvas().line(int(bx - w * 0.3), baseY - 1, int(tx - w * 0.3), int(ty + w)), r.light);
    }
}

void underground(QImage& img) {
    // Ink fill, so gaps between the boulders read as dark cracks.
    fill(img, Ink);
    // The cave wall: boulders packed together, dark cracks between.
    Rng rng(51);
    for (int i = 0; i < 120; ++i) {
        // Boulders are placed up to 10 pixels past each side and above the top, so the wall has no
        // gap at the frame.
        const int x = rng.range(-10, W + 10), y = rng.range(-6, kHorizon + 4);
        paint(img, canvas().ellipse(x, y, rng.range(10, 22), rng.range(7, 13)), {Ink, Plum, Ash, Dim},
              {1, 3, true});
    }
    // Stalactites.
    for (int x = 3; x < W; x += 9 + (x * 5) % 9) {
        const int len = 8 + (x * 13) % 26;
        paint(img, canvas().poly({{x - 5.0, -1.0}, {x + 5.0, -1.0}, {x + 0.5, double(len)}}),
              {Ink, Plum, Ash, Dim}, {1, 1, true});
    }
    // Torches with their light on the rock.
    for (int tx : {70, 170}) {
        for (int y = 30; y < 80; ++y)
            for (int x = tx - 26; x < tx + 26; ++x) {
                // Distance with y stretched by 1.2, so each pool of light is wider than it is
                // tall.
                const double d = std::hypot(x - tx, (y - 52) * 1.2);
                // Solid core up to 14 and a dithered ring to 24 (6 of 16 cells), only where the
                // rock's red channel is above 0x50; darker cracks stay dark.
                if (d < 14 || (d < 24 && kBayer[y & 3][x & 3] < 6))
                    if (qRed(img.pixel(x, y)) > 0x50)
                        put(img, x, y, d < 14 ? Rope : Cedar);
            }
        paint(img, canvas().rect(tx - 1, 52, 3, 10), {Ink, Cedar, Rope, Tan}, {0, 1, false});
        // Flame over the top of the handle, drawn after it.
        paint(img, canvas().poly({{tx - 3.0, 53.0}, {tx + 0.5, 41.0}, {tx + 4.0, 53.0}}),
              {Red, Orange, Yellow, White}, {1, 1, false});
    }
    // Floor.
    ground(img, kHorizon, Ash, Slate, Dim, 52, 5);
    // A sharp rim at the horizon: dark line above it and a light one on it, over the ground's
    // first rows.
    for (int x = 0; x < W; ++x) {
        put(img, x, kHorizon - 1, Ink);
        put(img, x, kHorizon, Dim);
    }
    crystals(img, 28, kHorizon + 2, 16, {Navy, Blue, Cyan, White}, Navy);
    crystals(img, 214, kHorizon + 4, 14, {Plum, Purple, Pink, White}, Plum);
    crystals(img, 120, kHorizon - 2, 7, {Navy, Blue, Cyan, White}, Navy);
    // Two rocks in the near floor; both x values leave remainder 1 by 3, so both sit at row 144.
    for (int rx : {70, 172})
        paint(img, canvas().ellipse(rx, 150 - (rx % 3) * 6, 10, 6), {Ink, Ash, Dim, Grey}, {1, 2, true});
}

// A heap of dark rocks, its tops lit by the glow in front of it.
void rockHeap(QImage& img, int x, int baseY, int size, uint64_t seed, int rim) {
    Rng rng(seed);
    Shape heap = canvas();
    for (int i = 0; i < 5; ++i) {
        // Centres jitter by up to 0.6 size around x and radii range 0.45..0.75 size, each ellipse
        // rising from baseY.
        const double cx = x + rng.range(-size, size) * 0.6, r = size * (0.45 + rng.range(0, 30) / 100.0);
        heap.ellipse(cx, baseY - r * 0.5, r, r * 0.8);
    }
    // Everything below baseY + 2 is removed, so the heap sits flat on the ground.
    heap.cut(canvas().rect(0, baseY + 2, W, H));
    paint(img, heap, {Ink, Ink, Plum, Cedar}, {1, 2, true});
    // Along its top edge (a heap pixel with none above and heap below), the pixel one row down
    // gets the rim colour, skipping every third diagonal so the light is broken; the edge pixel
    // itself keeps its outline.
    for (int y = 0; y < H; ++y)
        for (int xx = 0; xx < W; ++xx)
            if (heap.at(xx, y) && !heap.at(xx, y - 1) && heap.at(xx, y + 1) && (xx + y) % 3)
                put(img, xx, y + 1, rim);
}

void volcano(QImage& img) {
    // A night sky, red with the glow near the horizon, embers drifting up.
    rect(img, 0, 0, W, kArenaCropTop, Ink);
    gradient(img, kArenaCropTop, kHorizon, {Ink, Plum, Plum, Purple, Red, Red, Orange});
    Rng rng(61);
    for (int i = 0; i < 40; ++i)
        put(img, rng.range(0, W - 1), rng.range(18, 70), rng.chance(60) ? Orange : Yellow);
    // Far ridges as dark shapes against the glow, the farther one lighter.
    hills(img, ridgeLine(63, 84, 6), kHorizon, Plum, Purple);
    // A second, smaller volcano far off to the right, smoking.
    Shape far = canvas();
    // Far cone with a flat top from 197 to 205 on row 66, where the crater glow and smoke are
    // placed next.
    far.poly({{170, kHorizon + 0.0}, {197, 66}, {205, 66}, {238, kHorizon + 0.0}});
    paint(img, far, {Ink, Plum, Plum, Purple}, {1, 1, true});
    paint(img, canvas().ellipse(201, 66, 4, 1), {Red, Orange, Orange, Yellow}, {0, 0, false});
    for (int i = 0; i < 4; ++i)
        puffCloud(img, 203 + i * 5, 58 - i * 6, 3 + i, Ash, Dim, Plum);
    // Nearer low ridge, painted over the far volcano's foot.
    hills(img, ridgeLine(64, 96, 4), kHorizon, Ink, Plum);
    // The smoke of the main cone, drifting left, lit red from below.
    for (int i = 0; i < 8; ++i)
        puffCloud(img, 118 - i * 11, 36 - i * 3, 7 + i, i < 2 ? Rose : Dim, i < 2 ? Red : Ash, Plum);
    // The main cone, its flanks curving out toward the foot: lit on the left, in shadow on the right.
    constexpr int kTop = 46, kFoot = kHorizon + 4;
    Shape cone = canvas();
    // Half-width of the cone at each row, kept for the shading, gullies, rubble and lava below.
    std::vector<int> halfAt(H, 0);
    for (int y = kTop; y <= kFoot; ++y) {
        const double t = double(y - kTop) / (kFoot - kTop);
        // halfAt = 18 + 96 * t^1.9: 18 at the crater row, about 43 halfway down and 114 at the
        // foot, so the flanks curve outward.
        halfAt[size_t(y)] = int(18 + 96 * std::pow(t, 1.9));
        cone.rect(120 - halfAt[size_t(y)], y, 2 * halfAt[size_t(y)], 1);
    }
    paint(img, cone, {Ink, Plum, Cedar, Rope}, {2, 1, true});
    for (int y = kTop + 1; y < kFoot; ++y)
        for (int x = 120; x < 120 + halfAt[size_t(y)] - 1; ++x) {
            // Dither density 0 on the axis rising to about 16 at the right flank, so the shadow
            // thickens toward the right edge.
            const int depth = 16 * (x - 120) / std::max(1, halfAt[size_t(y)]);
            if (cone.at(x, y) && kBayer[y & 3][x & 3] < depth)
                put(img, x, y, Plum);
        }
    // Gullies down the flanks, and loose rock.
    for (int g = -3; g <= 3; ++g) {
        if (g == 0)
            continue;
        for (int y = kTop + 4; y < kFoot - 2; ++y) {
            // Gullies at g/4.2 of the half-width for g = ±1..3, broken every fifth row; left ones
            // in the lighter shade, right ones in the darkest.
            const int x = 120 + int(g * halfAt[size_t(y)] / 4.2);
            if (cone.at(x, y) && (y + g) % 5 != 0)
                put(img, x, y, g < 0 ? Plum : Ink);
        }
    }
    for (int i = 0; i < 60; ++i) {
        // The row is drawn first so the column can be kept within that row's width.
        const int y = rng.range(kTop + 4, kFoot - 2),
                  x = rng.range(120 - halfAt[size_t(y)], 120 + halfAt[size_t(y)]);
        if (cone.at(x, y) && cone.at(x + 1, y))
            put(img, x, y, x < 120 ? Rope : Plum);
    }
    // The crater's glow and the lava running down, widening as it goes.
    paint(img, canvas().ellipse(120, kTop, 20, 3), {Red, Orange, Yellow, White}, {1, 1, false});
    // Each flow: its place as a fraction of the half-width, and the phase of its sideways wobble.
    const double flows[][2] = {{-0.55, 0.0}, {0.05, 1.0}, {0.5, 2.0}};
    for (const auto& f : flows) {
        for (int y = kTop + 2; y < kFoot; ++y) {
            const int x = 120 + int(f[0] * halfAt[size_t(y)] + std::sin(y / 5.0 + f[1]) * 1.5);
            // Half-width grows by one every 24 rows: 1 at the top, 3 just above the foot.
            const int half = 1 + (y - kTop) / 24;
            for (int k = -half; k <= half; ++k)
                put(img, x + k, y, k == -half || k == half ? Red : (((y + k) % 4) ? Orange : Yellow));
        }
    }
    // Pools of lava at the foot of the cone.
    paint(img, canvas().ellipse(66, kFoot, 16, 3), {Red, Orange, Yellow, Yellow}, {1, 1, true});
    paint(img, canvas().ellipse(148, kFoot + 1, 22, 3), {Red, Orange, Yellow, Yellow}, {1, 1, true});
    // Dark ground with glowing cracks that widen toward the viewer.
    ground(img, kFoot + 2, Plum, Ink, Cedar, 62, 5);
    for (int i = 0; i < 11; ++i) {
        // Cracks start at random and step right one pixel at a time, drifting -1..1 rows each
        // step; those more than 24 rows below the horizon get a second red row under them.
        int x = rng.range(0, W - 1), y = rng.range(kHorizon + 10, H - 4);
        const int len = 8 + (y - kHorizon) / 3;
        for (int k = 0; k < len; ++k) {
            put(img, x, y, k % 4 == 0 ? Yellow : Orange);
            if (y > kHorizon + 24)
                put(img, x, y + 1, Red);
            x += 1;
            y += rng.range(-1, 1);
        }
    }
    // Heaps of basalt framing the scene, their tops lit by the lava.
    rockHeap(img, 6, kHorizon + 22, 22, 65, Red);
    rockHeap(img, 236, kHorizon + 26, 26, 66, Red);
    rockHeap(img, 40, kHorizon + 9, 8, 67, Orange);
    rockHeap(img, 200, kHorizon + 11, 10, 68, Orange);
}

void house(QImage& img, int x, int w, int wallTop, int roofRamp) {
    const int base = kHorizon;
    Shape wall = canvas();
    // Wall from wallTop down to the horizon.
    wall.rect(x, wallTop, w, base - wallTop);
    paint(img, wall, {Rope, Tan, Peach, Peach}, {0, 2, true});
    Shape roof = canvas();
    // Triangle overhanging the wall by 4 pixels on each side, its apex 0.45 w above wallTop.
    roof.poly({{x - 4.0, wallTop + 1.0}, {x + w / 2.0, wallTop - w * 0.45}, {x + w + 4.0, wallTop + 1.0}});
    // Roof style 0 gives red tiles; any other value gives blue.
    const Ramp r = roofRamp == 0 ? Ramp{Plum, Red, Rose, Peach} : Ramp{Ink, Navy, Blue, Sky};
    paint(img, roof, r, {1, 2, true});
    // Tile rows every 3 rows in the roof's shadow colour, only where the roof covers both the
    // pixel and the one above, keeping them off the top edge.
    for (int y = wallTop - int(w * 0.45) + 4; y < wallTop; y += 3)
        for (int xx = x - 4; xx < x + w + 4; ++xx)
            if (roof.at(xx, y) && roof.at(xx, y - 1))
                put(img, xx, y, r.shadow);
    // Windows and a door.
    for (int wx = x + 3; wx + 5 < x + w - 2; wx += 10) {
        paint(img, canvas().rect(wx, wallTop + 4, 5, 6), {Ink, Navy, Blue, Cyan}, {0, 1, true});
    }
    paint(img, canvas().rect(x + w / 2 - 2, base - 9, 5, 9), {Ink, Cedar, Rope, Tan}, {0, 1, true});
}

// Rounded cobbles laid in rows that shrink toward the horizon, with a
// darker gutter running off toward the vanishing point.
void cobbles(QImage& img, int y0, const Ramp& stone, int joint, uint64_t seed) {
    // The whole floor starts as joint colour, which shows between the stones.
    rect(img, 0, y0, W, H - y0, joint);
    Rng rng(seed);
    for (int y = y0 + 1; y < H;) {
        const double t = (y - y0) / double(H - y0);
        // Stone radii grow with depth: 0.8 x 1.6 at the horizon, 4 x 7.1 at the bottom edge.
        const double rh = 0.8 + t * 3.2, rw = 1.6 + t * 5.5;
        // Each row starts up to two radii left of 0, chosen at random, so joints don't line up
        // from row to row.
        for (double x = -rng.range(0, int(rw * 2)); x < W + rw; x += rw * 2 + 1) {
            // Sideways jitter grows with depth, from none at the horizon to ±1 at the bottom.
            const double cx = x + rng.range(-1, 1) * t, cy = y + rh;
            // Of ten shades, 0 and 1 use a darker ramp, 8 and 9 a lighter one, and the rest the
            // stone's own.
            const int shade = rng.range(0, 9);
            const Ramp r =
                shade < 2 ? Ramp{stone.edge, stone.edge, stone.shadow, stone.base}
                          : (shade > 7 ? Ramp{stone.edge, stone.shadow, stone.light, stone.light} : stone);
            paint(img, canvas().ellipse(cx, cy, rw, rh), r, {1, 1, false});
        }
        // The next row starts just below this one's stones, so row height follows stone size.
        y += int(rh * 2) + 1;
    }
}

void town(QImage& img) {
    gradient(img, 0, kHorizon, {Royal, Sky, Cyan, Ice});
    puffCloud(img, 40, 28, 9);
    puffCloud(img, 200, 34, 7);
    // The clock tower stands on the far side of the square, its foot on
    // the ground between the houses.
    const int tx = 110, tw = 22, ttop = 40;
    paint(img, canvas().rect(tx, ttop, tw, kHorizon - ttop), {Ink, Dim, Grey, Steel}, {1, 2, true});
    // Stone courses every 5 rows, with joints shifted by 3 on alternate courses.
    for (int y = ttop + 6; y < kHorizon; y += 5)
        for (int x = tx + 2 + (y / 5 % 2) * 3; x < tx + tw - 2; x += 6)
            put(img, x, y, Dim);
    // A cornice band across the top of the tower, then the roof above it and a rod on its apex.
    paint(img, canvas().rect(tx - 2, ttop - 3, tw + 4, 4), {Ink, Ash, Steel, Ice}, {1, 1, true});
    paint(img, canvas().poly({{tx - 3.0, ttop - 2.0}, {tx + tw / 2.0, 18}, {tx + tw + 3.0, ttop - 2.0}}),
          {Ink, Navy, Blue, Sky}, {1, 1, true});
    paintFlat(img, canvas().rect(tx + tw / 2, 12, 1, 6), Ochre);
    // Clock centre; hands of 4 pixels up and 3 to the right.
    const int ccx = tx + tw / 2, ccy = ttop + 10;
    paint(img, canvas().ellipse(ccx + 0.5, ccy + 0.5, 7, 7), {Ochre, Tan, Yellow, Yellow}, {0, 0, true});
    paint(img, canvas().ellipse(ccx + 0.5, ccy + 0.5, 5.5, 5.5), {Steel, Ice, White, White}, {0, 1, false});
    for (int k = 0; k < 4; ++k)
        put(img, ccx, ccy - k, Ink);
    for (int k = 0; k < 3; ++k)
        put(img, ccx + k, ccy, Ink);
    // Door and a step at its foot.
    paint(img,
          canvas()
              .rect(tx + tw / 2 - 4, kHorizon - 12, 9, 12)
              .ellipse(tx + tw / 2 + 0.5, kHorizon - 12, 4.5, 3),
          {Ink, Cedar, Rope, Tan}, {0, 1, true});
    paint(img, canvas().rect(tx - 3, kHorizon - 3, tw + 6, 3), {Ink, Dim, Steel, Ice}, {1, 1, false});
    // Houses on both sides of the tower, with varied widths, heights and roof styles; the tree
    // follows between the left houses and the tower.
    house(img, 4, 34, 74, 0);
    house(img, 44, 28, 80, 1);
    house(img, 144, 32, 76, 0);
    house(img, 184, 24, 82, 1);
    house(img, 212, 30, 72, 0);
    roundTree(img, 82, 104, 26, {Ink, Moss, Green, Lime});
    // The square: a kerb, then cobbles, with a round well of paving in the
    // middle where the fighters meet.
    cobbles(img, kHorizon, {Ink, Dim, Grey, Steel}, Ash, 63);
    Shape ring = canvas();
    // The second ellipse clears the inside of the first, leaving a flat ring.
    ring.ellipse(120, 128, 64, 14).ellipse(120, 128, 58, 11.5, false);
    paintFlat(img, ring, Steel);
    // The kerb is drawn after the cobbles, over their top two rows.
    for (int x = 0; x < W; ++x) {
        put(img, x, kHorizon, Ice);
        put(img, x, kHorizon + 1, Dim);
    }
}

void castle(QImage& img) {
    // Night, so the title screen's white and red words stand out; the
    // middle above the keep stays open sky for the game's name.
    gradient(img, 0, kHorizon, {Ink, Ink, Navy, Navy, Purple, Rose});
    Rng rng(71);
    for (int i = 0; i < 60; ++i) {
        // Stars only in rows that survive the crop, down to row 60.
        const int x = rng.range(0, W - 1), y = rng.range(kArenaCropTop, 60);
        put(img, x, y, rng.chance(25) ? White : Steel);
    }
    // The sun helper draws the moon here with a dark glow; the three steel pixels after it are its
    // marks.
    sun(img, 34, 32, 11, Ice, White, Navy);
    put(img, 30, 30, Steel);
    put(img, 31, 30, Steel);
    put(img, 37, 36, Steel);
    hills(img, ridgeLine(72, 94, 4), kHorizon, Slate, Teal);
    const Ramp lit{Ink, Slate, Ash, Grey};
    const Ramp dark{Ink, Ink, Slate, Ash};
    const Ramp roof{Ink, Plum, Red, Rose};
    // Adds 4 x 4 merlons, one every 6 pixels, in the four rows above `top`.
    auto battlements = [&](Shape& s, int x0, int x1, int top) {
        for (int x = x0; x < x1; x += 6)
            s.rect(x, top - 4, 4, 4);
    };
    auto window = [&](int x, int y, int colour) {
        // Three wide, six tall with a round top; a yellow window gets a yellow base, any other
        // colour an orange one.
        paint(img, canvas().rect(x, y, 3, 6).ellipse(x + 1.5, y, 1.5, 1.5),
              ramp(Cedar, colour, colour == Yellow ? Yellow : Orange, White), {0, 0, false});
    };
    const Ramp slateRoof{Ink, Navy, Blue, Sky};
    auto tower = [&](int cx, int top, int w, bool cone, const Ramp& stone, bool slate = false) {
        // Pennant and roof colours follow the slate flag: slate roofs carry a yellow flag, red
        // roofs a red one.
        const Ramp& cap = slate ? slateRoof : roof;
        Shape t = canvas();
        t.rect(cx - w / 2, top, w, kHorizon - top);
        // Towers with a cone get no merlons; the cone covers their top.
        if (!cone)
            battlements(t, cx - w / 2, cx + w / 2 + 1, top);
        paint(img, t, stone, {1, 2, true});
        if (cone) {
            // Cone apex 1.3 times the width above the top, with a flagpole of 8 pixels on it and a
            // pennant at the pole's top.
            const double apex = top - w * 1.3;
            paint(img,
                  canvas().poly(
                      {{cx - w / 2.0 - 3, top + 1.0}, {cx + 0.5, apex}, {cx + w / 2.0 + 3, top + 1.0}}),
                  cap, {1, 2, true});
            paintFlat(img, canvas().rect(cx, int(apex) - 8, 1, 8), Grey);
            const bool red = !slate;
            paint(img, canvas().poly({{cx + 1.0, apex - 8}, {cx + 9.0, apex - 6}, {cx + 1.0, apex - 4}}),
                  red ? Ramp{Plum, Red, Rose, Rose} : Ramp{Ochre, Tan, Yellow, Yellow}, {0, 0, false});
        }
    };
    // Curtain wall.
    Shape wall = canvas();
    wall.rect(8, 76, 224, 30);
    battlements(wall, 8, 232, 76);
    paint(img, wall, lit, {1, 2, true});
    // Joints every 12 pixels on rows 6 apart, staggered by 6 on alternate rows.
    for (int y = 80; y < 104; y += 6)
        for (int x = 8 + (y / 6 % 2) * 6; x < 232; x += 12)
            put(img, x, y, Slate);
    tower(20, 54, 16, true, lit);
    tower(220, 54, 16, true, lit);
    // The inner towers wear slate roofs: the title's red words sit in
    // front of them.
    tower(62, 46, 14, true, lit, true);
    tower(178, 46, 14, true, lit, true);
    for (int x : {18, 218})
        for (int y : {62, 76})
            window(x, y, Yellow);
    for (int x : {60, 176})
        window(x, 56, Yellow), window(x, 72, Orange);
    // The keep, in shadow behind the words of the menu.
    Shape keep = canvas();
    keep.rect(88, 46, 64, 60);
    battlements(keep, 88, 153, 46);
    paint(img, keep, dark, {1, 2, true});
    tower(100, 36, 12, false, dark);
    tower(140, 36, 12, false, dark);
    tower(120, 30, 16, false, dark);
    for (int x : {92, 146})
        window(x, 56, Orange);
    // Gate.
    Shape gate = canvas();
    // Rectangle with a round head, drawn solid dark, then crossed by bars every 3 columns and
    // every 4 rows inside the same shape.
    gate.rect(110, 84, 20, 22).ellipse(120, 84, 10, 8);
    paintFlat(img, gate, Ink);
    for (int x = 112; x < 130; x += 3)
        for (int y = 76; y < 106; ++y)
            if (gate.at(x, y))
                put(img, x, y, Slate);
    for (int y = 86; y < 106; y += 4)
        for (int x = 110; x < 130; ++x)
            if (gate.at(x, y))
                put(img, x, y, Slate);
    // Banners on the wall.
    for (int bx : {74, 158})
        paint(img, canvas().rect(bx, 80, 8, 16).poly({{bx + 0.0, 96.0}, {bx + 8.0, 96.0}, {bx + 4.0, 101.0}}),
              roof, {1, 1, true});
    // A dark courtyard lit by braziers.
    rect(img, 0, kHorizon, W, H - kHorizon, Slate);
    // Slab rows grow toward the viewer: row 0 at the horizon is 3 tall and 10 wide, row 1 4 tall
    // and 13 wide, each row one taller and 3 wider; odd rows start half a slab to the left.
    for (int row = 0, y = kHorizon; y < H; ++row) {
        const int hgt = 3 + row, wdt = 10 + row * 3;
        for (int x = -(row % 2) * wdt / 2; x < W; x += wdt)
            for (int j = 0; j < hgt && y + j < H; ++j)
                for (int k = 0; k < wdt - 1; ++k)
                    put(img, x + k, y + j, j == hgt - 1 ? Ink : (j == 0 || k == 0 ? Ash : Slate));
        y += hgt;
    }
    // A pale stone step along the bottom: the title's black footer line
    // is written on it.
    for (int y = 143; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Row 143 is a dark line and row 144 a light edge; below them are steel blocks with
            // joints every 16 columns, shifted by 7 below row 150.
            int c = y == 143 ? Ink : (y == 144 ? Ice : Steel);
            if (y > 144 && (x + (y > 150 ? 7 : 0)) % 16 == 0)
                c = Grey;
            put(img, x, y, c);
        }
    for (int tx : {14, 226}) {
        // Firelight on the courtyard: an ellipse of radius 24 squashed by 1.5 vertically, in 4 of
        // 16 dither cells and then only on odd diagonals, so it stays faint.
        for (int y = kHorizon; y < H; ++y)
            for (int x = tx - 24; x < tx + 24; ++x)
                if (std::hypot(x - tx, (y - 112) * 1.5) < 24 && kBayer[y & 3][x & 3] < 4 && (x + y) % 2)
                    put(img, x, y, Cedar);
        // Brazier: post, a bowl tapering downward, then a flame with two peaks.
        paint(img, canvas().rect(tx - 2, 112, 5, 20), {Ink, Slate, Ash, Grey}, {0, 1, true});
        paint(img,
              canvas().poly({{tx - 6.0, 112.0}, {tx + 7.0, 112.0}, {tx + 4.0, 116.0}, {tx - 3.0, 116.0}}),
              {Ink, Slate, Ash, Grey}, {0, 1, true});
        paint(img,
              canvas().poly({{tx - 5.0, 112.0},
                             {tx - 2.0, 102.0},
                             {tx + 1.0, 107.0},
                             {tx + 3.0, 99.0},
                             {tx + 6.0, 112.0}}),
              {Red, Orange, Yellow, White}, {1, 1, false});
    }
}

void hillsArena(QImage& img) {
    gradient(img, 0, kHorizon, {Sky, Sky, Cyan, Ice, White});
    puffCloud(img, 70, 30, 8);
    puffCloud(img, 178, 24, 5);
    puffCloud(img, 20, 44, 4);
    // Hills fading into the distance: the farthest blue-grey in the haze, each nearer one greener.
    hills(img, ridgeLine(80, 60, 7), kHorizon, Steel, Ice);
    hills(img, ridgeLine(81, 70, 9), kHorizon, Teal, Green, Slate);
    // Windmill on the far hill.
    paint(img, canvas().poly({{180, 62}, {186, 62}, {188, 80}, {178, 80}}), {Ink, Grey, Ice, White},
          {1, 1, true});
    for (int a = 0; a < 4; ++a) {
        // Four sails a quarter turn apart, turned by 0.4 radians, 14 pixels long from the hub; two
        // lines side by side make each sail two pixels wide.
        const double ang = a * M_PI / 2 + 0.4;
        const int ex = int(183 + std::cos(ang) * 14), ey = int(60 + std::sin(ang) * 14);
        paintFlat(img, canvas().line(183, 60, ex, ey).line(184, 60, ex + 1, ey), Cedar);
    }
    // Small trees along the middle ridge, and its hedgerows.
    const auto middle = ridgeLine(82, 82, 8);
    hills(img, middle, kHorizon, Green, Lime, Moss);
    for (int x = 14; x < W; x += 23) {
        // Trees stand on the middle ridge, 2 rows below its line, every 23 pixels.
        const int base = int(middle[size_t(x)]) + 2;
        rect(img, x, base - 3, 1, 3, Cedar);
        paint(img, canvas().ellipse(x + 0.5, base - 6, 3.5, 4).ellipse(x + 2.5, base - 4, 2.5, 2.5),
              {Ink, Slate, Moss, Teal}, {1, 1, true});
    }
    // Hedgerows: alternate 26-pixel stretches of dots on every second column, 8 rows below the
    // ridge with a ±2 row wave.
    for (int x = 0; x < W; ++x)
        if ((x / 26) % 2 == 0 && x % 2 == 0)
            put(img, x, int(middle[size_t(x)]) + 8 + int(std::sin(x / 13.0) * 2), Moss);
    // A cloud's shadow passing over the near hill.
    const auto nearLine = ridgeLine(83, 97, 4);
    hills(img, nearLine, kHorizon + 3, Green, Lime, Moss);
    for (int y = 90; y < kHorizon + 3; ++y)
        for (int x = 40; x < 110; ++x) {
            // Normalised distance from the shadow's centre, 1 at the edge of a 35 x 7 ellipse; the
            // dither density (1 - d) * 24 fills every cell near the centre and thins toward the
            // rim.
            const double d = std::hypot((x - 75) / 35.0, (y - 98) / 7.0);
            if (d < 1 && y > nearLine[size_t(x)] + 1 && kBayer[y & 3][x & 3] < int((1 - d) * 24))
                put(img, x, y, Moss);
        }
    ground(img, kHorizon, Green, Moss, Lime, 84, 6);
    // A dry-stone wall across the meadow behind the fighters.
    for (int x = 0; x < W; ++x) {
        if (x > 150 && x < 176)
            continue; // the gate for the road
        const int y = kHorizon + 4;
        // Stones 5 wide, with the joint column shifted by one in alternate 5-column groups so the
        // joints are staggered.
        const int stone = (x + (x / 5) % 2) % 5;
        put(img, x, y, stone == 0 ? Dim : Steel);
        put(img, x, y + 1, stone == 0 ? Ash : Grey);
        put(img, x, y + 2, (x / 5) % 2 ? Dim : Grey);
        put(img, x, y + 3, Moss);
    }
    // A dirt road winding off over the hills.
    for (int y = 88; y < H; ++y) {
        // t runs from 0 at row 88 to 1 at the bottom; the road's centre swings left by up to 34
        // pixels in a sine and drifts 10 more, and its half-width grows with t squared from 1 to
        // 17.
        const double t = (y - 88) / double(H - 88);
        const int cx = int(214 - std::sin(t * 2.6) * 34 - t * 10), half = int(1 + t * t * 16);
        for (int x = cx - half; x <= cx + half; ++x)
            put(img, x, y, (x == cx - half || x == cx + half) ? Cedar : Tan);
        // Rut marks on every third row once the road is wider than 9 pixels.
        if (half > 4 && y % 3 == 0)
            put(img, cx + ((y * 7) % (half + 1)) - half / 2, y, Ochre);
    }
    // Flowers in the near grass, thicker toward the viewer.
    Rng rng(85);
    for (int i = 0; i < 70; ++i) {
        const int y = rng.range(kHorizon + 10, H - 2), x = rng.range(0, W - 1);
        // About 40 % yellow, 30 % white and 30 % pink.
        const int c = rng.chance(40) ? Yellow : rng.chance(50) ? White : Pink;
        put(img, x, y, c);
        // Flowers more than 30 rows below the horizon are two pixels wide.
        if (y > kHorizon + 30)
            put(img, x + 1, y, c);
    }
    // An old tree on the left frames the view.
    paint(
        img,
        canvas()
            .rect(10, 52, 8, kHorizon + 30 - 52)
            .poly(
                {{4, kHorizon + 30.0}, {24, kHorizon + 30.0}, {18, kHorizon + 20.0}, {10, kHorizon + 20.0}}),
        {Ink, Cedar, Rope, Tan}, {1, 3, true});
    Shape crown = canvas();
    // One ellipse is centred left of the frame; the canvas runs on there, so the crown gets no
    // edge along the frame.
    crown.ellipse(14, 30, 26, 20).ellipse(36, 44, 16, 12).ellipse(-4, 50, 16, 12).ellipse(22, 54, 14, 9);
    paint(img, crown, {Ink, Slate, Teal, Green}, {2, 3, true});
    leafGlints(img, crown, 86, 90, QRect(0, 12, 53, 53), Lime, Teal);
}

void wastelands(QImage& img) {
    gradient(img, 0, kHorizon, {Ochre, Tan, Tan, Peach});
    sun(img, 60, 30, 9, Peach, White, Tan);
    // Rock spires.
    Shape spires = canvas();
    // Two spires right of centre and one on the left, all standing on the horizon row.
    spires.poly({{130, 104}, {140, 48}, {150, 44}, {158, 104}})
        .poly({{164, 104}, {170, 70}, {178, 72}, {184, 104}});
    spires.poly({{20, 104}, {26, 74}, {34, 76}, {40, 104}});
    paint(img, spires, {Plum, Cedar, Rope, Tan}, {2, 4, true});
    hills(img, ridgeLine(91, 100, 2), kHorizon, Rope, Tan, Cedar);
    // Cracked earth: plates around scattered centres, flattened with depth.
    Rng rng(92);
    std::vector<std::pair<double, double>> seeds;
    // Each plate centre has an x slightly past the frame on both sides and a depth position of
    // 0..1 rather than a row.
    for (int i = 0; i < 90; ++i)
        seeds.emplace_back(rng.range(-10, W + 10), rng.range(0, 100) / 100.0);
    // Depth 0..1 down the floor, curved by the 0.6 power so it changes fastest near the horizon
    // and plates there are shortest.
    auto depth = [](int y) { return std::pow((y - kHorizon + 2) / double(H - kHorizon + 2), 0.6); };
    for (int y = kHorizon; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double v = depth(y);
            // Horizontal distances are divided by 0.25..1.15, so plates near the horizon are up to
            // four times narrower.
            const double squash = 0.25 + v * 0.9;
            double d1 = 1e9, d2 = 1e9;
            for (auto [sx, sv] : seeds) {
                // Depth gaps are scaled by 140 so they weigh like pixels.
                const double dx = (x - sx) / squash, dy = (v - sv) * 140;
                const double d = std::hypot(dx, dy);
                // Keeps the nearest and second nearest centres' distances.
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                } else if (d < d2) {
                    d2 = d;
                }
            }
            int c = Rope;
            // A small gap between those two distances means the pixel lies on the border of two
            // plates: a solid crack there, a checker of ochre just beyond it, a light patch near a
            // plate's centre, and the plain colour elsewhere.
            if (d2 - d1 < 1.3 + v)
                c = Cedar;
            else if (d2 - d1 < 2.6 + v * 2 && (x + y) % 2 == 0)
                c = Ochre;
            else if (d1 < 3 + v * 4)
                c = Tan;
            put(img, x, y, c);
        }
    // Dead trees.
    for (int tx : {16, 214}) {
        Shape t = canvas();
        // Trunk and three branches; the second line call doubles the two long branches to make
        // them two pixels thick.
        t.rect(tx - 2, 70, 4, 44)
            .line(tx, 80, tx - 12, 66)
            .line(tx + 1, 84, tx + 12, 70)
            .line(tx, 74, tx + 6, 62);
        t.line(tx - 1, 80, tx - 11, 66).line(tx + 2, 84, tx + 13, 70);
        paint(img, t, {Ink, Plum, Cedar, Rope}, {0, 1, false});
        outline(img, Ink);
    }
    // Bones.
    paint(img, canvas().rect(40, 146, 10, 2).ellipse(40, 147, 2, 2).ellipse(50, 147, 2, 2),
          {Grey, Steel, Ice, White}, {0, 0, false});
}

void ruins(QImage& img) {
    gradient(img, 0, kHorizon, {Blue, Teal, Khaki, Peach});
    // Far mountains in the haze, then the jungle-clad hills, then a fallen temple on the skyline.
    hills(img, ridgeLine(100, 62, 9), kHorizon, Steel, Ice);
    Shape temple = canvas();
    // Stepped temple of four blocks; the wedge cut from its upper right leaves it broken.
    temple.rect(176, 66, 34, 14).rect(180, 58, 26, 8).rect(186, 50, 14, 8).rect(191, 44, 4, 6);
    temple.cut(canvas().poly({{200, 44}, {212, 44}, {212, 62}}));
    paint(img, temple, {Slate, Slate, Teal, Khaki}, {1, 1, false});
    hills(img, ridgeLine(101, 84, 6), kHorizon, Moss, Teal);
    const Ramp stone{Ink, Dim, Grey, Steel};
    // A low broken wall along the horizon.
    Shape wall = canvas();
    for (int x = 0; x < W; x += 6) {
        // Wall tops vary by two hashes of x: x = 0 drops 4 rows to row 102, x = 6 stays at row 98.
        const int top = kHorizon - 6 + ((x * 37) % 11 > 6 ? 3 : 0) + ((x * 13) % 7 == 0 ? 4 : 0);
        wall.rect(x, top, 6, kHorizon + 1 - top);
    }
    paint(img, wall, stone, {1, 1, true});
    for (int x = 2; x < W; x += 6)
        for (int y = kHorizon - 4; y < kHorizon; y += 3)
            if (wall.at(x, y) && wall.at(x, y - 1))
                put(img, x + (y / 3) % 3, y, Dim);
    // A broken arch.
    Shape arch = canvas();
    // Two piers and an elliptical ring; the cleared rectangle opens the span between them, and the
    // cleared polygon breaks off part of the upper right.
    arch.rect(86, 46, 12, 60).rect(142, 52, 12, 54).ellipse(120, 50, 34, 16).ellipse(120, 54, 22, 12, false);
    arch.rect(98, 62, 44, 50, false);
    arch.poly({{140, 30}, {160, 30}, {160, 56}, {148, 44}}, false);
    paint(img, arch, stone, {1, 2, true});
    // Courses of stone on the arch, and moss hanging from it.
    for (int y = 38; y < kHorizon; y += 5)
        for (int x = 80; x < 160; ++x)
            if (arch.at(x, y) && arch.at(x, y - 1) && arch.at(x, y + 1) && arch.at(x - 1, y) &&
                arch.at(x + 1, y))
                put(img, x, y, Dim);
    for (int x = 90; x < 152; x += 3) {
        int y = 0;
        // Finds the arch's first pixel in this column from the top; moss hangs 2..7 pixels from
        // there while the arch goes on.
        while (y < H && !arch.at(x, y))
            ++y;
        for (int k = 0; k < 2 + (x * 7) % 6 && arch.at(x, y + k); ++k)
            put(img, x, y + k, k % 2 ? Moss : Green);
    }
    // Columns, some broken, with ivy.
    const int cols[][2] = {{20, 40}, {52, 60}, {188, 36}, {220, 64}};
    for (auto& c : cols) {
        Shape col = canvas();
        // Shaft 11 wide down to 4 rows below the horizon, with a capital and a base both 15 wide
        // and 4 tall.
        col.rect(c[0] - 5, c[1], 11, kHorizon + 4 - c[1])
            .rect(c[0] - 7, c[1], 15, 4)
            .rect(c[0] - 7, kHorizon, 15, 4);
        paint(img, col, stone, {1, 2, true});
        // Flutes every 3 pixels down the shaft, then an ivy zigzag on its left.
        for (int x = c[0] - 3; x < c[0] + 4; x += 3)
            for (int y = c[1] + 5; y < kHorizon; ++y)
                put(img, x, y, Dim);
        for (int y = c[1] + 6; y < kHorizon; y += 2)
            put(img, c[0] - 4 + (y / 2) % 3, y, (y / 2) % 2 ? Green : Moss);
    }
    rect(img, 0, kHorizon, W, H - kHorizon, Grey);
    Rng rng(103);
    for (int row = 0, y = kHorizon + 4; y < H; ++row) {
        // Rows grow toward the viewer, height 3 + 2 row and width 10 + 4 row, with odd rows
        // shifted half a slab.
        const int hgt = 3 + row * 2, wdt = 10 + row * 4;
        for (int x = -(row % 2) * wdt / 2; x < W; x += wdt) {
            // About 18 % of slabs are overgrown and drawn as grass instead of stone.
            const bool broken = rng.chance(18);
            for (int j = 0; j < hgt && y + j < H; ++j)
                for (int k = 0; k < wdt - 1; ++k) {
                    int c = j == hgt - 1 ? Dim : (j == 0 || k == 0 ? Steel : Grey);
                    if (broken)
                        c = (j == 0) ? Moss : (((k * 5 + j * 3) % 7 == 0) ? Lime : Green);
                    put(img, x + k, y + j, c);
                }
            if (!broken)
                for (int k = 1; k < wdt - 1; k += 3)
                    if (rng.chance(30))
                        put(img, x + k, y + hgt - 1, Moss);
        }
        y += hgt;
    }
    for (int i = 0; i < 30; ++i) {
        // Tufts in the joints.
        const int x = rng.range(0, W - 1), y = rng.range(kHorizon + 6, H - 1);
        put(img, x, y, Moss);
        put(img, x - 1, y - 1, Green);
        put(img, x + 1, y - 1, Green);
        put(img, x, y - 2, Lime);
    }
    // A fallen column drum and the bushes that grew round the ruin, nearest the viewer.
    Shape drum = canvas();
    // Drum body with a round end on the right; a second ellipse is painted over its left end.
    drum.rect(26, kHorizon + 26, 30, 12).ellipse(56, kHorizon + 32, 4, 6);
    paint(img, drum, stone, {1, 2, true});
    paint(img, canvas().ellipse(26, kHorizon + 32, 4, 6), {Ink, Dim, Grey, Steel}, {1, 1, true});
    for (int x = 30; x < 54; x += 4)
        put(img, x, kHorizon + 30, Dim);
    // Bushes, each centre x, centre y and radius: two large ones at the lower corners and a small
    // one further back on the right.
    for (const auto& b :
         {std::array<int, 3>{4, kHorizon + 44, 16}, std::array<int, 3>{234, kHorizon + 40, 18},
          std::array<int, 3>{200, kHorizon + 12, 8}})
        paint(img,
              canvas()
                  .ellipse(b[0], b[1], b[2], b[2] * 0.7)
                  .ellipse(b[0] + b[2] * 0.6, b[1] + 2, b[2] * 0.6, b[2] * 0.5),
              {Ink, Slate, Moss, Green}, {2, 2, true});
}

void bridge(QImage& img) {
    // Sky down to row 90; the canyon's gradient then overwrites everything from row 60, leaving
    // the sky above it.
    gradient(img, 0, 90, {Royal, Sky, Cyan, Ice});
    puffCloud(img, 60, 24, 8);
    puffCloud(img, 186, 30, 10);
    // Canyon walls and the river far below.
    gradient(img, 60, kHorizon, {Teal, Blue, Navy});
    Shape cliffs = canvas();
    cliffs.poly({{0, 40}, {30, 46}, {56, 60}, {70, 104}, {0, 104}})
        .poly({{240, 36}, {206, 44}, {180, 62}, {170, 104}, {240, 104}});
    paint(img, cliffs, {Ink, Ash, Grey, Steel}, {2, 4, true});
    // Rock faces: angular slabs with dark cracks between them and a few
    // ledges of moss, so the walls read as stone.
    Rng rock(112);
    for (int i = 0; i < 70; ++i) {
        const double x = rock.range(0, W - 1), y = rock.range(40, 104), w = rock.range(5, 12),
                     h = rock.range(6, 14);
        Shape slab = canvas();
        // A skewed quadrilateral clipped to the cliffs, so no slab spills into the gap.
        slab.poly({{x, y}, {x + w, y + 2}, {x + w - 2, y + h}, {x - 2, y + h - 3}});
        slab.clip(cliffs);
        paint(img, slab, rock.chance(50) ? Ramp{Ash, Ash, Dim, Grey} : Ramp{Ash, Dim, Grey, Steel},
              {1, 2, false});
    }
    for (int i = 0; i < 14; ++i) {
        int x = rock.range(0, W - 1), y = rock.range(44, 96);
        // Cracks run down from a random start, wandering ±1 column per row for up to 12 rows, and
        // stop where the cliff ends.
        for (int k = 0; k < 12 && cliffs.at(x, y); ++k) {
            put(img, x, y, Ink);
            y += 1;
            x += rock.range(-1, 1);
        }
    }
    // In each column the first cliff pixel from row 36 down gets a green rim and a patchy second
    // row, then the column is done.
    for (int x = 0; x < W; ++x)
        for (int y = 36; y < 104; ++y)
            if (cliffs.at(x, y) && !cliffs.at(x, y - 1)) {
                put(img, x, y, Green);
                put(img, x, y + 1, (x % 3) ? Moss : Green);
                break;
            }
    // Sparkles on the river below row 90, where no cliff covers it, on a sparse hash of position.
    for (int y = 90; y < kHorizon; ++y)
        for (int x = 60; x < 180; ++x)
            if (!cliffs.at(x, y) && (x * 3 + y * 7) % 11 == 0)
                put(img, x, y, Cyan);
    // Railing posts and ropes.
    for (int x = 4; x < W; x += 26)
        paint(img, canvas().rect(x, 88, 5, 20), {Ink, Cedar, Rope, Tan}, {1, 1, true});
    for (int x = 0; x < W; ++x) {
        // The ropes sag between posts 26 apart, 0 at a post and 3 at the midpoint.
        const int sag = int(std::sin((x % 26) / 26.0 * M_PI) * 3);
        put(img, x, 92 + sag, Tan);
        put(img, x, 93 + sag, Cedar);
        put(img, x, 100 + sag, Tan);
        put(img, x, 101 + sag, Cedar);
    }
    // Deck: boards running toward the viewer, converging on the horizon.
    const double vanishY = -60;
    for (int y = 106; y < H; ++y) {
        const double scale = (y - vanishY) / (H - vanishY);
        for (int x = 0; x < W; ++x) {
            // Board coordinate: boards 14 px wide at the bottom row and narrower higher up,
            // centred on column 120; the 100 added keeps board numbers positive for the % 3 test.
            const double u = (x - 120) / scale / 14.0 + 100.0;
            const double f = u - std::floor(u);
            const int board = int(std::floor(u));
            int c = (board % 3 == 0) ? Tan : Rope;
            // Gaps take the first 8 % of each board at the bottom and grow a little toward the
            // horizon as scale drops.
            if (f < 0.08 * (1 + (1 - scale)))
                c = Cedar;
            else if (f < 0.2 && c == Rope)
                c = Tan;
            // Nail heads on the cross beams.
            if ((y == 118 || y == 140) && f > 0.45 && f < 0.55)
                c = Grey;
            put(img, x, y, c);
        }
    }
    // Dark edge and a brown lip where the deck meets the railing.
    for (int x = 0; x < W; ++x) {
        put(img, x, 106, Ink);
        put(img, x, 107, Cedar);
    }
}

// ---- Background patterns, 48 x 48 and seamless.

constexpr int P = 48;

// Wraps both coordinates into 0..47, negatives included (-1 becomes 47), so whatever crosses one
// edge comes back at the other and the tile repeats without seams.
void pp(QImage& img, int x, int y, int c) {
    put(img, ((x % P) + P) % P, ((y % P) + P) % P, c);
}

void bricks(QImage& img, int brick, int mortar, int lit, int dark, int bw, int bh) {
    fill(img, mortar);
    // The extra column covers the half-brick shift of odd rows. Tiling needs 48 to be a multiple
    // of bw and bh and the row count to be even; 16 x 8 and 24 x 12 both meet this.
    for (int row = 0; row < P / bh; ++row)
        for (int col = 0; col < P / bw + 1; ++col) {
            const int x0 = col * bw + (row % 2) * (bw / 2), y0 = row * bh;
            // Each brick leaves its last row and column as mortar; its first row and column are
            // lit and its last inner ones shaded.
            for (int j = 0; j < bh - 1; ++j)
                for (int k = 0; k < bw - 1; ++k)
                    pp(img, x0 + k, y0 + j,
                       j == 0 || k == 0 ? lit : (j == bh - 2 || k == bw - 2 ? dark : brick));
        }
}

void patternInto(QImage& img, int n) {
    // Each pattern number has its own seed.
    Rng rng(uint64_t(200 + n));
    switch (n) {
    case 0: // red bricks
        bricks(img, Red, Plum, Rose, Plum, 16, 8);
        for (int i = 0; i < 20; ++i)
            pp(img, rng.range(0, P - 1), rng.range(0, P - 1), Rose);
        break;
    case 1: // grey stone blocks
        bricks(img, Grey, Ash, Steel, Dim, 24, 12);
        for (int i = 0; i < 30; ++i)
            pp(img, rng.range(0, P - 1), rng.range(0, P - 1), Dim);
        break;
    case 2: // wooden planks
        fill(img, Rope);
        for (int x = 0; x < P; ++x)
            for (int y = 0; y < P; ++y) {
                // Planks 12 wide: a dark seam, a lit column after it, a shaded one before the next
                // seam, and knots from a hash.
                const int u = x % 12;
                int c = Rope;
                if (u == 0)
                    c = Ink;
                else if (u == 1)
                    c = Tan;
                else if (u == 11)
                    c = Cedar;
                else if ((y * 3 + x * 5 + (x / 12) * 17) % 23 == 0)
                    c = Cedar;
                pp(img, x, y, c);
            }
        for (int k = 0; k < 4; ++k) {
            // One grain line per plank at a row spread by 29 (7, 36, 17, 46), with a short mark 10
            // rows lower that wraps through pp.
            const int y = (k * 29 + 7) % P;
            for (int x = k * 12 + 1; x < k * 12 + 11; ++x)
                pp(img, x, y, Cedar);
            pp(img, k * 12 + 5, y + 10, Cedar);
            pp(img, k * 12 + 6, y + 10, Cedar);
        }
        break;
    case 3: // grass
        fill(img, Green);
        for (int i = 0; i < 90; ++i) {
            // Tufts: two dark blades and a light tip around each random point.
            const int x = rng.range(0, P - 1), y = rng.range(0, P - 1);
            pp(img, x, y, Moss);
            pp(img, x - 1, y - 1, Moss);
            pp(img, x + 1, y - 2, Moss);
            pp(img, x, y - 1, Lime);
        }
        break;
    case 4: // checker, in two close blues so a frame stays calm
        for (int y = 0; y < P; ++y)
            for (int x = 0; x < P; ++x) {
                const bool a = ((x / 12) + (y / 12)) % 2;
                int c = a ? Navy : Blue;
                if (x % 12 == 0 || y % 12 == 0)
                    c = Navy;
                pp(img, x, y, c);
            }
        break;
    case 5: // waves
        fill(img, Blue);
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < P; ++x) {
                // A sine with a period of 24 px runs exactly twice across the tile, so the waves
                // join at the seam; amplitude 3 and one wave row every 12.
                const int y = row * 12 + int(std::round(std::sin(x * 2 * M_PI / 24) * 3));
                pp(img, x, y, White);
                pp(img, x, y + 1, Cyan);
                pp(img, x, y + 2, Sky);
                pp(img, x, y + 6, Navy);
            }
        break;
    case 6: // fish scales: rows of half discs, each row overlapping the one above
        fill(img, Teal);
        // Rows are drawn from bottom to top; each half disc spans 8 rows on a 6-row step, so every
        // row is painted over the top of the row below. Row 8 lands where row 0 does after
        // wrapping, so row 0 is painted over it.
        for (int row = 8; row >= 0; --row)
            for (int col = 0; col < 5; ++col) {
                // Odd rows are shifted half a scale; five columns of 12 cover the tile including
                // the shifted overhang.
                const double cx = col * 12 + (row % 2) * 6, cy = row * 6;
                for (int y = 0; y < 8; ++y)
                    for (int x = -7; x <= 7; ++x) {
                        const double d = std::hypot(x + 0.5, y + 0.5);
                        if (d > 6.5)
                            continue;
                        int c = Teal;
                        if (d > 5.5)
                            c = Slate;
                        else if (d > 4.0 && x < 1)
                            c = Cyan;
                        else if (y < 2)
                            c = Moss;
                        pp(img, int(cx) + x, int(cy) + y, c);
                    }
            }
        break;
    case 7: // leaves
        fill(img, Moss);
        for (int i = 0; i < 16; ++i) {
            // A 4 x 4 grid of leaves on 12-pixel steps, alternate rows shifted by 6.
            const int cx = (i % 4) * 12 + (i / 4 % 2) * 6, cy = (i / 4) * 12 + 3;
            for (int j = 0; j < 9; ++j)
                for (int k = -3; k <= 3; ++k)
                    if (std::abs(k) <= (j < 5 ? j / 2 + 1 : (9 - j) / 2))
                        pp(img, cx + k + j / 3, cy + j, k < 0 ? Lime : (k == 0 ? Moss : Green));
            pp(img, cx + 3, cy + 9, Olive);
        }
        break;
    case 8: // argyle
        for (int y = 0; y < P; ++y)
            for (int x = 0; x < P; ++x) {
                // Diamonds in 24-pixel cells: inside where the distances to the cell centre sum to
                // under 12.
                const int dx = std::abs((x % 24) - 12), dy = std::abs((y % 24) - 12);
                int c = (dx + dy < 12) ? Purple : Plum;
                // Diagonal lines where x + y or x - y is a multiple of 12, dashed by turning every
                // other pair of pixels pink.
                if ((x + y) % 12 == 0 || (x - y + 48) % 12 == 0)
                    c = ((x + y) / 2) % 2 ? Pink : c;
                pp(img, x, y, c);
            }
        break;
    case 9: // honeycomb
        fill(img, Ochre);
        for (int row = -1; row < 5; ++row)
            for (int col = -1; col < 4; ++col) {
                // Cells 16 apart with rows 12 apart, odd rows shifted by 8; row -1 counts as odd
                // (-1 % 2 is -1), matching row 3, which it meets after wrapping.
                const double cx = col * 16 + (row % 2 ? 8 : 0) + 8, cy = row * 12 + 6;
                for (int y = -7; y <= 7; ++y)
                    for (int x = -9; x <= 9; ++x) {
                        const double ax = std::abs(x + 0.5), ay = std::abs(y + 0.5);
                        // Hexagon distance: the larger of the slanted sides' distance (0.866
                        // weighs x by the cosine of 30 degrees) and the vertical distance, giving
                        // flat tops and bottoms.
                        const double hex = std::max(ax * 0.866 + ay * 0.5, ay);
                        if (hex < 6.5)
                            pp(img, int(cx) + x, int(cy) + y,
                               hex > 5.5 ? Cedar : (y < -3 ? Yellow : (x > 1 && y > 1 ? Ochre : Tan)));
                    }
            }
        break;
    case 10: // stars at night: many faint ones and no bright one, so the repeat has nothing to catch the eye
        fill(img, Ink);
        for (int i = 0; i < 30; ++i)
            pp(img, rng.range(0, P - 1), rng.range(0, P - 1), rng.chance(50) ? Navy : Plum);
        for (int i = 0; i < 6; ++i)
            pp(img, rng.range(0, P - 1), rng.range(0, P - 1), rng.chance(50) ? Slate : Purple);
        for (int i = 0; i < 3; ++i)
            pp(img, rng.range(0, P - 1), rng.range(0, P - 1), Steel);
        break;
    case 11: // tartan
        for (int y = 0; y < P; ++y)
            for (int x = 0; x < P; ++x) {
                const int u = x % 24, v = y % 24;
                // 24-pixel repeat with 8-pixel bands: solid navy where bands cross, a navy and red
                // checker in a single band, and one-pixel dotted stripes at 14 and 18.
                const bool bandX = u < 8, bandY = v < 8;
                int c = Red;
                if (bandX && bandY)
                    c = Navy;
                else if (bandX || bandY)
                    c = ((x + y) % 2) ? Navy : Red;
                if (u == 14 || v == 14)
                    c = ((x + y) % 2) ? Yellow : c;
                if (u == 18 || v == 18)
                    c = ((x + y) % 2) ? Moss : c;
                pp(img, x, y, c);
            }
        break;
    case 12: // cobblestones: four rows of four, every other row offset,
             // so the stones fill the whole repeat with no bare patch
        fill(img, Ash);
        for (int i = 0; i < 16; ++i) {
            // Centres on 12-pixel steps, alternate rows shifted by 6 so they wrap over the seam.
            const int cx = (i % 4) * 12 + (i / 4 % 2) * 6 + 6, cy = (i / 4) * 12 + 6;
            // Odd stones are one row taller, 5 against 4.
            const int rx = 5, ry = 4 + (i * 5) % 2;
            for (int y = -ry; y <= ry; ++y)
                for (int x = -rx; x <= rx; ++x) {
                    // Ellipse equation: under 1 inside, above 0.7 in the rim band, which is light
                    // on the upper left and dark elsewhere.
                    const double d = (x * x) / double(rx * rx) + (y * y) / double(ry * ry);
                    if (d <= 1.0)
                        pp(img, cx + x, cy + y,
                           d > 0.7 ? (y < 0 && x < 0 ? Steel : Dim) : (y < -1 ? Steel : Grey));
                }
        }
        break;
    default: { // cooled lava: dark plates with glowing seams
        fill(img, Plum);
        std::vector<std::pair<int, int>> seeds;
        for (int i = 0; i < 9; ++i)
            seeds.emplace_back(rng.range(0, P - 1), rng.range(0, P - 1));
        for (int y = 0; y < P; ++y)
            for (int x = 0; x < P; ++x) {
                double d1 = 1e9, d2 = 1e9;
                // Each seed is also measured at its eight copies shifted by a whole tile, so plate
                // borders continue across the seams.
                for (auto [sx, sy] : seeds)
                    for (int ox = -1; ox <= 1; ++ox)
                        for (int oy = -1; oy <= 1; ++oy) {
                            const double d = std::hypot(x - sx - ox * P, y - sy - oy * P);
                            if (d < d1) {
                                d2 = d1;
                                d1 = d;
                            } else if (d < d2) {
                                d2 = d;
                            }
                        }
                int c = Plum;
                // Narrow gaps between the nearest two distances sit on a seam: yellow in the
                // middle, then orange and red further out; near a seed the plate has a lighter
                // core.
                if (d2 - d1 < 1.0)
                    c = Yellow;
                else if (d2 - d1 < 2.2)
                    c = Orange;
                else if (d2 - d1 < 3.2)
                    c = Red;
                else if (d1 < 3)
                    c = Cedar;
                pp(img, x, y, c);
            }
        break;
    }
    }
}

} // namespace

// Any n above 12 gets the cooled lava pattern.
QImage pattern(int n) {
    QImage img = opaque(P, P, Black);
    patternInto(img, n);
    return img;
}

QImage backdrop() {
    // Pale parchment in a gold and wood frame. Menus write black and dark red
    // straight onto it, so it stays light everywhere; the grain is scattered
    // single pixels (no regular dither, no lines), so stretching it to any
    // shape leaves no stripes.
    const int BW = 400, BH = 300;
    QImage img = opaque(BW, BH, Peach);
    // One Rng feeds the two noise grids first and then every pixel's roll, so the image depends on
    // this order of draws.
    Rng rng(300);
    // Two octaves of smooth value noise for the soft stains.
    auto noise = [&rng](int gx, int gy) {
        // A grid of (gx + 1) x (gy + 1) random values in 0..1; the extra column and row give the
        // last cell its right and bottom corners.
        std::vector<double> g(size_t((gx + 1) * (gy + 1)));
        for (double& v : g)
            v = rng.range(0, 1000) / 1000.0;
        return g;
    };
    const int GX1 = 7, GY1 = 5, GX2 = 19, GY2 = 14;
    const std::vector<double> g1 = noise(GX1, GY1), g2 = noise(GX2, GY2);
    // Smoothstep, so blends have no creases at grid lines.
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    auto sample = [&](const std::vector<double>& g, int gw, int gh, int x, int y) {
        // Grid coordinate of the pixel; for x < BW it stays below gw, so ix + 1 never leaves the
        // grid.
        const double gx = x * gw / double(BW), gy = y * gh / double(BH);
        const int ix = int(gx), iy = int(gy);
        const double fx = smooth(gx - ix), fy = smooth(gy - iy);
        auto at = [&](int i, int j) { return g[size_t(j * (gw + 1) + i)]; };
        const double top = at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx;
        const double bottom = at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    for (int y = 0; y < BH; ++y)
        for (int x = 0; x < BW; ++x) {
            // Coarse 8 x 6 point grid weighted 0.7 and finer 20 x 15 point grid weighted 0.3.
            const double v = sample(g1, GX1, GY1, x, y) * 0.7 + sample(g2, GX2, GY2, x, y) * 0.3;
            // Aged towards the frame on every side alike.
            const double ex = std::min(x, BW - 1 - x) / 40.0, ey = std::min(y, BH - 1 - y) / 40.0;
            // 1 at the border, falling to 0 at 40 pixels in.
            const double edge = std::max(0.0, 1.0 - std::min({ex, ey, 1.0}));
            // Sparse grain, so text reads on it anywhere: the stains are a faint
            // scatter, the aged edge a little denser, the light flecks rare.
            const int tan = int(std::max(0.0, v - 0.5) * 90 + edge * 70);
            const int roll = rng.range(0, 999);
            // White flecks only where no speck was drawn: rolls of 998 and 999 (0.2 %) where v is
            // at least 0.5, up to rolls above 994 (0.5 %) where v is 0.
            if (roll < tan)
                put(img, x, y, Tan);
            else if (roll > 997 - int(std::max(0.0, 0.5 - v) * 6))
                put(img, x, y, White);
        }
    // A thin gold frame with no corner ornaments: screens stretch the
    // backdrop to very different shapes (398 x 78 for the splash), and thin
    // even bands stay a clean edge where a deep carved frame squashes.
    const int bands[][2] = {{Ink, Ink}, {Yellow, Ochre}, {Ochre, Cedar}, {Ink, Ink}, {Tan, Tan}};
    for (int k = 0; k < 5; ++k) {
        const int lit = bands[k][0], shade = bands[k][1];
        for (int x = k; x < BW - k; ++x) {
            put(img, x, k, lit);
            put(img, x, BH - 1 - k, shade);
        }
        // The columns go in after the rows, so the top-right corner takes the shade colour and the
        // bottom-left corner the lit one.
        for (int y = k; y < BH - k; ++y) {
            put(img, k, y, lit);
            put(img, BW - 1 - k, y, shade);
        }
    }
    return img;
}

QImage cloud(int which) {
    // Size 1 gives 96 x 56, size 3 gives 72 x 40, any other value 48 x 28.
    const int w = which == 1 ? 96 : (which == 3 ? 72 : 48);
    const int h = which == 1 ? 56 : (which == 3 ? 40 : 28);
    QImage img = blank(w, h);
    Shape s(w, h);
    s.ellipse(w * 0.5, h * 0.66, w * 0.46, h * 0.28)
        .ellipse(w * 0.33, h * 0.5, w * 0.2, h * 0.3)
        .ellipse(w * 0.58, h * 0.38, w * 0.24, h * 0.34)
        .ellipse(w * 0.78, h * 0.58, w * 0.16, h * 0.24);
    // The shaded band grows with the height: 5 rows for 56, 4 for 40, 2 for 28.
    paint(img, s, {Steel, Ice, White, White}, {1, std::max(2, h / 10), true});
    // Translucent, so the map stays readable under the weather.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y);
            // Every pixel the cloud covers gets alpha 190; transparent pixels stay transparent.
            if (qAlpha(p))
                img.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), 190));
        }
    return img;
}

QImage arena(int stage) {
    // Every arena starts black, then its scene paints over it; any stage above 10 gives the
    // bridge.
    QImage img = opaque(W, H, Black);
    switch (stage) {
    case 0:
        desert(img);
        break;
    case 1:
        arctic(img);
        break;
    case 2:
        plains(img);
        break;
    case 3:
        forest(img);
        break;
    case 4:
        underground(img);
        break;
    case 5:
        volcano(img);
        break;
    case 6:
        town(img);
        break;
    case 7:
        castle(img);
        break;
    case 8:
        hillsArena(img);
        break;
    case 9:
        wastelands(img);
        break;
    case 10:
        ruins(img);
        break;
    default:
        bridge(img);
        break;
    }
    QImage shown(kArenaShownW, kArenaShownH, QImage::Format_RGB32);
    for (int y = 0; y < kArenaShownH; ++y) {
        // Nearest-neighbour enlargement: output row y reads source row kArenaCropTop + y /
        // kArenaScale, and column x reads x / kArenaScale. With a scale of 2, rows 0 and 1 both
        // copy row kArenaCropTop.
        const QRgb* from = reinterpret_cast<const QRgb*>(img.constScanLine(kArenaCropTop + y / kArenaScale));
        QRgb* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < kArenaShownW; ++x)
            to[x] = from[x / kArenaScale];
    }
    return shown;
}

} // namespace art
