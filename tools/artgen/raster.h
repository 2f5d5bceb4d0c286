// Pixel-art primitives shared by every picture of the generator: one fixed
// palette, coverage shapes, bevel shading with light from the top left and
// dark outlines.
#pragma once

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace art {

// The whole game is drawn from these 32 colours (DawnBringer's 32-colour
// palette) plus pure black, which only ever appears as "nothing" around
// sprites and as the unused cells of a sheet.
enum Colour : uint8_t {
    Black,  // 000000
    Ink,    // 222034 outlines
    Plum,   // 45283c
    Cedar,  // 663931
    Rope,   // 8f563b
    Orange, // df7126
    Tan,    // d9a066
    Peach,  // eec39a
    Yellow, // fbf236
    Lime,   // 99e550
    Green,  // 6abe30
    Teal,   // 37946e
    Moss,   // 4b692f
    Olive,  // 524b24
    Slate,  // 323c39
    Navy,   // 3f3f74
    Blue,   // 306082
    Royal,  // 5b6ee1
    Sky,    // 639bff
    Cyan,   // 5fcde4
    Ice,    // cbdbfc
    White,  // ffffff
    Steel,  // 9badb7
    Grey,   // 847e87
    Dim,    // 696a6a
    Ash,    // 595652
    Purple, // 76428a
    Red,    // ac3232
    Rose,   // d95763
    Pink,   // d77bba
    Khaki,  // 8f974a
    Ochre,  // 8a6f30
    ColourCount
};

QRgb rgb(int colour);

// Dark to light: edge, shadow, base, light.
struct Ramp {
    uint8_t edge, shadow, base, light;
};

constexpr Ramp ramp(int edge, int shadow, int base, int light) {
    return {uint8_t(edge), uint8_t(shadow), uint8_t(base), uint8_t(light)};
}

// Fixed-seed generator so every build writes the same bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t next();
    int range(int lo, int hi); // lo..hi inclusive
    bool chance(int percent) { return range(0, 99) < percent; }

private:
    uint64_t state_;
};

// A coverage mask the size of the picture being drawn.
struct Shape {
    int w = 0, h = 0;
    std::vector<uint8_t> on;
    // The shape goes on past the picture's edges (a scene cut by its frame): beyond them it repeats its
    // border pixels, so no outline or lit band is drawn along the frame.
    bool runsOn = false;

    Shape() = default;
    Shape(int width, int height) : w(width), h(height), on(size_t(width * height), 0) {}
    bool at(int x, int y) const {
        if (x >= 0 && y >= 0 && x < w && y < h)
            return on[size_t(y * w + x)];
        return runsOn && w > 0 && h > 0 && on[size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))];
    }
    void set(int x, int y, bool v = true) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            on[size_t(y * w + x)] = v;
    }
    bool empty() const;

    Shape& ellipse(double cx, double cy, double rx, double ry, bool v = true);
    Shape& rect(int x, int y, int rw, int rh, bool v = true);
    Shape& poly(std::initializer_list<std::pair<double, double>> pts, bool v = true);
    Shape& line(int x0, int y0, int x1, int y1, bool v = true);
    Shape& add(const Shape& o);
    Shape& cut(const Shape& o);
    Shape& clip(const Shape& o);
    Shape shifted(int dx, int dy) const;
    Shape mirrored() const;
};

struct Bevel {
    int light = 1;    // width of the lit band on the top-left edges
    int shadow = 1;   // width of the shaded band on the bottom-right edges
    bool edge = true; // darkest colour on the shape's own border
};

void put(QImage& img, int x, int y, int colour);
void fill(QImage& img, int colour);
void rect(QImage& img, int x, int y, int w, int h, int colour);
// Paints a shape with its ramp, shaded as lit from the top left.
void paint(QImage& img, const Shape& s, const Ramp& r, Bevel b = {});
void paintFlat(QImage& img, const Shape& s, int colour);
// Dark rim around every opaque pixel of a transparent picture.
void outline(QImage& img, int colour = Ink, bool diagonal = false);
// Scatters single pixels of a colour over a shape (wrapping inside a tile).
void speckle(QImage& img, const Shape& s, Rng& rng, int count, int colour);

QImage blank(int w, int h); // transparent ARGB32
QImage opaque(int w, int h, int colour);
// Puts a transparent picture on pure black, as the map's sprites need.
QImage onBlack(const QImage& img);
// Black under every non-black sprite pixel, white elsewhere.
QImage maskOf(const QImage& sprite);
QImage mirrored(const QImage& img);
void blit(QImage& dst, const QImage& src, int x, int y);

} // namespace art
