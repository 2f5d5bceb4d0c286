/*
 * Checks the screens used in town and from the in-game menu: save/load, the snack shop, the
 * slaughter and healing service, the area and tournament lists, the chicken chooser, the game
 * menu, the status screen, the save editor, and resuming a game from a slot. The TownScreens
 * fixture builds one known state: trainer "Kan", a position, 100 cash, story step 50, one chicken
 * put in by putChicken and every save slot titled empty. Each test drives a screen with
 * virtual-key presses, queues random values and message answers on the test game first, then
 * checks the state, saved files and recorded effects. Screens they open are recorded, and lines
 * spoken through the dialogue box are kept in RecordingDialogue. The last test uses no fixture:
 * each case builds its own TestGame and uses the game's own navigator.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "platform/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/widgets.h"
#include "rules/core/saved_games.h"
#include "rules/world/in_game_menu.h"
#include "rules/world/town_services.h"
#include "screens/core/frm_game.h"
#include "screens/tools/frm_save_edit.h"
#include "screens/world/frm_character.h"
#include "screens/world/frm_choose.h"
#include "screens/world/frm_items.h"
#include "screens/world/frm_kill.h"
#include "screens/world/frm_map.h"
#include "screens/world/frm_options2.h"
#include "screens/world/frm_tournaments.h"
#include "screens/world/frm_worlds.h"
#include "screens/world/story_map_host.h"
#include "support/test_game.h"

namespace {
// Virtual-key codes, turned into Qt keys by QtKeyFromVirtualKey in press.
constexpr int kEnter = 13, kEscape = 27, kLeft = 37, kDown = 40;

// Fills every per-chicken field at index i. Power, defense, speed, attack, armor and experience
// are fixed, so card texts such as "HP:  3/7" are predictable.
void putChicken(GameState& s, int i, const char* name, int type, int rank, int hp, int maxHP) {
    s.ChickenName[i] = QString::fromLatin1(name);
    s.ChickenType[i] = static_cast<byte_t>(type);
    s.ChickenRank[i] = static_cast<byte_t>(rank);
    s.ChickenPower[i] = 9;
    s.ChickenDefense[i] = 8;
    s.ChickenSpeed[i] = 7;
    s.ChickenHP[i] = static_cast<byte_t>(hp);
    s.ChickenMaxHP[i] = static_cast<byte_t>(maxHP);
    s.ChickenAttack[i] = 2;
    s.ChickenArmor[i] = 1;
    s.ChickenExp[i] = 5;
    s.ChickenExpNext[i] = 34;
}

// A game in town with one chicken; screens opened from the ones under test are recorded.
class TownScreens : public testing::Test {
protected:
    TownScreens() {
        g.useDefaultKeys();
        g.ctx.navigator = &navigator;
        g.ctx.dialogue = &dialogue;
        GameState& s = g.state();
        s.TrainerName = QStringLiteral("Kan");
        s.TrainerPic = 8;
        s.HeroX = 4;
        s.HeroY = 22;
        s.Cash = 100;
        s.StoryStep = 50;
        putChicken(s, 0, "Pecker", 6, 3, 3, 7);
        // Every slot starts titled empty, so the save screen lists "FILE n - Empty" before
        // anything is saved.
        s.SaveSlotNames.fill(kEmptySlotTitle);
    }
    // times repeats the key, for example kDown, 2 to move two lines.
    void press(QWidget& screen, int vk, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(&screen, Qt::Key(QtKeyFromVirtualKey(vk)));
        }
    }
    TestGame g;
    // No screens are listed here, so every screen the tested ones open is only recorded in opened.
    RecordingNavigator navigator{g.ctx};
    RecordingDialogue dialogue;
};
} // namespace

// In save mode, Down then Enter saves to slot 1 after an "Are you sure?" question, and the slot
// takes the trainer's name. Escape leaves with no further message. After ResetGame in load mode,
// the never-saved slot 0 reports that the file does not exist and stays open with the cursor on 0.
// Slot 1 restores the chicken and cash and asks the navigator to open the map.
TEST_F(TownScreens, SaveScreenSavesInTownAndLoadsFromTheTitle) {
    g.state().SaveMode = kTrue;
    {
        frmGame screen(g.ctx);
        screen.show();
        EXPECT_EQ(screen.lbl[1]->text(), QStringLiteral("Save Game"));
        EXPECT_EQ(screen.lbl3[0]->text(), QStringLiteral("FILE 1 - Empty"));
        EXPECT_EQ(screen.lbl3[5]->text(), QStringLiteral("( Return )"));
        EXPECT_EQ(screen.size(), QSize(419, 313));
        press(screen, kDown);
        // Queued before Enter so the save draws known random values.
        g.random.push({37, 11});
        press(screen, kEnter);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(g.dialogs.messages.at(0).text, QStringLiteral("Are you sure?"));
        EXPECT_EQ(g.sound.effects.front(), Effect::Select);
    }
    EXPECT_EQ(g.state().SaveSlotNames[1], QStringLiteral("Kan"));

    // Escape leaves without a question.
    {
        frmGame screen(g.ctx);
        screen.show();
        press(screen, kEscape);
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(g.dialogs.messages.size(), 1u);
    }

    GameState& s = g.state();
    // Clears the state, so only the load can bring back "Pecker" and 100 cash.
    ResetGame(s);
    s.SaveMode = kFalse;
    QWidget title;
    title.show();
    navigator.add(ScreenId::Title, &title);
    frmGame screen(g.ctx);
    screen.show();
    EXPECT_EQ(screen.lbl[1]->text(), QStringLiteral("Load Game"));
    EXPECT_EQ(screen.lbl3[1]->text(), QStringLiteral("FILE 2 - Kan"));
    press(screen, kEnter); // slot 0 was never saved
    EXPECT_TRUE(screen.isVisible()) << "a failed load keeps the screen open";
    EXPECT_EQ(g.dialogs.messages.back().text, QStringLiteral("The file does not exist."));
    EXPECT_EQ(screen.menu->cursor(), 0);
    EXPECT_TRUE(navigator.opened.empty());
    press(screen, kDown);
    press(screen, kEnter);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Pecker"));
    EXPECT_EQ(s.Cash, 100);
    ASSERT_EQ(navigator.opened.size(), 1u);
    EXPECT_EQ(navigator.opened[0], ScreenId::Map) << "the game goes on on the map";
    EXPECT_TRUE(title.isVisible()) << "without a map to take over, the title stays";
}

// One snack costs $5, taking cash from 100 to 95, and nothing is spoken. With $4 the refusal is
// spoken through the dialogue box and the snack count stays 1.
TEST_F(TownScreens, SnackShopSellsOneSnackAndRefusesThroughTheDialogueBox) {
    {
        frmItems shop(g.ctx);
        shop.show();
        EXPECT_EQ(shop.lblTitle->text(), QStringLiteral("Snack Shop"));
        EXPECT_EQ(shop.lbl3[0]->text(), QStringLiteral("Buy 1 Snack - $5"));
        press(shop, kEnter);
        EXPECT_FALSE(shop.isVisible());
    }
    EXPECT_EQ(g.state().Snacks, 1);
    EXPECT_EQ(g.state().Cash, 95);
    EXPECT_TRUE(dialogue.lines.empty());

    g.state().Cash = 4;
    frmItems shop(g.ctx);
    shop.show();
    press(shop, kEnter);
    ASSERT_EQ(dialogue.lines.size(), 1u);
    EXPECT_EQ(dialogue.lines[0], QStringLiteral("I dont have enough for that..."));
    EXPECT_EQ(g.state().Snacks, 1);
}

TEST_F(TownScreens, ServiceScreenSlaughtersWithItsSoundAndHeals) {
    GameState& s = g.state();
    putChicken(s, 1, "Bo", 2, 2, 10, 10);
    s.ChoosePurpose = ServicePurpose::Slaughter;
    {
        frmKill screen(g.ctx);
        screen.show();
        EXPECT_EQ(screen.lblTitle->text(), QStringLiteral("Slaughter House"));
        EXPECT_EQ(screen.lbl3[0]->text(), QStringLiteral("Pecker - $42"));
        EXPECT_EQ(screen.lbl3[2]->text(), QStringLiteral("Not Available"));
        press(screen, kDown, 2);
        press(screen, kEnter); // the empty third line
        EXPECT_TRUE(screen.isVisible());
        press(screen, kDown, 2); // around to line 0
        g.dialogs.answers.push_back(MsgResult::Yes);
        press(screen, kEnter);
        EXPECT_FALSE(screen.isVisible());
    }
    EXPECT_EQ(g.sound.effects.back(), Effect::Slaughter);
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Bo"));
    EXPECT_EQ(s.Cash, 142);

    s.ChoosePurpose = ServicePurpose::Healing;
    s.ActiveChicken = 0;
    s.ChickenHP[0] = 2;
    frmKill heal(g.ctx);
    heal.show();
    EXPECT_EQ(heal.lblTitle->text(), QStringLiteral("Healing Center"));
    EXPECT_EQ(heal.lbl3[0]->text(), QStringLiteral("Shower (+5 hp) - $1"));
    press(heal, kDown, 2);
    press(heal, kEnter);
    EXPECT_EQ(s.ChickenHP[0], 10);
    EXPECT_EQ(s.Cash, 137);
    EXPECT_FALSE(heal.isVisible());
}

TEST_F(TownScreens, AreaListMovesToAnOpenAreaAndOpensTheMap) {
    QWidget title, map;
    title.show();
    navigator.add(ScreenId::Title, &title);
    // Registering a map when one is opened lets the area list find it and hide the title.
    navigator.onOpen = [&](ScreenId id) {
        if (id == ScreenId::Map) {
            navigator.add(ScreenId::Map, &map);
        }
    };
    frmWorlds list(g.ctx);
    list.show();
    EXPECT_EQ(list.lblName->text(), QStringLiteral("Town")) << "the list starts on Town";
    EXPECT_EQ(list.lbl3[0]->textColor(), GameColor::Black) << "nothing highlighted before the player moves";
    // The rarity caption is centred in the column beside the picture, whatever its length.
    EXPECT_EQ(list.lblRarity->geometry(), QRect(256, 120, 419 - 16 - 256, 17));
    EXPECT_EQ(list.lblRarity->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The selection starts on "(OK)" with nothing highlighted. Two Left presses reach "--->", and
    // each Enter there steps to the next area: Desert, then the locked Arctic.
    press(list, kLeft); // to "(Return)"
    press(list, kLeft); // to "--->"
    press(list, kEnter);
    EXPECT_EQ(list.lblName->text(), QStringLiteral("Desert"));
    press(list, kEnter);
    EXPECT_EQ(list.lblName->text(), QStringLiteral("Arctic"));
    EXPECT_TRUE(list.lblLocked->isVisible());
    EXPECT_EQ(list.lblLocked->text(), QStringLiteral("UNVAILABLE"));
    press(list, kLeft);
    press(list, kEnter); // "(OK)" on a locked area
    EXPECT_TRUE(list.isVisible());
    press(list, kLeft);
    press(list, kEnter); // "<---"
    press(list, kDown);
    press(list, kEnter); // "(OK)" on the Desert
    // Choosing the Desert sets AreaId 1 and HeroX 1, switches to track 17, and opens the map.
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(g.state().AreaId, 1);
    EXPECT_EQ(g.state().HeroX, 1);
    EXPECT_EQ(g.state().MusicTrack, 17);
    EXPECT_EQ(g.sound.music.back(), 17);
    ASSERT_EQ(navigator.opened.size(), 1u);
    EXPECT_EQ(navigator.opened[0], ScreenId::Map);
    EXPECT_FALSE(title.isVisible()) << "the map took over from the title";
}

// Opening the list resets Stage 9 to 0 and shows the Desert with 0 exp and $2 for this rank-3
// chicken. "--->" moves to stage 1, which is locked, so "(OK)" does nothing. "<---" returns, and
// "(OK)" then shows the fight modally without opening any screen through the navigator.
TEST_F(TownScreens, TournamentListStartsTheFightOfItsStage) {
    GameState& s = g.state();
    s.Stage = 9; // an arcade arena
    g.random.fallbackToLow(true);
    frmTournaments list(g.ctx);
    list.show();
    EXPECT_EQ(s.Stage, 0);
    EXPECT_EQ(list.lblName->text(), QStringLiteral("Desert"));
    EXPECT_EQ(list.lblExp->text(), QStringLiteral("0")) << "a rank-3 chicken learns nothing in the Desert";
    EXPECT_EQ(list.lblCash->text(), QStringLiteral("$2"));
    press(list, kDown, 2);
    press(list, kEnter); // "--->"
    EXPECT_EQ(s.Stage, 1);
    EXPECT_TRUE(list.lblLocked->isVisible());
    // Pointing at the backdrop, clear of the options, draws the current option's highlight again.
    list.menu->clearHighlight();
    // The window must be active before the backdrop sees the mouse move.
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    QTest::mouseMove(list.backdrop, QPoint(400, 200));
    EXPECT_EQ(list.lbl3[2]->textColor(), GameColor::DarkRed);
    EXPECT_EQ(list.lbl3[0]->textColor(), GameColor::Black);
    press(list, kLeft);
    press(list, kEnter); // locked: nothing
    EXPECT_TRUE(list.isVisible());
    press(list, kLeft);
    press(list, kEnter); // "<---"
    press(list, kDown);
    press(list, kEnter);
    EXPECT_FALSE(list.isVisible());
    EXPECT_NE(
        std::find(g.dialogs.modalScreens.begin(), g.dialogs.modalScreens.end(), QStringLiteral("frmFight")),
        g.dialogs.modalScreens.end());
    EXPECT_TRUE(navigator.opened.empty()) << "no scene before an area tournament";
}

// For entering (purpose 1), only the first card is shown. Enter on the empty second card does
// nothing, while the first card opens the tournament list. For healing (purpose 2), a chicken at
// full HP (7 of 7) gets a message and the chooser stays open.
TEST_F(TownScreens, ChooserPicksTheEntrantOrTheChickenToHeal) {
    GameState& s = g.state();
    s.ChoosePurpose = 1;
    {
        frmChoose chooser(g.ctx);
        chooser.show();
        EXPECT_EQ(chooser.lblTitle->text(), QStringLiteral("Choose a chicken to enter..."));
        EXPECT_TRUE(chooser.cards[0].name->isVisibleTo(&chooser));
        EXPECT_EQ(chooser.cards[0].lines[0]->text(), QStringLiteral("HP:  3/7"));
        EXPECT_FALSE(chooser.cards[1].name->isVisibleTo(&chooser));
        press(chooser, kDown);
        press(chooser, kEnter); // an empty card
        EXPECT_TRUE(chooser.isVisible());
        press(chooser, kLeft);
        press(chooser, kEnter);
        EXPECT_FALSE(chooser.isVisible());
    }
    ASSERT_EQ(navigator.opened.size(), 1u);
    EXPECT_EQ(navigator.opened[0], ScreenId::Tournaments);

    s.ChoosePurpose = 2;
    s.ChickenHP[0] = 7;
    frmChoose chooser(g.ctx);
    chooser.show();
    press(chooser, kDown);
    press(chooser, kLeft);
    press(chooser, kEnter);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(g.dialogs.messages.back().text, QStringLiteral("This chicken does not need any healing."));
}

// Outside town (AreaId 3), "Save Game" closes the menu and the refusal is spoken, with no screen
// opened. With AreaId 8 the same choice opens the save screen in save mode.
TEST_F(TownScreens, GameMenuRefusesToSaveInTheWild) {
    g.state().AreaId = 3;
    {
        frmOptions2 menu(g.ctx);
        menu.show();
        EXPECT_EQ(menu.lbl3[2]->text(), QStringLiteral("( Save Game -F5 )"));
        EXPECT_EQ(menu.lbl3[0]->textColor(), GameColor::DarkRed);
        press(menu, kDown, 2);
        press(menu, kEnter);
        EXPECT_FALSE(menu.isVisible());
    }
    ASSERT_EQ(dialogue.lines.size(), 1u);
    EXPECT_EQ(dialogue.lines[0], QStringLiteral("I can only save in town."));
    EXPECT_TRUE(navigator.opened.empty());

    g.state().AreaId = 8;
    frmOptions2 menu(g.ctx);
    menu.show();
    press(menu, kDown, 2);
    press(menu, kEnter);
    ASSERT_EQ(navigator.opened.size(), 1u);
    EXPECT_EQ(navigator.opened[0], ScreenId::Game);
    EXPECT_EQ(g.state().SaveMode, kTrue);
}

// The status screen shows cash, trainer and the first chicken's card; type 6 is shown as "Demon",
// and the empty second card has no picture. Any key closes it with a Select. With no chickens
// after ResetGame, only the "no chickens" label shows.
TEST_F(TownScreens, StatusScreenShowsTheTrainerAndTheCards) {
    {
        frmCharacter status(g.ctx);
        status.show();
        EXPECT_EQ(status.lblCash->text(), QStringLiteral("Cash:  100"));
        EXPECT_EQ(status.lblTrainer->text(), QStringLiteral("Kan"));
        EXPECT_FALSE(status.lblNoChickens->isVisibleTo(&status));
        EXPECT_EQ(status.cards[0].lines[0]->text(), QStringLiteral("HP:  3/7"));
        EXPECT_EQ(status.cards[0].lines[7]->text(), QStringLiteral("Type:  Demon"));
        EXPECT_FALSE(status.cards[1].picture->isVisibleTo(&status));
        press(status, 65); // any key
        EXPECT_FALSE(status.isVisible());
        EXPECT_EQ(g.sound.effects.back(), Effect::Select);
    }
    // The most cash a game holds stays inside the frame, at scale 1, whole.
    {
        g.state().Cash = kMaxCash;
        frmCharacter status(g.ctx);
        status.show();
        for (const GameLabel* label : {status.lblCash, status.lblSnacks}) {
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(textWidth, label->width()) << label->text().toStdString();
            // The label's right edge stays 16 pixels inside the frame picture.
            EXPECT_LE(label->geometry().right(), status.picture->width() - 16) << "inside the frame";
        }
        EXPECT_EQ(status.lblCash->text(), QStringLiteral("Cash:  999"));
    }
    ResetGame(g.state());
    frmCharacter status(g.ctx);
    EXPECT_TRUE(status.lblNoChickens->isVisibleTo(&status));
    EXPECT_EQ(status.lblNoChickens->text(), QStringLiteral("You have not caught any chickens yet!"));
    EXPECT_FALSE(status.cards[0].picture->isVisibleTo(&status));
}

TEST_F(TownScreens, SaveEditorLoadsEditsAndSavesASlot) {
    GameState& s = g.state();
    s.GameLevel = 8;
    // Writes slot 2 with GameLevel 8, then resets the state, so the editor can only get these
    // values from the file.
    ASSERT_TRUE(WriteSavedGame(g.ctx, 2, {40, 7}));
    s.SaveSlotNames[2] = QStringLiteral("Kan");
    ResetGame(s);

    frmSaveEdit editor(g.ctx);
    editor.show();
    // Five slots listed, none selected yet, and "( Return )" is the current menu line.
    EXPECT_EQ(editor.Combo1->count(), 5);
    EXPECT_EQ(editor.Combo1->itemText(2), QStringLiteral("Kan"));
    EXPECT_EQ(editor.Combo1->currentIndex(), -1);
    EXPECT_EQ(editor.lbl3[0]->textColor(), GameColor::DarkRed) << "\"( Return )\" is current";

    // Emitted directly because activated is Qt's user-pick signal, which setting the index from
    // code does not send.
    emit editor.Combo1->activated(2);
    EXPECT_EQ(editor.HScroll1[EditorBar::GameLevel]->value(), 8);
    EXPECT_EQ(editor.lbl8[3]->text(), QStringLiteral("8"));
    EXPECT_EQ(editor.Combo2->currentText(), QStringLiteral("Kan"));
    EXPECT_EQ(editor.Combo7->itemText(0), QStringLiteral("Pecker"));
    emit editor.Combo7->activated(0);
    EXPECT_EQ(editor.HScroll1[EditorBar::Health]->value(), 7);
    EXPECT_EQ(editor.Combo6->currentText(), QStringLiteral("Demon"));
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("Pecker"));

    // Moving a bar writes straight into the game state and its number label.
    editor.HScroll1[EditorBar::Cash]->setValue(321);
    EXPECT_EQ(s.Cash, 321);
    EXPECT_EQ(editor.lbl8[0]->text(), QStringLiteral("321"));
    editor.Text1->setFocus();
    QTest::keyClick(editor.Text1, Qt::Key_Comma);
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("Pecker")) << "a comma is refused";
    // Keys without a code are typing, never the menu's unbound left and right.
    editor.Text1->clear();
    // These characters have no virtual-key code, so they go to the text box as typing and the
    // menu's cursor stays put.
    QTest::keyClicks(editor.Text1, QStringLiteral("Bob!?-"));
    EXPECT_EQ(editor.Text1->text(), QStringLiteral("Bob!?-"));
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Bob!?-"));
    EXPECT_EQ(editor.lbl3[0]->textColor(), GameColor::DarkRed) << "the menu's cursor did not move";

    press(editor, kDown); // to "( Save )"
    g.random.push({99, 13});
    press(editor, kEnter);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(g.dialogs.messages.back().text, QStringLiteral("Save Successful"));
    GameState loaded;
    // Reads the slot back from disk, so the save must have written the file, not just the state.
    ASSERT_TRUE(ParseSavedGame(ReadFileBytes(SavedGamePath(g.ctx, 2)), loaded));
    EXPECT_EQ(loaded.Cash, 321);
    EXPECT_EQ(loaded.GameLevel, 8);
    press(editor, kEscape);
    EXPECT_FALSE(editor.isVisible());
}

// Each case saves a game to slot 0 in an area, resets the state and loads slot 0 from the save
// screen. The map opens for the Desert, and for town only when the town map file is present. When
// the map opens, the title closes. When it does not, the title stays and a message explains why.
TEST(ResumeAGame, TheMapOpensOnTheLoadedAreaAndOnlyThenTheTitleCloses) {
    struct Case {
        const char* what;
        byte_t area;
        bool townMapShipped;
        bool mapOpens;
    };
    const Case cases[] = {
        {"saved in the Desert", 1, false, true},
        {"saved in town", 0, true, true},
        {"saved in town, its map gone", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame g;
        g.useDefaultKeys();
        g.random.fallbackToLow(true);
        if (c.townMapShipped) {
            // Copies the town map from the build output into this game's folder; without it area 0
            // has no map file.
            ASSERT_TRUE(QFile::copy(QStringLiteral(VORLUND_OUT_DIR "/0.map"), g.file("0.map")));
        }
        GameState& s = g.state();
        s.SaveSlotNames.fill(kEmptySlotTitle);
        s.TrainerName = QStringLiteral("Kan");
        s.TrainerPic = 8;
        s.StoryStep = 50;
        s.AreaId = c.area;
        s.HeroX = 7;
        s.HeroY = 8;
        putChicken(s, 0, "Pecker", 1, 1, 4, 4);
        g.random.push({37, 11});
        ASSERT_TRUE(SaveGameToSlot(g.ctx, 0));
        ResetGame(s);
        s.SaveSlotNames.fill(kEmptySlotTitle);
        s.SaveSlotNames[0] = QStringLiteral("Kan");
        // Copy taken before loading, so a change proves the area's map was read.
        const auto emptyMap = s.MapTiles;

        auto* title = new QWidget;
        // Deleted when closed; the QPointer below becomes null once that happens.
        title->setAttribute(Qt::WA_DeleteOnClose);
        title->show();
        QPointer<QWidget> titleAlive(title);
        g.navigator.add(ScreenId::Title, title);
        {
            frmGame screen(g.ctx);
            screen.show();
            QTest::keyClick(&screen, Qt::Key(QtKeyFromVirtualKey(kEnter)));
        }
        auto* map = g.navigator.find<frmMap>(ScreenId::Map);
        EXPECT_EQ(map != nullptr, c.mapOpens);
        EXPECT_EQ(s.AreaId, c.area);
        EXPECT_EQ(QPoint(s.HeroX, s.HeroY), QPoint(7, 8));
        EXPECT_EQ(s.ChickenName[0], QStringLiteral("Pecker"));
        EXPECT_EQ(titleAlive && titleAlive->isVisible(), !c.mapOpens);
        if (map) {
            // While the map is open, the context's dialogue goes through the map's story host.
            EXPECT_EQ(g.ctx.dialogue, &map->story->story);
            EXPECT_NE(s.MapTiles, emptyMap) << "the area's map was loaded";
            // The random-chicken timer runs in the Desert case and not in town.
            EXPECT_EQ(map->story->tmrRandChicken.isActive(), c.area == 1);
            map->close();
        } else {
            EXPECT_FALSE(g.dialogs.messages.empty()) << "the player is told why";
        }
        // Runs the pending deferred deletes so the closed title is really gone before the check
        // below; deleting through a null QPointer does nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete titleAlive.data();
    }
}
