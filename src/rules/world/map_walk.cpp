/*
 * Moves the hero one cell and works out what the arrival means. FacingForKey turns a key into a
 * facing; StepHero tests the destination, switches area through LoadArea on doors and stairs,
 * rolls everything back if the load fails, applies the upper floor's jump and collects step
 * sounds. PlaceAt finds the place the hero lands on, and ArriveAtPlace picks the screen for it,
 * setting ChoosePurpose and ActiveChicken as that screen needs.
 */
#include "rules/world/map_walk.h"

#include "rules/core/sound.h"
#include "rules/world/map_area.h"
#include "rules/world/map_file.h"

namespace {
struct Offset {
    int dx, dy;
};
// Index = facing: left, up, right, down.
constexpr std::array<Offset, 4> kStepOffsets{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};

constexpr int kJumpEffect = 12;

bool isStairs(int tile) {
    return tile == TileId::StairsUp || tile == TileId::StairsDown;
}
} // namespace

// Keys are tried left, up, right, down, so if two directions share a key the earlier one wins.
std::optional<int> FacingForKey(const GameState& state, int key) {
    if (key == state.KeyLeft) {
        return 0;
    }
    if (key == state.KeyUp) {
        return 1;
    }
    if (key == state.KeyRight) {
        return 2;
    }
    if (key == state.KeyDown) {
        return 3;
    }
    return std::nullopt;
}

StepResult StepHero(GameState& state, int facing, const Folders& folders, Random& random) {
    StepResult result;
    // An out-of-range facing leaves the state untouched and reports no move.
    if (facing < 0 || facing > 3) {
        return result;
    }
    // Facing is set before the passability test, so a bump still turns the hero.
    state.HeroFacing = static_cast<byte_t>(facing);
    const Offset d = kStepOffsets[static_cast<std::size_t>(facing)];
    const int x = WrapColumn(state.HeroX + d.dx);
    const int y = WrapRow(state.HeroY + d.dy);
    const int tile = state.mapCell(x, y);
    if (IsImpassable(tile)) {
        return result;
    }

    // The old cell and area are kept to undo the step if the next map cannot be loaded.
    const byte_t fromX = state.HeroX;
    const byte_t fromY = state.HeroY;
    const byte_t fromArea = state.AreaId;
    state.HeroX = static_cast<byte_t>(x);
    state.HeroY = static_cast<byte_t>(y);
    result.door = tile == TileId::Door;
    if (result.door || isStairs(tile)) {
        if (result.door) {
            // A door toggles town and ground floor; stairs of either kind send the ground floor up
            // and any other area to the ground floor.
            state.AreaId = state.AreaId == Area::Town ? Area::GroundFloor : Area::Town;
        } else {
            state.AreaId = state.AreaId == Area::GroundFloor ? Area::UpperFloor : Area::GroundFloor;
        }
        // The new area and the destination coordinates are already in the state when the load
        // runs.
        const AreaLoad load = LoadArea(state, folders, random);
        // On failure the step is undone completely, so the hero stays on the old map and the
        // screen only shows the message.
        if (!load.ok) {
            state.HeroX = fromX;
            state.HeroY = fromY;
            state.AreaId = fromArea;
            result.door = false;
            result.failure = load.message;
            return result;
        }
        result.areaChanged = true;
    }
    result.moved = true;
    // The step sound is chosen from HeroStep before it flips, so the two sounds alternate with the
    // walking frame.
    result.effects.push_back(state.HeroStep == 0 ? Effect::StepA : Effect::StepB);

    // The jump applies after the move: stepping onto (15, 12) on the upper floor lands the hero on
    // (5, 3), and the reverse. The jump sound comes before the door sound.
    if (state.AreaId == kJumpPair.area) {
        if (state.HeroX == kJumpPair.ax && state.HeroY == kJumpPair.ay) {
            state.HeroX = kJumpPair.bx;
            state.HeroY = kJumpPair.by;
            result.jumped = true;
        } else if (state.HeroX == kJumpPair.bx && state.HeroY == kJumpPair.by) {
            state.HeroX = kJumpPair.ax;
            state.HeroY = kJumpPair.ay;
            result.jumped = true;
        }
        if (result.jumped) {
            result.effects.push_back(kJumpEffect);
        }
    }
    state.HeroStep = state.HeroStep == 0 ? 1 : 0;
    if (result.door) {
        result.effects.push_back(Effect::Door);
    }
    // The place is looked up at the final cell, after any jump.
    result.place = PlaceAt(state.AreaId, state.HeroX, state.HeroY);
    return result;
}

// Returns the first matching row; the table has no two rows on one cell.
std::optional<Place> PlaceAt(int area, int x, int y) {
    for (const PlaceCell& cell : kPlaceCells) {
        if (cell.area == area && cell.x == x && cell.y == y) {
            return cell.place;
        }
    }
    return std::nullopt;
}

// Healing and the tournament desk open the chicken chooser only when a second slot is occupied;
// with only slot 0 filled they pick it directly, and with slot 0 empty they show a message. Every
// trainer falls through to Talk.
PlaceOutcome ArriveAtPlace(GameState& state, Place place) {
    switch (place) {
    case Place::CommunityBoard:
        return {PlaceAction::AskCommunityBoard, {}};
    case Place::SnackShop:
        return {PlaceAction::SnackShop, {}};
    case Place::Healing:
        if (!state.slotOccupied(0)) {
            return {PlaceAction::Message, QString::fromLatin1(kNoChickenToHeal)};
        }
        if (state.slotOccupied(1)) {
            state.ChoosePurpose = 2;
            return {PlaceAction::ChickenChooser, {}};
        }
        state.ActiveChicken = 0;
        state.ChoosePurpose = 4;
        return {PlaceAction::ServiceScreen, {}};
    case Place::Slaughterhouse:
        state.ChoosePurpose = 1;
        return {PlaceAction::ServiceScreen, {}};
    case Place::TournamentDesk:
        if (!state.slotOccupied(0)) {
            return {PlaceAction::Message, QString::fromLatin1(kNoChickenForTournament)};
        }
        if (state.slotOccupied(1)) {
            state.ChoosePurpose = 1;
            return {PlaceAction::ChickenChooser, {}};
        }
        state.ActiveChicken = 0;
        return {PlaceAction::TournamentList, {}};
    case Place::AttackTraining:
        state.ChoosePurpose = 2;
        return {PlaceAction::ServiceScreen, {}};
    case Place::DefenseTraining:
        state.ChoosePurpose = 3;
        return {PlaceAction::ServiceScreen, {}};
    case Place::Ken:
    case Place::Ray:
    case Place::Justin:
    case Place::Tommy:
    case Place::Tony:
    case Place::Clarissa:
    case Place::Craig:
    case Place::Linda:
    case Place::Ron:
        break;
    }
    return {PlaceAction::Talk, {}};
}

// Only the town and the two building floors allow saving; wild areas never do.
bool CanSaveHere(const GameState& state) {
    return IsFileArea(state.AreaId);
}
