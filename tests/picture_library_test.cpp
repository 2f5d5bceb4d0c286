#include <gtest/gtest.h>

#include "rules/core/picture_library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct SpriteMask {
    int sprite;
    int mask;
};

// Walking frames of a trainer block starting at S: up, down, right, left, two steps each.
std::vector<SpriteMask> trainerPairs(int s) {
    return {{s + 1, s + 2},  {s + 0, s + 3},  {s + 5, s + 6},   {s + 4, s + 7},
            {s + 8, s + 11}, {s + 9, s + 10}, {s + 13, s + 14}, {s + 12, s + 15}};
}

// Wild chicken frames of the block starting at T, with the masks shared by all six types.
std::vector<SpriteMask> chickenPairs(int t) {
    return {{t + 2, 67}, {t + 3, 68}, {t + 6, 71}, {t + 7, 72},
            {t + 5, 73}, {t + 4, 74}, {t + 0, 69}, {t + 1, 70}};
}

bool isBlack(QRgb p) {
    return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
}
bool isWhite(QRgb p) {
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
}

// AND-then-OR drawing leaves the scene untouched where the mask is white only if the sprite is black
// there; the figure must be a real shape, not an empty or all-black block.
void expectMaskFitsSprite(const PictureLibrary& lib, SpriteMask pair) {
    SCOPED_TRACE(testing::Message() << "sprite " << pair.sprite << " mask " << pair.mask);
    const QImage sprite = lib.image(PicGroup::Tiles, pair.sprite).convertToFormat(QImage::Format_RGB32);
    const QImage mask = lib.image(PicGroup::Tiles, pair.mask).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sprite.size(), QSize(36, 36));
    ASSERT_EQ(mask.size(), QSize(36, 36));
    int figure = 0;
    int coloured = 0;
    int strayPixels = 0;
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 36; ++x) {
            const QRgb m = mask.pixel(x, y);
            ASSERT_TRUE(isBlack(m) || isWhite(m))
                << "mask pixel " << x << "," << y << " is neither black nor white";
            if (isBlack(m)) {
                ++figure;
                coloured += isBlack(sprite.pixel(x, y)) ? 0 : 1;
            } else if (!isBlack(sprite.pixel(x, y))) {
                ++strayPixels;
            }
        }
    }
    EXPECT_EQ(strayPixels, 0) << "sprite pixels outside the mask would tint the map";
    EXPECT_GT(figure, 36 * 36 / 10) << "the figure covers too little of the cell";
    EXPECT_LT(figure, 36 * 36) << "a mask must let the scene show around the figure";
    EXPECT_GT(coloured * 2, figure) << "the figure is mostly black";
}
} // namespace

