/*
 * Draws the six chicken types as pixel art from filled shapes: a 65 x 65 picture facing right, and
 * 36 x 36 walking sprites that face four ways with two steps each. Each type takes its colours
 * from one row of kBreeds, indexed by type minus one, so every public call needs a type from 1 to
 * 6. The sprite builders fill a SpriteParts with one Shape per body part, and paintSprite then
 * paints those parts back to front and outlines the result. The big picture is built and painted
 * part by part in chickenBody. Right-facing sprites are the left-facing ones mirrored.
 */
#include "chickens.h"

#include "raster.h"

#include <array>
#include <cmath>

namespace art {

namespace {

// One type's colours: a four-colour ramp for each shaded part, and single colours for the flat
// wattle and the eye; the eye colour also sets the big picture's pupil.
struct Breed {
    Ramp body;
    Ramp wing;
    Ramp tail;
    Ramp comb;
    Ramp beak;
    Ramp legs;
    uint8_t wattle;
    uint8_t eye;
    uint8_t glint;
};

// Index = type - 1: Earth, Arctic, Aqua, Sky, Dark, Demon.
const Breed kBreeds[6] = {
    {{Plum, Cedar, Rope, Tan},
     {Plum, Cedar, Cedar, Rope},
     {Ink, Moss, Green, Lime},
     {Slate, Moss, Green, Lime},
     {Cedar, Orange, Yellow, White},
     {Cedar, Rope, Orange, Tan},
     Red,
     Ink,
     White},
    // White, not the snow's own ice blue: on its home ground the Arctic chicken must not vanish.
    {{Royal, Steel, White, White},
     {Blue, Steel, Steel, Ice},
     {Blue, Sky, Cyan, White},
     {Blue, Sky, Cyan, White},
     {Cedar, Ochre, Yellow, White},
     {Blue, Grey, Steel, Ice},
     Cyan,
     Navy,
     White},
    {{Navy, Blue, Royal, Sky},
     {Ink, Navy, Blue, Royal},
     {Navy, Teal, Cyan, White},
     {Slate, Teal, Cyan, Ice},
     {Cedar, Orange, Yellow, White},
     {Cedar, Rope, Orange, Tan},
     Cyan,
     Ink,
     White},
    {{Ochre, Tan, Peach, White},
     {Royal, Sky, Ice, White},
     {Royal, Sky, Cyan, White},
     {Royal, Sky, Cyan, White},
     {Cedar, Orange, Yellow, White},
     {Cedar, Rope, Orange, Tan},
     Rose,
     Navy,
     White},
    {{Ink, Plum, Purple, Pink},
     {Ink, Ink, Plum, Purple},
     {Ink, Plum, Purple, Pink},
     {Ink, Plum, Purple, Pink},
     {Ink, Dim, Grey, Steel},
     {Ink, Ash, Dim, Grey},
     Purple,
     Yellow,
     White},
    {{Plum, Red, Rose, Peach},
     {Plum, Red, Red, Rose},
     {Red, Orange, Yellow, White},
     {Red, Orange, Yellow, White},
     {Ochre, Tan, Yellow, White},
     {Ink, Plum, Cedar, Rope},
     Yellow,
     Yellow,
     White},
};

// A feather or leaf: a lens from its root to its tip.
void lens(Shape& s, double x0, double y0, double x1, double y1, double width) {
    // The lens is a four-point diamond made of the root, the tip, and two side points set off from
    // the midpoint along the normal by half the width. For root (0,0), tip (0,10) and width 4, the
    // midpoint is (0,5) and the normal offset is (-2,0), giving (0,0), (-2,5), (0,10), (2,5). The
    // length is held at 0.01 or more, so a root lying on its tip does not divide by zero; the side
    // points then fall on the midpoint.
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const double dx = x1 - x0, dy = y1 - y0, len = std::max(0.01, std::hypot(dx, dy));
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    s.poly({{x0, y0}, {mx + nx, my + ny}, {x1, y1}, {mx - nx, my - ny}});
}

// ---- Walking sprites. Shapes are built for a chicken facing left (or
// towards / away from the viewer); each type has its own tail, crest and
// build, as in the big pictures, so the six read apart by shape alone.

struct SpriteParts {
    // One Shape per part on a kTile canvas. paintSprite paints them in a fixed order, so a part
    // later in that order covers an earlier one where they overlap.
    Shape tail, body, wing, head, comb, beak, wattle, legs, eyes;
};

// Parts for the side view, drawn facing left with the beak at low x. A step of 0 gives the first
// leg pose, and any other value gives the second.
SpriteParts sideParts(int type, int step) {
    auto s = [] { return Shape(kTile, kTile); };
    SpriteParts p{s(), s(), s(), s(), s(), s(), s(), s(), s()};
    switch (type) {
    case 1: // Earth: a fan of three broad leaves
        lens(p.tail, 25, 21, 27, 8, 5);
        lens(p.tail, 26, 22, 33, 12, 5);
        lens(p.tail, 26, 24, 34, 21, 4);
        break;
    case 2: // Arctic: icicles pointing up and back
        p.tail.poly({{22, 22}, {24, 5}, {27, 14}, {30, 6}, {31, 16}, {34, 11}, {31, 25}});
        break;
    case 3: // Aqua: a fish's tail fanned out behind, low
        p.tail.poly({{24, 21}, {34, 14}, {31, 21}, {34, 28}, {25, 25}});
        break;
    case 4: // Sky: long streamers
        lens(p.tail, 25, 21, 35, 6, 3);
        lens(p.tail, 25, 22, 35, 14, 3);
        break;
    case 5: // Dark: a ragged tail hanging low
        p.tail.poly({{24, 19}, {33, 17}, {31, 21}, {35, 24}, {30, 25}, {33, 29}, {25, 27}});
        break;
    default: // Demon: a tall flame
        p.tail.poly({{23, 22}, {25, 3}, {28, 12}, {31, 5}, {31, 15}, {34, 10}, {31, 25}});
        break;
    }
    // Only Earth gets the larger body ellipse. The polygon joins the breast up towards the head as
    // a neck.
    const bool sturdy = type == 1;
    p.body.ellipse(19.5, 22, sturdy ? 10 : 9, sturdy ? 7.5 : 7)
        .poly({{10, 16}, {15, 14}, {17, 22}, {12, 22}});
    p.head.ellipse(11, 12, 4.5, 4.5);
    switch (type) {
    case 1: // leaf
        lens(p.comb, 11, 9, 8, 3, 3.5);
        break;
    case 2: // frost crest
        p.comb.poly({{8, 9}, {8, 3}, {10, 7}, {12, 2}, {13, 7}, {16, 4}, {15, 10}});
        break;
    case 3: // fin down the back of the neck
        p.comb.poly({{9, 8}, {13, 5}, {17, 8}, {17, 15}, {14, 11}});
        break;
    case 4: // plume
        lens(p.comb, 11, 8, 14, 1, 2.5);
        lens(p.comb, 12, 8, 17, 3, 2.5);
        break;
    case 5: // hood
        p.comb.poly({{7, 9}, {10, 5}, {15, 6}, {17, 11}, {16, 17}, {14, 12}, {10, 9}});
        break;
    default: // horns
        p.comb.poly({{8, 9}, {5, 3}, {7, 3}, {10, 8}});
        p.comb.poly({{13, 8}, {15, 2}, {17, 3}, {15, 9}});
        break;
    }
    p.beak.poly({{4, 12.5}, {7.5, 10.5}, {7.5, 14}});
    // The Dark chicken has no wattle in either view.
    if (type != 5)
        p.wattle.ellipse(8, 16, 1.5, 2);
    if (type == 4) // wings held high
        lens(p.wing, 22, 20, 24, 7, 6);
    else
        p.wing.ellipse(21, 21, 5.5, 3.5);
    // Legs scissor between the two steps.
    const int fx = step == 0 ? 15 : 17, bx = step == 0 ? 22 : 20;
    // Each leg is a 2 x 5 column from y 28, with a 3 x 1 foot at its bottom that reaches two
    // pixels ahead. Step 0 sets the legs at x 15 and 22, apart; step 1 sets them at 17 and 20,
    // closer. Alternating the steps therefore swings the legs past each other.
    p.legs.rect(fx, 28, 2, 5).rect(fx - 2, 32, 3, 1).rect(bx, 28, 2, 5).rect(bx - 2, 32, 3, 1);
    p.eyes.rect(10, 11, 1, 1);
    return p;
}

// Parts for the front view (back false) and the view from behind (back true). The beak, wattle and
// eyes are added only from the front.
SpriteParts frontParts(int type, int step, bool back) {
    auto s = [] { return Shape(kTile, kTile); };
    SpriteParts p{s(), s(), s(), s(), s(), s(), s(), s(), s()};
    // The tail shows above the back from behind, beside the body from the front.
    switch (type) {
    case 1:
        if (back)
            lens(p.tail, 18, 19, 11, 7, 5), lens(p.tail, 18, 19, 18, 5, 5), lens(p.tail, 18, 19, 25, 7, 5);
        else
            lens(p.tail, 24, 18, 29, 9, 5);
        break;
    case 2:
        if (back)
            p.tail.poly({{11, 19}, {11, 6}, {14, 12}, {18, 4}, {22, 12}, {25, 6}, {25, 19}});
        else
            p.tail.poly({{22, 17}, {25, 6}, {27, 12}, {30, 8}, {28, 20}});
        break;
    case 3:
        if (back)
            p.tail.poly({{12, 18}, {6, 12}, {18, 15}, {30, 12}, {24, 18}});
        else
            p.tail.poly({{22, 18}, {31, 14}, {29, 19}, {31, 24}, {24, 22}});
        break;
    case 4:
        if (back)
            lens(p.tail, 18, 18, 12, 3, 3), lens(p.tail, 18, 18, 24, 3, 3);
        else
            lens(p.tail, 23, 18, 31, 5, 3);
        break;
    case 5:
        if (back)
            p.tail.poly(
                {{11, 19}, {9, 12}, {13, 15}, {15, 10}, {18, 14}, {21, 10}, {23, 15}, {27, 12}, {25, 19}});
        else
            p.tail.poly({{22, 17}, {30, 16}, {28, 20}, {31, 24}, {24, 23}});
        break;
    default:
        if (back)
            p.tail.poly({{11, 19}, {12, 5}, {15, 12}, {18, 2}, {21, 12}, {24, 5}, {25, 19}});
        else
            p.tail.poly({{22, 17}, {25, 4}, {27, 11}, {30, 6}, {28, 20}});
        break;
    }
    const bool sturdy = type == 1;
    p.body.ellipse(18, 23, sturdy ? 9.5 : 8.5, sturdy ? 8 : 7.5);
    p.head.ellipse(18, 12, 5, 5);
    switch (type) {
    case 1:
        lens(p.comb, 18, 8, 16, 1, 4);
        break;
    case 2:
        p.comb.poly({{14, 9}, {14, 3}, {16, 6}, {18, 1}, {20, 6}, {22, 3}, {22, 9}});
        break;
    case 3:
        p.comb.poly({{16, 8}, {18, 2}, {20, 8}});
        break;
    case 4:
        lens(p.comb, 17, 8, 14, 1, 2.5);
        lens(p.comb, 19, 8, 22, 1, 2.5);
        break;
    case 5:
        p.comb.ellipse(18, 10, 6.5, 5.5);
        // From the front the hood gets a second, smaller ellipse passed false, the same form of
        // call the defend icon uses to leave only a rim of its disc.
        if (!back)
            p.comb.ellipse(18, 13, 4, 3.5, false);
        break;
    default:
        p.comb.poly({{14, 9}, {11, 2}, {13, 2}, {16, 8}});
        p.comb.poly({{20, 8}, {23, 2}, {25, 2}, {22, 9}});
        break;
    }
    if (!back) {
        p.beak.poly({{16, 13}, {20, 13}, {18, 16}});
        if (type != 5)
            p.wattle.ellipse(18, 17, 1.3, 1.5);
        p.eyes.rect(15, 11, 1, 1).rect(20, 11, 1, 1);
    }
    if (type == 4) // wings raised to either side
        lens(p.wing, 12, 20, 4, 9, 5), lens(p.wing, 24, 20, 32, 9, 5);
    else
        p.wing.ellipse(10.5, 22, 2.5, 4.5).ellipse(25.5, 22, 2.5, 4.5);
    // Both legs stand in the front view, and one foot sits a pixel higher. Step 0 puts the left
    // foot at y 32 and the right at y 31. Step 1 swaps them by giving the left leg 3 rows and the
    // right leg 4.
    const int lift = step == 0 ? 0 : 1;
    p.legs.rect(14, 29, 2, 4 - lift).rect(13, 32 - lift, 4, 1);
    p.legs.rect(20, 29, 2, 3 + lift).rect(19, 31 + lift, 4, 1);
    return p;
}

// The painting order matters. Legs go first so the body covers their tops, the wing goes over the
// body, and the head goes over the neck. The wattle and eyes come last in flat colour so nothing
// hides them. The outline comes after every part, so it surrounds the finished sprite rather than
// each part.
void paintSprite(QImage& img, const SpriteParts& p, const Breed& b, int type) {
    const Bevel soft{1, 1, false};
    paint(img, p.legs, b.legs, {0, 0, false});
    paint(img, p.tail, b.tail, soft);
    paint(img, p.body, b.body, {1, 2, false});
    paint(img, p.wing, b.wing, {1, 1, false});
    paint(img, p.head, b.body, soft);
    paint(img, p.comb, b.comb, {0, 1, false});
    paint(img, p.beak, b.beak, {0, 1, false});
    paintFlat(img, p.wattle, b.wattle);
    paintFlat(img, p.eyes, b.eye);
    // The Dark chicken glows at its rim so it never sinks into dark ground.
    outline(img, type == 5 ? Pink : Ink);
}

// ---- The big picture, facing right.

void chickenBody(QImage& img, int type) {
    // The picture is drawn on a 65 x 65 grid, and type must be 1 to 6 to index kBreeds.
    const Breed& b = kBreeds[type - 1];
    const int W = 65;
    auto s = [&] { return Shape(W, W); };
    const bool sturdy = type == 1;
    // The comb, beak, wattle and eye are all placed relative to this centre, so moving it moves
    // the whole face.
    const double hx = 46, hy = 18; // head centre

    // Legs and toes pointing ahead.
    Shape legs = s();
    const int legW = sturdy ? 4 : 3;
    // Two legs 11 rows tall from y 47, wider for Earth. The toes below each leg run legW + 7
    // pixels to the right, the way the bird faces.
    legs.rect(27, 47, legW, 11).rect(36, 47, legW, 11);
    legs.rect(25, 57, legW + 7, 2).rect(34, 57, legW + 7, 2);
    paint(img, legs, b.legs, {1, 1, false});

    // Tail by type, rising from the back.
    Shape tail = s();
    switch (type) {
    case 1: // leaves
        lens(tail, 22, 36, 8, 12, 8);
        lens(tail, 21, 38, 3, 24, 8);
        lens(tail, 23, 34, 18, 8, 7);
        break;
    case 2: // icicles
        tail.poly({{22, 38}, {5, 12}, {13, 23}, {11, 4}, {19, 21}, {21, 7}, {25, 28}, {27, 32}});
        break;
    case 3: // a fish's fin
        tail.poly({{22, 40}, {4, 20}, {10, 28}, {5, 37}, {13, 36}, {8, 47}, {24, 43}});
        break;
    case 4: // long streamers
        lens(tail, 22, 38, 4, 10, 6);
        lens(tail, 22, 40, 1, 22, 6);
        lens(tail, 22, 41, 3, 35, 5);
        break;
    case 5: // ragged shadow
        tail.poly({{22, 40}, {6, 10}, {10, 20}, {3, 22}, {11, 30}, {2, 36}, {13, 38}, {9, 46}, {22, 43}});
        break;
    default: // flames
        tail.poly({{22, 40}, {8, 6}, {14, 18}, {13, 2}, {20, 18}, {23, 8}, {26, 30}});
        tail.poly({{20, 42}, {3, 24}, {11, 30}, {4, 40}});
        break;
    }
    paint(img, tail, b.tail, {2, 2, true});
    // Earth's first two leaves get a darker vein line running from near each leaf's root towards
    // its tip.
    if (type == 1)
        for (auto [x0, y0, x1, y1] :
             std::initializer_list<std::array<int, 4>>{{21, 35, 10, 15}, {20, 37, 5, 25}})
            paintFlat(img, Shape(W, W).line(x0, y0, x1, y1), Moss);

    // Plump body with a round breast, and a short thick neck.
    Shape body = s();
    // Two ellipses make the body and the round breast, and the polygon rises to the head as the
    // neck. Earth's body ellipse is the larger one.
    body.ellipse(31, 38, sturdy ? 16 : 14.5, sturdy ? 12.5 : 11.5).ellipse(40, 35, 9, 10);
    body.poly({{37, 32}, {40, 21}, {51, 21}, {48, 34}});
    paint(img, body, b.body, {3, 3, true});

    // Wing: Sky chickens hold big wings up.
    Shape wing = s();
    if (type == 4) {
        lens(wing, 30, 34, 12, 8, 10);
        lens(wing, 32, 34, 22, 4, 9);
        lens(wing, 28, 36, 8, 20, 8);
    } else {
        wing.ellipse(29, 37, 9.5, 6.5);
        lens(wing, 30, 37, 15, 44, 6);
    }
    paint(img, wing, b.wing, {2, 2, true});
    // Folded wings get three feather marks in the wing ramp's shadow colour. Each mark is 5 pixels
    // that step down one row every two pixels, starting at x 22, 26 and 30. For k = 0 the mark
    // covers x 22 to 26 on rows 38, 38, 39, 39, 40.
    if (type != 4)
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 5; ++j)
                put(img, 22 + k * 4 + j, 38 + j / 2, b.wing.shadow);

