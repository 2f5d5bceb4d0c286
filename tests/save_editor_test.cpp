/*
 * Tests SaveEditorModel, which loads a chosen save slot into the game state and shows its values
 * as bars, a trainer index, a type index and names for editing. The fixture writes a real save in
 * slot 1 and a damaged file in slot 2, then resets the state to a different player, so each test
 * can see what choosing a slot brings in. A slot must be chosen before a chicken, and a chicken
 * before its bars, type or name can change. Every setter returns whether it accepted the value and
 * leaves both state and controls unchanged when it refuses. Saving uses the game's own writer,
 * with a freshly drawn disguise on each save.
 */
#include <gtest/gtest.h>

#include "rules/core/saved_games.h"
#include "rules/tools/save_editor.h"
#include "support/test_game.h"

#include <QDir>

namespace {
// Fills every saved field of chicken slot i. Health starts two below the maximum, so a test can
// tell current health from maximum health.
void putChicken(GameState& s, int i, const QString& name, int type, int rank, int maxHP) {
    s.ChickenName[i] = name;
    s.ChickenType[i] = static_cast<byte_t>(type);
    s.ChickenRank[i] = static_cast<byte_t>(rank);
    s.ChickenPower[i] = 14;
    s.ChickenDefense[i] = 12;
    s.ChickenSpeed[i] = 9;
    s.ChickenMaxHP[i] = static_cast<byte_t>(maxHP);
    s.ChickenHP[i] = static_cast<byte_t>(maxHP - 2);
    s.ChickenAttack[i] = 4;
    s.ChickenArmor[i] = 1;
    s.ChickenExp[i] = 40;
    s.ChickenExpNext[i] = 60;
}

// A won game (GameLevel 8) in slot 1, a bad file in slot 2, nothing in the others.
class SaveEditor : public ::testing::Test {
protected:
    // Titles name slot 1 after the saved trainer Jo and slot 2 after Nina, and the game state is
    // the won game that is written next.
    void SetUp() override {
        GameState& s = game.state();
        s.SaveSlotNames = {QStringLiteral("Empty"), QStringLiteral("Jo"), QStringLiteral("Nina"),
                           QStringLiteral("Empty"), QStringLiteral("Empty")};
        s.HeroX = 4;
        s.HeroY = 22;
        s.TrainerName = QStringLiteral("Jo");
        s.TrainerPic = 24;
        s.GameLevel = 8;
        s.Cash = 640;
        s.Snacks = 3;
        s.StoryStep = 50;
        putChicken(s, 0, QStringLiteral("Pecker"), 6, 4, 24);
        putChicken(s, 1, QStringLiteral("Huge"), 2, 10, 140);
        // Slot 1 is written with offset 37 and factor 11, and the save folder must exist before
        // slot 2's file can be put there.
        ASSERT_TRUE(WriteSavedGame(game.ctx, 1, {37, 11}));
        ASSERT_TRUE(QDir(game.ctx.programDir).mkpath(QStringLiteral("save")));
        // A file the reader cannot parse, used by the failure test.
        ASSERT_TRUE(WriteFileBytes(SavedGamePath(game.ctx, 2), "garbage\r\n"));
        // The state is reset after writing so the game in memory is not the saved one. Frank,
        // picture 16, is the current player whose name a later save puts on the slot.
        ResetGame(s);
        s.TrainerName = QStringLiteral("Frank");
        s.TrainerPic = 16;
        s.HeroX = 1;
        s.HeroY = 1;
    }
    TestGame game;
};
} // namespace

