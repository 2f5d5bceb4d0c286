/*
 * Drives the story mode rules through their public calls: the tutorial step machine, gatekeepers
 * who raise GameLevel, and the fit of every spoken text in the dialogue label. StoryWalk plays one
 * player. It starts a new game, then stepTo moves the hero, runs the catch check and then
 * TutorialStep, and ok confirms the open box through DialogOk. Confirming advances steps that
 * follow one another, while stepTo triggers steps bound to an area or tile. expectStep matches the
 * box against kStepOpenings. The text tests also tie numbers quoted in speeches to the fight,
 * stage and naming constants.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>

#include "platform/ui/widgets.h"
#include "rules/core/new_game.h"
#include "rules/fight/fight_engine.h"
#include "rules/fight/fight_outcome.h"
#include "rules/world/dialogue.h"
#include "rules/world/story.h"
#include "rules/world/wild_chicken.h"
#include "support/test_game.h"

namespace {

// The opening words each tutorial step must start with, step 1..36 (step 2 is the trainer's ability).
const char* const kStepOpenings[37] = {
    "",
    "",
    "Take me for example.  My special ability is ",
    "What is weakness and strength you ask?",
    "Your stats, or characteristics of your chicken, each have a number between 3 and 50.",
    "Ok, now that you understand who I am and how I can help",
    "Got it?  Good, now lets get yourself a chicken.",
    "Alright now, each area has certain types of chickens you can catch.",
    "Once it appears, you have to quickly run up to it and catch it by touching it.",
    "When you catch a chicken, you will be asked to name it.",
    "To get rid of chickens you can take them to the slaugherhouse in town.",
    "Each type of chicken has their own special ability in battles",
    "Now its time to go hunting.",
    "Now that your done catching chickens lets head out to the store, its to the east with writing on it.",
    "Great!  You found the store.",
    "Ok, before you enter, let me tell you what you will find.",
    "Lets talk some more about the options menu now.",
    "If you want to check out the store, go ahead and walk in.",
    "Great!  Ok, each chicken has an attack and armor rating",
    "The inn is a place to heal your chickens when they are hurt",
    "If you want to check it out, go right ahead.",
    "When you enter, you will have to go to the top floor",
    "Ok, now on to the details",
    "When you enter the fight, take a look at the hp (health) bars",
    "You will also notice a behavior bar.",
    "Behavior also has some other effects as well.",
    "There are 4 commands you can choose for your chicken.",
    "Then, the opponents armor is factored in",
    "Ok now, in order to hit your opponent",
    "The second command, block",
    "The third command is your chicken's special ability.",
    "The final command is snack.",
    "You got it?  We're almost done.",
    "Your first area, the desert, is already unlocked",
    "Once you unlock all the areas, you will still have 2 more tournaments to unlock.",
    "",
    "Well, I'm going to let you take over everything from here.",
};

// A story mode game on the map: the box, the wild chicken timers and the player's two inputs.
struct StoryWalk {
    // The loop picks the carousel index whose roster name matches. If none matches, the carousel
    // keeps its value and the name is still written below, which is how the Zed test gets a
    // trainer outside the roster.
    explicit StoryWalk(const QString& trainer) {
        for (std::size_t i = 0; i < kRoster.size(); ++i) {
            if (QLatin1String(kRoster[i].name) == trainer) {
                s().NewGameCarousel = static_cast<byte_t>(i);
            }
        }
        ShowCarouselTrainer(s());
        if (!trainer.isEmpty() && s().TrainerName != trainer) {
            s().TrainerName = trainer;
        }
        // A story game must land on the town map. The opening speech, when there is one, is the
        // first box shown, before any step.
        EXPECT_EQ(StartNewGame(s(), true), NewGameNext::TownMap);
        PlaceHeroAtStart(s());
        if (auto speech = OpeningSpeech(s())) {
            ShowMessage(s(), box, *speech);
        }
    }
    GameState& s() { return game.state(); }
    // An accepted hero step onto (x, y): catch check, then the tutorial step.
    void stepTo(int x, int y) {
        s().HeroX = static_cast<byte_t>(x);
        s().HeroY = static_cast<byte_t>(y);
        // The catch check runs before the tutorial step. A catch that asks a question opens an
        // answer box, and a plain catch opens a message.
        if (auto caught = CatchCheck(s(), timers)) {
            const Speech speech = TrainerSpeech(s(), caught->text);
            caught->question ? AskQuestion(s(), box, speech) : ShowMessage(s(), box, speech);
        }
        // Once StoryStep reaches kTutorialOver, TutorialStep is not asked again, so walking onto
        // tutorial tiles after the end stays silent.
        if (s().StoryStep < kTutorialOver) {
            if (auto speech = TutorialStep(s())) {
                ShowMessage(s(), box, *speech);
            }
        }
    }
    void ok() {
        ASSERT_TRUE(box.open) << "no box to confirm at step " << int(s().StoryStep);
        // DialogOk also receives the timers. In the walk below, each confirmation either closes
        // the box or shows the next step's speech.
        DialogOk(game.ctx, box, timers);
    }
    // The box shows the speech of `step`, and the tutorial has moved past it.
    void expectStep(int step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        ASSERT_TRUE(box.open);
        // Only the start is compared, because step 2's speech goes on with the trainer's ability.
        EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(kStepOpenings[step]))) << box.text.toStdString();
        // Every tutorial speech comes from the player's own trainer: name and portrait.
        EXPECT_EQ(box.speaker, s().TrainerName);
        EXPECT_EQ(box.portrait, s().TrainerPic);
    }
    TestGame game;
    DialogueBox box;
    WildChickenTimers timers;
};

// Power 5 is what makes a slot count as holding a chicken. A slot left at power 0 is empty
// whatever its rank and type say.
void FillSlot(GameState& s, int slot, int rank, int type = 1) {
    s.ChickenPower[slot] = 5;
    s.ChickenRank[slot] = static_cast<byte_t>(rank);
    s.ChickenType[slot] = static_cast<byte_t>(type);
}

} // namespace

// The order under test: steps 1 to 6 follow by confirming. Step 7 needs the Desert, step 13 needs
// a chicken in slot 0 back in town, and steps 14, 18 and 21 fire only on their exact tiles. Steps
// 22 to 36 follow by confirming.
TEST(Tutorial, WalkedFromTheOpeningSpeechToTheEnd) {
    StoryWalk w(QStringLiteral("Paula"));
    GameState& s = w.s();
    ASSERT_TRUE(w.box.open);
    EXPECT_TRUE(w.box.text.startsWith(QStringLiteral("Hello.  I'm Paula")));
    EXPECT_TRUE(w.box.text.endsWith(QLatin1Char('?')));
    EXPECT_EQ(s.StoryStep, 1);
    // After each confirmation the box shows step N while StoryStep already holds N + 1, the step
    // waited for next.
    for (int step = 1; step <= 6; ++step) {
        w.ok();
        w.expectStep(step);
        EXPECT_EQ(s.StoryStep, step + 1);
    }

    // Step 7 waits for the Desert: confirming and walking in town say nothing.
    w.ok();
    EXPECT_FALSE(w.box.open);
    w.stepTo(5, 22);
    EXPECT_FALSE(w.box.open);
    EXPECT_EQ(s.StoryStep, 7);

    // Writing AreaId directly stands in for walking into the Desert.
    s.AreaId = 1;
    w.stepTo(20, 15);
    w.expectStep(7);
    for (int step = 8; step <= 12; ++step) {
        w.ok();
        w.expectStep(step);
    }
    w.ok();
    EXPECT_FALSE(w.box.open);
    EXPECT_EQ(s.StoryStep, 13);

    // A chicken comes out next to the hero; he steps onto it and keeps it.
    w.game.random.push({21, 15, 30});
    // SpawnTick draws its rolls from the values queued just above. The chicken must be out before
    // the hero can step onto it.
    SpawnTick(s, w.game.random, w.timers);
    ASSERT_TRUE(w.timers.chickenOut());
    w.stepTo(21, 15);
    ASSERT_TRUE(w.box.open);
    // The catch opens a box in DialogMode 2. On confirming, the name typed is taken from
    // dialogs.inputs.
    EXPECT_EQ(s.DialogMode, 2);
    w.game.dialogs.inputs = {QStringLiteral("Pebble")};
    w.ok();
    EXPECT_FALSE(w.box.open);
    ASSERT_TRUE(s.hasChicken());
    EXPECT_EQ(s.ChickenName[0], QStringLiteral("Pebble"));
    EXPECT_EQ(s.StoryStep, 13); // step 13 is a town step

    s.AreaId = 0;
    w.stepTo(4, 22);
    w.expectStep(13);
    w.ok();
    EXPECT_FALSE(w.box.open);
    // The store step fires only on (11, 22); the tile beside it at (10, 22) stays silent.
    w.stepTo(10, 22);
    EXPECT_FALSE(w.box.open);
    w.stepTo(11, 22);
    w.expectStep(14);
    for (int step = 15; step <= 17; ++step) {
        w.ok();
        w.expectStep(step);
    }
    w.ok();
    EXPECT_EQ(s.StoryStep, 18);
    w.stepTo(5, 8);
    EXPECT_FALSE(w.box.open);
    w.stepTo(5, 7);
    w.expectStep(18);
    for (int step = 19; step <= 20; ++step) {
        w.ok();
        w.expectStep(step);
    }
    w.ok();
    // Step 21 is tied to the tile (19, 15), so it is shown by stepping there rather than by the
    // confirmation before it.
    w.stepTo(19, 16);
    EXPECT_FALSE(w.box.open);
    w.stepTo(19, 15);
    w.expectStep(21);
    for (int step = 22; step <= 36; ++step) {
        w.ok();
        w.expectStep(step);
    }
    EXPECT_EQ(s.StoryStep, kTutorialOver);
    w.ok();
    EXPECT_FALSE(w.box.open);
    // (11, 22) fired step 14 during the tutorial, and now shows nothing.
    w.stepTo(11, 22);
    EXPECT_FALSE(w.box.open);
    EXPECT_EQ(s.StoryStep, kTutorialOver);
}

// TutorialStep is called directly, with no walk. Step 2 picks the ability speech by TrainerName
// and moves StoryStep to 3.
TEST(Tutorial, StepTwoSpeaksEachTrainersAbility) {
    const char* abilities[][2] = {{"Frank", "nature"}, {"Marlee", "snack"}, {"Paula", "training"},
                                  {"Jo", "behavior"},  {"Ryu", "defend"},   {"Kan", "command"},
                                  {"Nina", "protect"}};
    for (const auto& a : abilities) {
        TestGame game;
        GameState& s = game.state();
        s.TrainerName = QString::fromLatin1(a[0]);
        s.StoryStep = 2;
        const auto speech = TutorialStep(s);
        ASSERT_TRUE(speech) << a[0];
        EXPECT_TRUE(speech->text.startsWith(QStringLiteral("Take me for example.  My special ability is ") +
                                            QLatin1String(a[1])))
            << speech->text.toStdString();
        EXPECT_EQ(s.StoryStep, 3);
    }
}

// With no ability speech for Zed, step 2 advances to 3 without a box. Step 3 then appears only on
// the next hero step in town.
TEST(Tutorial, NameOutsideTheRosterSkipsStepTwoSilently) {
    StoryWalk w(QStringLiteral("Zed"));
    w.ok();
    w.expectStep(1);
    w.ok(); // step 2: nothing for Zed
    EXPECT_FALSE(w.box.open);
    EXPECT_EQ(w.s().StoryStep, 3);
    w.stepTo(5, 22);
    w.expectStep(3);
}

// Slot 1 keeps a rank and type but its power is reset to 0, so it is empty. The three calls show
// that repeated asking never advances the step.
TEST(Tutorial, StepThirteenWaitsForAChickenInSlotZero) {
    TestGame game;
    GameState& s = game.state();
    s.StoryStep = 13;
    s.AreaId = 0;
    FillSlot(s, 1, 3); // a chicken elsewhere does not count
    s.ChickenPower[1] = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(TutorialStep(s));
    }
    s.AreaId = 1;
    FillSlot(s, 0, 1);
    // Step 13 needs both a chicken in slot 0 and the town (AreaId 0).
    EXPECT_FALSE(TutorialStep(s)); // in the Desert it still waits for the town
    s.AreaId = 0;
    EXPECT_TRUE(TutorialStep(s));
    EXPECT_EQ(s.StoryStep, 14);
}

// Tutorial steps speak only in town or the Desert. In the other areas tried, TutorialStep returns
// nothing and leaves StoryStep alone. A step past the tutorial gets nothing. OpeningSpeech gives
// nothing at step 50, and nothing at step 0 outside town.
TEST(Tutorial, OtherAreasAndTheOverStepSayNothing) {
    for (const int area : {2, 3, 6, 7, 8}) {
        TestGame game;
        GameState& s = game.state();
        for (const int step : {1, 7, 20}) {
            s.StoryStep = static_cast<byte_t>(step);
            s.AreaId = static_cast<byte_t>(area);
            EXPECT_FALSE(TutorialStep(s));
            EXPECT_EQ(s.StoryStep, step);
        }
    }
    TestGame game;
    game.state().StoryStep = 50;
    EXPECT_FALSE(TutorialStep(game.state()));
    EXPECT_FALSE(OpeningSpeech(game.state()));
    game.state().StoryStep = 0;
    game.state().AreaId = 1;
    EXPECT_FALSE(OpeningSpeech(game.state()));
}

// A gatekeeper passes when GameLevel already reaches their level, or when a party slot holds a
// chicken of rankNeeded. For Ray it must be type 4 instead. A pass raises GameLevel to that level.
// For example, Ken at GameLevel 4 with a rank 6 chicken gets the hint; a rank 7 chicken in slot 2
// passes and sets level 5.
TEST(Townsfolk, GatekeepersPassOrHint) {
    struct Case {
        const char* name;
        int area, x, y;
        int level;
        int rankNeeded; // 0: a Sky chicken instead
        const char* pass;
        const char* hint;
    };
    const Case cases[] = {
        {"Justin", 0, 17, 15, 1, 2, "Hey, you're alright man.",
         "Come back when your chicken is at least level 2"},
        {"Tommy", 0, 34, 24, 2, 3, "Youre pretty good, I didn't expect you to make this far",
         "If you want to get in the plains tournament"},
        {"Linda", 7, 16, 10, 3, 5, "Alright cool.  You can enter the forest tournament from now on.",
         "If you want to enter the forest tournament, I'll show you how."},
        {"Ray", 0, 16, 15, 4, 0, "You got some talent kid.", "Hey...Hey..over here."},
        {"Ken", 0, 5, 13, 5, 7, "You're doing pretty good.", "Your chicken is too weak"},
        {"Ron", 7, 19, 10, 6, 9, "The final two tournaments await you.",
         "If you want to get into the final two tournaments"},
    };
    const int portraits[] = {31, 27, 30, 23, 20, 18};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Townsperson* who = TownspersonAt(c.area, c.x, c.y);
        ASSERT_NE(who, nullptr);
        EXPECT_EQ(QLatin1String(who->name), QLatin1String(c.name));
        EXPECT_EQ(who->portrait, portraits[i++]);
        // Each gatekeeper stands only in their own area. The same tile in the other area (0 and 7
        // swap) holds no one.
        EXPECT_EQ(TownspersonAt(c.area == 0 ? 7 : 0, c.x, c.y), nullptr);
        const QString pass = QString::fromUtf8(c.pass);
        const QString hint = QString::fromUtf8(c.hint);

        // Just short of the condition, even at the level below: the hint, level kept.
        TestGame game;
        GameState& s = game.state();
        s.GameLevel = static_cast<byte_t>(c.level - 1);
        // For Ray the failing chicken is a rank 9 of type 1, so a high rank alone does not pass
        // his Sky check.
        FillSlot(s, 0, c.rankNeeded ? c.rankNeeded - 1 : 9, 1);
        Speech said = TalkTo(s, *who);
        EXPECT_TRUE(said.text.startsWith(hint)) << said.text.toStdString();
        EXPECT_EQ(said.speaker, QLatin1String(c.name));
        EXPECT_EQ(s.GameLevel, c.level - 1);

        // The condition met by the last slot of the party.
        FillSlot(s, 1, 1, 1);
        // Slot 2 is the last slot and slot 1 is weaker, so the pass shows the whole party is
        // searched, not only slot 0.
        FillSlot(s, 2, c.rankNeeded ? c.rankNeeded : 1, c.rankNeeded ? 1 : 4);
        said = TalkTo(s, *who);
        EXPECT_TRUE(said.text.startsWith(pass)) << said.text.toStdString();
        EXPECT_EQ(s.GameLevel, c.level);

        // The level alone passes, with no chickens at all; a higher level is never lowered.
        TestGame bare;
        bare.state().GameLevel = static_cast<byte_t>(c.level);
        EXPECT_TRUE(TalkTo(bare.state(), *who).text.startsWith(pass));
        bare.state().GameLevel = 7;
        EXPECT_TRUE(TalkTo(bare.state(), *who).text.startsWith(pass));
        EXPECT_EQ(bare.state().GameLevel, 7);
    }
}

// Ron with a rank 9 chicken lifts GameLevel from 0 straight to 6. Justin afterwards passes on the
// level and does not lower it.
TEST(Townsfolk, LevelsJumpAtOnce) {
    TestGame game;
    GameState& s = game.state();
    FillSlot(s, 0, 9, 2);
    TalkTo(s, *TownspersonAt(7, 19, 10));
    EXPECT_EQ(s.GameLevel, 6);
    TalkTo(s, *TownspersonAt(0, 17, 15)); // Justin after Ron
    EXPECT_EQ(s.GameLevel, 6);
}

// Slot 1 has type 4 and rank 9 but power 0. Neither Ray's nor Ron's check counts it, so both give
// hints and GameLevel stays 0.
TEST(Townsfolk, AnEmptySlotsLeftoversDoNotCount) {
    TestGame game;
    GameState& s = game.state();
    s.ChickenType[1] = 4; // power 0: no chicken, whatever a hand-edited save left behind
    s.ChickenRank[1] = 9;
    EXPECT_TRUE(
        TalkTo(s, *TownspersonAt(0, 16, 15)).text.startsWith(QStringLiteral("Hey...Hey..over here.")));
    EXPECT_TRUE(TalkTo(s, *TownspersonAt(7, 19, 10)).text.startsWith(QStringLiteral("If you want")));
    EXPECT_EQ(s.GameLevel, 0);
}

// These speakers ignore the game state and never change GameLevel. (4, 22), the tile where the
// walk saw step 13, holds no townsperson.
TEST(Townsfolk, OthersAlwaysSayTheirOneSpeech) {
    struct Case {
        const char* name;
        int x, y, portrait;
        const char* opening;
    };
    const Case cases[] = {
        {"Tony", 22, 21, 0, "Welcome to the slaughterhouse."},
        {"Clarissa", 14, 21, 12, "Welcome to the snack shop."},
        {"Craig", 8, 7, 32, "Hi there, welcome to the inn."},
    };
    for (const Case& c : cases) {
        TestGame game;
        const Townsperson* who = TownspersonAt(0, c.x, c.y);
        ASSERT_NE(who, nullptr) << c.name;
        const Speech said = TalkTo(game.state(), *who);
        EXPECT_EQ(said.speaker, QLatin1String(c.name));
        EXPECT_EQ(said.portrait, c.portrait);
        EXPECT_TRUE(said.text.startsWith(QLatin1String(c.opening)));
        EXPECT_EQ(game.state().GameLevel, 0);
    }
    EXPECT_EQ(TownspersonAt(0, 4, 22), nullptr);
}

namespace {

// Lays `text` out word-wrapped in a label of `width` x `height` and reports whether it is cut.
bool Fits(const QFont& font, int width, int height, const QString& text, QRect* used) {
    // The layout height of 10000 lets the bounding rectangle grow with the text. Only afterwards
    // is it compared with the label's real size.
    const QFontMetrics metrics(font);
    *used = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                 text);
    return used->width() <= width && used->height() <= height;
}

// Collects each spoken text: the opening speech per roster trainer, tutorial speeches that have
// text, ability speeches, and each townsperson's pass text plus any hint. It also adds fixed
// lines, with six capital Ws as a wide sample name before kNewLevelSuffix.
std::vector<QString> EverySpeech() {
    std::vector<QString> all;
    for (const TrainerInfo& t : kRoster) {
        all.push_back(QStringLiteral("Hello.  I'm ") + QLatin1String(t.name) +
                      QLatin1String(kOpeningSpeechTail));
    }
    for (const TutorialSpeech& t : kTutorialSpeeches) {
        if (t.text) {
            all.push_back(QString::fromUtf8(t.text));
        }
    }
    for (const TrainerAbilitySpeech& a : kTrainerAbilitySpeeches) {
        all.push_back(QString::fromUtf8(a.text));
    }
    for (const Townsperson& t : kTownsfolk) {
        all.push_back(QString::fromUtf8(t.passText));
        if (t.hintText) {
            all.push_back(QString::fromUtf8(t.hintText));
        }
    }
    all.push_back(kNoRoomLine);
    all.push_back(QStringLiteral("We caught the Arctic chicken!  Do we want to keep it?"));
    all.push_back(kTownChampionLine);
    all.push_back(QStringLiteral("WWWWWW") + kNewLevelSuffix);
    return all;
}

} // namespace

TEST(StoryTexts, EverySpeechFitsTheDialogueLabel) {
    const QFont font = GameFont(QStringLiteral("Arial"), 12);
    // The answers sit inside the label's bottom right corner, so a speech keeps to three lines.
    // Three lines end well before a fourth line would.
    const int threeLines = QFontMetrics(font).lineSpacing() * 7 / 2;
    for (const QString& text : EverySpeech()) {
        QRect used;
        // The dialogue label is 593 by 81, laid out in the same font the game builds with
        // GameFont.
        EXPECT_TRUE(Fits(font, 593, 81, text, &used))
            << used.width() << " x " << used.height() << ": " << text.toStdString();
        EXPECT_LE(used.height(), threeLines) << text.toStdString();
    }
}

TEST(StoryTexts, TheCheckCatchesATextTooLong) {
    const QFont font = GameFont(QStringLiteral("Arial"), 12);
    QRect used;
    // The first tutorial speech written twice must fail, showing that Fits can report a cut text.
    EXPECT_FALSE(Fits(font, 593, 81, QString::fromUtf8(kTutorialSpeeches[0].text).repeated(2), &used));
}

TEST(StoryTexts, EveryBiographyFitsItsLabel) {
    const QFont font = GameFont(QStringLiteral("Arial"), 9.75, true);
    for (const char* bio : kBiographies) {
        QRect used;
        // Biographies use a smaller label, 348 by 109, with their own font settings.
        EXPECT_TRUE(Fits(font, 348, 109, QString::fromUtf8(bio), &used))
            << used.width() << " x " << used.height() << ": " << bio;
    }
}

namespace {
// Returns the first tutorial speech with text for that step, or an empty QString, so a missing
// step makes every contains check below fail.
QString StepText(int step) {
    for (const TutorialSpeech& t : kTutorialSpeeches) {
        if (t.step == step && t.text) {
            return QString::fromUtf8(t.text);
        }
    }
    return {};
}
QString AbilityText(const char* trainer) {
    for (const TrainerAbilitySpeech& a : kTrainerAbilitySpeeches) {
        if (QLatin1String(a.trainer) == QLatin1String(trainer)) {
            return QString::fromUtf8(a.text);
        }
    }
    return {};
}
} // namespace

// Each speech that quotes a number is checked against the constant the rules use. For example,
// changing snackHeal without editing steps 15 and 31 fails here. FightBonusFor(0) is the baseline
// the trainer bonuses are compared with.
TEST(StoryTexts, NumbersTheTrainerStatesAreTheFightRules) {
    const TrainerFightBonus& plain = FightBonusFor(0);
    EXPECT_TRUE(StepText(31).contains(QStringLiteral("heals %1 HP").arg(plain.snackHeal)));
    EXPECT_TRUE(StepText(15).contains(QStringLiteral("heals %1 HP").arg(plain.snackHeal)));
    EXPECT_TRUE(StepText(24).contains(
        QStringLiteral("starts at %1 and goes up by %2").arg(50).arg(plain.behaviorGain)));
    EXPECT_TRUE(AbilityText("Marlee").contains(QStringLiteral("heal %1 HP instead of %2")
                                                   .arg(FightBonusFor(Pic::Marlee).snackHeal)
                                                   .arg(plain.snackHeal)));
    EXPECT_TRUE(AbilityText("Paula").contains(
        QStringLiteral("%1 behavior points less").arg(FightBonusFor(Pic::Paula).specialDiscount)));
    EXPECT_TRUE(AbilityText("Jo").contains(QStringLiteral("gain %1 behavior points instead of %2")
                                               .arg(FightBonusFor(Pic::Jo).behaviorGain)
                                               .arg(plain.behaviorGain)));
    EXPECT_TRUE(AbilityText("Ryu").contains(
        QStringLiteral("another +%1 armor").arg(FightBonusFor(Pic::Ryu).guardArmor)));
    EXPECT_TRUE(
        AbilityText("Kan").contains(QStringLiteral("+%1 attack").arg(FightBonusFor(Pic::Kan).attack)));
    EXPECT_TRUE(
        AbilityText("Nina").contains(QStringLiteral("+%1 armor").arg(FightBonusFor(Pic::Nina).armor)));
    EXPECT_TRUE(FightBonusFor(Pic::Frank).nature);
    // Step 30: Block free, Jump and Sneak, Freeze and Flame, Regen.
    const QString specials = StepText(30);
    // Block costs nothing. Jump shares Sneak's cost (indices 3 and 4) and Freeze shares Flame's (1
    // and 5), so one number in the speech covers each pair.
    EXPECT_EQ(kSpecialCost[0], 0);
    EXPECT_TRUE(specials.contains(QStringLiteral("Sneak cost %1 behavior").arg(kSpecialCost[4])));
    EXPECT_EQ(kSpecialCost[3], kSpecialCost[4]);
    EXPECT_TRUE(specials.contains(QStringLiteral("Flame %1").arg(kSpecialCost[5])));
    EXPECT_EQ(kSpecialCost[1], kSpecialCost[5]);
    EXPECT_TRUE(specials.contains(QStringLiteral("Regen %1").arg(kSpecialCost[2])));
    // The experience cap of the easy tournaments and the Desert's cash.
    EXPECT_TRUE(StepText(14).contains(QStringLiteral("$%1 a win in the Desert").arg(kStageRewards[0].cash)));
    // The naming rule as the input box enforces it.
    EXPECT_TRUE(StepText(9).contains(QStringLiteral("up to %1 letters").arg(kMaxChickenName)));
}
