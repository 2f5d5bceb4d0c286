#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include "rules/core/picture_library.h"
#include "rules/world/map_view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// The map-tile rows of the tile catalogue that the map makers work from:
// number -> walkable.
std::map<int, bool> catalogueRows() {
    QFile f(QStringLiteral(VORLUND_SOURCE_DIR "/tools/artgen/TILES.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    std::map<int, bool> rows;
    bool inMapTiles = false;
    static const QRegularExpression row(QStringLiteral("^\\| (\\d+) \\| [^|]+ \\| (yes|blocked) \\|"));
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QStringLiteral("## "))) {
            inMapTiles = line == QStringLiteral("## Map tiles");
            continue;
        }
        const QRegularExpressionMatch m = row.match(line);
        if (inMapTiles && m.hasMatch()) {
            const int n = m.captured(1).toInt();
            EXPECT_EQ(rows.count(n), 0u) << "tile " << n << " is listed twice";
            rows[n] = m.captured(2) == QStringLiteral("yes");
        }
    }
    return rows;
}

} // namespace

// What the catalogue tells the map makers must agree with the walking rules:
// a number drawn as floor but refused by the map (or the reverse) would trap
// or mislead the player.
TEST(TileCatalogue, ListsEveryMapTileWalkableExactlyAsTheMapRules) {
    const std::set<int> impassable = {3,  5,  6,  7,  13, 22, 24,  25,  28,  29,  37,  38,  39,
                                      40, 41, 48, 54, 58, 61, 62,  63,  64,  65,  66,  75,  76,
                                      77, 78, 79, 80, 81, 98, 147, 148, 149, 150, 151, 152, 153};
    std::set<int> mapTiles;
    for (auto [first, last] : {std::pair{0, 43}, {60, 66}, {75, 81}, {98, 98}, {147, 153}}) {
        for (int n = first; n <= last; ++n) {
            mapTiles.insert(n);
        }
    }
    const std::map<int, bool> rows = catalogueRows();
    ASSERT_EQ(rows.size(), mapTiles.size());
    for (int n : mapTiles) {
        SCOPED_TRACE(n);
        const auto it = rows.find(n);
        ASSERT_NE(it, rows.end()) << "map tile missing from the catalogue";
        EXPECT_EQ(it->second, impassable.count(n) == 0);
    }
}

namespace {
// How different two rows (or columns) of a picture are: the mean of the absolute colour differences.
double LineDifference(const QImage& image, int a, int b, bool rows) {
    const int length = rows ? image.width() : image.height();
    double sum = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb p = rows ? image.pixel(i, a) : image.pixel(a, i);
        const QRgb q = rows ? image.pixel(i, b) : image.pixel(b, i);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
    return sum / length;
}
} // namespace

// A ground fills whole areas, one tile beside and above another: where two tiles meet must look like any
// other line inside one, or the ground shows its grid. (A quarter over the widest inner step allows for a
// speck that happens to sit on the wrapped edge; a band along an edge is several times that.)
void ExpectNoSeam(const QImage& image) {
    ASSERT_FALSE(image.isNull());
    for (bool rows : {true, false}) {
        const int size = rows ? image.height() : image.width();
        double widest = 0;
        for (int i = 0; i + 1 < size; ++i) {
            widest = std::max(widest, LineDifference(image, i, i + 1, rows));
        }
        EXPECT_LE(LineDifference(image, size - 1, 0, rows), 1.25 * widest) << (rows ? "rows" : "columns");
    }
}

TEST(Grounds, TilesMeetWithoutASeam) {
    const PictureLibrary library;
    for (int tile : {35, 2, 3, 16, 0}) { // grass, snow, water, sand, dirt path
        SCOPED_TRACE(tile);
        ExpectNoSeam(library.image(PicGroup::Tiles, tile));
    }
}

// A field of snow, sand or grass mixes several draws of its ground by place, each as seamless as the tile, so
// the field shows no grid; the same cell always shows the same draw, and other tiles show their own picture.
TEST(Grounds, FieldsMixTheirDrawsByPlace) {
    const PictureLibrary library;
    const MapRenderer renderer(library);
    for (int tile : {2, 16, 35}) {
        SCOPED_TRACE(tile);
        std::set<qint64> draws;
        for (int x = 1; x <= 40; ++x) {
            for (int y = 1; y <= 30; ++y) {
                const QImage& shown = renderer.tileAt(tile, {x, y});
                ASSERT_EQ(shown.size(), QSize(36, 36));
                EXPECT_EQ(shown.cacheKey(), renderer.tileAt(tile, {x, y}).cacheKey());
                if (draws.insert(shown.cacheKey()).second) {
                    ExpectNoSeam(shown);
                }
            }
        }
        EXPECT_GE(draws.size(), 3u);
    }
    EXPECT_EQ(renderer.tileAt(3, {5, 5}).cacheKey(), renderer.tile(3).cacheKey()) << "water is one picture";

    // A ground whose picture was replaced shows that picture on every cell.
    PictureLibrary replaced;
    QImage plain(36, 36, QImage::Format_RGB32);
    plain.fill(Qt::magenta);
    replaced.replace(PicGroup::Tiles, 35, plain);
    const MapRenderer plainRenderer(replaced);
    for (int x = 1; x <= 40; x += 3) {
        EXPECT_EQ(plainRenderer.tileAt(35, {x, 7}).pixel(10, 10), QColor(Qt::magenta).rgb());
    }
}

// The background patterns fill the screen around the map the same way, as the game writes them.
TEST(Grounds, BackgroundPatternsRepeatWithoutASeam) {
    for (int n = 0; n <= 13; ++n) {
        SCOPED_TRACE(n);
        ExpectNoSeam(QImage(QStringLiteral(VORLUND_OUT_DIR "/graphics/W%1.jpg").arg(n)));
    }
}
