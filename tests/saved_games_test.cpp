#include <gtest/gtest.h>

#include "rules/core/load_sequence.h"
#include "rules/core/picture_library.h"
#include "rules/core/saved_games.h"
#include "support/test_game.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Every saved field of a state, so a test can tell whether a failed load touched anything.
QString savedFields(const GameState& s) {
    // Fields are joined with '|' in file order, nine player values and then twelve per chicken
    // slot. Two states with equal strings therefore agree on every saved value.
    QStringList f;
    f << QString::number(s.HeroX) << QString::number(s.HeroY) << QString::number(s.AreaId) << s.TrainerName
      << QString::number(s.TrainerPic) << QString::number(s.Snacks) << QString::number(s.GameLevel)
      << QString::number(s.Cash) << QString::number(s.StoryStep);
    for (int i = 0; i < kSlotCount; ++i) {
        f << QString::number(s.ChickenPower[i]) << QString::number(s.ChickenDefense[i])
          << QString::number(s.ChickenSpeed[i]) << QString::number(s.ChickenHP[i])
          << QString::number(s.ChickenMaxHP[i]) << s.ChickenName[i] << QString::number(s.ChickenAttack[i])
          << QString::number(s.ChickenArmor[i]) << QString::number(s.ChickenExp[i])
          << QString::number(s.ChickenType[i]) << QString::number(s.ChickenRank[i])
          << QString::number(s.ChickenExpNext[i]);
    }
    return f.join(QLatin1Char('|'));
}

void putChicken(GameState& s, int i, const QString& name, int type, int rank) {
    s.ChickenName[i] = name;
    s.ChickenType[i] = static_cast<byte_t>(type);
    s.ChickenRank[i] = static_cast<byte_t>(rank);
    // Stats are offset by the slot index so each chicken's values differ. Attack, armor and
    // experience follow the rank: rank 10 gives attack 10, armor 3 and experience 50.
    s.ChickenPower[i] = static_cast<byte_t>(10 + i);
    s.ChickenDefense[i] = static_cast<byte_t>(20 + i);
    s.ChickenSpeed[i] = static_cast<byte_t>(30 + i);
    s.ChickenMaxHP[i] = static_cast<byte_t>(40 + i);
    s.ChickenHP[i] = static_cast<byte_t>(17 + i);
    s.ChickenAttack[i] = static_cast<byte_t>(rank);
    s.ChickenArmor[i] = static_cast<byte_t>(rank / 3);
    s.ChickenExp[i] = static_cast<int16>(5 * rank);
    s.ChickenExpNext[i] = static_cast<int16>(100 + rank);
}

// A game in the middle of the story: two chickens, the third slot empty but for a stale next-rank value
// (a new game keeps it).
void fillGame(GameState& s) {
    s.HeroX = 4;
    s.HeroY = 22;
    s.AreaId = 7;
    s.TrainerName = QStringLiteral("Marlee");
    s.TrainerPic = 15;
    s.Snacks = 2;
    s.GameLevel = 3;
    s.Cash = 250;
    s.StoryStep = 50;
    putChicken(s, 0, QStringLiteral("Pecker"), 6, 10);
    putChicken(s, 1, QStringLiteral("Bo Bo"), 3, 2);
    s.ChickenExpNext[2] = 34;
}

QList<QByteArray> lines(const QByteArray& bytes) {
    // Splitting on '\n' leaves the '\r' of each CR LF at the end of its line. The empty piece
    // after the final newline is dropped, so a 47-line file gives 47 entries.
    QList<QByteArray> result = bytes.split('\n');
    if (!result.isEmpty() && result.back().isEmpty()) {
        result.removeLast();
    }
    return result;
}

QByteArray joinLines(const QList<QByteArray>& ls) {
    // A '\n' goes back after every line, so joinLines(lines(x)) returns x whenever x ends with a
    // newline.
    QByteArray out;
    for (const QByteArray& l : ls) {
        out += l + '\n';
    }
    return out;
}

// Disguised lines of a 47-line save (1-based line numbers).
bool isDisguisedLine(int line) {
    if (line <= 2 || line == 6) {
        return false;
    }
    return line < 12 || (line - 12) % 12 != 5;
}

class SavedGames : public ::testing::Test {
protected:
    void SetUp() override {
        fillGame(game.state());
        // Every title starts as the empty-slot title, so a save's title change shows clearly.
        game.state().SaveSlotNames.fill(kEmptySlotTitle);
        ASSERT_TRUE(QDir(game.ctx.programDir).mkpath(QStringLiteral("save")));
    }
    QByteArray slotBytes(int slot) const { return ReadFileBytes(SavedGamePath(game.ctx, slot)); }
    TestGame game;
};
} // namespace

