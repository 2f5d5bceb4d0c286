/*
 * Tests the town's area and tournament lists, the chicken chooser, the in-game menu and the status
 * captions, each as a function of a bare GameState. Each list derives its lock state, captions and
 * pictures from GameLevel, Stage and the active chicken. Choosing an entry both returns the next
 * step and updates the state the screens then act on, such as AreaId, the hero's position, the
 * music or ActiveChicken.
 */
#include <gtest/gtest.h>

#include "rules/fight/fight_outcome.h"
#include "rules/world/in_game_menu.h"
#include "rules/world/tournaments.h"
#include "support/test_game.h"

// Index 6, the town, is always open; any other area opens once its index is at most GameLevel,
// e.g. level 2 opens indexes 0 to 2. ShowArea and AreaOpen must agree.
TEST(AreaList, LocksAcrossEveryGameLevel) {
    for (int level = 0; level <= 8; ++level) {
        GameState s;
        s.GameLevel = static_cast<byte_t>(level);
        for (int index = 0; index < 7; ++index) {
            const bool open = index == 6 || index <= level;
            EXPECT_EQ(!ShowArea(s, index).locked, open) << "level " << level << " index " << index;
            EXPECT_EQ(AreaOpen(level, index), open);
        }
    }
}

TEST(AreaList, CaptionsAndPictures) {
    GameState s;
    const char* expected[][3] = {
        {"Desert", "Earth", "Very Easy to find"},
        {"Arctic", "Arctic", "Easy to find"},
        {"Plains", "Aqua", "Moderate to find"},
        {"Forest", "Sky", "Hard to find"},
        {"Caves", "Dark", "Very Hard to find"},
        {"Volcano", "Demon", "Impossible to find"},
        {"Town", "NA", ""},
    };
    for (int i = 0; i < 7; ++i) {
        const AreaView v = ShowArea(s, i);
        EXPECT_EQ(v.name, QString::fromLatin1(expected[i][0]));
        EXPECT_EQ(v.typeCaption, QString::fromLatin1(expected[i][1]));
        EXPECT_EQ(v.rarity, QString::fromLatin1(expected[i][2]));
        // The picture number equals the list index.
        EXPECT_EQ(v.picture, i);
    }
    // StepArea wraps over seven entries: one back from 0 is 6, and one forward from 6 is 0.
    EXPECT_EQ(StepArea(0, -1), 6);
    EXPECT_EQ(StepArea(6, 1), 0);
    EXPECT_EQ(StepArea(3, 1), 4);
}

// Entering a wild area sets AreaId to the index plus one, the hero to (1, 1), the music to 17 and
// the wild chicken to 1. Going to town sets AreaId 0, the hero to (4, 22) and the music to 3. Stay
// and Nothing change none of these.
TEST(AreaList, MovingBetweenAreas) {
    struct Case {
        int areaBefore, index, level;
        AreaMove move;
        int areaAfter, heroX, heroY, music;
    };
    // The town picked from AreaId 0 or 7 gives Stay, while from 8 it gives EnterTown; picking the
    // Desert while in AreaId 1 also gives Stay.
    const Case cases[] = {
        {0, 0, 0, AreaMove::EnterWild, 1, 1, 1, 17}, // town to the Desert
        {1, 0, 0, AreaMove::Stay, 1, 12, 9, 5},      // the Desert from the Desert
        {1, 6, 0, AreaMove::EnterTown, 0, 4, 22, 3}, // back to town
        {0, 6, 0, AreaMove::Stay, 0, 12, 9, 5},      // town from town
        {7, 6, 0, AreaMove::Stay, 7, 12, 9, 5},      // town from the ground floor
        {8, 6, 0, AreaMove::EnterTown, 0, 4, 22, 3}, // town from the upper floor
        {2, 1, 0, AreaMove::Nothing, 2, 12, 9, 5},   // the Arctic is still locked
        {2, 5, 8, AreaMove::EnterWild, 6, 1, 1, 17}, // the Volcano after the final
        {2, 2, 2, AreaMove::EnterWild, 3, 1, 1, 17}, // the Arctic to the Plains once open
        {2, 0, 0, AreaMove::EnterWild, 1, 1, 1, 17}, // a new game without training: the Desert
        {2, 6, 0, AreaMove::EnterTown, 0, 4, 22, 3}, // or the town; both load their map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.areaBefore << " to index " << c.index);
        GameState s;
        s.AreaId = static_cast<byte_t>(c.areaBefore);
        s.GameLevel = static_cast<byte_t>(c.level);
        s.HeroX = 12;
        s.HeroY = 9;
        s.MusicTrack = 5;
        // The wild chicken fields start at 20, so a reset to 1 on EnterWild shows.
        s.WildChickenX = s.WildChickenY = s.WildChickenViewX = s.WildChickenViewY = 20;
        EXPECT_EQ(ChooseArea(s, c.index), c.move);
        EXPECT_EQ(s.AreaId, c.areaAfter);
        EXPECT_EQ(s.HeroX, c.heroX);
        EXPECT_EQ(s.HeroY, c.heroY);
        EXPECT_EQ(s.MusicTrack, c.music);
        const int chicken = c.move == AreaMove::EnterWild ? 1 : 20;
        EXPECT_EQ(s.WildChickenX, chicken);
        EXPECT_EQ(s.WildChickenY, chicken);
        EXPECT_EQ(s.WildChickenViewX, chicken);
        EXPECT_EQ(s.WildChickenViewY, chicken);
    }
}

