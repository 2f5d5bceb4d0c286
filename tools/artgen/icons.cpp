/*
 * Draws small pixel-art icons: ten arm icons picked by armIcon's index, a weapon icon, and
 * bevelled button faces for minimising, a window button and the page arrows. Each icon builds
 * Shapes on an N x N grid and paints them back to front with colour ramps. Most arm icons and the
 * weapon end in finish, which outlines them; the claws are outlined in Plum instead, and the
 * snowflake is not outlined. The buttons start opaque black, get bevelBox's grey face, and have
 * their mark drawn on top.
 */
#include "icons.h"

#include "raster.h"

#include <cmath>

namespace art {

namespace {

constexpr int N = kIcon;
// Steel and gold ramps shared by several icons, each running from dark to light.
constexpr Ramp kSteel{Ink, Dim, Steel, White};
constexpr Ramp kGoldR{Cedar, Ochre, Yellow, White};
constexpr Ramp kWoodR{Ink, Cedar, Rope, Tan};

Shape sq() {
    return Shape(N, N);
}

// Takes the image by value and returns it outlined, so an icon can end with return finish(img).
QImage finish(QImage img) {
    outline(img);
    return img;
}

// A gold shield with a smaller steel face inset two pixels, and a two-pixel mark at its centre.
QImage shieldIcon() {
    QImage img = blank(N, N);
    Shape s = sq();
    s.rect(2, 1, 13, 8).poly({{2, 8}, {15, 8}, {8.5, 16}});
    paint(img, s, kGoldR, {0, 0, true});
    Shape inner = sq();
    inner.rect(4, 3, 9, 6).poly({{4, 8}, {13, 8}, {8.5, 13.5}});
    paint(img, inner, kSteel, {1, 2, false});
    put(img, 8, 6, Ink);
    put(img, 8, 7, Dim);
    return finish(img);
}

QImage clawIcon() {
    // Three talon slashes.
    QImage img = blank(N, N);
    for (int k = 0; k < 3; ++k) {
        // The slashes start 5.2 pixels apart, at x0 = 0.5, 5.7 and 10.9. Each is a thin slanted
        // quad running from top right to bottom left.
        const double x0 = 0.5 + k * 5.2;
        Shape slash = sq();
        slash.poly({{x0 + 7, 0.5}, {x0 + 6.4, 8}, {x0 + 0.5, 16.5}, {x0 + 1.7, 8}});
        paint(img, slash, {Red, Red, Rose, White}, {1, 0, false});
    }
    // A plum outline is used instead of finish's outline.
    outline(img, Plum);
    return img;
}

QImage defendIcon() {
    QImage img = blank(N, N);
    paint(img, sq().ellipse(8.5, 8.5, 7.5, 7.5), {Ink, Navy, Royal, Sky}, {2, 2, false});
    Shape rim = sq();
    // The second ellipse is passed false. Painted alone in Ice, the pair gives a rim between
    // radius 6 and 7.5 over the blue disc.
    rim.ellipse(8.5, 8.5, 7.5, 7.5).ellipse(8.5, 8.5, 6, 6, false);
    paintFlat(img, rim, Ice);
    paint(img, sq().ellipse(8.5, 8.5, 2.5, 2.5), kSteel, {1, 1, false});
    return finish(img);
}

QImage cornIcon() {
    QImage img = blank(N, N);
    Shape cob = sq();
    cob.ellipse(8.5, 7, 3.6, 6.5);
    paint(img, cob, {Ochre, Tan, Yellow, White}, {1, 1, false});
    // A kernel dot is placed only where the cob covers the point, its neighbour below right and
    // its neighbour to the left. (y / 2) % 2 shifts every other row by one pixel, so row y = 2 is
    // offset and row y = 4 is not.
    for (int y = 2; y < 14; y += 2)
        for (int x = 6; x < 12; x += 2)
            if (cob.at(x, y) && cob.at(x + 1, y + 1) && cob.at(x - 1, y))
                put(img, x + (y / 2) % 2, y + 1, Ochre);
    Shape husk = sq();
    // The husk is painted after the cob, so its leaves cover the cob's lower end.
    husk.poly({{8.5, 16.5}, {2, 6}, {4.5, 7}, {8.5, 13}}).poly({{8.5, 16.5}, {15, 6}, {12.5, 7}, {8.5, 13}});
    paint(img, husk, {Slate, Moss, Green, Lime}, {1, 1, false});
    return finish(img);
}

QImage rockWallIcon() {
    QImage img = blank(N, N);
    const int stones[][4] = {{1, 9, 7, 7}, {9, 9, 7, 7}, {4, 2, 9, 7}};
    for (auto& s : stones)
        paint(img, sq().rect(s[0], s[1], s[2], s[3]), {Ink, Cedar, Rope, Tan}, {1, 1, true});
    // Moss runs along the top stone's upper edge, Green at odd x and Lime at even x.
    for (int x = 5; x < 12; ++x)
        put(img, x, 2, x % 2 ? Green : Lime);
    return finish(img);
}

QImage snowflakeIcon() {
    // Eight arms with forked tips.
    QImage img = blank(N, N);
    Shape s = sq();
    s.line(8, 1, 8, 15).line(1, 8, 15, 8).line(3, 3, 13, 13).line(3, 13, 13, 3);
    // The upright and level arms get forked tips: for k = 1 and 2, a pixel is set ±k sideways at 4
    // + k from the centre. For sgn = -1 and k = 2 that sets (6, 2), (10, 2), (2, 6) and (2, 10).
    for (int sgn : {-1, 1}) {
        for (int k : {1, 2}) {
            for (int o : {-k, k}) {
                s.set(8 + o, 8 + sgn * (4 + k));
                s.set(8 + sgn * (4 + k), 8 + o);
            }
        }
    }
    // No dark rim: it would fill the gaps between the arms.
    paintFlat(img, s, Ice);
    // Brighter cores run along the upright and level arms only. A cyan centre and cyan pixels at
    // the four arm ends follow.
    paintFlat(img, sq().line(8, 3, 8, 13).line(3, 8, 13, 8), White);
    paintFlat(img, sq().rect(7, 7, 3, 3), Cyan);
    put(img, 8, 8, White);
    for (int t : {1, 15}) {
        put(img, 8, t, Cyan);
        put(img, t, 8, Cyan);
    }
    return img;
}

QImage dropIcon() {
    QImage img = blank(N, N);
    Shape d = sq();
    d.ellipse(8.5, 10.5, 5.5, 5.5).poly({{3.4, 9}, {8.5, 0}, {13.6, 9}});
    paint(img, d, {Navy, Blue, Sky, Cyan}, {2, 2, false});
    Shape plus = sq();
    plus.rect(7, 8, 3, 7).rect(5, 10, 7, 3);
    paint(img, plus, {Moss, Green, Lime, White}, {0, 0, false});
    put(img, 6, 6, White);
    return finish(img);
}

QImage jumpIcon() {
    QImage img = blank(N, N);
    Shape arrow = sq();
    arrow.poly({{8.5, 0}, {14, 6}, {11, 6}, {11, 16}, {6, 16}, {6, 6}, {3, 6}});
    paint(img, arrow, {Navy, Royal, Sky, White}, {1, 1, false});
    Shape wings = sq();
    wings.poly({{6, 9}, {0, 5}, {1, 10}, {6, 13}}).poly({{11, 9}, {17, 5}, {16, 10}, {11, 13}});
    paint(img, wings, {Steel, Ice, White, White}, {0, 1, false});
    return finish(img);
}

QImage maskIcon() {
    QImage img = blank(N, N);
    Shape m = sq();
    m.ellipse(5, 8.5, 4.5, 4).ellipse(12, 8.5, 4.5, 4).rect(5, 5, 7, 5);
    paint(img, m, {Ink, Plum, Purple, Pink}, {1, 1, false});
    paintFlat(img, sq().ellipse(5, 8.5, 1.8, 1.4).ellipse(12, 8.5, 1.8, 1.4), Yellow);
    put(img, 2, 12, Purple), put(img, 1, 13, Plum), put(img, 15, 12, Purple), put(img, 16, 13, Plum);
    return finish(img);
}

QImage flameIcon() {
    QImage img = blank(N, N);
    Shape f = sq();
    f.ellipse(8.5, 11.5, 5.5, 5).poly({{3, 11}, {5, 4}, {7, 7}, {9, 0}, {12, 6}, {13, 3}, {14, 11}});
    paint(img, f, {Plum, Red, Orange, Yellow}, {1, 2, false});
    Shape core = sq();
    core.ellipse(8.5, 12.5, 2.8, 3).poly({{6, 12}, {8.5, 6}, {11, 12}});
    paint(img, core, {Orange, Yellow, Yellow, White}, {0, 0, false});
    return finish(img);
}

// A bevelled button face with light from the top left.
void bevelBox(QImage& img, int x, int y, int w, int h) {
    // Fills the box grey, then draws the edges. The top edge is Ink with White under it, and the
    // bottom edge is Ink with Dim above it. The left and right outer columns are Ink; inside them
    // the left is White and the right is Dim, except on the corner rows, which are Ink. A Steel
    // column runs at x + 2. White on the top and left with Dim on the bottom and right gives the
    // top-left light.
    rect(img, x, y, w, h, Grey);
    for (int k = 0; k < w; ++k) {
        put(img, x + k, y, Ink);
        put(img, x + k, y + 1, White);
        put(img, x + k, y + h - 2, Dim);
        put(img, x + k, y + h - 1, Ink);
    }
    for (int k = 0; k < h; ++k) {
        put(img, x, y + k, Ink);
        put(img, x + 1, y + k, k == 0 || k == h - 1 ? Ink : White);
        put(img, x + w - 2, y + k, k == 0 || k == h - 1 ? Ink : Dim);
        put(img, x + w - 1, y + k, Ink);
    }
    for (int k = 2; k < h - 2; ++k)
        put(img, x + 2, y + k, Steel);
}

} // namespace

// Indexes 0 to 8 map to their own icons; 9 and any other value, negative ones included, give the
// flame.
QImage armIcon(int n) {
    switch (n) {
    case 0:
        return shieldIcon();
    case 1:
        return clawIcon();
    case 2:
        return defendIcon();
    case 3:
        return cornIcon();
    case 4:
        return rockWallIcon();
    case 5:
        return snowflakeIcon();
    case 6:
        return dropIcon();
    case 7:
        return jumpIcon();
    case 8:
        return maskIcon();
    default:
        return flameIcon();
    }
}

QImage weaponIcon() {
    QImage img = blank(N, N);
    Shape blade = sq();
    blade.poly({{15.5, 0.5}, {16.5, 1.5}, {7, 11}, {5, 10}, {5, 9}});
    paint(img, blade, kSteel, {1, 1, false});
    Shape guard = sq();
    guard.line(3, 8, 8, 13).line(4, 8, 8, 12);
    paintFlat(img, guard, Yellow);
    Shape grip = sq();
    grip.line(2, 14, 5, 11).line(3, 14, 6, 11);
    paintFlat(img, grip, Cedar);
    // Pommel pixels at the grip's end.
    put(img, 1, 15, Yellow);
    put(img, 2, 15, Ochre);
    return finish(img);
}

QImage minimiseIcon() {
    // Starts opaque black, which bevelBox paints over in grey; the Ink bar sits low on the face.
    QImage img = opaque(N, N, Black);
    bevelBox(img, 0, 0, N, N);
    rect(img, 4, 11, 9, 2, Ink);
    return img;
}

QImage pageArrow(Arrow a) {
    // A long bar along the map's edge with chevrons pointing off the page;
    // drawn pointing right (17 x 81), then mirrored or turned.
    QImage img = blank(17, 81);
    Shape head(17, 81);
    head.poly({{4, 29}, {14, 40.5}, {4, 52}});
    paint(img, head, {Ink, Navy, Royal, Sky}, {1, 1, true});
    // Grip lines above and below.
    for (int y : {12, 15, 18, 63, 66, 69})
        for (int x = 5; x < 12; ++x) {
            // Each groove is a Dim row with a White row below it, at y 12, 15 and 18 above the
            // head and 63, 66 and 69 below it, spanning x 5 to 11.
            put(img, x, y, Dim);
            put(img, x, y + 1, White);
        }
    switch (a) {
    case Arrow::Right:
        break;
    case Arrow::Left:
        // Left is the right-pointing drawing mirrored side to side. Up and Down turn it a quarter
        // turn, so their result is 81 x 17.
        img = img.mirrored(true, false);
        break;
    case Arrow::Up:
        img = img.transformed(QTransform().rotate(-90));
        break;
    case Arrow::Down:
        img = img.transformed(QTransform().rotate(90));
        break;
    }
    // The button face goes on after turning so its light stays top left.
    QImage button = opaque(img.width(), img.height(), Black);
    bevelBox(button, 0, 0, img.width(), img.height());
    blit(button, img, 0, 0);
    return button;
}

QImage windowButton(bool quit) {
    QImage img = opaque(25, 27, Black);
    bevelBox(img, 0, 0, 25, 27);
    if (quit) {
        Shape x(25, 27);
        // Each diagonal is drawn twice, one pixel apart, so the strokes of the cross are two
        // pixels thick.
        x.line(7, 8, 17, 18).line(8, 8, 18, 18).line(17, 8, 7, 18).line(18, 8, 8, 18);
        paintFlat(img, x, Red);
    } else {
        // The other button shows a bar near its bottom instead.
        rect(img, 6, 17, 13, 3, Ink);
    }
    return img;
}

} // namespace art
