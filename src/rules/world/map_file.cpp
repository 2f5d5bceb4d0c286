/*
 * Reads and writes map files as plain text numbers, column by column, and answers questions about
 * tile numbers from the tables in map_tables. ParseMap first turns every run of separators into
 * one line break, then reads kMapWidth × kMapHeight bytes in column order; mapWriter walks the
 * same order, so a written map reads back in the same cells. The file functions wrap the lower
 * error text with the path.
 */
#include "rules/world/map_file.h"

#include <algorithm>

#include "platform/data_file.h"
#include "platform/text_file.h"
#include "rules/world/map_tables.h"

namespace {
bool isSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Any run of commas, blanks and line breaks between two numbers is one separator; list input would read
// an empty item between two of them as an extra 0 and shift the rest of the map.
QByteArray oneNumberPerLine(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    bool inNumber = false;
    for (char c : text) {
        if (isSeparator(c)) {
            // Only a separator that ends a number emits a line break, so leading and repeated
            // separators vanish: "3, ,4" becomes "3\r\n4". A last number with nothing after it
            // gets no break.
            if (inNumber) {
                out += "\r\n";
            }
            inNumber = false;
        } else {
            out += c;
            inNumber = true;
        }
    }
    return out;
}

// Column by column, one number per line without sign or blank.
TextFileWriter mapWriter(const MapTiles& map) {
    TextFileWriter writer;
    for (int x = 1; x <= kMapWidth; ++x) {
        for (int y = 1; y <= kMapHeight; ++y) {
            writer.printText(QString::number(TileAt(map, x, y)));
        }
    }
    return writer;
}
} // namespace

bool TileHasPicture(int tile) {
    // Numbers outside 0..kTileCount-1 never have a picture, whatever the table lists.
    if (tile < 0 || tile >= kTileCount) {
        return false;
    }
    return std::find(kTilesWithoutPicture.begin(), kTilesWithoutPicture.end(), tile) ==
           kTilesWithoutPicture.end();
}

bool IsMapTile(int tile) {
    // Each range is inclusive at both ends.
    return std::any_of(kMapTileRanges.begin(), kMapTileRanges.end(),
                       [tile](TileRange r) { return tile >= r.first && tile <= r.last; });
}

bool IsImpassable(int tile) {
    return std::find(kImpassableTiles.begin(), kImpassableTiles.end(), tile) != kImpassableTiles.end();
}

std::optional<MapTiles> ParseMap(const QByteArray& text, QString* error) {
    TextFileReader reader(oneNumberPerLine(text));
    MapTiles map{};
    for (int n = 0; n < kMapWidth * kMapHeight; ++n) {
        // Example: n = kMapHeight is the top of column 2, cell (2, 1).
        const int x = n / kMapHeight + 1;
        const int y = n % kMapHeight + 1;
        // Fewer numbers than cells fail; numbers after the last cell are never read.
        if (reader.atEnd()) {
            if (error) {
                *error = QStringLiteral("it holds %1 of the %2 numbers a map needs.")
                             .arg(n)
                             .arg(kMapWidth * kMapHeight);
            }
            return std::nullopt;
        }
        std::uint8_t value = 0;
        // readByte decides what counts as a number from 0 to 255; the message gives a position
        // counted from 1.
        if (!reader.readByte(value)) {
            if (error) {
                *error = QStringLiteral("number %1 (column %2, row %3) is not a tile number from 0 to 255.")
                             .arg(n + 1)
                             .arg(x)
                             .arg(y);
            }
            return std::nullopt;
        }
        SetTile(map, x, y, value);
    }
    return map;
}

QByteArray SerializeMap(const MapTiles& map) {
    return mapWriter(map).bytes();
}

std::optional<MapTiles> ReadMapFile(const QString& path, QString* error) {
    QString why;
    // The read is limited to kMaxMapFileSize bytes.
    const std::optional<QByteArray> text = ReadDataFile(path, kMaxMapFileSize, &why);
    if (!text) {
        if (error) {
            *error = QStringLiteral("The map file %1 could not be opened: %2").arg(path, why);
        }
        return std::nullopt;
    }
    auto map = ParseMap(*text, &why);
    // The message is built only when the caller asked for one; the result is returned either way,
    // empty on failure.
    if (!map && error) {
        *error = QStringLiteral("The map file %1 is damaged: %2").arg(path, why);
    }
    return map;
}

bool WriteMapFile(const QString& path, const MapTiles& map, QString* error) {
    QString why;
    if (!mapWriter(map).saveTo(path, &why)) {
        if (error) {
            *error = QStringLiteral("The map file %1 could not be saved: %2").arg(path, why);
        }
        return false;
    }
    return true;
}

QString MapFileName(int area) {
    // Example: area 7 gives "7.map".
    return QString::number(area) + QStringLiteral(".map");
}

QString MapFilePath(const QString& appDir, int area) {
    // appDir is joined as it stands, so it must already end with a path separator.
    return appDir + MapFileName(area);
}
