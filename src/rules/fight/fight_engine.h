#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "platform/sim_clock.h"
#include "rules/core/game_state.h"

struct GameContext;
class FightEngine;

enum class Side { Hero, Opponent };
enum class FightOutcome { None, Won, Lost };

namespace Command {
constexpr int Attack = 0;
constexpr int Defend = 1;
constexpr int Special = 2;
constexpr int Snack = 3;
constexpr int Count = 4;
} // namespace Command

// What the computer opponent (or a test) can make the opponent do on its full bar.
enum class OpponentAction { Snack, Special, Attack, Defend };

// Behavior cost of each type's special, index = type - 1 (Block, Freeze, Regen, Jump, Sneak, Flame).
inline constexpr std::array<int, 6> kSpecialCost{0, 10, 18, 8, 8, 10};

// What a trainer changes in a fight. The opponent of a fight against the computer has no trainer bonuses.
struct TrainerFightBonus {
    byte_t pic;
    int attack = 0;          // effective attack
    int armor = 0;           // effective armor
    bool nature = false;     // +1 attack and +1 armor while the chicken's type is Stage + 1
    int guardArmor = 0;      // further armor while guarding
    int behaviorGain = 2;    // behavior points each time the bar fills
    int refusalAbove = 50;   // a misbehaving chicken refuses when rand(1..100) exceeds this
    int snackHeal = 8;       // HP a snack gives
    int specialDiscount = 0; // less behavior for every special that costs some
};

// The trainer's bonuses by picture index; a trainer without any gets the plain rules.
const TrainerFightBonus& FightBonusFor(int trainerPic);

constexpr int kSpeedBarFull = 10;
constexpr int kBehaviorMax = 100;
constexpr int kGuardInterval = 800;
constexpr int kRegenInterval = 1200;
constexpr int kOutcomeDelay = 3000;

// What the message line says; the screen words it. Numbers and names come from the game state.
enum class FightLine : std::uint8_t {
    Wham,
    Miss,
    Refuses,
    Won,
    Lost,
    Died,
    UsedSnack,
    NoSnackNeeded,
    OutOfSnacks,
    SpecialsNotAllowed,
    WontListen,
    CannotRegenerate,
    OpponentUsedSnack, // the opponent's trainer, by name
};

// The word a guard indicator shows: the form's own word until a guard first goes off, then the plain
// one, or Regen while regenerating. A raised guard keeps the word it had.
enum class GuardLabel : std::uint8_t { Initial, Defend, Regen };

// One side's fight-time values that the screen keeps (bars, guard, effective ratings).
struct Fighter {
    int speedBar = 0;
    int behavior = 50;
    bool guardOn = false;
    GuardLabel guardLabel = GuardLabel::Initial;
    TickTimer timer;
    // Effective ratings of the most recent refresh; every damage roll uses these.
    int attack = 0;
    int armor = 0;
    // Behavior's change to the attack: +1, +2, -1, or 0 (label hidden).
    int behaviorModifier = 0;
};

// What the refresh puts on screen: the HP bars and numbers, behavior numbers, snack counter and ratings.
struct FightDisplay {
    int heroHP = 0;
    int heroMaxHP = 0;
    int opponentHP = 0;
    int opponentMaxHP = 0;
    int heroBehavior = 0;
    int opponentBehavior = 0;
    int snacks = 0;
    int heroAttack = 0;
    int heroArmor = 0;
    int opponentAttack = 0;
    int opponentArmor = 0;
    int heroModifier = 0;
    int opponentModifier = 0;
};

// Everything the fight shows comes out through here; the engine never touches a widget.
class FightListener {
public:
    virtual ~FightListener() = default;
    // The message line.
    virtual void say(FightLine) {}
    virtual void refreshed(const FightDisplay&) {}
    virtual void speedBarChanged(Side, int) {}
    virtual void guardChanged(Side, bool /*on*/, GuardLabel) {}
    // A new interval restarts a running timer; a stopped timer starts from a full interval.
    virtual void timerChanged(Side, TickTimer) {}
    // The selected command in red and the others white; -1 makes all four white.
    virtual void commandsHighlighted(int) {}
    // The win or death check decided the fight: the outcome timer starts and the walking stops.
    virtual void fightDecided(FightOutcome) {}
    // The opponent's taunt came from the other machine (the computer's taunts are the screen's own).
    virtual void opponentTaunted(const QString&) {}
};

// The guards a side can raise, numbered as the networked fight sends them; BarFull is the guard going off
// as the bar fills.
enum class GuardKind { Defend = 1, Block = 2, Regen = 3, BarFull = 4 };

// Hero events the other side may need to hear about. A computer opponent ignores them; a networked one
// turns them into messages.
enum class HeroNews {
    SpeedBar, // value: the bar after a tick
    BarFull,  // the guard went off as the bar filled
    Behavior, // value: behavior after it grew
    GuardOn,  // value: the GuardKind (Defend also for Jump, Block, Regen)
    Freeze,   // the hero froze the opponent
    Flame,    // the hero's Flame took the opponent's guard away
    HP,       // value: HeroHP after a snack or at the start of Regen
};

