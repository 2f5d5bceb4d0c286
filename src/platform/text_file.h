#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// Writes the game's data files: numbers as " 39 " / "-5 ", texts as they are, every line ended by CR LF.
class TextFileWriter {
public:
    void printNumber(long long value);
    void printText(const QString& text);
    const QByteArray& bytes() const { return bytes_; }
    // Replaces the file atomically, every step checked: a failed write leaves the old file as it was.
    [[nodiscard]] bool saveTo(const QString& path, QString* error = nullptr) const;

private:
    QByteArray bytes_;
};

// Reads values one after another with the list-input rules of the game's files: spaces around a value are
// skipped; a text ends at the line end or the first comma; a text opening with a double quote ends at the
// next double quote; a number also ends at a blank, and an empty number item (a blank line) reads as 0.
class TextFileReader {
public:
    // The game never writes a data file near this size; a larger one is damaged or not the game's.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    explicit TextFileReader(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // Reads the whole file; nothing when it is not a regular file or is larger than kMaxFileSize.
    static std::optional<TextFileReader> open(const QString& path, QString* error = nullptr);

    [[nodiscard]] bool readText(QString& out);
    // A text that must be the last item of its line, read back whole: false when a comma would cut it,
    // something follows its closing quote, or its opening quote is not closed on the same line.
    [[nodiscard]] bool readLineText(QString& out);
    // A whole number within [min, max]; false when the item is missing, not a number or out of range.
    [[nodiscard]] bool readNumber(long long& out, long long min, long long max);
    [[nodiscard]] bool readInt16(std::int16_t& out);
    [[nodiscard]] bool readByte(std::uint8_t& out);
    bool atEnd() const;

private:
    void skipBlanks();
    void finishItem();
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

bool FileExists(const QString& path);

// Files of a header line and then one text a line: written whole, read back all or nothing.
[[nodiscard]] bool WriteTextLines(const QString& path, const QString& header, std::span<const QString> lines);
// Reads the header and one text into each of `lines`, each accepted by `valid`; on a failure `lines` is left
// as it was.
[[nodiscard]] bool ReadTextLines(const QString& path, std::span<QString> lines,
                                 const std::function<bool(const QString&)>& valid);