    // Head.
    paint(img, Shape(W, W).ellipse(hx, hy, 7.5, 7.5), b.body, {2, 2, true});

    // Comb by type.
    Shape comb = s();
    switch (type) {
    case 1: // leaves
        lens(comb, hx - 3, hy - 5, hx - 6, hy - 14, 5);
        lens(comb, hx, hy - 6, hx + 1, hy - 15, 5);
        lens(comb, hx + 3, hy - 5, hx + 7, hy - 12, 4.5);
        break;
    case 2: // frost crest
        comb.poly({{hx - 5, hy - 7},
                   {hx - 4, hy - 17},
                   {hx - 1, hy - 10},
                   {hx + 1, hy - 18},
                   {hx + 3, hy - 10},
                   {hx + 7, hy - 16},
                   {hx + 7, hy - 7}});
        break;
    case 3: // fin down the neck
        comb.poly({{hx - 6, hy - 5},
                   {hx - 1, hy - 15},
                   {hx + 7, hy - 12},
                   {hx + 4, hy - 8},
                   {hx - 2, hy - 2},
                   {hx - 6, hy + 10},
                   {hx - 10, hy + 6}});
        break;
    case 4: // feather plume
        lens(comb, hx - 2, hy - 6, hx - 5, hy - 16, 4);
        lens(comb, hx, hy - 6, hx + 1, hy - 17, 4);
        lens(comb, hx + 2, hy - 6, hx + 6, hy - 15, 4);
        break;
    case 5: // hood of dark feathers
        comb.poly({{hx - 8, hy + 2},
                   {hx - 6, hy - 12},
                   {hx, hy - 15},
                   {hx + 8, hy - 12},
                   {hx + 4, hy - 9},
                   {hx - 2, hy - 9},
                   {hx - 4, hy + 4}});
        break;
    default: // horns
        comb.poly({{hx - 4, hy - 6}, {hx - 10, hy - 16}, {hx - 8, hy - 18}, {hx, hy - 8}});
        comb.poly({{hx + 4, hy - 7}, {hx + 8, hy - 17}, {hx + 11, hy - 16}, {hx + 7, hy - 5}});
        break;
    }
    paint(img, comb, b.comb, {1, 1, true});

