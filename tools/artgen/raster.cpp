/*
 * Pixel-art primitives shared by the generators: a fixed palette addressed by index, a seeded
 * random source, and Shape, a w x h coverage grid built from filled figures and set operations.
 * Shapes become pixels through paint, which picks each pixel's ramp shade from its neighbours, or
 * through paintFlat. Finished images are then post-processed with outline, onBlack and maskOf.
 * Pixel writes by colour index go through put, which clips to the image.
 */
#include "raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr std::array<QRgb, ColourCount> kPalette = {
    0xff000000, 0xff222034, 0xff45283c, 0xff663931, 0xff8f563b, 0xffdf7126, 0xffd9a066, 0xffeec39a,
    0xfffbf236, 0xff99e550, 0xff6abe30, 0xff37946e, 0xff4b692f, 0xff524b24, 0xff323c39, 0xff3f3f74,
    0xff306082, 0xff5b6ee1, 0xff639bff, 0xff5fcde4, 0xffcbdbfc, 0xffffffff, 0xff9badb7, 0xff847e87,
    0xff696a6a, 0xff595652, 0xff76428a, 0xffac3232, 0xffd95763, 0xffd77bba, 0xff8f974a, 0xff8a6f30,
};

} // namespace

// Wraps the index by the palette size, so an index one past the end gives colour 0.
QRgb rgb(int colour) {
    return kPalette[size_t(colour) % kPalette.size()];
}

// Advances the state by a fixed constant and scrambles it, so a given starting state always yields
// the same sequence and the art regenerates identically.
uint64_t Rng::next() {
    // SplitMix64: tiny, well mixed and the same on every platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends are inclusive: range(0, 3) takes next() % 4, giving 0 to 3. An empty or reversed range
// returns lo without consuming a number.
int Rng::range(int lo, int hi) {
    if (hi <= lo)
        return lo;
    return lo + int(next() % uint64_t(hi - lo + 1));
}

bool Shape::empty() const {
    return std::none_of(on.begin(), on.end(), [](uint8_t v) { return v; });
}

// Sets pixels whose centre lies inside the ellipse. With cx = cy = 2 and rx = ry = 1, pixel (1, 1)
// has its centre at (1.5, 1.5), distance squared 0.5, so it is set. A zero or negative radius
// changes nothing.
Shape& Shape::ellipse(double cx, double cy, double rx, double ry, bool v) {
    if (rx <= 0 || ry <= 0)
        return *this;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                set(x, y, v);
        }
    return *this;
}

Shape& Shape::rect(int x, int y, int rw, int rh, bool v) {
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i)
            set(i, j, v);
    return *this;
}

Shape& Shape::poly(std::initializer_list<std::pair<double, double>> pts, bool v) {
    // Even-odd scanline fill sampled at pixel centres.
    const std::vector<std::pair<double, double>> p(pts);
    const size_t n = p.size();
    if (n < 3)
        return *this;
    for (int y = 0; y < h; ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            const auto [x0, y0] = p[i];
            const auto [x1, y1] = p[(i + 1) % n];
            // An edge counts only when the centre y lies in [lower y, upper y), so a shared vertex
            // is counted once and horizontal edges never count.
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy))
                xs.push_back(x0 + (sy - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = 0; x < w; ++x) {
                const double sx = x + 0.5;
                if (sx >= xs[i] && sx < xs[i + 1])
                    set(x, y, v);
            }
    }
    return *this;
}

// Integer Bresenham walk that sets both endpoints and every step between, moving in x, y or both
// on each step.
Shape& Shape::line(int x0, int y0, int x1, int y1, bool v) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, v);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return *this;
}

// add, cut and clip are union, difference and intersection with o, evaluated over this shape's own
// w x h.
Shape& Shape::add(const Shape& o) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (o.at(x, y))
                set(x, y);
    return *this;
}

Shape& Shape::cut(const Shape& o) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (o.at(x, y))
                set(x, y, false);
    return *this;
}

Shape& Shape::clip(const Shape& o) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!o.at(x, y))
                set(x, y, false);
    return *this;
}