TEST(SavedGameFormat, DisguisedNumbersFollowTheWorkedExample) {
    GameState s;
    fillGame(s);
    // Worked with offset 37 and factor 11: hero column 4 is written as (4 - 37) * 11 = -363 and
    // cash 250 as (250 - 37) * 11 = 2343. The empty slot's power 0 becomes -407 and its kept
    // next-rank 34 becomes -33.
    const auto bytes = SavedGameBytes(s, {37, 11});
    ASSERT_TRUE(bytes);
    const QList<QByteArray> ls = lines(*bytes);
    ASSERT_EQ(ls.size(), 47);
    for (const QByteArray& l : ls) {
        EXPECT_TRUE(l.endsWith('\r')) << "every line ends with CR LF";
    }
    // A number that is not negative gets a leading space, every number gets a trailing space, and
    // then comes the CR.
    EXPECT_EQ(ls[0], " 37 \r");
    EXPECT_EQ(ls[1], " 11 \r");
    EXPECT_EQ(ls[2], "-363 \r") << "hero column 4";
    EXPECT_EQ(ls[5], "Marlee\r") << "the trainer name stays readable";
    EXPECT_EQ(ls[9], " 2343 \r") << "cash 250";
    EXPECT_EQ(ls[16], "Pecker\r");
    EXPECT_EQ(ls[35], "-407 \r") << "the empty third slot's power 0";
    EXPECT_EQ(ls[40], "\r") << "the empty slot's name line";
    EXPECT_EQ(ls[46], "-33 \r") << "its stale next-rank value 34 is kept";
}

TEST_F(SavedGames, TwoSavesDifferInTextAndLoadToTheSameState) {
    // Two saves draw two disguises: offset 37 and factor 11 for the first, 109 and 24 for the
    // second.
    game.random.push({37, 11, 109, 24});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 2));
    const QByteArray first = slotBytes(2);
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 2));
    const QByteArray second = slotBytes(2);
    EXPECT_NE(first, second);
    // Each save draws the offset from 100 values starting at 10 (10 to 109) and the factor from 20
    // values starting at 5 (5 to 24).
    EXPECT_EQ(game.random.draws()[0].low, 10);
    EXPECT_EQ(game.random.draws()[0].count, 100);
    EXPECT_EQ(game.random.draws()[1].low, 5);
    EXPECT_EQ(game.random.draws()[1].count, 20);

    const QString expected = savedFields(game.state());
    for (const QByteArray& bytes : {first, second}) {
        GameState loaded;
        ASSERT_TRUE(ParseSavedGame(bytes, loaded));
        EXPECT_EQ(savedFields(loaded), expected);

        const QList<QByteArray> ls = lines(bytes);
        ASSERT_EQ(ls.size(), 47);
        // Every disguised line must divide evenly by the factor, and undoing it with d / b + a
        // must give a value from 0 to 999.
        const int a = ls[0].trimmed().toInt();
        const int b = ls[1].trimmed().toInt();
        for (int line = 3; line <= 47; ++line) {
            if (!isDisguisedLine(line)) {
                continue;
            }
            bool ok = false;
            const int d = ls[line - 1].trimmed().toInt(&ok);
            ASSERT_TRUE(ok) << "line " << line;
            EXPECT_EQ(d % b, 0) << "line " << line << " is a multiple of the factor";
            EXPECT_GE(d / b + a, 0) << "line " << line;
            EXPECT_LE(d / b + a, 999) << "line " << line;
        }
    }
}

TEST_F(SavedGames, LoadingReplacesEveryPlayerAndSlotValueAndNothingElse) {
    game.random.push({50, 7});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 0));
    const QString saved = savedFields(game.state());

    GameState& s = game.state();
    // The state is reset, then both saved fields and unsaved ones (music track, key setting,
    // stage) are changed. The load must restore the first kind and keep the second.
    ResetGame(s);
    putChicken(s, 2, QStringLiteral("Other"), 1, 1);
    s.TrainerName = QStringLiteral("Nina");
    s.HeroX = 30;
    s.MusicTrack = 9;
    s.KeySelect = 32;
    s.Stage = 5;
    ASSERT_TRUE(ReadSavedGame(game.ctx, 0));
    EXPECT_EQ(savedFields(s), saved);
    EXPECT_EQ(s.MusicTrack, 9) << "music, settings and the fight are not part of a save";
    EXPECT_EQ(s.KeySelect, 32);
    EXPECT_EQ(s.Stage, 5);
}

