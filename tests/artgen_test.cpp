#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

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