Shape Shape::shifted(int dx, int dy) const {
    Shape s(w, h);
    s.runsOn = runsOn;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y))
                s.set(x + dx, y + dy);
    return s;
}

Shape Shape::mirrored() const {
    Shape s(w, h);
    s.runsOn = runsOn;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y))
                s.set(w - 1 - x, y);
    return s;
}

void put(QImage& img, int x, int y, int colour) {
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixel(x, y, rgb(colour));
}

void fill(QImage& img, int colour) {
    img.fill(rgb(colour));
}

void rect(QImage& img, int x, int y, int w, int h, int colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            put(img, i, j, colour);
}

// Each pixel takes the edge shade first, then shadow if the shape ends within reach toward the
// lower right, then light if it ends toward the upper left, and otherwise base. With the edge ring
// on, reach grows by one so the shading bands sit inside the ring: shadow 1 checks 2 pixels.
void paint(QImage& img, const Shape& s, const Ramp& r, Bevel b) {
    const int inset = b.edge ? 1 : 0;
    auto outside = [&](int x, int y, int dx, int dy, int reach) {
        for (int k = 1; k <= reach; ++k)
            if (!s.at(x + dx * k, y + dy * k) || !s.at(x + dx * k, y) || !s.at(x, y + dy * k))
                return true;
        return false;
    };
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (!s.at(x, y))
                continue;
            int c = r.base;
            if (b.edge && (!s.at(x - 1, y) || !s.at(x + 1, y) || !s.at(x, y - 1) || !s.at(x, y + 1)))
                c = r.edge;
            else if (b.shadow > 0 && outside(x, y, 1, 1, b.shadow + inset))
                c = r.shadow;
            else if (b.light > 0 && outside(x, y, -1, -1, b.light + inset))
                c = r.light;
            put(img, x, y, c);
        }
}

void paintFlat(QImage& img, const Shape& s, int colour) {
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (s.at(x, y))
                put(img, x, y, colour);
}

void outline(QImage& img, int colour, bool diagonal) {
    // Reading from a copy keeps the ring drawn in this pass from counting as solid and growing
    // further; only fully transparent pixels next to any alpha are painted.
    const QImage src = img.copy();
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < src.width() && y < src.height() && qAlpha(src.pixel(x, y)) > 0;
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (solid(x, y))
                continue;
            bool near = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
            if (diagonal)
                near = near || solid(x - 1, y - 1) || solid(x + 1, y - 1) || solid(x - 1, y + 1) ||
                       solid(x + 1, y + 1);
            if (near)
                put(img, x, y, colour);
        }
}

// Makes count tries over the bounding box and draws only those that land inside s, so fewer pixels
// usually appear. Each try takes two numbers from rng whether or not it draws.
void speckle(QImage& img, const Shape& s, Rng& rng, int count, int colour) {
    for (int i = 0; i < count; ++i) {
        const int x = rng.range(0, s.w - 1), y = rng.range(0, s.h - 1);
        if (s.at(x, y))
            put(img, x, y, colour);
    }
}

QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(0);
    return img;
}

QImage opaque(int w, int h, int colour) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(rgb(colour));
    return img;
}

// Any pixel with some alpha becomes fully opaque in its own colour; fully transparent pixels
// become black.
QImage onBlack(const QImage& img) {
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(0xff000000);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) > 0)
                out.setPixel(x, y, p | 0xff000000);
        }
    return out;
}

// Pure black sprite pixels give white and all others black, so ANDing this mask in and ORing the
// sprite over it shows the scene wherever the sprite is black.
QImage maskOf(const QImage& sprite) {
    QImage out(sprite.size(), QImage::Format_RGB32);
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            out.setPixel(x, y, (sprite.pixel(x, y) & 0xffffff) ? 0xff000000 : 0xffffffff);
    return out;
}

QImage mirrored(const QImage& img) {
    return img.mirrored(true, false);
}

// The painter blends src over dst and finishes when it goes out of scope.
void blit(QImage& dst, const QImage& src, int x, int y) {
    QPainter p(&dst);
    p.drawImage(x, y, src);
}

} // namespace art