// The other side of the fight. The computer opponent lives in this process and ticks here; an opponent on
// another machine would receive the hero's blows as messages and send its own bars and guard back.
class Opponent {
public:
    virtual ~Opponent() = default;
    // The hero's blow lands with this damage (0 for a miss).
    virtual void takeBlow(FightEngine& fight, int damage) = 0;
    // Whether the opponent's HP is known here, so the win is checked right after each hero command.
    virtual bool decidesWinHere() const = 0;
    // Whether the opponent's bar ticks on this machine.
    virtual bool ticksHere() const = 0;
    virtual void tick(FightEngine&) {}
    virtual void heroNews(FightEngine&, HeroNews, int /*value*/) {}
    // Whether the opponent follows the hero's bar tick by tick (a peer does; the computer does not).
    virtual bool hearsHeroTicks() const { return true; }
    // Whether its own ticks, outside Regen and short of a full bar, do nothing but raise its bar (the
    // computer's do; a peer's bar is the peer's business).
    virtual bool ticksQuietly() const { return false; }
};

// Rule differences of the networked fight, off for a fight against the computer.
struct FightVariant {
    // The Regen gain is tested first on every tick, also after a refusal.
    bool regenBeforeBar = false;
    // A rank-20 hero ticks at this interval (0: the speed formula for every rank).
    int rank20Interval = 0;
    // The opponent's trainer gives it the bonuses a hero's trainer gives.
    bool opponentTrainerBonuses = false;
    // The hero starts at full max HP instead of the slot's HP.
    bool startAtFullHP = false;
};

// The rules of one duel between the hero (slot ActiveChicken) and the opponent block of the game state.
class FightEngine {
public:
    FightEngine(GameContext& ctx, FightListener& listener, Opponent& opponent, FightVariant variant = {});

    // Loads the fight: HP, behavior, refresh, intervals, both tick timers running.
    void start();

    // The hero's timer fired (does nothing while it is stopped).
    void heroTick();
    // The opponent's timer fired (does nothing while it is stopped).
    void opponentTick();

    // Command choice and execution.
    int selectedCommand() const { return selected_; }
    void selectCommand(int command);
    void selectNext();
    void selectPrevious();
    // The hero's bar is full: its timer waits for a command (also once the fight is decided).
    bool heroWaiting() const { return !hero_.timer.running; }
    // True while the hero's bar is full and the fight is undecided.
    bool canCommand() const;
    // Carries out the selected command; false when no command is possible now.
    bool carryOut();

    // Escape: flips AutoAttack and returns the new setting; switched on while the hero waits, it attacks.
    bool toggleAutoAttack();
    // Shift+Q: in arcade mode the opponent drops to 0 HP and the fight is won. False in story mode.
    bool winAtOnce();

    // How many of a side's coming ticks do nothing but raise its bar (no draw, no news, no fill).
    int quietTicks(Side side) const;
    // Fires `count` ticks of `side` known to be quiet: only the bar rises, reported once.
    void skipQuietTicks(Side side, int count);

    // The refresh: floors OppHP, recomputes the effective ratings and reports the display.
    void refresh();
    // Win check: OppHP at 0 or below ends the fight as a win.
    void winCheck();
    // A fight decided on the other machine's word: the hero's timer stops at interval 0, the message line
    // says `line` and the outcome is reported. Nothing happens once the fight is decided.
    void endFight(FightOutcome outcome, FightLine line);

    // Opponent side, used by the computer opponent and by whatever carries a remote opponent.
    void opponentActs(OpponentAction action);
    // Subtracts an opponent's damage from HeroHP (never below 0), runs the death check, plays a hit sound.
    void damageHero(int damage, bool sayWham = true);
    // A blow the other machine dealt (0: a miss), by the two-player rules: HeroHP falls, below 1 the fight
    // is lost on the spot ("You have lost the fight!"); the miss or hit sound follows the HP bar, which still
    // shows the value before the blow. Returns the new HeroHP, which the peer is told.
    int peerHit(int damage);
    void setSpeedBar(Side side, int value);
    void setGuard(Side side, bool on, GuardLabel label);
    void guardOff(Side side) { setGuard(side, false, GuardLabel::Defend); }
    void setInterval(Side side, int interval);
    void startTimer(Side side);
    void stopTimer(Side side);
    // Adds 1 twice (three times for a hero led by Jo or Myst), each only below 100.
    void raiseBehavior(Side side);
    void setBehavior(Side side, int value);
    // A side's normal tick interval and the interval of its speed alone (what Freeze doubles).
    int normalInterval(Side side) const;
    int speedInterval(Side side) const;

    void say(FightLine line);
    void opponentTaunts(const QString& text);

    const Fighter& hero() const { return hero_; }
    const Fighter& opponent() const { return opponent_; }
    const Fighter& fighter(Side side) const { return side == Side::Hero ? hero_ : opponent_; }
    bool heroBlockActive() const { return heroBlockActive_; }
    int startHP() const { return startHP_; }
    int slot() const { return slot_; }
    FightOutcome outcome() const { return outcome_; }
    const FightDisplay& display() const { return display_; }
    int specialCost() const;
    GameState& state();
    GameContext& context() { return ctx_; }
    const FightVariant& variant() const { return variant_; }

private:
    Fighter& side(Side s) { return s == Side::Hero ? hero_ : opponent_; }
    void heroRegenTick();
    bool heroSpecial();
    // rand(1..attack); an attack below 1 still rolls a die of one face.
    int damageDie(int attack);
    void deathCheck(bool sayWham);
    void decide(FightOutcome outcome);

    GameContext& ctx_;
    FightListener& listener_;
    Opponent& opponentSide_;
    FightVariant variant_;
    int slot_ = 0;
    Fighter hero_;
    Fighter opponent_;
    bool heroBlockActive_ = false;
    int startHP_ = 0;
    int selected_ = Command::Attack;
    FightOutcome outcome_ = FightOutcome::None;
    FightDisplay display_;
};

// The interval of a speed: 790 - 10 x speed ms, never below the 10 ms that speed 78 gives.
int TickIntervalForSpeed(int speed);
