/*
 * Holds the rules behind the area list, the tournament list and the chicken chooser. GameLevel
 * decides which areas and tournaments are unlocked, and list cursors wrap around. Choosing an area
 * moves the hero to a fixed start, and for wild areas it also moves the wild chicken. The
 * tournament cursor lives in Stage, which EnterTournament reads. The chooser sets ActiveChicken
 * before healing or the tournament list opens.
 */
#include "rules/world/tournaments.h"

#include "rules/fight/fight_outcome.h"
#include "rules/world/town_services.h"

namespace {
constexpr int kLastWildIndex = 5;
constexpr byte_t kTownAreaId = 0;
constexpr byte_t kGroundFloorAreaId = 7;
constexpr byte_t kTownStartX = 4, kTownStartY = 22;
constexpr byte_t kWildStart = 1;
constexpr int kTownTitleWonLevel = 7;

// Modulo that stays non-negative: wrap(-1, 7) is ((-1 % 7) + 7) % 7 = 6, so stepping left from the
// first entry lands on the last.
int wrap(int value, int count) {
    return ((value % count) + count) % count;
}
} // namespace

bool AreaOpen(int gameLevel, int index) {
    // The town entry is open at any level. Wild entry i needs GameLevel of at least i: index 0 is
    // always open, index 3 opens at GameLevel 3.
    return index == kTownAreaIndex || (index >= 0 && index <= kLastWildIndex && gameLevel >= index);
}

bool TournamentOpen(int gameLevel, int stage) {
    // Stage n needs GameLevel of at least n, so GameLevel 2 opens stages 0 to 2.
    if (stage < 0 || stage >= kTournamentCount || gameLevel < stage) {
        return false;
    }
    // Once the town title is won it stays won: fighting for it again would take GameLevel back to 7.
    return !(stage == kTownStage && gameLevel >= kTownTitleWonLevel);
}

AreaView ShowArea(const GameState& s, int index) {
    const AreaChoice& a = kAreaChoices.at(index);
    AreaView view;
    view.name = QString::fromLatin1(a.name);
    view.typeCaption = QString::fromLatin1(a.typeCaption);
    view.rarity = QString::fromLatin1(a.rarity);
    view.picture = index;
    view.locked = !AreaOpen(s.GameLevel, index);
    return view;
}

int StepArea(int index, int delta) {
    return wrap(index + delta, int(kAreaChoices.size()));
}

AreaMove ChooseArea(GameState& s, int index) {
    if (index < 0 || index >= int(kAreaChoices.size()) || !AreaOpen(s.GameLevel, index)) {
        return AreaMove::Nothing;
    }
    const AreaChoice& a = kAreaChoices[index];
    const bool town = index == kTownAreaIndex;
    // Choosing the town while in area 7 also counts as staying, so the hero is not moved to the
    // town start.
    if (s.AreaId == a.mapId || (town && s.AreaId == kGroundFloorAreaId)) {
        return AreaMove::Stay;
    }
    s.AreaId = a.mapId;
    s.MusicTrack = a.music;
    if (town) {
        s.HeroX = kTownStartX;
        s.HeroY = kTownStartY;
        return AreaMove::EnterTown;
    }
    // The hero and the wild chicken, both its position and its shown position, all start on cell
    // (1, 1).
    s.HeroX = kWildStart;
    s.HeroY = kWildStart;
    s.WildChickenX = kWildStart;
    s.WildChickenY = kWildStart;
    s.WildChickenViewX = kWildStart;
    s.WildChickenViewY = kWildStart;
    return AreaMove::EnterWild;
}

TournamentView ShowTournament(const GameState& s, int stage) {
    TournamentView view;
    if (stage < 0 || stage >= kTournamentCount) {
        view.locked = true;
        return view;
    }
    // For the payout preview, an ActiveChicken outside the slots falls back to slot 0.
    const int slot = s.ActiveChicken < kSlotCount ? s.ActiveChicken : 0;
    const Payout pay = WinPayout(s, stage, slot);
    view.name = QString::fromLatin1(kStageNames[stage]);
    view.experience = QString::number(pay.experience);
    view.cash = QLatin1Char('$') + QString::number(pay.cash);
    view.description = QString::fromLatin1(kTournamentDescriptions[stage]);
    view.picture = stage;
    view.locked = !TournamentOpen(s.GameLevel, stage);
    return view;
}

int OpenTournamentList(GameState& s) {
    // Resets an out-of-range cursor to the first tournament before it is shown or stepped.
    if (s.Stage >= kTournamentCount) {
        s.Stage = 0;
    }
    return s.Stage;
}

void StepTournament(GameState& s, int delta) {
    s.Stage = static_cast<byte_t>(wrap(OpenTournamentList(s) + delta, kTournamentCount));
}

TournamentEntry EnterTournament(GameState& s) {
    if (!TournamentOpen(s.GameLevel, s.Stage)) {
        return TournamentEntry::Nothing;
    }
    if (s.Stage != kTownStage && s.Stage != kFinalStage) {
        return TournamentEntry::Fight;
    }
    // The scene before each of the two fights is the stage's own (6 before the town's, 7 before the final).
    s.SceneLevel = s.Stage;
    return TournamentEntry::CutsceneThenFight;
}

QString ChooserTitle(const GameState& s) {
    return s.ChoosePurpose == ChooserPurpose::Healing ? kChooseHealingTitle : kChooseEntrantTitle;
}

ChooserStep ChooseCard(GameState& s, int option) {
    if (option == kChooserCancelOption) {
        return ChooserStep::Close;
    }
    if (option < 0 || option >= kSlotCount || !s.slotOccupied(option)) {
        return ChooserStep::Nothing;
    }
    if (s.ChoosePurpose == ChooserPurpose::Healing) {
        // A chicken already at full HP is refused before ActiveChicken changes.
        if (s.ChickenHP[option] == s.ChickenMaxHP[option]) {
            return ChooserStep::NoHealingNeeded;
        }
        s.ActiveChicken = static_cast<byte_t>(option);
        s.ChoosePurpose = ServicePurpose::Healing;
        return ChooserStep::OpenHealing;
    }
    // The pick is ignored for any purpose other than healing or a tournament.
    if (s.ChoosePurpose != ChooserPurpose::Tournament) {
        return ChooserStep::Nothing;
    }
    s.ActiveChicken = static_cast<byte_t>(option);
    return ChooserStep::OpenTournaments;
}