// A stage opens once it is at most GameLevel, except stage 6, the town, which closes again from
// level 7. EnterTournament reads s.Stage, so Stage is set first, and the result must agree with
// ShowTournament.
TEST(TournamentList, LocksAcrossEveryGameLevel) {
    for (int level = 0; level <= 8; ++level) {
        GameState s;
        s.GameLevel = static_cast<byte_t>(level);
        for (int stage = 0; stage < 8; ++stage) {
            bool open = stage <= level;
            if (stage == 6 && level >= 7) {
                open = false; // the town title once won
            }
            s.Stage = static_cast<byte_t>(stage);
            EXPECT_EQ(!ShowTournament(s, stage).locked, open) << "level " << level << " stage " << stage;
            EXPECT_EQ(EnterTournament(s) != TournamentEntry::Nothing, open);
        }
    }
}

TEST(TournamentList, CaptionsRewardsAndDescriptions) {
    GameState s;
    s.ChickenPower[0] = 5;
    s.ChickenRank[0] = 1;
    // Experience and cash double from stage 0 to 5 (1 to 32, $2 to $64); the town gives 100 and
    // $100, and the castle gives nothing.
    const char* expected[][3] = {{"Desert", "1", "$2"},        {"Arctic", "2", "$4"},
                                 {"Plains", "4", "$8"},        {"Forest", "8", "$16"},
                                 {"Underground", "16", "$32"}, {"Volcano", "32", "$64"},
                                 {"Town", "100", "$100"},      {"Castle", "0", "$0"}};
    for (int stage = 0; stage < 8; ++stage) {
        const TournamentView v = ShowTournament(s, stage);
        EXPECT_EQ(v.name, QString::fromLatin1(expected[stage][0]));
        EXPECT_EQ(v.experience, QString::fromLatin1(expected[stage][1]));
        EXPECT_EQ(v.cash, QString::fromLatin1(expected[stage][2]));
        EXPECT_EQ(v.picture, stage);
    }
    EXPECT_EQ(ShowTournament(s, 0).description,
              QStringLiteral(
                  "The only place where beginners are allowed.  Its not the nicest area but hey, you gotta "
                  "start somewhere."));
    EXPECT_EQ(ShowTournament(s, 4).description,
              QStringLiteral(
                  "One of the discreet tournaments, its run by a group of thugs and criminals.  They dont "
                  "just let anybody in."));
    EXPECT_EQ(
        ShowTournament(s, 7).description,
        QStringLiteral("This is it, beat this tournament and you win.  Only the elite chicken trainers are "
                       "allowed into this tournament."));
}

// ActiveChicken picks whose rank is used. At rank 3, stage 0 gives 0 but stage 1 gives 2. At rank
// 10 every stage gives 0, while rank 9 still gets 32 at stage 5 and 100 in town.
TEST(TournamentList, NoExperienceOnceTheActiveChickenReachesTheRank) {
    GameState s;
    s.ChickenRank[1] = 3;
    s.ActiveChicken = 1;
    EXPECT_EQ(ShowTournament(s, 0).experience, QStringLiteral("0"));
    EXPECT_EQ(ShowTournament(s, 1).experience, QStringLiteral("2"));
    s.ChickenRank[1] = 10;
    for (int stage = 0; stage <= 5; ++stage) {
        EXPECT_EQ(ShowTournament(s, stage).experience, QStringLiteral("0")) << stage;
    }
    EXPECT_EQ(ShowTournament(s, 6).experience, QStringLiteral("0")) << "the last rank gains nothing anywhere";
    s.ChickenRank[1] = 9;
    EXPECT_EQ(ShowTournament(s, 5).experience, QStringLiteral("32"));
    EXPECT_EQ(ShowTournament(s, 6).experience, QStringLiteral("100"));
}

