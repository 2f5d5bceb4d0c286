#pragma once

#include <QString>
#include <array>
#include <optional>

#include "platform/sim_clock.h"
#include "rules/core/game_state.h"

class Random;
class Dialogs;

// How wild chickens behave in one wild area; the chicken's type always equals the area id.
struct WildArea {
    byte_t area;
    int spawnThreshold; // a spawn tick draws 1..100 and a chicken comes out at this value or above
    int stepMs;         // interval of the chicken's random walk
};
inline constexpr std::array<WildArea, 6> kWildAreas{{
    {1, 30, 800}, // Desert
    {2, 40, 500}, // Arctic
    {3, 50, 300}, // Plains
    {4, 65, 300}, // Forest
    {5, 75, 200}, // Caves
    {6, 90, 100}, // Volcano
}};
constexpr int kSpawnTickMs = 5000;

// The wild area with this id; nothing for the town, the building floors or an unknown id.
std::optional<WildArea> WildAreaFor(int areaId);

// A freshly caught chicken of each type (index = type - 1), before the trainer's adjustment.
struct CaughtChicken {
    int maxHP, power, defense, speed, expNext, attack, armor;
};
inline constexpr std::array<CaughtChicken, 6> kCaughtChickens{{
    {4, 3, 4, 2, 8, 1, 0},  // Earth
    {4, 3, 3, 3, 10, 1, 0}, // Arctic
    {4, 2, 3, 4, 12, 2, 0}, // Aqua
    {4, 2, 3, 4, 10, 2, 1}, // Sky: caught weaker in power than its per-rank rates
    {4, 4, 2, 3, 8, 2, 1},  // Dark
    {4, 3, 3, 3, 12, 3, 1}, // Demon
}};

// The two timers of the map screen as the rules see them; the screen mirrors them onto real timers.
// A chicken is "out" exactly while chickenRunning is set.
struct WildChickenTimers {
    TickTimer spawn{true, kSpawnTickMs}; // tmrRandChicken
    TickTimer chicken;                   // tmrChicken
    bool chickenOut() const { return chicken.running; }
};

inline const QString kNoRoomLine =
    QStringLiteral("Sorry but I dont have room for this chicken.  Time to go to the slaughterhouse I guess.");
inline const QString kNameTitle = QStringLiteral("Name Chicken");
inline const QString kNamePrompt =
    QStringLiteral("Enter a new name for your chicken (6 char max, dont use any commas!): ");
constexpr int kMaxChickenName = 6;

// The spawn timer's tick: in a wild area a chicken may come out somewhere on the map.
void SpawnTick(GameState& s, Random& random, WildChickenTimers& timers);
// One step of the chicken's random walk; it walks through walls and wraps at the edges.
void ChickenStep(GameState& s, Random& random, WildChickenTimers& timers);

// What the hero's trainer says after catching: the no-room line, or the keep question.
struct CatchResult {
    QString text;
    bool question; // true: the keep question (yes/no)
};
// Run after each accepted hero step: the hero catches a chicken that is out on his cell.
std::optional<CatchResult> CatchCheck(GameState& s, WildChickenTimers& timers);

enum class NameRefusal { None, Empty, TooLong, Comma, LeadingQuote, Unreadable };
// Why a typed chicken name cannot be used (None when it can). A name of blanks only counts as empty; a
// leading double quote, a line break, a blank at either end or a character outside Latin-1 is refused too:
// the save file could not read any of them back.
NameRefusal CheckChickenName(const QString& name);
// What the name box says above its prompt when it asks again; empty for None.
QString NameRefusalText(NameRefusal refusal);
// Asks until an acceptable name is typed (cancelling counts as empty); each time it asks again, the box
// says why the last answer was refused.
QString AskChickenName(Dialogs& dialogs);

// The slot a kept chicken goes to: the lowest empty one; nothing when all three are full.
std::optional<int> KeepTargetSlot(const GameState& s);
// Fills `slot` with a freshly caught chicken of `type` for the player's trainer, at full health.
void FillCaughtChicken(GameState& s, int slot, int type, const QString& name);

// "(NO)" on the keep question: the chicken is released and the spawn timer runs again.
void ReleaseChicken(WildChickenTimers& timers);
// "(OK)" on the keep question, after the tutorial step: in a wild area and while the box still held the
// question, name the chicken and put it into the party. Returns a line to show instead (no room).
std::optional<QString> KeepChicken(GameState& s, Dialogs& dialogs, WildChickenTimers& timers);