TEST(PictureLibrary, EveryGroupHoldsExactlyItsEntriesAtTheirSizes) {
    const PictureLibrary lib;
    ASSERT_FALSE(lib.backdrop().isNull());
    struct Group {
        PicGroup group;
        int count;
        QSize size;
        std::vector<int> noPicture;
    };
    const Group groups[] = {
        {PicGroup::Tiles, 234, {36, 36}, {}}, {PicGroup::img, 30, {72, 72}, {5}},
        {PicGroup::img8, 10, {21, 30}, {5}},  {PicGroup::img9, 9, {21, 30}, {}},
        {PicGroup::Image4, 6, {65, 65}, {}},  {PicGroup::arm, 10, {17, 17}, {}},
        {PicGroup::weapon, 1, {17, 17}, {}},  {PicGroup::standing, 19, {41, 65}, {}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(static_cast<int>(g.group));
        EXPECT_EQ(static_cast<int>(PictureLibrary::entries(g.group).size()), g.count);
        for (int n : PictureLibrary::entries(g.group)) {
            const bool empty = std::find(g.noPicture.begin(), g.noPicture.end(), n) != g.noPicture.end();
            const QImage& picture = lib.image(g.group, n);
            if (empty) {
                EXPECT_TRUE(picture.isNull()) << n;
            } else {
                ASSERT_FALSE(picture.isNull()) << n;
                EXPECT_EQ(picture.size(), g.size) << n;
            }
        }
    }
    for (int missing : {154, 171, 172, 173, 174, 239}) {
        EXPECT_FALSE(PictureLibrary::holds(PicGroup::Tiles, missing)) << missing;
    }
    for (int n : {9, 10, 13, 19, 22, 28}) {
        EXPECT_FALSE(PictureLibrary::holds(PicGroup::img, n)) << n;
    }
    EXPECT_TRUE(PictureLibrary::holds(PicGroup::img8, 17));
    EXPECT_FALSE(PictureLibrary::holds(PicGroup::img9, 5));
}

TEST(PictureLibrary, EveryMaskFitsItsSprite) {
    const PictureLibrary lib;
    for (int block : {44, 82, 155, 175, 191, 207, 223}) {
        for (SpriteMask pair : trainerPairs(block)) {
            expectMaskFitsSprite(lib, pair);
        }
    }
    for (int base : {0, 8, 16, 24, 32, 40}) {
        for (SpriteMask pair : chickenPairs(99 + base)) {
            expectMaskFitsSprite(lib, pair);
        }
    }
}

TEST(PictureLibrary, ReplaceableFilesReplaceTheirEntries) {
    PictureLibrary lib;
    const QImage builtInCustom = lib.image(PicGroup::img, 3);
    int events = 0;
    const QString error = lib.loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"), [&events] { ++events; });
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(events, 26) << "events run before each of the 26 numbered files";
    for (int n = 0; n <= 11; ++n) {
        EXPECT_FALSE(lib.image(PicGroup::battle, n).isNull()) << n;
    }
    for (int n = 0; n <= 13; ++n) {
        EXPECT_EQ(lib.image(PicGroup::tile, n).size(), QSize(48, 48)) << n;
    }
    EXPECT_EQ(lib.image(PicGroup::img8, 3).size(), QSize(21, 30));
    EXPECT_EQ(lib.image(PicGroup::img9, 3).size(), QSize(21, 30));
    EXPECT_FALSE(lib.image(PicGroup::img, 3).isNull());
    EXPECT_FALSE(lib.pixmap(PicGroup::tile, 4).isNull());
}

// Arenas of few colours are kept with a colour table, a player's picture of many colours as it is; either way
// every pixel is the file's.
TEST(PictureLibrary, ReplaceablePicturesKeepEveryPixelInLessMemory) {
    QTemporaryDir dir;
    const QString graphics = dir.filePath(QStringLiteral("graphics"));
    ASSERT_TRUE(QDir().mkpath(graphics));
    const QDir shipped(QStringLiteral(VORLUND_OUT_DIR "/graphics"));
    for (const QString& name : shipped.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), graphics + QLatin1Char('/') + name));
    }
    QImage many(719, 401, QImage::Format_RGB32);
    for (int y = 0; y < many.height(); ++y) {
        for (int x = 0; x < many.width(); ++x) {
            many.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    ASSERT_TRUE(QFile::remove(graphics + QStringLiteral("/0.bmp")));
    ASSERT_TRUE(many.save(graphics + QStringLiteral("/0.bmp")));

    PictureLibrary lib;
    const QString error = lib.loadReplaceable(dir.path() + QLatin1Char('/'), {});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(lib.image(PicGroup::battle, 0).convertToFormat(QImage::Format_RGB32), many);
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        const QImage& kept = lib.image(PicGroup::battle, n);
        EXPECT_EQ(kept.format(), QImage::Format_Indexed8);
        const QImage file(shipped.filePath(QStringLiteral("%1.bmp").arg(n)));
        EXPECT_EQ(kept.convertToFormat(QImage::Format_RGB32), file.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(PictureLibrary, OnlyTheLatestArenaPixmapIsKept) {
    PictureLibrary lib;
    ASSERT_TRUE(lib.loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"), {}).isEmpty());
    const QPixmap first = lib.pixmap(PicGroup::battle, 0);
    const qint64 portrait = lib.pixmap(PicGroup::img, 3).cacheKey();
    EXPECT_EQ(lib.pixmap(PicGroup::battle, 0).cacheKey(), first.cacheKey()) << "asked again, converted once";
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(lib.pixmap(PicGroup::battle, n).size(), QSize(719, 401)) << n;
    }
    EXPECT_NE(lib.pixmap(PicGroup::battle, 0).cacheKey(), first.cacheKey()) << "the first arena was let go";
    EXPECT_EQ(lib.pixmap(PicGroup::img, 3).cacheKey(), portrait) << "other pictures stay converted";
    EXPECT_FALSE(first.isNull()) << "a copy taken earlier still draws";
}

namespace {
// Relative luminance of an sRGB colour.
double luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// Menus write black and dark red straight onto the backdrop, stretched to each screen's picture size; dark
// red is the harder of the two, so every pixel inside the frame must hold it at a readable contrast.
// The backdrop as every box shows it, made at the box's size: its frame and corners as drawn, one to one, and
// dark red text readable anywhere inside the frame.
TEST(PictureLibrary, BackdropKeepsItsFrameAndDarkRedTextReadableAtEveryBoxSize) {
    const PictureLibrary lib;
    const QImage backdrop = lib.backdrop().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(backdrop.size(), QSize(400, 300));
    const QRgb darkRed = qRgb(128, 0, 0);
    const QSize boxes[] = {{398, 78}, {401, 297}, {193, 161}, {377, 377}, {337, 457}, {400, 300}};
    constexpr int kFrame = 11; // source pixels deep on every side
    for (const QSize& size : boxes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage shown = lib.backdropPixmap(size).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), size);
        const int corner = std::min({kFrame + 1, size.width() / 2, size.height() / 2});
        for (int y = 0; y < corner; ++y) {
            for (int x = 0; x < corner; ++x) {
                ASSERT_EQ(shown.pixel(x, y), backdrop.pixel(x, y)) << "top left " << x << "," << y;
                ASSERT_EQ(shown.pixel(size.width() - 1 - x, size.height() - 1 - y),
                          backdrop.pixel(399 - x, 299 - y))
                    << "bottom right " << x << "," << y;
            }
        }
        double worst = 100;
        for (int y = kFrame + 1; y < size.height() - kFrame - 1; ++y) {
            for (int x = kFrame + 1; x < size.width() - kFrame - 1; ++x) {
                worst = std::min(worst, contrast(shown.pixel(x, y), darkRed));
            }
        }
        EXPECT_GE(worst, 4.5);
    }
}

namespace {
QRgb averageColour(const QImage& img, const QRect& area) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    }
    return qRgb(int(r / n), int(g / n), int(b / n));
}
} // namespace