// The cash shown is capped by what Cash can still take: 950 plus the town's $100 would pass 999,
// so $49 shows. Stage 0's $2 fits whole, and at 999 nothing fits.
TEST(TournamentList, CashShownIsWhatThePurseCanStillTake) {
    GameState s;
    s.ChickenRank[0] = 1;
    s.Cash = 950;
    EXPECT_EQ(ShowTournament(s, 6).cash, QStringLiteral("$49"));
    EXPECT_EQ(ShowTournament(s, 0).cash, QStringLiteral("$2"));
    s.Cash = 999;
    EXPECT_EQ(ShowTournament(s, 6).cash, QStringLiteral("$0"));
    // What the list promised is what the win pays and the trainer says.
    s.Cash = 950;
    s.ChickenRank[0] = 10;
    s.ChickenPower[0] = 10;
    s.Stage = 6;
    // SettleWin pays the same capped $49, with no experience at rank 10, leaving Cash at 999.
    const std::vector<QString> lines = SettleWin(s);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), QStringLiteral("We won $49 and no experience."));
    EXPECT_EQ(s.Cash, 999);
}

// Stage runs from 0 to 7 and wraps both ways. Stages 8 to 11 are arcade arenas: opening the list
// resets Stage to 0, and stepping forward from one gives 1, as it would from stage 0.
TEST(TournamentList, StageIsTheListPositionAndWraps) {
    GameState s;
    s.Stage = 3;
    EXPECT_EQ(OpenTournamentList(s), 3) << "reopens on the last one shown";
    StepTournament(s, -1);
    EXPECT_EQ(s.Stage, 2);
    s.Stage = 0;
    StepTournament(s, -1);
    EXPECT_EQ(s.Stage, 7);
    StepTournament(s, 1);
    EXPECT_EQ(s.Stage, 0);
    for (int arena = 8; arena <= 11; ++arena) {
        s.Stage = static_cast<byte_t>(arena);
        EXPECT_EQ(OpenTournamentList(s), 0) << "an arcade arena opens the list on the Desert";
        EXPECT_EQ(s.Stage, 0);
        s.Stage = static_cast<byte_t>(arena);
        StepTournament(s, 1);
        EXPECT_EQ(s.Stage, 1);
    }
}

// The castle (7) and the town (6) are entered through a scene first; at level 6 the town is still
// open.
TEST(TournamentList, TheTownAndCastleFightsOpenWithTheirScene) {
    GameState s;
    s.GameLevel = 8;
    const std::pair<int, TournamentEntry> cases[] = {
        {0, TournamentEntry::Fight}, {5, TournamentEntry::Fight}, {7, TournamentEntry::CutsceneThenFight}};
    for (const auto& [stage, entry] : cases) {
        s.Stage = static_cast<byte_t>(stage);
        EXPECT_EQ(EnterTournament(s), entry) << stage;
    }
    s.GameLevel = 6;
    s.Stage = 6;
    EXPECT_EQ(EnterTournament(s), TournamentEntry::CutsceneThenFight);
}

TEST(ChickenChooser, Purposes) {
    GameState s;
    // Slot 2 has no stats set and counts as an empty card.
    s.ChickenPower[0] = s.ChickenPower[1] = 5;
    s.ChickenMaxHP[0] = s.ChickenMaxHP[1] = 10;
    s.ChickenHP[0] = 10;
    s.ChickenHP[1] = 4;

    s.ChoosePurpose = ChooserPurpose::Tournament;
    EXPECT_EQ(ChooserTitle(s), QStringLiteral("Choose a chicken to enter..."));
    EXPECT_EQ(ChooseCard(s, 2), ChooserStep::Nothing) << "an empty card";
    // For a tournament any chicken may enter whatever its health, and ActiveChicken follows the
    // card picked.
    EXPECT_EQ(ChooseCard(s, 0), ChooserStep::OpenTournaments) << "full health does not matter here";
    EXPECT_EQ(s.ActiveChicken, 0);
    EXPECT_EQ(ChooseCard(s, 1), ChooserStep::OpenTournaments);
    EXPECT_EQ(s.ActiveChicken, 1);
    EXPECT_EQ(ChooseCard(s, kChooserCancelOption), ChooserStep::Close);

    // For healing, a chicken at full HP gives NoHealingNeeded and leaves ActiveChicken and the
    // purpose as they were. Slot 1, at 4 of 10 HP, opens healing and becomes active.
    s.ChoosePurpose = ChooserPurpose::Healing;
    s.ActiveChicken = 2;
    EXPECT_EQ(ChooserTitle(s), QStringLiteral("Which chicken needs healing?"));
    EXPECT_EQ(ChooseCard(s, 0), ChooserStep::NoHealingNeeded);
    EXPECT_EQ(s.ActiveChicken, 2);
    EXPECT_EQ(s.ChoosePurpose, ChooserPurpose::Healing);
    EXPECT_EQ(ChooseCard(s, 2), ChooserStep::Nothing);
    EXPECT_EQ(ChooseCard(s, 1), ChooserStep::OpenHealing);
    EXPECT_EQ(s.ActiveChicken, 1);
    EXPECT_EQ(s.ChoosePurpose, 4);
}

