#include "chickens.h"

#include "raster.h"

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

void chickenBody(QImage& img, int type) {
    const Breed& b = kBreeds[type - 1];
    const int W = 65;
    auto s = [&] { return Shape(W, W); };
    const bool sturdy = type == 1;

    // Legs.
    Shape legs = s();
    const int legW = sturdy ? 4 : 3;
    legs.rect(26, 46, legW, 13).rect(35, 46, legW, 13);
    legs.rect(22, 57, legW + 7, 3).rect(31, 57, legW + 7, 3);
    paint(img, legs, b.legs, {1, 1, false});

    // Tail by type.
    Shape tail = s();
    switch (type) {
    case 1: // leafy fan
        tail.ellipse(13, 22, 7, 13).ellipse(8, 28, 6, 10).ellipse(17, 15, 5, 9);
        break;
    case 2: // icicles
        tail.poly({{20, 36}, {4, 10}, {12, 22}, {10, 4}, {18, 20}, {20, 6}, {23, 26}, {26, 30}});
        break;
    case 3: // a fish's fin
        tail.poly({{20, 38}, {3, 18}, {9, 26}, {5, 36}, {13, 34}, {8, 46}, {22, 42}});
        break;
    case 4: // long streamers
        tail.poly({{20, 38}, {6, 14}, {3, 20}, {12, 32}, {2, 32}, {14, 42}});
        break;
    case 5: // ragged shadow
        tail.poly({{20, 38}, {5, 10}, {9, 20}, {2, 22}, {10, 30}, {1, 36}, {12, 38}, {8, 46}, {20, 42}});
        break;
    default: // flames
        tail.poly({{20, 38}, {7, 6}, {13, 18}, {12, 2}, {19, 18}, {22, 8}, {24, 28}});
        tail.poly({{18, 40}, {2, 22}, {10, 28}, {3, 38}});
        break;
    }
    paint(img, tail, b.tail, {2, 2, true});

    // Body.
    Shape body = s();
    if (sturdy)
        body.ellipse(31, 38, 15, 12);
    else
        body.ellipse(31, 38, 13.5, 11);
    body.poly({{36, 30}, {42, 14}, {50, 16}, {46, 36}});
    paint(img, body, b.body, {3, 3, true});

    // Wing: Sky chickens hold big wings up.
    Shape wing = s();
    if (type == 4) {
        wing.poly({{24, 34}, {10, 10}, {18, 12}, {20, 6}, {27, 12}, {30, 8}, {34, 32}});
    } else {
        wing.ellipse(29, 37, 9, 6);
        wing.poly({{20, 36}, {28, 31}, {16, 42}});
    }
    paint(img, wing, b.wing, {2, 2, true});
    if (type == 4)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 12; ++j)
                put(img, 18 + k * 4 - j / 3, 14 + j + k, b.wing.shadow);
    else
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 5; ++j)
                put(img, 24 + k * 4 + j, 37 + j / 2, b.wing.shadow);

    // Head.
    Shape head = s();
    head.ellipse(47, 15, 7.5, 7.5);
    paint(img, head, b.body, {2, 2, true});

    // Comb by type.
    Shape comb = s();
    switch (type) {
    case 1: // leaves
        comb.ellipse(44, 6, 3, 5).ellipse(49, 5, 3, 5.5).ellipse(53, 8, 2.5, 4);
        break;
    case 2: // frost crest
        comb.poly({{41, 10}, {42, 0}, {45, 7}, {47, -1}, {49, 7}, {53, 1}, {53, 10}});
        break;
    case 3: // fin down the neck
        comb.poly({{40, 12}, {45, 2}, {53, 5}, {50, 9}, {44, 16}, {40, 28}, {36, 24}});
        break;
    case 4: // feather plume
        comb.ellipse(44, 6, 2, 5).ellipse(47, 4, 2, 6).ellipse(50, 6, 2, 5);
        break;
    case 5: // hood of dark feathers
        comb.poly({{38, 20}, {40, 6}, {46, 3}, {54, 6}, {50, 9}, {44, 9}, {42, 22}});
        break;
    default: // horns
        comb.poly({{42, 10}, {36, 2}, {38, 0}, {46, 8}});
        comb.poly({{50, 9}, {54, 1}, {57, 2}, {53, 11}});
        break;
    }
    paint(img, comb, b.comb, {1, 1, true});

    // Beak, wattle, eye.
    Shape beak = s();
    beak.poly({{53, 12}, {62, 15}, {53, 18}});
    paint(img, beak, b.beak, {1, 1, true});
    paint(img, Shape(W, W).ellipse(53, 21, 2.5, 3.5), {Plum, b.wattle, b.wattle, b.wattle}, {0, 0, true});
    Shape eye = s();
    eye.ellipse(49, 13, 2, 2.2);
    paintFlat(img, eye, type >= 5 ? Yellow : White);
    put(img, 50, 13, b.eye == Yellow ? int(Orange) : int(b.eye));
    put(img, 50, 14, b.eye == Yellow ? int(Orange) : int(b.eye));
    if (type >= 5) {
        // A glow around the eye.
        put(img, 46, 12, type == 5 ? Pink : Orange);
        put(img, 52, 12, type == 5 ? Pink : Orange);
    }

    // Markings.
    if (type == 2)
        for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{24, 43}, {34, 46}, {39, 33}, {30, 30}})
            put(img, x, y, Cyan), put(img, x + 1, y, Cyan), put(img, x, y + 1, Cyan),
                put(img, x - 1, y, Cyan), put(img, x, y - 1, Cyan);
    if (type == 3)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 3; ++j)
                put(img, 25 + k * 5 + j, 45 - (j == 1), Cyan);
    if (type == 6) {
        Shape flame = s();
        flame.poly({{26, 46}, {30, 38}, {33, 44}, {36, 36}, {39, 46}});
        paint(img, flame, {Orange, Orange, Yellow, White}, {1, 0, false});
    }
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
