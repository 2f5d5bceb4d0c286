/*
 * Tests the taunt list: the thirty built-in texts, the taunt.ini file written on first start, and
 * how LoadTaunts reads a taunt file as list input. Commas split a taunt, quotes end a text, only
 * the first thirty items count, and a caret or too few items make loading fail. Each case uses a
 * fresh TestGame, so its temporary folder starts empty.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "rules/core/taunts.h"
#include "support/test_game.h"

namespace {
// A taunt file: the header, then the given lines.
QByteArray tauntFile(const QList<QByteArray>& lines) {
    // Lines end in CR LF, as they do in the file written on first start.
    QByteArray bytes("[TAUNT DATA]\r\n");
    for (const QByteArray& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// Produces "taunt 0" to "taunt count-1", so an expected text shows which line it came from.
QList<QByteArray> numberedLines(int count) {
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i) {
        lines << "taunt " + QByteArray::number(i);
    }
    return lines;
}
} // namespace

TEST(BuiltInTaunts, ThirtyUsableTextsInTheirOrder) {
    const auto& taunts = BuiltInTaunts();
    EXPECT_EQ(taunts[0], QStringLiteral("My Grandma can fight better!"));
    EXPECT_EQ(taunts[13], QStringLiteral("Chicken training isn't your work!"));
    EXPECT_EQ(taunts[19], QStringLiteral("Need a bandaid?"));
    EXPECT_EQ(taunts[25], QStringLiteral("Bown down to me!"));
    EXPECT_EQ(taunts[29], QStringLiteral("Ohhhhhh!"));
    EXPECT_TRUE(taunts[20].endsWith(QLatin1Char('?'))) << "a question";
    for (const QString& taunt : taunts) {
        SCOPED_TRACE(taunt.toStdString());
        EXPECT_FALSE(taunt.isEmpty());
        // Each must survive the file and the network messages as one item.
        EXPECT_FALSE(taunt.contains(QLatin1Char('^')));
        EXPECT_FALSE(taunt.contains(QLatin1Char(',')));
        EXPECT_FALSE(taunt.startsWith(QLatin1Char('"')));
        EXPECT_EQ(taunt, taunt.trimmed());
    }
}

// Nothing is written beforehand, so LoadTaunts finds no file and writes the header plus the
// built-in texts in Latin-1, one per CR LF line.
TEST(LoadTaunts, FirstStartCreatesTheFileWithTheBuiltInTaunts) {
    TestGame game;
    ASSERT_TRUE(LoadTaunts(game.ctx));
    QByteArray expected("[TAUNT DATA]\r\n");
    for (const QString& taunt : BuiltInTaunts()) {
        expected += taunt.toLatin1() + "\r\n";
    }
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("taunt.ini"))), expected);
    EXPECT_EQ(game.state().DefaultTaunts, BuiltInTaunts());
    EXPECT_EQ(game.state().TauntTexts, game.state().DefaultTaunts);
}

TEST(LoadTaunts, ListInputQuirksOfTheFile) {
    struct Case {
        const char* what;
        QList<QByteArray> lines;
        std::vector<std::pair<int, QString>> expected; // index, text
    };
    QList<QByteArray> comma = numberedLines(30);
    comma[3] = "Left part,   right part";
    QList<QByteArray> quoted = numberedLines(30);
    // A quoted text ends at the next quote, giving "Say ". The rest up to the comma is dropped,
    // and "still ignored" becomes the next item, again pushing later lines down one.
    quoted[5] = "\"Say \"\"hi\" ignored, still ignored";
    quoted[6] = "   leading spaces";
    QList<QByteArray> many = numberedLines(35);
    const Case cases[] = {
        {"a comma splits a taunt and pushes the rest down",
         comma,
         {{2, "taunt 2"}, {3, "Left part"}, {4, "right part"}, {5, "taunt 4"}, {29, "taunt 28"}}},
        {"quotes and leading spaces",
         quoted,
         {{4, "taunt 4"}, {5, "Say "}, {6, "still ignored"}, {7, "leading spaces"}, {8, "taunt 7"}}},
        {"extra taunts are ignored", many, {{0, "taunt 0"}, {29, "taunt 29"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("taunt.ini")), tauntFile(c.lines)));
        ASSERT_TRUE(LoadTaunts(game.ctx));
        for (const auto& [index, text] : c.expected) {
            EXPECT_EQ(game.state().TauntTexts[index], text) << "taunt " << index;
        }
        // The defaults stay the built-in texts whatever the file holds.
        EXPECT_EQ(game.state().DefaultTaunts, BuiltInTaunts());
    }
}

TEST(LoadTaunts, FailsOnACaretAnywhereOrTooFewTaunts) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QList<QByteArray> caretFirst = numberedLines(30);
    caretFirst[0] = "^ at the start";
    QList<QByteArray> caretLast = numberedLines(30);
    caretLast[29] = "the end^";
    QList<QByteArray> caretQuoted = numberedLines(30);
    caretQuoted[10] = "\"in ^ quotes\"";
    // Each of these makes LoadTaunts return false: a caret anywhere inside the first thirty items,
    // or fewer than thirty items.
    const Case cases[] = {
        {"caret in the first taunt", tauntFile(caretFirst)},
        {"caret in the thirtieth taunt", tauntFile(caretLast)},
        {"caret inside quotes", tauntFile(caretQuoted)},
        {"29 taunts", tauntFile(numberedLines(29))},
        {"header only", tauntFile({})},
        {"empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("taunt.ini")), c.bytes));
        EXPECT_FALSE(LoadTaunts(game.ctx));
    }
}

TEST(LoadTaunts, ACaretAfterTheThirtiethTauntIsNeverRead) {
    TestGame game;
    QList<QByteArray> lines = numberedLines(30);
    lines << "not read^";
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("taunt.ini")), tauntFile(lines)));
    EXPECT_TRUE(LoadTaunts(game.ctx));
}

TEST(LoadTaunts, FailsWhenTheFileCannotBeCreated) {
    TestGame game;
    // The nested folder does not exist, so the missing file cannot be created and loading fails.
    game.ctx.programDir = game.file(QStringLiteral("no/such/folder"));
    EXPECT_FALSE(LoadTaunts(game.ctx));
}