// Of areas 0 to 8, saving is allowed only in AreaId 0, 7 and 8. SaveMode records the outcome, and
// no message appears either way; the refusal text is a separate constant.
TEST(GameMenu, SaveOnlyInTownQuitAndTheRest) {
    for (int area = 0; area <= 8; ++area) {
        GameState s;
        ScriptedDialogs dialogs;
        s.AreaId = static_cast<byte_t>(area);
        const bool town = area == 0 || area == 7 || area == 8;
        EXPECT_EQ(ActivateGameMenu(s, GameMenuOption::Save, dialogs),
                  town ? GameMenuAction::OpenSave : GameMenuAction::SaveRefused)
            << "area " << area;
        EXPECT_EQ(s.SaveMode, town ? kTrue : kFalse);
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(kSaveOnlyInTown, QStringLiteral("I can only save in town."));

    GameState s;
    ScriptedDialogs dialogs;
    // Answers are used in order: No keeps the game going with QuitToTitle false, then Yes returns
    // QuitToTitle. Both questions are recorded.
    dialogs.answers = {MsgResult::No, MsgResult::Yes};
    EXPECT_EQ(ActivateGameMenu(s, GameMenuOption::Quit, dialogs), GameMenuAction::Nothing);
    EXPECT_EQ(s.QuitToTitle, kFalse);
    EXPECT_EQ(ActivateGameMenu(s, GameMenuOption::Quit, dialogs), GameMenuAction::QuitToTitle);
    EXPECT_EQ(s.QuitToTitle, kTrue);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Exit?"));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Are you sure you want to quit and return to the title screen?"));

    EXPECT_EQ(ActivateGameMenu(s, GameMenuOption::Status, dialogs), GameMenuAction::OpenStatus);
    EXPECT_EQ(ActivateGameMenu(s, GameMenuOption::Areas, dialogs), GameMenuAction::OpenAreas);
    EXPECT_EQ(ActivateGameMenu(s, GameMenuOption::Options, dialogs), GameMenuAction::OpenOptions);
    EXPECT_EQ(ActivateGameMenu(s, GameMenuOption::Return, dialogs), GameMenuAction::Nothing);
}

TEST(StatusScreen, CardsAndCaptions) {
    GameState s;
    s.Cash = 250;
    s.Snacks = 2;
    // Cash has two blanks after its colon; Snacks has one.
    EXPECT_EQ(StatusCashCaption(s), QStringLiteral("Cash:  250"));
    EXPECT_EQ(StatusSnacksCaption(s), QStringLiteral("Snacks: 2"));
    // A fresh GameState has an empty slot 0, so it has no card.
    EXPECT_FALSE(ChickenCardFor(s, 0)) << "a new game has no cards";

    s.ChickenName[0] = QStringLiteral("Pecker");
    s.ChickenPower[0] = 12;
    s.ChickenDefense[0] = 9;
    s.ChickenSpeed[0] = 11;
    s.ChickenHP[0] = 3;
    s.ChickenMaxHP[0] = 7;
    s.ChickenExp[0] = 15;
    s.ChickenExpNext[0] = 34;
    s.ChickenRank[0] = 2;
    s.ChickenType[0] = 3;
    s.ChickenAttack[0] = 2;
    s.ChickenArmor[0] = 0;
    const auto card = ChickenCardFor(s, 0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, QStringLiteral("Pecker"));
    EXPECT_EQ(card->hp, QStringLiteral("HP:  3/7"));
    EXPECT_EQ(card->power, QStringLiteral("Power:  12"));
    EXPECT_EQ(card->defense, QStringLiteral("Defense:  9"));
    EXPECT_EQ(card->speed, QStringLiteral("Speed:  11"));
    EXPECT_EQ(card->exp, QStringLiteral("Exp:  15"));
    EXPECT_EQ(card->expNext, QStringLiteral("ExpNext:  34"));
    EXPECT_EQ(card->rank, QStringLiteral("Rank:  2"));
    // Chicken type 3 reads as Aqua, and the picture number is the type; attack and armor are bare
    // numbers.
    EXPECT_EQ(card->type, QStringLiteral("Type:  Aqua")) << "status screens spell it right";
    EXPECT_EQ(card->attack, QStringLiteral("2"));
    EXPECT_EQ(card->armor, QStringLiteral("0"));
    EXPECT_EQ(card->picture, 3);
    EXPECT_FALSE(ChickenCardFor(s, 1));
}
