#include "app_icon.h"

#include "chickens.h"
#include "raster.h"
#include "writers.h"

#include <QDir>

#include <algorithm>

namespace art {
namespace {

// The icon's own Earth chicken for the small sizes, where the game's sprites do not fit: head and breast
// with the leafy comb, beak and wattle, one character a pixel, in the Earth breed's colours.
constexpr const char* kSmallChicken[] = {
    "......GL....", ".....GGLG...", "....KGGGK...", "...KTTTTTK..", "..KTTTTKTTK.", "..KTTTTTTTOO",
    "..KBTTTTTKOO", "..KBBTTTTRK.", "..KBBBTTTRK.", "...KBBBBBK..", "...KBBBBBK..", "....KKKKK...",
};

QImage smallChicken() {
    const int h = int(std::size(kSmallChicken));
    const int w = int(std::char_traits<char>::length(kSmallChicken[0]));
    QImage img = blank(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            switch (kSmallChicken[y][x]) {
            case 'K':
                put(img, x, y, Ink);
                break;
            case 'T':
                put(img, x, y, Tan);
                break;
            case 'B':
                put(img, x, y, Rope);
                break;
            case 'G':
                put(img, x, y, Green);
                break;
            case 'L':
                put(img, x, y, Lime);
                break;
            case 'R':
                put(img, x, y, Red);
                break;
            case 'O':
                put(img, x, y, Orange);
                break;
            default:
                break;
            }
        }
    }
    return img;
}

// The sprite cut to the box of its visible pixels.
QImage cropped(const QImage& img) {
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(img.pixel(x, y)) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? img : img.copy(left, top, right - left + 1, bottom - top + 1);
}

// Whole-factor enlargement, one source pixel to a square of pixels.
QImage enlarged(const QImage& img, int factor) {
    QImage out = blank(img.width() * factor, img.height() * factor);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            out.setPixel(x, y, img.pixel(x / factor, y / factor));
        }
    }
    return out;
}

// A round-cornered badge: outline, a sky band over a grass band, as the world map's colours.
void badge(QImage& img) {
    // The outline is drawn around the shape, so the shape keeps one pixel clear of every edge.
    const int s = img.width();
    const int r = std::max(3, s / 8);
    Shape body(s, s);
    body.rect(1 + r, 1, s - 2 - 2 * r, s - 2).rect(1, 1 + r, s - 2, s - 2 - 2 * r);
    for (const auto& [cx, cy] :
         {std::pair{1 + r, 1 + r}, {s - 2 - r, 1 + r}, {1 + r, s - 2 - r}, {s - 2 - r, s - 2 - r}}) {
        body.ellipse(cx, cy, r + 0.5, r + 0.5);
    }
    Shape sky = body;
    sky.cut(Shape(s, s).rect(0, s * 5 / 8, s, s));
    Shape grass = body;
    grass.cut(sky);
    paintFlat(img, sky, Sky);
    paintFlat(img, grass, Green);
    // A lighter rim of grass where it meets the sky.
    paintFlat(img, Shape(s, s).rect(0, s * 5 / 8, s, std::max(1, s / 32)).clip(body), Lime);
    outline(img, Ink);
}

} // namespace

QImage appIcon(int size) {
    QImage img = blank(size, size);
    if (size < 24) {
        // The smallest size shows the chicken alone.
        const QImage bird = smallChicken();
        blit(img, bird, (size - bird.width()) / 2, (size - bird.height()) / 2);
        return img;
    }
    badge(img);
    // The icon's own chicken on the small sizes, the game's walking sprite and then its large picture above.
    const QImage bird = size < 48
                            ? smallChicken()
                            : cropped(size < 64 ? walkingChicken(1, Facing::Right, 0) : chickenPicture(1));
    const int room = size - 2 * std::max(3, size / 10);
    const int factor = std::max(1, room / std::max(bird.width(), bird.height()));
    const QImage big = enlarged(bird, factor);
    blit(img, big, (size - big.width()) / 2, size - std::max(2, size / 16) - big.height());
    return img;
}

bool writeIcons(const QString& dir, const QString& name, QString& error) {
    for (const int size : kIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        if (!QDir().mkpath(folder)) {
            error = folder + QStringLiteral(": cannot create the folder");
            return false;
        }
        if (!writePng(appIcon(size), folder + QLatin1Char('/') + name + QStringLiteral(".png"), error)) {
            return false;
        }
    }
    return true;
}

} // namespace art