TEST(SavedGameFormat, ReadingRoundsToTheNearestWholeNumber) {
    GameState base;
    fillGame(base);
    const auto bytes = SavedGameBytes(base, {10, 4});
    ASSERT_TRUE(bytes);
    // Cash is line 10: d / 4 + 10.
    const std::pair<const char*, int> cases[] = {{" 5 ", 11}, {" 6 ", 12},  {" 2 ", 10}, {" 7 ", 12},
                                                 {"-1 ", 10}, {" 10 ", 12}, {" 3 ", 11}};
    for (const auto& [line, cash] : cases) {
        QList<QByteArray> ls = lines(*bytes);
        ls[9] = QByteArray(line) + '\r';
        GameState s;
        ASSERT_TRUE(ParseSavedGame(joinLines(ls), s)) << line;
        EXPECT_EQ(s.Cash, cash) << line;
    }
}

TEST(SavedGameFormat, AFileWrittenByHandWithLfOnlyAndBlanksStillReads) {
    GameState base;
    fillGame(base);
    QByteArray bytes = *SavedGameBytes(base, {20, 5});
    // CR LF becomes LF and each trailing blank is padded to three spaces, yet the reader must
    // still produce the same state.
    bytes.replace("\r\n", "\n");
    bytes.replace(" \n", "   \n");
    GameState s;
    ASSERT_TRUE(ParseSavedGame(bytes, s));
    EXPECT_EQ(savedFields(s), savedFields(base));
}

TEST_F(SavedGames, EveryFailedLoadLeavesTheGameAsItWas) {
    const QByteArray good = *SavedGameBytes(game.state(), {20, 5});
    // Values on line `line` are d = (v - 20) * 5.
    const auto withLine = [&](int line, const QByteArray& text) {
        QList<QByteArray> ls = lines(good);
        ls[line - 1] = text + '\r';
        return joinLines(ls);
    };
    // Writes v in the disguise of offset 20 and factor 5 with the writer's spacing. For example,
    // value(0) is " -100 ".
    const auto value = [](int v) { return QByteArray(" ") + QByteArray::number((v - 20) * 5) + ' '; };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"empty file", QByteArray()},
        {"factor 0", withLine(2, " 0 ")},
        {"offset not a number", withLine(1, "abc")},
        {"garbled number", withLine(10, " 23x3 ")},
        {"number beyond int16", withLine(10, " 40000 ")},
        {"hero column 0", withLine(3, value(0))},
        {"hero row 31", withLine(4, value(31))},
        {"area 9", withLine(5, value(9))},
        {"unknown trainer picture", withLine(7, value(99))},
        {"4 snacks", withLine(8, value(4))},
        {"game level 9", withLine(9, value(9))},
        {"cash 1000", withLine(10, value(1000))},
        {"cash -1", withLine(10, value(-1))},
        {"story step 51", withLine(11, value(51))},
        {"power 256 does not fit a byte", withLine(12, value(256))},
        {"type 7", withLine(21, value(7))},
        {"rank 0 of an occupied slot", withLine(22, value(0))},
        {"rank 11", withLine(22, value(11))},
        {"attack 11", withLine(18, value(11))},
        {"armor 4", withLine(19, value(4))},
        {"health above its maximum", withLine(15, value(41))},
        {"negative experience", withLine(20, value(-3))},
        {"a chicken after an empty slot", withLine(12, value(0))},
        {"name with a comma shifts the items", withLine(17, "Pe,cker")},
    };
    // A file cut after every line.
    const QList<QByteArray> ls = lines(good);
    // The file is also cut after each of its first 46 lines, and once inside the last line.
    for (int keep = 1; keep < 47; ++keep) {
        cases.push_back({"cut", joinLines(ls.mid(0, keep))});
    }
    cases.push_back({"cut inside the last line", good.left(good.size() - 5)});

    GameState& s = game.state();
    // The game kept in memory differs from the written file, so any field a failed load touched
    // would show in savedFields.
    ResetGame(s);
    s.TrainerName = QStringLiteral("Jo");
    s.Cash = 7;
    const QString before = savedFields(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites slot 1 and loads it. The load must fail and every saved field must
        // stay the same.
        ASSERT_TRUE(WriteFileBytes(SavedGamePath(game.ctx, 1), c.bytes));
        EXPECT_FALSE(ReadSavedGame(game.ctx, 1));
        EXPECT_EQ(savedFields(s), before);
    }
}

