#include "chickens.h"

#include "raster.h"

#include <array>
#include <cmath>

namespace art {

namespace {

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
    {{Royal, Steel, Ice, White},
     {Blue, Steel, Steel, Ice},
     {Blue, Sky, Cyan, White},
     {Blue, Sky, Cyan, White},
     {Cedar, Ochre, Yellow, White},
     {Blue, Grey, Steel, Ice},
     Cyan,
     Navy,
     White},
    {{Ink, Navy, Blue, Sky},
     {Ink, Navy, Navy, Blue},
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
    {{Ink, Ink, Plum, Purple},
     {Ink, Ink, Ink, Plum},
     {Ink, Plum, Purple, Pink},
     {Ink, Plum, Purple, Pink},
     {Ink, Dim, Grey, Steel},
     {Ink, Ash, Dim, Grey},
     Purple,
     Yellow,
     White},
    {{Plum, Plum, Red, Rose},
     {Ink, Plum, Plum, Red},
     {Red, Orange, Yellow, White},
     {Red, Orange, Yellow, White},
     {Ochre, Tan, Yellow, White},
     {Ink, Plum, Cedar, Rope},
     Yellow,
     Yellow,
     White},
};

// ---- Walking sprites. Shapes are built for a chicken facing left (or
// towards / away from the viewer) and the same shapes serve every type.

struct SpriteParts {
    Shape tail, body, wing, head, comb, beak, wattle, legs, eyes;
};

SpriteParts sideParts(int step) {
    auto s = [] { return Shape(kTile, kTile); };
    SpriteParts p{s(), s(), s(), s(), s(), s(), s(), s(), s()};
    p.tail.poly({{23, 22}, {27, 9}, {31, 11}, {31, 19}, {27, 25}});
    p.body.ellipse(19.5, 22, 9, 7).poly({{10, 16}, {15, 14}, {17, 22}, {12, 22}});
    p.head.ellipse(11, 12, 4.5, 4.5);
    p.comb.ellipse(9, 7.5, 1.8, 1.8).ellipse(11.5, 6.8, 1.8, 2).ellipse(14, 8, 1.8, 1.8);
    p.beak.poly({{4, 12.5}, {7.5, 10.5}, {7.5, 14}});
    p.wattle.ellipse(8, 16, 1.5, 2);
    p.wing.ellipse(21, 21, 5.5, 3.5);
    // Legs scissor between the two steps.
    const int fx = step == 0 ? 15 : 17, bx = step == 0 ? 22 : 20;
    p.legs.rect(fx, 28, 2, 5).rect(fx - 2, 32, 3, 1).rect(bx, 28, 2, 5).rect(bx - 2, 32, 3, 1);
    p.eyes.rect(10, 11, 1, 1);
    return p;
}

SpriteParts frontParts(int step, bool back) {
    auto s = [] { return Shape(kTile, kTile); };
    SpriteParts p{s(), s(), s(), s(), s(), s(), s(), s(), s()};
    if (back)
        p.tail.poly({{12, 19}, {14, 9}, {18, 13}, {22, 9}, {24, 19}});
    else
        p.tail.poly({{22, 16}, {26, 9}, {28, 14}, {26, 20}});
    p.body.ellipse(18, 23, 8.5, 7.5);
    p.head.ellipse(18, 12, 5, 5);
    p.comb.ellipse(16, 7, 1.6, 1.8).ellipse(18, 6.3, 1.6, 2).ellipse(20, 7, 1.6, 1.8);
    if (!back) {
        p.beak.poly({{16, 13}, {20, 13}, {18, 16}});
        p.wattle.ellipse(18, 17, 1.3, 1.5);
        p.eyes.rect(15, 11, 1, 1).rect(20, 11, 1, 1);
    }
    p.wing.ellipse(10.5, 22, 2.5, 4.5).ellipse(25.5, 22, 2.5, 4.5);
    const int lift = step == 0 ? 0 : 1;
    p.legs.rect(14, 29, 2, 4 - lift).rect(13, 32 - lift, 4, 1);
    p.legs.rect(20, 29, 2, 3 + lift).rect(19, 31 + lift, 4, 1);
    return p;
}

void paintSprite(QImage& img, const SpriteParts& p, const Breed& b, bool back) {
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
    (void)back;
    outline(img);
}

// ---- The big picture, facing right.

// A feather or leaf: a lens from its root to its tip.
void lens(Shape& s, double x0, double y0, double x1, double y1, double width) {
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const double dx = x1 - x0, dy = y1 - y0, len = std::max(0.01, std::hypot(dx, dy));
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    s.poly({{x0, y0}, {mx + nx, my + ny}, {x1, y1}, {mx - nx, my - ny}});
}

void chickenBody(QImage& img, int type) {
    const Breed& b = kBreeds[type - 1];
    const int W = 65;
    auto s = [&] { return Shape(W, W); };
    const bool sturdy = type == 1;
    const double hx = 46, hy = 18; // head centre

    // Legs and toes pointing ahead.
    Shape legs = s();
    const int legW = sturdy ? 4 : 3;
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
    if (type == 1)
        for (auto [x0, y0, x1, y1] :
             std::initializer_list<std::array<int, 4>>{{21, 35, 10, 15}, {20, 37, 5, 25}})
            paintFlat(img, Shape(W, W).line(x0, y0, x1, y1), Moss);

    // Plump body with a round breast, and a short thick neck.
    Shape body = s();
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
    paintFlat(img, Shape(W, W).ellipse(hx + 2.5, hy - 2, 2.2, 2.4), type >= 5 ? Yellow : White);
    const int pupil = b.eye == Yellow ? int(Orange) : int(b.eye);
    put(img, int(hx) + 3, int(hy) - 2, pupil);
    put(img, int(hx) + 3, int(hy) - 1, pupil);
    if (type >= 5) {
        // A glow around the eye.
        put(img, int(hx) - 1, int(hy) - 3, type == 5 ? Pink : Orange);
        put(img, int(hx) + 6, int(hy) - 3, type == 5 ? Pink : Orange);
    }

    // Markings.
    if (type == 2)
        for (auto [x, y] :
             std::initializer_list<std::pair<int, int>>{{22, 44}, {34, 46}, {40, 32}, {30, 30}}) {
            put(img, x, y, Cyan);
            put(img, x + 1, y, Cyan);
            put(img, x - 1, y, Cyan);
            put(img, x, y + 1, Cyan);
            put(img, x, y - 1, Cyan);
        }
    if (type == 3)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 3; ++j)
                put(img, 25 + k * 5 + j, 46 - (j == 1), Cyan);
    if (type == 6)
        paint(img, Shape(W, W).poly({{28, 48}, {31, 40}, {34, 46}, {37, 38}, {40, 48}}),
              {Orange, Orange, Yellow, White}, {1, 0, false});
    outline(img);
}

} // namespace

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
    const Breed& b = kBreeds[type - 1];
    QImage img = blank(kTile, kTile);
    switch (f) {
    case Facing::Left:
        paintSprite(img, sideParts(step), b, false);
        break;
    case Facing::Right:
        paintSprite(img, sideParts(step), b, false);
        img = mirrored(img);
        break;
    case Facing::Down:
        paintSprite(img, frontParts(step, false), b, false);
        break;
    case Facing::Up:
        paintSprite(img, frontParts(step, true), b, true);
        break;
    }
    return img;
}

} // namespace art
