// mapgen turns the hand-made maps, kept as character grids (data/maps/N.txt) with one shared legend
// (data/maps/legend.txt), into the game's N.map files, and back.
//
//   mapgen build  LEGEND OUT_DIR GRID...     writes OUT_DIR/N.map for every N.txt
//   mapgen render LEGEND TILES_PNG GRID PNG  draws the whole 40 x 30 map, for looking at it
//   mapgen text   LEGEND MAP_FILE            prints a .map saved by the map editor as a grid
//
// A grid is free text, then a line "map:", then 30 rows of 40 characters, north to south.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include <array>
#include <cstdio>
#include <map>
#include <optional>

namespace {
constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr int kTile = 36;
constexpr int kLastEditorTile = 152;

using Grid = std::array<int, kWidth * kHeight>; // [(x - 1) + (y - 1) * 40]

// Map tiles the editor's palette offers (sprites and masks excluded).
bool isMapTile(int n) {
    // readLegend rejects any tile number outside these ranges.
    return (n >= 0 && n <= 43) || (n >= 60 && n <= 66) || (n >= 75 && n <= 81) || n == 98 ||
           (n >= 147 && n <= kLastEditorTile);
}

// Only prints; each caller returns its own non-zero exit code.
void fail(const QString& message) {
    std::fprintf(stderr, "mapgen: %s\n", qPrintable(message));
}

// Returns nullopt after printing the open error. A trailing carriage return is cut from each line,
// so files saved with CR LF endings read like LF files.
std::optional<QStringList> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(path + ": " + file.errorString());
        return std::nullopt;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return lines;
}

// Each entry is a character, one space, a tile number and a name, e.g. "# 5 wall"; blank lines and
// lines starting with // are skipped. A character listed twice is an error, while two characters
// may share one tile.
std::optional<std::map<QChar, int>> readLegend(const QString& path) {
    const auto lines = readLines(path);
    if (!lines) {
        return std::nullopt;
    }
    std::map<QChar, int> legend;
    int lineNo = 0;
    for (const QString& line : *lines) {
        ++lineNo;
        if (line.trimmed().isEmpty() || line.startsWith("//")) {
            continue;
        }
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        bool ok = false;
        const int tile = parts.size() >= 2 ? parts[1].toInt(&ok) : -1;
        // line[1] must be a space, so the character is exactly one code unit; the tile is the
        // second space-separated word and the name after it is not checked.
        if (line.size() < 3 || line[1] != ' ' || !ok || !isMapTile(tile)) {
            fail(QString("%1:%2: expected \"<character> <map tile 0..152> <name>\"").arg(path).arg(lineNo));
            return std::nullopt;
        }
        if (!legend.emplace(line[0], tile).second) {
            fail(QString("%1:%2: '%3' is already in the legend").arg(path).arg(lineNo).arg(line[0]));
            return std::nullopt;
        }
    }
    return legend;
}

// The grid starts after the first line that is exactly "map:"; anything above it is free text.
std::optional<Grid> readGrid(const QString& path, const std::map<QChar, int>& legend) {
    const auto lines = readLines(path);
    if (!lines) {
        return std::nullopt;
    }
    const qsizetype start = lines->indexOf("map:");
    if (start < 0) {
        fail(path + ": no line \"map:\" before the grid");
        return std::nullopt;
    }
    Grid grid{};
    for (int y = 1; y <= kHeight; ++y) {
        const qsizetype index = start + y;
        // A missing row reads as empty and fails the length check, so a file cut short is reported
        // with its row.
        const QString row = index < lines->size() ? lines->at(index) : QString();
        if (row.size() != kWidth) {
            // index + 1 is the 1-based line number in the file.
            fail(QString("%1:%2: row %3 has %4 characters, a map row needs %5")
                     .arg(path)
                     .arg(index + 1)
                     .arg(y)
                     .arg(row.size())
                     .arg(kWidth));
            return std::nullopt;
        }
        for (int x = 1; x <= kWidth; ++x) {
            const auto it = legend.find(row[x - 1]);
            if (it == legend.end()) {
                fail(QString("%1:%2: column %3 holds '%4', which is not in the legend")
                         .arg(path)
                         .arg(index + 1)
                         .arg(x)
                         .arg(row[x - 1]));
                return std::nullopt;
            }
            // Example: x = 3, y = 2 is stored at 2 + 1 * 40 = 42.
            grid[(x - 1) + (y - 1) * kWidth] = it->second;
        }
    }
    // Only blank lines may follow the 30 rows.
    for (qsizetype k = start + kHeight + 1; k < lines->size(); ++k) {
        if (!lines->at(k).trimmed().isEmpty()) {
            fail(QString("%1:%2: text after the 30 rows of the grid").arg(path).arg(k + 1));
            return std::nullopt;
        }
    }
    return grid;
}