TEST_F(SavedGames, MissingFileOrFolderFailsWithoutTouchingTheGame) {
    const QString before = savedFields(game.state());
    // Slot 3 has no file, and once the folder is removed slot 0 fails too. Slot 5 lies past the
    // last slot, 4.
    EXPECT_FALSE(ReadSavedGame(game.ctx, 3)) << "a slot never saved";
    ASSERT_TRUE(QDir(game.file(QStringLiteral("save"))).removeRecursively());
    EXPECT_FALSE(ReadSavedGame(game.ctx, 0)) << "no save folder";
    EXPECT_FALSE(ReadSavedGame(game.ctx, 5)) << "no such slot";
    EXPECT_EQ(savedFields(game.state()), before);
}

TEST_F(SavedGames, SavingCreatesTheMissingSaveFolderAndWritesTheTitles) {
    ASSERT_TRUE(QDir(game.file(QStringLiteral("save"))).removeRecursively());
    game.random.push({37, 11});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 4));
    // Slot 4 is stored as game.sv4, and its title is the fifth line after the header.
    EXPECT_TRUE(QFileInfo::exists(game.file(QStringLiteral("save/game.sv4"))));
    EXPECT_EQ(game.state().SaveSlotNames[4], QStringLiteral("Marlee"));
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("save.ini"))),
              QByteArray("[SAVE DATA]\r\nEmpty\r\nEmpty\r\nEmpty\r\nEmpty\r\nMarlee\r\n"));
    // Captions number the slots from 1.
    EXPECT_EQ(SlotCaption(game.state(), 4), QStringLiteral("FILE 5 - Marlee"));
    EXPECT_EQ(SlotCaption(game.state(), 0), QStringLiteral("FILE 1 - Empty"));
}

TEST_F(SavedGames, AFailedSaveKeepsTheOldSlotTitleAndFiles) {
    game.random.push({37, 11});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 1));
    const QByteArray oldGame = slotBytes(1);
    const QByteArray oldTitles = ReadFileBytes(game.file(QStringLiteral("save.ini")));

    struct Case {
        const char* what;
        std::function<void(GameState&)> damage;
    };
    // There are three ways to fail: a name that would not read back, a cash value past 999, and a
    // plain file where the save folder goes. Each case first sets the trainer to Kan, so a save
    // that went through would change the title from Marlee.
    const Case cases[] = {
        {"a name list input cannot read back",
         [](GameState& s) { s.ChickenName[0] = QStringLiteral("A,B"); }},
        {"a value the game never holds", [](GameState& s) { s.Cash = 1500; }},
        {"the save folder is a file",
         [this](GameState&) {
             ASSERT_TRUE(QDir(game.file(QStringLiteral("save"))).removeRecursively());
             ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("save")), "not a folder"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState& s = game.state();
        fillGame(s);
        s.TrainerName = QStringLiteral("Kan");
        c.damage(s);
        game.random.push({50, 20});
        EXPECT_FALSE(SaveGameToSlot(game.ctx, 1));
        EXPECT_EQ(s.SaveSlotNames[1], QStringLiteral("Marlee"));
        EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("save.ini"))), oldTitles);
    }
    // The folder and the old slot file are put back, then a save fails on a name that opens with a
    // quote. The slot file must still hold the old save byte for byte.
    ASSERT_TRUE(QFile::remove(game.file(QStringLiteral("save"))));
    ASSERT_TRUE(QDir(game.ctx.programDir).mkpath(QStringLiteral("save")));
    ASSERT_TRUE(WriteFileBytes(SavedGamePath(game.ctx, 1), oldGame));
    fillGame(game.state());
    game.state().ChickenName[0] = QStringLiteral("\"Quoted");
    game.random.push({50, 20});
    EXPECT_FALSE(SaveGameToSlot(game.ctx, 1));
    EXPECT_EQ(slotBytes(1), oldGame) << "the old game file stays whole";

    // The game file written but "save.ini" not: the title in memory keeps agreeing with the disk.
    fillGame(game.state());
    // A folder named save.ini stops the title file from being written even though the game file
    // can be.
    game.state().TrainerName = QStringLiteral("Ryu");
    ASSERT_TRUE(QFile::remove(game.file(QStringLiteral("save.ini"))));
    ASSERT_TRUE(QDir(game.ctx.programDir).mkpath(QStringLiteral("save.ini")));
    game.random.push({50, 20});
    EXPECT_FALSE(SaveGameToSlot(game.ctx, 1));
    EXPECT_EQ(game.state().SaveSlotNames[1], QStringLiteral("Marlee"));
}