    // Beak, wattle, eye.
    paint(img, Shape(W, W).poly({{hx + 6, hy - 3}, {hx + 15, hy}, {hx + 6, hy + 3}}), b.beak, {1, 1, true});
    paint(img, Shape(W, W).ellipse(hx + 6.5, hy + 6, 2.5, 3.5), {Plum, b.wattle, b.wattle, b.wattle},
          {0, 0, true});
    // Dark and Demon get a yellow eye white instead of a white one.
    paintFlat(img, Shape(W, W).ellipse(hx + 2.5, hy - 2, 2.2, 2.4), type >= 5 ? Yellow : White);
    // Both of those breeds have a yellow eye colour, which would vanish on a yellow eye white, so
    // their pupil turns orange. The pupil is two pixels tall, at (49, 16) and (49, 17).
    const int pupil = b.eye == Yellow ? int(Orange) : int(b.eye);
    put(img, int(hx) + 3, int(hy) - 2, pupil);
    put(img, int(hx) + 3, int(hy) - 1, pupil);
    // Two glow pixels flank the eye at x 45 and x 52 on row 15: pink for Dark, orange for Demon.
    if (type >= 5) {
        // A glow around the eye.
        put(img, int(hx) - 1, int(hy) - 3, type == 5 ? Pink : Orange);
        put(img, int(hx) + 6, int(hy) - 3, type == 5 ? Pink : Orange);
    }