// A wild or fighting chicken must not sink into the ground it walks on (a Dark chicken once vanished on the
// Volcano arena): at least a fifth of every sprite, its outline included, stands clearly off each ground.
TEST(PictureLibrary, EveryChickenStandsOutOnEveryDarkOrPaleGround) {
    PictureLibrary lib;
    ASSERT_TRUE(lib.loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"), [] {}).isEmpty());
    struct Ground {
        const char* name;
        QRgb colour;
    };
    std::vector<Ground> grounds;
    for (auto [name, tile] : {std::pair{"sand", 16}, {"snow", 2}, {"grass", 35}, {"cave", 32}, {"ash", 42}}) {
        const QImage t = lib.image(PicGroup::Tiles, tile).convertToFormat(QImage::Format_RGB32);
        grounds.push_back({name, averageColour(t, t.rect())});
    }
    for (auto [name, stage] : {std::pair{"Underground arena", 4}, {"Volcano arena", 5}}) {
        const QImage a = lib.image(PicGroup::battle, stage).convertToFormat(QImage::Format_RGB32);
        // Where the fighters walk: the lower third of the picture.
        grounds.push_back({name, averageColour(a, QRect(0, a.height() * 2 / 3, a.width(), a.height() / 3))});
    }
    const int bases[] = {16, 0, 8, 24, 32, 40};
    for (int type = 1; type <= 6; ++type) {
        for (int frame = 0; frame < 8; ++frame) {
            const QImage s = lib.image(PicGroup::Tiles, 99 + bases[type - 1] + frame)
                                 .convertToFormat(QImage::Format_RGB32);
            for (const Ground& g : grounds) {
                int figure = 0, clear = 0;
                for (int y = 0; y < s.height(); ++y) {
                    for (int x = 0; x < s.width(); ++x) {
                        const QRgb p = s.pixel(x, y);
                        if (isBlack(p)) {
                            continue;
                        }
                        ++figure;
                        clear += contrast(p, g.colour) >= 2.0 ? 1 : 0;
                    }
                }
                EXPECT_GE(clear * 5, figure) << "type " << type << " frame " << frame << " on " << g.name;
            }
        }
    }
}

// Walking is two frames per facing; if they barely differ the figure slides instead of stepping, and if
// the figure's middle moves it wobbles sideways.
TEST(PictureLibrary, EveryTrainerVisiblyStepsInPlace) {
    const PictureLibrary lib;
    for (int start : {44, 82, 155, 175, 191, 207, 223}) {
        for (int facing = 0; facing < 4; ++facing) {
            SCOPED_TRACE(testing::Message() << "block " << start << " facing " << facing);
            // up, down, right, left: the two sprites of each facing.
            const int pairs[4][2] = {{1, 0}, {5, 4}, {8, 9}, {13, 12}};
            const QImage a =
                lib.image(PicGroup::Tiles, start + pairs[facing][0]).convertToFormat(QImage::Format_RGB32);
            const QImage b =
                lib.image(PicGroup::Tiles, start + pairs[facing][1]).convertToFormat(QImage::Format_RGB32);
            int differ = 0;
            double sumA = 0, sumB = 0;
            int nA = 0, nB = 0;
            for (int y = 0; y < 36; ++y) {
                for (int x = 0; x < 36; ++x) {
                    differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
                    if (!isBlack(a.pixel(x, y))) {
                        sumA += x;
                        ++nA;
                    }
                    if (!isBlack(b.pixel(x, y))) {
                        sumB += x;
                        ++nB;
                    }
                }
            }
            ASSERT_GT(nA, 0);
            ASSERT_GT(nB, 0);
            EXPECT_GE(differ, 30) << "the two steps look the same";
            EXPECT_LE(std::abs(sumA / nA - sumB / nB), 1.5) << "the figure shifts between steps";
        }
    }
}

// The fight shows an arena at 719 x 401; drawn at that size from 3 x 3 blocks it needs no uneven
// stretching, which turned single rows of a smaller picture into rows of two and three pixels.
TEST(PictureLibrary, ArenasAreDrawnAtTheFightsSizeInWholeBlocks) {
    PictureLibrary lib;
    ASSERT_TRUE(lib.loadReplaceable(QStringLiteral(VORLUND_OUT_DIR "/"), [] {}).isEmpty());
    for (int stage = 0; stage <= 11; ++stage) {
        SCOPED_TRACE(stage);
        const QImage a = lib.image(PicGroup::battle, stage).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(a.size(), QSize(719, 401));
        int broken = 0;
        for (int y = 0; y + 3 <= a.height(); y += 3) {
            for (int x = 0; x + 3 <= a.width(); x += 3) {
                const QRgb c = a.pixel(x, y);
                for (int j = 0; j < 3; ++j) {
                    for (int i = 0; i < 3; ++i) {
                        broken += a.pixel(x + i, y + j) != c ? 1 : 0;
                    }
                }
            }
        }
        EXPECT_EQ(broken, 0);
    }
}