TEST(SavedGameFormat, DisguiseArithmeticThatOverflowsInt16IsRefused) {
    GameState s;
    fillGame(s);
    s.Cash = 999;
    // Worked: with offset 10, (999 - 10) * 100 = 98900 is past the int16 maximum of 32767, while
    // (999 - 10) * 24 = 23736 fits. A factor of 0 is refused as well.
    EXPECT_FALSE(SavedGameBytes(s, {10, 100})) << "(999 - 10) x 100 does not fit an int16";
    EXPECT_TRUE(SavedGameBytes(s, {10, 24})) << "(999 - 10) x 24 = 23736 does";
    EXPECT_FALSE(SavedGameBytes(s, {10, 0}));
}

// What loads saves and loads again identically: the reader refuses exactly what some save could not carry.
TEST_F(SavedGames, WhatLoadsSavesAndLoadsAgainIdentically) {
    // A long-trained chicken's experience needs the narrowest disguise; any drawn one gives way to it.
    GameState& s = game.state();
    fillGame(s);
    s.ChickenExp[0] = static_cast<int16>(kMaxSavedNumber);
    game.random.push({109, 24});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 3));
    const QList<QByteArray> ls = lines(slotBytes(3));
    ASSERT_EQ(ls.size(), 47);
    // The drawn 109 and 24 cannot carry this experience, so the file holds offset 10 and factor 5
    // instead, the lowest values the draws use.
    EXPECT_EQ(ls[0], " 10 \r");
    EXPECT_EQ(ls[1], " 5 \r");
    const QString saved = savedFields(s);
    GameState loaded;
    ASSERT_TRUE(ParseSavedGame(slotBytes(3), loaded));
    EXPECT_EQ(savedFields(loaded), saved);
    game.random.push({37, 11});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 3)) << "and it saves again";

    // One more point of experience would not survive a save, so a file holding it does not load.
    GameState over;
    fillGame(over);
    const auto bytes = SavedGameBytes(over, {0, 1});
    ASSERT_TRUE(bytes);
    QList<QByteArray> edited = lines(*bytes);
    edited[19] = QByteArray::number(kMaxSavedNumber + 1) + "\r"; // the first chicken's experience
    EXPECT_FALSE(ParseSavedGame(joinLines(edited), over));

    // A name in an empty slot is saved too: one that would not read back does not load.
    GameState blank;
    fillGame(blank);
    QList<QByteArray> named = lines(*SavedGameBytes(blank, {37, 11}));
    named[40] = "\"Ghost, the second\"\r";
    EXPECT_FALSE(ParseSavedGame(joinLines(named), blank));
    blank.ChickenName[2] = QStringLiteral("Ghost, the second");
    EXPECT_FALSE(SavedGameBytes(blank, {37, 11}));

    // A name far longer than any the game makes is not read (a huge one would freeze the status screen).
    QList<QByteArray> longName = lines(*SavedGameBytes(over, {37, 11}));
    longName[5] = QByteArray(kMaxSavedNameLength + 1, 'K') + "\r";
    EXPECT_FALSE(ParseSavedGame(joinLines(longName), over));
    longName[5] = QByteArray(kMaxSavedNameLength, 'K') + "\r";
    EXPECT_TRUE(ParseSavedGame(joinLines(longName), over));
}

TEST(SavedGameNames, OnlyNamesListInputGivesBackExactlyAreAccepted) {
    // Accepted names include the empty name, an apostrophe, an inner quote and an accented Latin
    // letter. Refused names contain a comma, a leading quote, a leading or trailing space, a line
    // break, a tab or CJK characters.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("Pecker"), true},
        {QStringLiteral("Bo Bo"), true},
        {QStringLiteral(""), true},
        {QStringLiteral("O'Neil"), true},
        {QStringLiteral("a\"b"), true},
        {QStringLiteral("Zo\u00eb"), true},
        {QStringLiteral("A,B"), false},
        {QStringLiteral("\"Quote"), false},
        {QStringLiteral(" lead"), false},
        {QStringLiteral("trail "), false},
        {QStringLiteral("two\r\nlines"), false},
        {QStringLiteral("tab\t"), false},
        {QStringLiteral("\u4e2d\u6587"), false},
    };
    for (const auto& [name, accepted] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(NameReadsBack(name), accepted);
        GameState s;
        fillGame(s);
        s.ChickenName[1] = name;
        const auto bytes = SavedGameBytes(s, {60, 9});
        // The writer must refuse exactly the names NameReadsBack refuses, and an accepted name
        // must load back unchanged in the second slot.
        ASSERT_EQ(bytes.has_value(), accepted) << "the writer refuses what cannot be read back";
        if (accepted) {
            GameState loaded;
            ASSERT_TRUE(ParseSavedGame(*bytes, loaded));
            EXPECT_EQ(loaded.ChickenName[1], name);
        }
    }
}

