/*
 * TextFileWriter builds the whole file in memory and hands it to WriteDataFile. TextFileReader
 * holds the whole file and walks a position through it: each read skips leading blanks, takes one
 * item, and then finishItem consumes one comma or line end. WriteTextLines and ReadTextLines pair
 * the two for a header followed by one text per line, and reading goes into a scratch vector
 * first.
 */
#include "platform/text_file.h"

#include <QFileInfo>

#include "platform/data_file.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

void TextFileWriter::printNumber(long long value) {
    // The sign takes one column and the magnitude follows it, so 39 is written as " 39 \r\n" and
    // -5 as "-5 \r\n".
    bytes_ += value < 0 ? "-" : " ";
    bytes_ += QByteArray::number(value < 0 ? -value : value);
    bytes_ += " \r\n";
}

void TextFileWriter::printText(const QString& text) {
    bytes_ += text.toLatin1();
    bytes_ += "\r\n";
}

bool TextFileWriter::saveTo(const QString& path, QString* error) const {
    return WriteDataFile(path, bytes_, error);
}

std::optional<TextFileReader> TextFileReader::open(const QString& path, QString* error) {
    std::optional<QByteArray> bytes = ReadDataFile(path, kMaxFileSize, error);
    if (!bytes) {
        return std::nullopt;
    }
    return TextFileReader(std::move(*bytes));
}

bool TextFileReader::atEnd() const {
    qsizetype p = pos_;
    // Looks ahead without moving pos_, so a file with only blanks and line ends left counts as
    // ended and a trailing empty line is not read as another item.
    while (p < bytes_.size() && (isBlank(bytes_[p]) || isLineEnd(bytes_[p]))) {
        ++p;
    }
    return p >= bytes_.size();
}

void TextFileReader::skipBlanks() {
    while (pos_ < bytes_.size() && isBlank(bytes_[pos_])) {
        ++pos_;
    }
}

// After a value: skip blanks, then swallow one delimiter (a comma or one line end).
void TextFileReader::finishItem() {
    skipBlanks();
    if (pos_ >= bytes_.size()) {
        return;
    }
    if (bytes_[pos_] == ',') {
        ++pos_;
    } else if (bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
            ++pos_;
        }
    } else if (bytes_[pos_] == '\n') {
        ++pos_;
    }
}

bool TextFileReader::readText(QString& out) {
    // Only the very end of the data is a failure; an empty line still yields an empty text.
    if (pos_ >= bytes_.size()) {
        return false;
    }
    skipBlanks();
    QByteArray item;
    if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
        const qsizetype close = bytes_.indexOf('"', pos_ + 1);
        // An unclosed quote takes everything up to the end of the file, line ends included.
        const qsizetype end = close < 0 ? bytes_.size() : close;
        item = bytes_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? bytes_.size() : close + 1;
        // Anything between the closing quote and the delimiter is dropped.
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) {
            ++pos_;
        }
    } else {
        const qsizetype start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) {
            ++pos_;
        }
        item = bytes_.mid(start, pos_ - start);
        // Trailing blanks before the delimiter are trimmed; leading blanks were already skipped
        // above.
        while (!item.isEmpty() && isBlank(item.back())) {
            item.chop(1);
        }
    }
    finishItem();
    out = QString::fromLatin1(item);
    return true;
}

bool TextFileReader::readLineText(QString& out) {
    skipBlanks();
    qsizetype lineEnd = pos_;
    while (lineEnd < bytes_.size() && !isLineEnd(bytes_[lineEnd])) {
        ++lineEnd;
    }
    const QByteArray line = bytes_.mid(pos_, lineEnd - pos_);
    // These checks only peek at the rest of the line without moving pos_, so a false return leaves
    // the reader where it was, apart from the blanks already skipped.
    if (line.startsWith('"')) {
        // Closed on this line, with nothing but blanks after the closing quote.
        const qsizetype close = line.indexOf('"', 1);
        if (close < 0 || !line.mid(close + 1).trimmed().isEmpty()) {
            return false;
        }
    } else if (line.contains(',')) {
        return false;
    }
    return readText(out);
}

bool TextFileReader::readNumber(long long& out, long long min, long long max) {
    skipBlanks();
    if (pos_ >= bytes_.size()) {
        return false;
    }
    const qsizetype start = pos_;
    // Unlike a text, a number also stops at a blank, and finishItem then skips the blanks that
    // follow it.
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]) &&
           !isBlank(bytes_[pos_])) {
        ++pos_;
    }
    const QByteArray item = bytes_.mid(start, pos_ - start);
    finishItem();
    // The conversion stops at a NUL byte, so " 0\0junk" would pass as 0 where "5junk" fails.
    if (item.contains('\0')) {
        return false;
    }
    // An empty item (a blank line, or nothing between two commas) reads as 0, as list input gives it.
    bool ok = item.isEmpty();
    // Example: the item "300" with the range 0..255 converts but fails the range check. The item
    // has already been consumed either way.
    const long long value = ok ? 0 : item.toLongLong(&ok);
    if (!ok || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

bool TextFileReader::readInt16(std::int16_t& out) {
    long long v = 0;
    if (!readNumber(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max())) {
        return false;
    }
    out = static_cast<std::int16_t>(v);
    return true;
}

bool TextFileReader::readByte(std::uint8_t& out) {
    long long v = 0;
    if (!readNumber(v, 0, 255)) {
        return false;
    }
    out = static_cast<std::uint8_t>(v);
    return true;
}

bool FileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

bool WriteTextLines(const QString& path, const QString& header, std::span<const QString> lines) {
    TextFileWriter out;
    out.printText(header);
    for (const QString& line : lines) {
        out.printText(line);
    }
    return out.saveTo(path);
}

bool ReadTextLines(const QString& path, std::span<QString> lines,
                   const std::function<bool(const QString&)>& valid) {
    std::optional<TextFileReader> in = TextFileReader::open(path);
    QString header;
    if (!in || !in->readText(header)) {
        return false;
    }
    // Reading into a scratch vector keeps the caller's lines unchanged until every line has been
    // read and accepted.
    std::vector<QString> read(lines.size());
    for (QString& line : read) {
        if (!in->readText(line) || !valid(line)) {
            return false;
        }
    }
    std::move(read.begin(), read.end(), lines.begin());
    return true;
}