TEST_F(SaveEditor, ChoosingAWonGameLoadsItIntoTheControls) {
    SaveEditorModel editor(game.state());
    EXPECT_EQ(editor.slotTitles()[1], QStringLiteral("Jo"));
    EXPECT_FALSE(editor.slot());
    // An empty string from chooseSlot means the load worked. The load also copies the saved game
    // into the state, as the level 8 and the trainer name Jo show.
    EXPECT_EQ(editor.chooseSlot(game.ctx, 1), QString());
    EXPECT_EQ(editor.slot(), 1);
    EXPECT_EQ(editor.bar(EditorBar::GameLevel), 8) << "the bar reaches 8";
    EXPECT_EQ(editor.bar(EditorBar::Cash), 640);
    EXPECT_EQ(editor.bar(EditorBar::Snacks), 3);
    // Index 2 in the trainer list is Jo, the saved trainer name.
    EXPECT_EQ(editor.trainerIndex(), 2) << "Jo";
    EXPECT_EQ(editor.chickenNames()[0], QStringLiteral("Pecker"));
    EXPECT_EQ(editor.chickenNames()[2], QString());
    EXPECT_EQ(game.state().GameLevel, 8);
    EXPECT_EQ(game.state().TrainerName, QStringLiteral("Jo"));
    EXPECT_FALSE(editor.chicken()) << "no chicken chosen yet";
}

TEST_F(SaveEditor, ADamagedOrMissingFileChangesNothingAndChoosesNoSlot) {
    SaveEditorModel editor(game.state());
    ASSERT_EQ(editor.chooseSlot(game.ctx, 1), QString());
    // A chicken is chosen first so the test can check that a failed slot choice also drops it.
    editor.chooseChicken(game.state(), 0);
    for (int slot : {2, 3}) {
        // Slot 2 holds garbage and slot 3 has no file, and both give kEditorLoadError. Each one
        // deselects the slot and the chicken and leaves the state and the controls as the slot-1
        // load left them.
        EXPECT_EQ(editor.chooseSlot(game.ctx, slot), kEditorLoadError);
        EXPECT_FALSE(editor.slot());
        EXPECT_FALSE(editor.chicken());
        EXPECT_EQ(game.state().TrainerName, QStringLiteral("Jo"));
        EXPECT_EQ(editor.bar(EditorBar::Cash), 640);
        EXPECT_EQ(editor.save(game.ctx), QString()) << "saving without a chosen game does nothing";
        EXPECT_FALSE(editor.setBar(game.state(), EditorBar::Cash, 5));
        EXPECT_EQ(game.state().Cash, 640);
    }
    // A failed load leaves the damaged file's bytes as they were.
    EXPECT_EQ(ReadFileBytes(SavedGamePath(game.ctx, 2)), QByteArray("garbage\r\n"));
}

TEST_F(SaveEditor, ChoosingAChickenFillsControlsUntilAValueDoesNotFit) {
    SaveEditorModel editor(game.state());
    ASSERT_EQ(editor.chooseSlot(game.ctx, 1), QString());
    editor.chooseChicken(game.state(), 0);
    EXPECT_EQ(editor.chicken(), 0);
    EXPECT_EQ(editor.bar(EditorBar::Health), 24);
    EXPECT_EQ(editor.bar(EditorBar::Power), 14);
    EXPECT_EQ(editor.bar(EditorBar::Defense), 12);
    EXPECT_EQ(editor.bar(EditorBar::Speed), 9);
    EXPECT_EQ(editor.bar(EditorBar::Attack), 4);
    EXPECT_EQ(editor.bar(EditorBar::Armor), 1);
    // The type index is one below the stored type, so type 6 shows as index 5.
    EXPECT_EQ(editor.typeIndex(), 5);
    EXPECT_EQ(editor.nameText(), QStringLiteral("Pecker"));

    editor.chooseChicken(game.state(), 1); // 140 health: more than the bar's 100
    EXPECT_EQ(editor.chicken(), 1);
    // Chicken 1 becomes the chosen chicken, but its 140 health does not fit the health bar.
    // Filling stops at that first control, so every control keeps chicken 0's values.
    EXPECT_EQ(editor.bar(EditorBar::Health), 24) << "stopped at the first control";
    EXPECT_EQ(editor.bar(EditorBar::Power), 14);
    EXPECT_EQ(editor.typeIndex(), 5);
    EXPECT_EQ(editor.nameText(), QStringLiteral("Pecker"));

    editor.chooseChicken(game.state(), 2);
    EXPECT_FALSE(editor.chicken()) << "an empty slot is no chicken to edit";
    EXPECT_EQ(editor.bar(EditorBar::Health), 24);
    // With no chicken chosen, each edit is refused and the empty slot's power stays 0.
    EXPECT_FALSE(editor.setBar(game.state(), EditorBar::Power, 30));
    EXPECT_FALSE(editor.chooseType(game.state(), 1));
    EXPECT_FALSE(editor.setName(game.state(), QStringLiteral("Ghost")));
    EXPECT_EQ(game.state().ChickenPower[2], 0);
}