TEST(SlotTitles, AMissingFileIsCreatedWithFiveEmptySlots) {
    TestGame game;
    game.state().SaveSlotNames.fill(QStringLiteral("stale"));
    ASSERT_TRUE(LoadSlotTitles(game.ctx));
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("save.ini"))),
              QByteArray("[SAVE DATA]\r\nEmpty\r\nEmpty\r\nEmpty\r\nEmpty\r\nEmpty\r\n"));
    for (const QString& title : game.state().SaveSlotNames) {
        EXPECT_EQ(title, QStringLiteral("Empty"));
    }
}

TEST(SlotTitles, ReadsFiveTitlesIgnoringTheHeaderAndRefusesAShortFile) {
    TestGame game;
    const QString path = game.file(QStringLiteral("save.ini"));
    // The first line is skipped whatever it says, titles are trimmed, and lines after the fifth
    // title are ignored.
    ASSERT_TRUE(WriteFileBytes(path, "whatever\r\nFrank\r\nEmpty\r\n  Jo  \r\nEmpty\r\nNina\r\nextra\r\n"));
    ASSERT_TRUE(LoadSlotTitles(game.ctx));
    const std::array<QString, 5> expected{QStringLiteral("Frank"), QStringLiteral("Empty"),
                                          QStringLiteral("Jo"), QStringLiteral("Empty"),
                                          QStringLiteral("Nina")};
    EXPECT_EQ(game.state().SaveSlotNames, expected);

    // Three files are refused: one with four titles, an empty one, and one whose title opens a
    // quote that runs across lines. Each leaves the titles from the last good read.
    for (const QByteArray& bytes : {QByteArray("[SAVE DATA]\r\nA\r\nB\r\nC\r\nD\r\n"), QByteArray(),
                                    QByteArray("[SAVE DATA]\r\nA\r\n\"B\r\nC\"\r\nD\r\nE\r\nF\r\n")}) {
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        EXPECT_FALSE(LoadSlotTitles(game.ctx));
        EXPECT_EQ(game.state().SaveSlotNames, expected) << "titles stay as they were";
    }
}

TEST(SlotTitles, StartUpEndsWithTheSaveIniMessageOnAShortFile) {
    TestGame game;
    PictureLibrary pictures;
    game.ctx.pictures = &pictures;
    game.random.fallbackToLow(true);
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("save.ini")), "[SAVE DATA]\r\nEmpty\r\n"));
    // The progress callback ignores its text. The sequence returns a failure when it stops, and
    // here it stops at save.ini before writing taunt.ini.
    const auto failure = RunLoadSequence(game.ctx, [](const QString&) {});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, kSaveIniLoadError);
    EXPECT_FALSE(QFileInfo::exists(game.file(QStringLiteral("taunt.ini")))) << "the sequence stopped there";

    // Without one: created and read, before the taunts; the sequence then stops at the missing pictures.
    TestGame fresh;
    fresh.ctx.pictures = &pictures;
    fresh.random.fallbackToLow(true);
    // Titles are blanked first, so "Empty" in slot 0 shows that save.ini was created and read.
    fresh.state().SaveSlotNames.fill(QString());
    const auto later = RunLoadSequence(fresh.ctx, [](const QString&) {});
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->message.startsWith(kGraphicsErrorPrefix));
    EXPECT_EQ(fresh.state().SaveSlotNames[0], QStringLiteral("Empty"));
}

