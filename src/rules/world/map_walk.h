#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/folders.h"
#include "platform/sim_clock.h"
#include "rules/core/game_state.h"
#include "rules/world/map_tables.h"

class Random;

// The map's step timer: once a step is taken no other is accepted until the 135 ms timer fires.
struct StepLock {
    static constexpr int kIntervalMs = 135;
    TickTimer timer{false, kIntervalMs};
    bool running() const { return timer.running; }
    void start() { timer.running = true; }
    // The timer fired; it stops itself.
    void fire() { timer.running = false; }
};

// Facing 0 left, 1 up, 2 right, 3 down for the configured direction keys; nothing for any other key.
std::optional<int> FacingForKey(const GameState& state, int key);

struct StepResult {
    bool moved = false;       // the hero stands on a new cell
    bool areaChanged = false; // a door or stairs loaded another map
    bool door = false;
    bool jumped = false;
    std::vector<int> effects;   // sounds to play, in order
    std::optional<Place> place; // the place the hero arrived on
    QString failure;            // the other side's map could not be loaded; the hero stayed
};

// One step of the hero (keys 8 to 16 of the map's key handler without the clouds): faces the direction,
// wraps, refuses impassable tiles (turning without moving), goes through doors and stairs, plays the
// footstep, jumps between the upper floor's two cells, flips the walking frame, plays the door sound, and
// looks up the place trigger of the new cell. A map that cannot be loaded leaves area and position as
// they were.
StepResult StepHero(GameState& state, int facing, const Folders& folders, Random& random);

// The place at a cell of an area, if any.
std::optional<Place> PlaceAt(int area, int x, int y);

// What a place does when the hero arrives on it.
enum class PlaceAction {
    Talk,              // the townsperson speaks (dialogue rules)
    AskCommunityBoard, // yes/no question, then the community board
    SnackShop,
    ChickenChooser, // ChoosePurpose says what for
    ServiceScreen,  // ChoosePurpose says which service
    TournamentList,
    Message, // a line spoken by the player's trainer
};
struct PlaceOutcome {
    PlaceAction action;
    QString message; // for Message
};
// Sets ChoosePurpose and ActiveChicken as the place asks and says what to open.
PlaceOutcome ArriveAtPlace(GameState& state, Place place);

// F5: the save screen opens only in the town and its buildings.
bool CanSaveHere(const GameState& state);
inline constexpr char kOnlySaveInTown[] = "I can only save in town.";
inline constexpr char kNoChickenToHeal[] = "I dont have any chickens to heal.";
inline constexpr char kNoChickenForTournament[] =
    "I need to catch a chicken before I can enter a tournament.";