TEST_F(SaveEditor, EditsWriteTheVariablesWithinTheirRanges) {
    SaveEditorModel editor(game.state());
    ASSERT_EQ(editor.chooseSlot(game.ctx, 1), QString());
    editor.chooseChicken(game.state(), 0);
    GameState& s = game.state();

    struct Case {
        int bar, value;
        bool accepted;
    };
    // The cases mark each bar's limits: health 1 to 100, power up to 50, attack up to 10, armor 0
    // to 3, game level up to 8, cash 0 to 999 and snacks 0 to 3. A refused value keeps the bar at
    // its earlier value.
    const Case cases[] = {
        {EditorBar::Health, 100, true},   {EditorBar::Health, 101, false}, {EditorBar::Health, 0, false},
        {EditorBar::Power, 50, true},     {EditorBar::Power, 51, false},   {EditorBar::Defense, 1, true},
        {EditorBar::Speed, 33, true},     {EditorBar::Attack, 10, true},   {EditorBar::Attack, 11, false},
        {EditorBar::Armor, 0, true},      {EditorBar::Armor, 4, false},    {EditorBar::GameLevel, 8, true},
        {EditorBar::GameLevel, 9, false}, {EditorBar::Cash, 999, true},    {EditorBar::Cash, 1000, false},
        {EditorBar::Cash, -1, false},     {EditorBar::Snacks, 0, true},    {EditorBar::Snacks, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kEditorBars[c.bar].caption << " " << c.value);
        const int before = editor.bar(c.bar);
        EXPECT_EQ(editor.setBar(s, c.bar, c.value), c.accepted);
        EXPECT_EQ(editor.bar(c.bar), c.accepted ? c.value : before);
    }
    // The state now holds the last accepted value of each bar, so health 100 went to the maximum
    // while current health stayed at 22.
    EXPECT_EQ(s.ChickenMaxHP[0], 100);
    EXPECT_EQ(s.ChickenHP[0], 22) << "raising health raises only the maximum";
    EXPECT_EQ(s.ChickenPower[0], 50);
    EXPECT_EQ(s.ChickenDefense[0], 1);
    EXPECT_EQ(s.ChickenSpeed[0], 33);
    EXPECT_EQ(s.ChickenAttack[0], 10);
    EXPECT_EQ(s.ChickenArmor[0], 0);
    EXPECT_EQ(s.GameLevel, 8);
    EXPECT_EQ(s.Cash, 999);
    EXPECT_EQ(s.Snacks, 0);
    EXPECT_EQ(s.ChickenPower[1], 14) << "only the chosen chicken changes";

    // Lowering the maximum to 5, below the current 22, pulls current health down to 5.
    ASSERT_TRUE(editor.setBar(s, EditorBar::Health, 5));
    EXPECT_EQ(s.ChickenHP[0], 5) << "a lower maximum takes the health down with it";

    // chooseType takes the index, so index 2 stores type 3.
    EXPECT_TRUE(editor.chooseType(s, 2));
    EXPECT_EQ(s.ChickenType[0], 3);
    // A trainer index picks name and picture together. Index 6 gives Nina with picture 6, and
    // index 4 gives picture 35.
    EXPECT_TRUE(editor.chooseTrainer(s, 6));
    EXPECT_EQ(s.TrainerName, QStringLiteral("Nina"));
    EXPECT_EQ(s.TrainerPic, 6);
    EXPECT_TRUE(editor.chooseTrainer(s, 4));
    EXPECT_EQ(s.TrainerPic, 35);
}