// A save killed half-way (the process dies while writing) leaves the slot loadable: the old game or the
// new one, never half of one.
TEST_F(SavedGames, AProcessKilledWhileSavingLeavesTheSlotLoadable) {
    // Two games that differ in trainer, picture, cash and the first chicken's name. Slot 0 starts
    // with a, saved with offset 37 and factor 11.
    GameState a = game.state();
    GameState b = game.state();
    b.TrainerName = QStringLiteral("Paula");
    b.TrainerPic = 11;
    b.Cash = 999;
    b.ChickenName[0] = QStringLiteral("Other");
    const QString fieldsA = savedFields(a);
    const QString fieldsB = savedFields(b);
    game.random.push({37, 11});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 0));

    for (int round = 0; round < 6; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves b and a alternately without end and writes one byte to the pipe after
        // each finished save. A failed save ends it with exit code 3, a failed pipe write with 4.
        if (child == 0) {
            close(pipeFds[0]);
            // The child draws each disguise from SystemRandom instead of the values pushed to the
            // test's random source.
            SystemRandom random;
            game.ctx.random = &random;
            for (long i = 0;; ++i) {
                game.ctx.state = (i % 2) ? a : b;
                if (!SaveGameToSlot(game.ctx, 0)) {
                    _exit(3);
                }
                const char tick = 1;
                if (write(pipeFds[1], &tick, 1) != 1) {
                    _exit(4);
                }
            }
        }
        close(pipeFds[1]);
        char tick = 0;
        bool saving = true;
        // The parent waits for 3 + 7 * round finished saves (3, 10, 17 and so on up to 38), so the
        // kill lands at varying points of a later save.
        for (int i = 0; i < 3 + round * 7 && saving; ++i) {
            // A child stuck after the fork must not hang the run: give up on it after a long wait.
            pollfd ready{pipeFds[0], POLLIN, 0};
            saving = poll(&ready, 1, 60000) == 1 && read(pipeFds[0], &tick, 1) == 1;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeFds[0]);
        ASSERT_TRUE(saving) << "the child stopped saving";
        // A child that had exited by itself would not show as killed by a signal.
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child was still saving";

        // A fresh game reads the same folder, so nothing carries over from the parent's state.
        TestGame reader;
        reader.ctx.programDir = game.ctx.programDir;
        ASSERT_TRUE(ReadSavedGame(reader.ctx, 0)) << "round " << round;
        const QString fields = savedFields(reader.state());
        // The slot must hold one of the two whole games, and its title must be one of the two
        // trainer names.
        EXPECT_TRUE(fields == fieldsA || fields == fieldsB) << fields.toStdString();
        ASSERT_TRUE(LoadSlotTitles(reader.ctx));
        EXPECT_TRUE(reader.state().SaveSlotNames[0] == QStringLiteral("Marlee") ||
                    reader.state().SaveSlotNames[0] == QStringLiteral("Paula"));
    }
}

// Damaged files in bulk: each is refused with nothing changed, or loads with every value in range.
TEST(SavedGameReaders, RandomlyDamagedFilesAreRefusedOrLoadInRange) {
    GameState base;
    fillGame(base);
    const QByteArray good = *SavedGameBytes(base, {42, 13});
    // The fixed seed makes every run produce the same damaged files.
    std::mt19937 rng(12345);
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Bytes that matter to the format: spaces, the minus sign, digits, commas, quotes, line ends,
    // letters, a tab and one high byte.
    const QByteArray alphabet(" -0123456789,\"\r\nAZaz\t\xff");
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = good;
        const int edits = 1 + pick(4);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = pick(int(bytes.size()));
            // Each file gets one to four edits. An edit replaces a byte with one from the
            // alphabet, inserts one, removes up to six bytes, cuts the file there, or replaces a
            // byte with any value.
            switch (pick(5)) {
            case 0:
                bytes[at] = alphabet[pick(int(alphabet.size()))];
                break;
            case 1:
                bytes.insert(at, alphabet[pick(int(alphabet.size()))]);
                break;
            case 2:
                bytes.remove(at, 1 + pick(6));
                break;
            case 3:
                bytes.truncate(at);
                break;
            default:
                bytes[at] = char(pick(256));
            }
        }
        GameState s;
        fillGame(s);
        s.TrainerName = QStringLiteral("Before");
        const QString before = savedFields(s);
        // A file that loads must hold only in-range values and must save again. One that does not
        // load must leave every saved field as before.
        if (ParseSavedGame(bytes, s)) {
            ++loaded;
            EXPECT_TRUE(SavedGameProblem(s).isEmpty());
            EXPECT_TRUE(SavedGameBytes(s, {10, 24})) << "what loads saves again";
        } else {
            ASSERT_EQ(savedFields(s), before) << bytes.toStdString();
        }
    }
    EXPECT_GT(loaded, 0) << "some harmless damage (a blank, a digit of a name) still loads";

    TestGame game;
    const QString path = game.file(QStringLiteral("save.ini"));
    const QByteArray goodTitles("[SAVE DATA]\r\nFrank\r\nEmpty\r\nJo\r\nEmpty\r\nNina\r\n");
    // The title file gets one to three random byte changes or removals each round. A load that
    // succeeds must yield titles that NameReadsBack accepts, and a refused load keeps every title
    // at "old".
    for (int round = 0; round < 1000; ++round) {
        QByteArray bytes = goodTitles;
        const int edits = 1 + pick(3);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = pick(int(bytes.size()));
            if (pick(2)) {
                bytes[at] = char(pick(256));
            } else {
                bytes.remove(at, 1 + pick(8));
            }
        }
        game.state().SaveSlotNames.fill(QStringLiteral("old"));
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        if (LoadSlotTitles(game.ctx)) {
            for (const QString& title : game.state().SaveSlotNames) {
                EXPECT_TRUE(NameReadsBack(title)) << "a title the next save writes back as it is";
            }
        } else {
            for (const QString& title : game.state().SaveSlotNames) {
                EXPECT_EQ(title, QStringLiteral("old"));
            }
        }
    }
}

