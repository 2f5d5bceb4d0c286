#pragma once

#include <QString>
#include <array>

#include "rules/core/game_state.h"
#include "rules/core/tables.h"

// One entry of the area list.
struct AreaChoice {
    const char* name;
    const char* typeCaption; // after "Type:"
    const char* rarity;
    byte_t mapId; // AreaId once there
    byte_t music;
};
// The list's order: the six wild areas, then the town. The picture is battle(index).
inline constexpr std::array<AreaChoice, 7> kAreaChoices{{
    {kAreaNames[1], kChickenTypes[0].name, kChickenTypes[0].rarity, 1, 17},
    {kAreaNames[2], kChickenTypes[1].name, kChickenTypes[1].rarity, 2, 17},
    {kAreaNames[3], kChickenTypes[2].name, kChickenTypes[2].rarity, 3, 17},
    {kAreaNames[4], kChickenTypes[3].name, kChickenTypes[3].rarity, 4, 17},
    {kAreaNames[5], kChickenTypes[4].name, kChickenTypes[4].rarity, 5, 17},
    {kAreaNames[6], kChickenTypes[5].name, kChickenTypes[5].rarity, 6, 17},
    {kAreaNames[0], "NA", "", 0, 3},
}};
constexpr int kTownAreaIndex = 6;
constexpr int kTournamentCount = 8; // Stage 0..7; rewards in kStageRewards

// Tournament descriptions by Stage.
inline constexpr std::array<const char*, kTournamentCount> kTournamentDescriptions{
    "The only place where beginners are allowed.  Its not the nicest area but hey, you gotta start "
    "somewhere.",
    "One of the easier tournaments to get into, its a good place to go when your starting out.",
    "A favorite among trainers due to its open space and terrain, its not long before many trainers enter.",
    "The terrain is tough, but its a gathering place for many skilled trainers.  Hope your good.",
    "One of the discreet tournaments, its run by a group of thugs and criminals.  They dont just let anybody "
    "in.",
    "If you got the guts, and the experience, you might be able to get in.  Just dont slip and fall.",
    "The local tournament in town, if you can beat this, then you will be sent to the castle.  Good luck!",
    "This is it, beat this tournament and you win.  Only the elite chicken trainers are allowed into this "
    "tournament.",
};

inline const QString kLockedCaption = QStringLiteral("UNVAILABLE");
inline const QString kAreaListTitle = QStringLiteral("Pick An Area");
inline const QString kTournamentListTitle = QStringLiteral("Pick A Tournament");
// Options of both lists.
inline const std::array<QString, 4> kListOptions{QStringLiteral("<---"), QStringLiteral("(OK)"),
                                                 QStringLiteral("--->"), QStringLiteral("(Return)")};
namespace ListOption {
constexpr int Previous = 0;
constexpr int Ok = 1;
constexpr int Next = 2;
constexpr int Return = 3;
} // namespace ListOption

// Area `index` of the list can be chosen: Town always, wild area n once GameLevel >= n.
bool AreaOpen(int gameLevel, int index);
// Tournament `stage` can be entered: GameLevel >= stage, and the town title only until it is won.
bool TournamentOpen(int gameLevel, int stage);

// What the area list shows for index 0..6.
struct AreaView {
    QString name, typeCaption, rarity;
    int picture = 0; // battle(picture)
    bool locked = false;
};
AreaView ShowArea(const GameState& s, int index);
// "<---" / "--->": the neighbouring index, wrapping around the seven entries.
int StepArea(int index, int delta);

// What "(OK)" on an area does.
enum class AreaMove {
    Nothing,   // locked
    Stay,      // already there: the list only closes
    EnterWild, // the new wild area is set: load it, start the wild chicken, play MusicTrack
    EnterTown, // the town is set: load it, play MusicTrack
};
// Sets AreaId, the hero's start, the wild chicken's start and MusicTrack for a move.
AreaMove ChooseArea(GameState& s, int index);

// What the tournament list shows for `stage` (0..7).
struct TournamentView {
    QString name, experience, cash, description;
    int picture = 0; // battle(picture)
    bool locked = false;
};
TournamentView ShowTournament(const GameState& s, int stage);
// The list opens on Stage; a stage beyond the tournaments (an arcade arena) opens it on the Desert.
int OpenTournamentList(GameState& s);
// "<---" / "--->": Stage moves, wrapping around the eight tournaments.
void StepTournament(GameState& s, int delta);

enum class TournamentEntry {
    Nothing,           // locked
    Fight,             // close the list and start the fight of Stage
    CutsceneThenFight, // the town and castle fights: the stage's story scene (SceneLevel) first
};
// A won game may fight the final again: its scene is still Myst's, never the ending.
TournamentEntry EnterTournament(GameState& s);

// The chicken chooser: ChoosePurpose 1 picks who enters a tournament, 2 who gets healed.
namespace ChooserPurpose {
constexpr byte_t Tournament = 1;
constexpr byte_t Healing = 2;
} // namespace ChooserPurpose
inline const QString kChooseEntrantTitle = QStringLiteral("Choose a chicken to enter...");
inline const QString kChooseHealingTitle = QStringLiteral("Which chicken needs healing?");
inline const QString kNoHealingNeededMessage = QStringLiteral("This chicken does not need any healing.");
inline const QString kChooserOkCaption = QStringLiteral("(OK)");
inline const QString kChooserCancelCaption = QStringLiteral("(Cancel)");
constexpr int kChooserCancelOption = 3;

QString ChooserTitle(const GameState& s);

enum class ChooserStep {
    Nothing,         // an empty card
    Close,           // "(Cancel)"
    OpenTournaments, // ActiveChicken set; the chooser closes, the tournament list opens
    NoHealingNeeded, // kNoHealingNeededMessage in a message box; the chooser stays open
    OpenHealing,     // ActiveChicken set, ChoosePurpose 4; the chooser closes, the healing center opens
};
ChooserStep ChooseCard(GameState& s, int option);