TEST_F(SaveEditor, NamesACannotHoldAreRefused) {
    SaveEditorModel editor(game.state());
    ASSERT_EQ(editor.chooseSlot(game.ctx, 1), QString());
    editor.chooseChicken(game.state(), 0);
    GameState& s = game.state();
    // A null stored value means the name is refused and the old one stays. A comma, a leading
    // quote and nine characters are refused. An inner space and eight characters are kept, and a
    // trailing space is trimmed before storing.
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("Bo,Bo"), nullptr},     {QStringLiteral("\"Bo"), nullptr},
        {QStringLiteral("NineChars"), nullptr}, {QStringLiteral("Bo Bo"), "Bo Bo"},
        {QStringLiteral("Bo "), "Bo"},          {QStringLiteral("Chicken8"), "Chicken8"},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        const QString before = s.ChickenName[0];
        EXPECT_EQ(editor.setName(s, typed), stored != nullptr);
        EXPECT_EQ(s.ChickenName[0], stored ? QString::fromLatin1(stored) : before);
    }
}

TEST_F(SaveEditor, SavingWritesAFreshDisguiseThatLoadsBack) {
    SaveEditorModel editor(game.state());
    ASSERT_EQ(editor.chooseSlot(game.ctx, 1), QString());
    editor.chooseChicken(game.state(), 0);
    ASSERT_TRUE(editor.setBar(game.state(), EditorBar::Cash, 777));
    ASSERT_TRUE(editor.setName(game.state(), QStringLiteral("Zed")));
    ASSERT_TRUE(editor.chooseTrainer(game.state(), 0));

    // The first two draws disguise the first save (offset 80 and factor 19, which open the file)
    // and the next two the second save. That is why the two files differ in text.
    game.random.push({80, 19, 12, 6});
    EXPECT_EQ(editor.save(game.ctx), kEditorSaved);
    const QByteArray first = ReadFileBytes(SavedGamePath(game.ctx, 1));
    EXPECT_TRUE(first.startsWith(" 80 \r\n 19 \r\n"));
    EXPECT_EQ(editor.save(game.ctx), kEditorSaved);
    const QByteArray second = ReadFileBytes(SavedGamePath(game.ctx, 1));
    EXPECT_NE(first, second);
    // The slot's title becomes the trainer chosen before saving, Frank, and save.ini is rewritten
    // with it as the second title after the header.
    EXPECT_EQ(game.state().SaveSlotNames[1], QStringLiteral("Frank"));
    EXPECT_EQ(editor.slotTitles()[1], QStringLiteral("Jo")) << "the list keeps the titles it was filled with";
    EXPECT_EQ(ReadFileBytes(game.file(QStringLiteral("save.ini"))),
              QByteArray("[SAVE DATA]\r\nEmpty\r\nFrank\r\nNina\r\nEmpty\r\nEmpty\r\n"));

    // Both files read back the same edited game, including the second chicken's health of 140,
    // which the editor never touched.
    for (const QByteArray& bytes : {first, second}) {
        GameState loaded;
        ASSERT_TRUE(ParseSavedGame(bytes, loaded));
        EXPECT_EQ(loaded.Cash, 777);
        EXPECT_EQ(loaded.ChickenName[0], QStringLiteral("Zed"));
        EXPECT_EQ(loaded.TrainerName, QStringLiteral("Frank"));
        EXPECT_EQ(loaded.TrainerPic, 16);
        EXPECT_EQ(loaded.GameLevel, 8);
        EXPECT_EQ(loaded.ChickenMaxHP[1], 140);
    }

    // A save folder that cannot be written to says "Error".
    ASSERT_TRUE(QDir(game.file(QStringLiteral("save"))).removeRecursively());
    // A plain file named save stands where the folder must be, so writing fails and the title
    // keeps its last saved value.
    ASSERT_TRUE(WriteFileBytes(game.file(QStringLiteral("save")), "in the way"));
    game.random.push({50, 10});
    EXPECT_EQ(editor.save(game.ctx), kEditorSaveError);
    EXPECT_EQ(game.state().SaveSlotNames[1], QStringLiteral("Frank"));
}