TEST_F(SavedGames, SaveScreenAsksBeforeOverwritingAndReportsFailures) {
    GameState& s = game.state();
    // A true SaveMode makes the screen a save screen.
    s.SaveMode = kTrue;
    EXPECT_EQ(SaveScreenHeading(s), QStringLiteral("Save Game"));

    // The return item closes the screen with no question and no file.
    EXPECT_EQ(ActivateSaveScreen(game.ctx, kSaveScreenReturnItem), SaveScreenStep::Close);
    EXPECT_TRUE(game.dialogs.messages.empty()) << "leaving asks nothing";
    EXPECT_FALSE(QFileInfo::exists(SavedGamePath(game.ctx, 0)));

    // The first activation is answered No and stays, leaving no file. The second is answered Yes,
    // saves with offset 37 and factor 11, and closes.
    game.dialogs.answers = {MsgResult::No, MsgResult::Yes};
    EXPECT_EQ(ActivateSaveScreen(game.ctx, 0), SaveScreenStep::Stay);
    EXPECT_FALSE(QFileInfo::exists(SavedGamePath(game.ctx, 0))) << "No saves nothing";
    game.random.push({37, 11});
    EXPECT_EQ(ActivateSaveScreen(game.ctx, 0), SaveScreenStep::Close);
    // Both activations asked the overwrite question, recorded here as the first message.
    ASSERT_EQ(game.dialogs.messages.size(), 2u);
    EXPECT_EQ(game.dialogs.messages[0].text, QStringLiteral("Are you sure?"));
    EXPECT_EQ(game.dialogs.messages[0].title,
              QStringLiteral("Are you sure you want to overwrite this file?"));
    EXPECT_EQ(game.dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(s.SaveSlotNames[0], QStringLiteral("Marlee"));

    // With the folder replaced by a file, the third message is the question again and the fourth
    // is the failure report. The screen stays open and the title stays Marlee.
    ASSERT_TRUE(QDir(game.file(QStringLiteral("save"))).removeRecursively());
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("save")), "in the way"));
    s.TrainerName = QStringLiteral("Kan");
    game.random.push({37, 11});
    EXPECT_EQ(ActivateSaveScreen(game.ctx, 0), SaveScreenStep::Stay);
    ASSERT_EQ(game.dialogs.messages.size(), 4u);
    EXPECT_EQ(game.dialogs.messages[3].text, QStringLiteral("The file does not exist."));
    EXPECT_EQ(game.dialogs.messages[3].title, QStringLiteral("File Not Found"));
    EXPECT_EQ(game.dialogs.messages[3].icon, MsgIcon::Error);
    EXPECT_EQ(SlotCaption(s, 0), QStringLiteral("FILE 1 - Marlee")) << "the old title stays";
}

TEST_F(SavedGames, LoadScreenLoadsOrReportsAnEmptySlot) {
    // Slot 2 is saved first, and the game is then reset to another player in load mode.
    game.random.push({60, 8});
    ASSERT_TRUE(SaveGameToSlot(game.ctx, 2));
    const QString saved = savedFields(game.state());
    GameState& s = game.state();
    ResetGame(s);
    s.TrainerName = QStringLiteral("Ryu");
    s.SaveMode = kFalse;
    EXPECT_EQ(SaveScreenHeading(s), QStringLiteral("Load Game"));
    const QString before = savedFields(s);

    // Slot 3 was never saved, so loading it only reports the missing file and changes nothing.
    EXPECT_EQ(ActivateSaveScreen(game.ctx, 3), SaveScreenStep::Stay);
    ASSERT_EQ(game.dialogs.messages.size(), 1u) << "no question when loading";
    EXPECT_EQ(game.dialogs.messages[0].text, QStringLiteral("The file does not exist."));
    EXPECT_EQ(savedFields(s), before);

    // Slot 2 loads and replaces every saved field, with no further message.
    EXPECT_EQ(ActivateSaveScreen(game.ctx, 2), SaveScreenStep::Loaded);
    EXPECT_EQ(savedFields(s), saved);
    EXPECT_EQ(game.dialogs.messages.size(), 1u);
}