    // Markings.
    if (type == 2)
        for (auto [x, y] :
             std::initializer_list<std::pair<int, int>>{{22, 44}, {34, 46}, {40, 32}, {30, 30}}) {
            // Each Arctic marking is a five-pixel plus centred on the listed point.
            put(img, x, y, Cyan);
            put(img, x + 1, y, Cyan);
            put(img, x - 1, y, Cyan);
            put(img, x, y + 1, Cyan);
            put(img, x, y - 1, Cyan);
        }
    // Aqua gets four three-pixel scale marks, 5 pixels apart from x 25. The middle pixel of each
    // is raised one row (46 - 1), making a small arch.
    if (type == 3)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 3; ++j)
                put(img, 25 + k * 5 + j, 46 - (j == 1), Cyan);
    // Demon gets a flame-shaped patch on its belly, painted with an orange-to-white ramp.
    if (type == 6)
        paint(img, Shape(W, W).poly({{28, 48}, {31, 40}, {34, 46}, {37, 38}, {40, 48}}),
              {Orange, Orange, Yellow, White}, {1, 0, false});
    // The outline is drawn last, after every part and marking, so it traces the finished
    // silhouette.
    outline(img);
}

} // namespace

// The shadow goes onto the result first. The bird is drawn on a blank of its own and then blitted
// over it, so the outline in chickenBody runs on the bird alone and does not trace the shadow.
QImage chickenPicture(int type) {
    QImage img = blank(65, 65);
    // A soft ground shadow keeps it standing when shown on its own.
    paintFlat(img, Shape(65, 65).ellipse(32, 60, 20, 3), Ink);
    QImage bird = blank(65, 65);
    chickenBody(bird, type);
    blit(img, bird, 0, 0);
    return img;
}

QImage walkingChicken(int type, Facing f, int step) {
    // Every facing and step paints from the same breed row. Right reuses the left-facing parts and
    // mirrors the painted image, so the two sides always match.
    const Breed& b = kBreeds[type - 1];
    QImage img = blank(kTile, kTile);
    switch (f) {
    case Facing::Left:
        paintSprite(img, sideParts(type, step), b, type);
        break;
    case Facing::Right:
        paintSprite(img, sideParts(type, step), b, type);
        img = mirrored(img);
        break;
    case Facing::Down:
        paintSprite(img, frontParts(type, step, false), b, type);
        break;
    case Facing::Up:
        paintSprite(img, frontParts(type, step, true), b, type);
        break;
    }
    return img;
}

} // namespace art
