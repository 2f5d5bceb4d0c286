/*
 * Tests the text file pair that writes and reads the game's .ini data in the style of print and
 * list input. TextFileWriter gathers bytes in memory, and saveTo writes them out. TextFileReader
 * is built from bytes or opened from a path, and it hands out one item per read, number or text,
 * moving forward through the data. Separate readers are therefore used wherever one input is tried
 * twice.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/text_file.h"

// Each number gets a trailing blank, and non-negative ones a leading blank, e.g. 39 becomes " 39
// ". Texts go out as they are, without quotes, and an empty text is a bare line end.
TEST(TextFileWriter, NumbersAndTextsAsThePrintStatementWritesThem) {
    TextFileWriter out;
    out.printNumber(39);
    out.printNumber(-5);
    out.printNumber(0);
    out.printNumber(-32768);
    out.printText(QStringLiteral("[KEYS]"));
    out.printText(QString());
    out.printText(QStringLiteral("Kitty, the brave"));
    EXPECT_EQ(out.bytes(), QByteArray(" 39 \r\n-5 \r\n 0 \r\n-32768 \r\n[KEYS]\r\n\r\nKitty, the brave\r\n"));
}

// saveTo does not create a missing folder: it returns false, fills the error and leaves no file
// behind.
TEST(TextFileWriter, SaveToWritesTheBytesAndReportsAFolderThatIsNotThere) {
    QTemporaryDir dir;
    TextFileWriter out;
    out.printNumber(7);
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    ASSERT_TRUE(out.saveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(" 7 \r\n"));
    EXPECT_TRUE(FileExists(path));

    QString error;
    EXPECT_FALSE(out.saveTo(dir.filePath(QStringLiteral("missing/a.ini")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing/a.ini"))));
    EXPECT_FALSE(FileExists(dir.path())) << "a folder is not a file";
}

TEST(TextFileReader, OpenFailsOnAMissingFile) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(TextFileReader::open(dir.filePath(QStringLiteral("none.ini")), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// Delimiters are a comma and any of CR LF, LF or CR. Blanks around an item are skipped, and an
// empty item reads as 0. The value starts at -1 so that a read yielding 0 shows.
TEST(TextFileReader, NumbersInTheirWrittenFormsAndLineEnds) {
    struct Case {
        const char* bytes;
        std::vector<long long> values;
    };
    const Case cases[] = {
        {" 39 \r\n-5 \r\n", {39, -5}},
        {"39\n-5\n", {39, -5}},      // LF only
        {" 39 \r-5 \r", {39, -5}},   // CR only
        {"  12\t\r\n", {12}},        // blanks around
        {" 1 2 3\r\n", {1, 2, 3}},   // a blank ends a number
        {"4,5 ,  6\r\n", {4, 5, 6}}, // commas
        {"\r\n 7 \r\n", {0, 7}},     // a blank line is an empty item: 0
        {"8,,9", {8, 0, 9}},         // nothing between commas: 0
        {" 10 ", {10}},              // no line end at the end of the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TextFileReader in{QByteArray(c.bytes)};
        for (long long expected : c.values) {
            long long value = -1;
            ASSERT_TRUE(in.readNumber(value, -100, 100));
            EXPECT_EQ(value, expected);
        }
        // After the last item the reader is at its end, and one more read fails.
        EXPECT_TRUE(in.atEnd());
        long long value = 0;
        EXPECT_FALSE(in.readNumber(value, -100, 100)) << "read past the end";
    }
}

// readInt16 takes -32768 to 32767 and readByte takes 0 to 255. Decimals, quotes, trailing letters
// and empty input fail for both.
TEST(TextFileReader, UnreadableOrOutOfRangeNumbersFail) {
    struct Case {
        const char* bytes;
        bool int16Ok;
        bool byteOk;
    };
    const Case cases[] = {
        {" 32767 ", true, false},  {"-32768 ", true, false}, {" 32768 ", false, false},
        {"-32769 ", false, false}, {" 255 ", true, true},    {" 256 ", true, false},
        {"-1 ", true, false},      {"abc", false, false},    {"12abc", false, false},
        {"3.5", false, false},     {"\"7\"", false, false},  {"", false, false},
        {"   ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::int16_t i16 = 0;
        std::uint8_t b = 0;
        // Two readers are needed, since a read moves the position and both must see the same item.
        TextFileReader forInt16{QByteArray(c.bytes)};
        TextFileReader forByte{QByteArray(c.bytes)};
        EXPECT_EQ(forInt16.readInt16(i16), c.int16Ok);
        EXPECT_EQ(forByte.readByte(b), c.byteOk);
    }
}

// Text items end at a comma or a line end. A leading quote makes the text run to the next quote,
// and what follows is dropped up to the next delimiter.
TEST(TextFileReader, TextItemsFollowListInput) {
    struct Case {
        const char* bytes;
        std::vector<QString> items;
    };
    const Case cases[] = {
        {"[KEYS]\r\nKitty\r\n", {"[KEYS]", "Kitty"}},
        {"   spaced out   \r\n", {"spaced out"}}, // blanks around skipped, inner kept
        {"Get lost, loser!\r\nNext\r\n", {"Get lost", "loser!", "Next"}},
        {"a,b,c", {"a", "b", "c"}},                          // no line end at the end
        {"\"x, y\"\r\nz\r\n", {"x, y", "z"}},                // quoted text ends at the next quote
        {"  \"quoted\" tail, next\r\n", {"quoted", "next"}}, // after the quote: to the delimiter
        {"\"no end quote, here\r\nmore", {"no end quote, here\r\nmore"}},
        {"\r\nafter blank\r\n", {"", "after blank"}}, // a blank line is an empty text
        {"mid\"quote\r\n", {"mid\"quote"}},           // a quote inside is kept
        {"lf\nonly\n", {"lf", "only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TextFileReader in{QByteArray(c.bytes)};
        for (const QString& expected : c.items) {
            QString text;
            ASSERT_TRUE(in.readText(text));
            EXPECT_EQ(text, expected);
        }
        QString text;
        EXPECT_FALSE(in.readText(text)) << "read past the end";
    }
}

// A written file, read back, gives its texts and numbers in the order written, with nothing left
// over.
TEST(TextFileReader, MixedTextsAndNumbersInFileOrder) {
    QTemporaryDir dir;
    TextFileWriter out;
    out.printText(QStringLiteral("[TILE]"));
    out.printNumber(13);
    out.printText(QStringLiteral("Kitty"));
    out.printNumber(-1);
    const QString path = dir.filePath(QStringLiteral("mix.ini"));
    ASSERT_TRUE(out.saveTo(path));

    std::optional<TextFileReader> in = TextFileReader::open(path);
    ASSERT_TRUE(in.has_value());
    QString text;
    std::int16_t number = 0;
    ASSERT_TRUE(in->readText(text));
    EXPECT_EQ(text, QStringLiteral("[TILE]"));
    ASSERT_TRUE(in->readInt16(number));
    EXPECT_EQ(number, 13);
    ASSERT_TRUE(in->readText(text));
    EXPECT_EQ(text, QStringLiteral("Kitty"));
    ASSERT_TRUE(in->readInt16(number));
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(in->atEnd());
}

// The conversion behind a number stops at a NUL byte; the item must still be refused whole, like "5junk".
TEST(TextFileReader, ANulByteInsideANumberIsRefusedLikeOtherJunk) {
    using namespace Qt::Literals::StringLiterals;
    // The _ba literals keep the embedded NUL, where a plain char string would stop at it. Each
    // case fails and leaves value unchanged.
    const QByteArray cases[] = {" 0\0junk \r\n"_ba, " 5\0 \r\n"_ba, "\0"_ba, " 12\0"_ba, " 5junk \r\n"_ba};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        TextFileReader in{bytes};
        long long value = -1;
        EXPECT_FALSE(in.readNumber(value, -100, 100));
        EXPECT_EQ(value, -1);
    }
    // The good item before the NUL still reads; only the item holding the NUL fails.
    TextFileReader next{" 7 \r\n 8\0 \r\n"_ba};
    long long value = 0;
    ASSERT_TRUE(next.readNumber(value, 0, 100));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(next.readNumber(value, 0, 100));
}

TEST(TextFileReader, AFileLargerThanTheGameEverWritesIsNotOpened) {
    QTemporaryDir dir;
    const QString limit = dir.filePath(QStringLiteral("limit.ini"));
    const QString over = dir.filePath(QStringLiteral("over.ini"));
    // Valid content padded with blank lines: only the size can make the second one unreadable.
    QByteArray bytes(" 39 \r\n");
    // Blank lines pad the file to exactly kMaxFileSize bytes; the second file has one byte more.
    bytes.append(TextFileReader::kMaxFileSize - bytes.size(), '\n');
    for (const auto& [path, content] : {std::pair{limit, bytes}, std::pair{over, bytes + '\n'}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }
    std::optional<TextFileReader> atLimit = TextFileReader::open(limit);
    ASSERT_TRUE(atLimit.has_value()) << "a file of exactly the limit still opens";
    long long value = 0;
    ASSERT_TRUE(atLimit->readNumber(value, 0, 100));
    EXPECT_EQ(value, 39);
    EXPECT_TRUE(atLimit->atEnd());

    QString error;
    EXPECT_FALSE(TextFileReader::open(over, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// readLineText takes a whole line as one text. An unquoted comma, words after a closing quote, a
// quote left open or spanning a line break, and empty input all fail; blanks inside quotes are
// kept.
TEST(TextFileReader, ALineTextIsReadWholeOrRefused) {
    struct Case {
        const char* bytes;
        bool ok;
        const char* text;
    };
    const Case cases[] = {
        {"Kitty\r\n", true, "Kitty"},
        {"  Lady Cluck  \r\n", true, "Lady Cluck"},
        {"\"Kit, Kat\"\r\n", true, "Kit, Kat"},
        {"\"  edges  \"  \r\nnext\r\n", true, "  edges  "},
        {"mid\"quote\r\n", true, "mid\"quote"},
        {"Kitty", true, "Kitty"},
        {"Kitty\r\nKit, Kat\r\n", true, "Kitty"}, // only its own line counts
        {"Kit, Kat\r\n", false, ""},
        {"\"Kit\" the great\r\n", false, ""},
        {"\"Kit\r\nKat\"\r\n", false, ""},
        {"\"Kit", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TextFileReader in{QByteArray(c.bytes)};
        QString text;
        EXPECT_EQ(in.readLineText(text), c.ok);
        if (c.ok) {
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        }
    }
}