// The editor's form: column by column, one number a line, CR LF.
QByteArray mapBytes(const Grid& grid) {
    // 1200 lines, x outer and y inner: line k + 1 holds column k / 30 + 1, row k % 30 + 1, so the
    // second line is x = 1, y = 2.
    QByteArray out;
    for (int x = 1; x <= kWidth; ++x) {
        for (int y = 1; y <= kHeight; ++y) {
            out += QByteArray::number(grid[(x - 1) + (y - 1) * kWidth]) + "\r\n";
        }
    }
    return out;
}

// Reads the legend once, converts the grids in order and stops at the first failure; maps already
// written stay on disk.
int build(const QString& legendPath, const QString& outDir, const QStringList& grids) {
    const auto legend = readLegend(legendPath);
    if (!legend) {
        return 1;
    }
    for (const QString& path : grids) {
        const auto grid = readGrid(path, *legend);
        if (!grid) {
            return 1;
        }
        // completeBaseName drops only the last suffix, so 7.txt becomes OUT_DIR/7.map. QSaveFile
        // replaces the target only on commit, so a failed write leaves an older map in place.
        QSaveFile file(outDir + "/" + QFileInfo(path).completeBaseName() + ".map");
        if (!file.open(QIODevice::WriteOnly) || file.write(mapBytes(*grid)) < 0 || !file.commit()) {
            fail(file.fileName() + ": " + file.errorString());
            return 1;
        }
    }
    return 0;
}

int render(const QString& legendPath, const QString& tilesPath, const QString& gridPath, const QString& out) {
    const auto legend = readLegend(legendPath);
    // The grid is read only if the legend loaded. Both readers print their own errors, so only an
    // unreadable tile sheet is reported here.
    const auto grid = legend ? readGrid(gridPath, *legend) : std::nullopt;
    const QImage tiles(tilesPath);
    if (!grid || tiles.isNull()) {
        if (tiles.isNull()) {
            fail(tilesPath + ": not a picture");
        }
        return 1;
    }
    QImage picture(kWidth * kTile, kHeight * kTile, QImage::Format_RGB32);
    QPainter p(&picture);
    // Tiles are numbered row by row across the sheet: a sheet 360 pixels wide has 10 columns, so
    // tile 23 comes from (108, 72).
    const int columns = tiles.width() / kTile;
    for (int y = 1; y <= kHeight; ++y) {
        for (int x = 1; x <= kWidth; ++x) {
            const int n = (*grid)[(x - 1) + (y - 1) * kWidth];
            p.drawImage((x - 1) * kTile, (y - 1) * kTile, tiles, (n % columns) * kTile, (n / columns) * kTile,
                        kTile, kTile);
        }
    }
    // The painter must end before the image is saved.
    p.end();
    return picture.save(out) ? 0 : (fail(out + ": could not be written"), 1);
}

int text(const QString& legendPath, const QString& mapPath) {
    const auto legend = readLegend(legendPath);
    QFile file(mapPath);
    if (!legend || !file.open(QIODevice::ReadOnly)) {
        if (legend) {
            fail(mapPath + ": " + file.errorString());
        }
        return 1;
    }
    // When characters share a tile, emplace keeps the first one met; the legend iterates in
    // character order, so the lowest character wins.
    std::map<int, QChar> character;
    for (const auto& [c, tile] : *legend) {
        character.emplace(tile, c);
    }
    // Runs of whitespace, CR LF included, collapse to one space, and commas separate too. Numbers
    // past the 1200th are ignored; a missing one reads as -1 and is reported.
    const QList<QByteArray> numbers = file.readAll().simplified().replace(',', ' ').split(' ');
    QStringList rows(kHeight, QString(kWidth, ' '));
    for (int n = 0; n < kWidth * kHeight; ++n) {
        bool ok = false;
        const int tile = n < numbers.size() ? numbers[n].toInt(&ok) : -1;
        const auto it = character.find(tile);
        if (!ok || it == character.end()) {
            fail(QString("%1: number %2 (%3) has no character in the legend")
                     .arg(mapPath)
                     .arg(n + 1)
                     .arg(tile));
            return 1;
        }
        // Column-major as in mapBytes: number n goes to row n % 30, column n / 30.
        rows[n % kHeight][n / kHeight] = it->second;
    }
    QTextStream(stdout) << "map:\n" << rows.join('\n') << '\n';
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    // arguments() starts with the program name, which mid(1) drops.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // build also accepts no grids at all, then writes nothing and exits with 0.
    if (args.size() >= 3 && args[0] == "build") {
        return build(args[1], args[2], args.mid(3));
    }
    if (args.size() == 5 && args[0] == "render") {
        return render(args[1], args[2], args[3], args[4]);
    }
    if (args.size() == 3 && args[0] == "text") {
        return text(args[1], args[2]);
    }
    // Exit code 2 marks a usage error, 1 a failure while working.
    fail("usage: mapgen build LEGEND OUT_DIR GRID... | render LEGEND TILES_PNG GRID PNG | text LEGEND "
         "MAP_FILE");
    return 2;
}
