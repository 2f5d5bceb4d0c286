/*
 * Runs one fight between the hero's chicken and an opponent. start() resets both Fighter records
 * and sets HP, behavior and timers. From then on, the hero's timer calls heroTick and the
 * opponent's timer calls opponentTick, and each tick fills a speed bar. On a full bar the hero
 * waits for carryOut, while the Opponent object acts for its side. refresh() recomputes both
 * sides' effective attack and armor from GameState, trainer bonuses, guards and behavior, and
 * damage code reads those cached values. Every visible change goes out through the FightListener.
 * Once an outcome is set it stays until the next start().
 */
#include "rules/fight/fight_engine.h"

#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/core/tables.h"

#include <algorithm>

namespace {
// One row per trainer picture; fields left unnamed keep their default member values.
constexpr std::array<TrainerFightBonus, 9> kTrainerFightBonuses{{
    {.pic = Pic::Frank, .nature = true},
    {.pic = Pic::Marlee, .snackHeal = 12},
    {.pic = Pic::Jo, .behaviorGain = 3, .refusalAbove = 25},
    {.pic = Pic::Kan, .attack = 1},
    {.pic = Pic::Ryu, .guardArmor = 2},
    {.pic = Pic::Paula, .specialDiscount = 2},
    {.pic = Pic::Myst, .attack = 1, .guardArmor = 2, .behaviorGain = 3, .refusalAbove = 25},
    {.pic = Pic::Nina, .armor = 1},
    {.pic = Pic::Custom, .attack = 1},
}};

// Returned for pictures absent from the table, and used for the opponent when
// opponentTrainerBonuses is off.
constexpr TrainerFightBonus kNoBonus{.pic = 0};

// Only Earth through Demon pass, which keeps the kSpecialCost[type - 1] lookups in range.
bool ValidType(int type) {
    return type >= ChickenTypeId::Earth && type <= ChickenTypeId::Demon;
}

// Bonuses of the trainer table for one side; Nature needs the chicken's type to match the arena.
void AddTrainerBonuses(const TrainerFightBonus& bonus, int type, int stage, int& attack, int& armor) {
    attack += bonus.attack;
    armor += bonus.armor;
    // Nature needs the chicken's type value to equal Stage + 1: at stage 2 only type value 3 gains
    // +1 attack and +1 armor.
    if (bonus.nature && type == stage + 1) {
        ++attack;
        ++armor;
    }
}

// Behavior's effect on the effective attack, returned as the label shows it; the -1 applies to the hero
// only.
int ApplyBehavior(int behavior, bool canMisbehave, int& attack) {
    // The checks stack in order, and each later one overwrites modifier. Behavior 85 with attack 4
    // gives attack 5 and modifier 1. A hero at behavior 20 with attack 1 stays at 1 with modifier
    // 0. At kBehaviorMax the last check adds one more attack and sets modifier to 2.
    int modifier = 0;
    if (behavior >= 80) {
        ++attack;
        modifier = 1;
    }
    // An attack of 1 or less is never lowered, so the damage die keeps at least one face.
    if (canMisbehave && behavior <= 30 && attack > 1) {
        --attack;
        modifier = -1;
    }
    if (behavior == kBehaviorMax) {
        ++attack;
        modifier = 2;
    }
    return modifier;
}
} // namespace

// The index is built at compile time: 256 slots set to -1, then each row's picture is mapped to
// its row. Every table picture must therefore be below 256, and a later row with the same picture
// would replace the earlier one.
const TrainerFightBonus& FightBonusFor(int trainerPic) {
    // Looked up on every bar fill and refresh: one index per picture instead of a search.
    static constexpr std::array<std::int8_t, 256> kIndexByPic = [] {
        std::array<std::int8_t, 256> index{};
        index.fill(-1);
        for (std::size_t i = 0; i < kTrainerFightBonuses.size(); ++i) {
            index[kTrainerFightBonuses[i].pic] = static_cast<std::int8_t>(i);
        }
        return index;
    }();
    // A picture below 0, at 256 or above, or missing from the table gets kNoBonus.
    if (trainerPic < 0 || trainerPic >= static_cast<int>(kIndexByPic.size()) || kIndexByPic[trainerPic] < 0) {
        return kNoBonus;
    }
    return kTrainerFightBonuses[static_cast<std::size_t>(kIndexByPic[trainerPic])];
}

// Each point of speed takes 10 ms off a 790 ms base. Speed 30 gives 490, speed 78 gives 10, and
// any faster speed also gives 10.
int TickIntervalForSpeed(int speed) {
    // Past speed 78 the formula would give no interval at all (a timer error); keep the fastest one.
    return std::max(10, 790 - 10 * speed);
}

FightEngine::FightEngine(GameContext& ctx, FightListener& listener, Opponent& opponent, FightVariant variant)
    : ctx_(ctx), listener_(listener), opponentSide_(opponent), variant_(variant) {}

GameState& FightEngine::state() {
    return ctx_.state;
}

// Must run before any tick: it picks the slot every other method indexes with, and clears bars,
// guards, Block flags and any previous outcome.
void FightEngine::start() {
    GameState& s = state();
    slot_ = FightingSlot(s);
    s.OppBlockActive = kFalse;
    heroBlockActive_ = false;
    outcome_ = FightOutcome::None;
    selected_ = Command::Attack;
    hero_ = Fighter{};
    opponent_ = Fighter{};
    // startHP_ also caps hero regeneration, so with startAtFullHP off the hero cannot regenerate
    // above the HP it entered with.
    startHP_ = variant_.startAtFullHP ? s.ChickenMaxHP[slot_] : s.ChickenHP[slot_];
    s.HeroHP = static_cast<int16>(startHP_);
    // Both sides start level: kBehaviorMax in Behavior games, otherwise 50.
    const int behavior = s.GameType == GameTypeId::Behavior ? kBehaviorMax : 50;
    hero_.behavior = behavior;
    opponent_.behavior = behavior;
    s.OppHP = s.OppMaxHP;
    for (Side side : {Side::Hero, Side::Opponent}) {
        listener_.speedBarChanged(side, 0);
        listener_.guardChanged(side, false, fighter(side).guardLabel);
    }
    // Runs before the timers are set, so the first tick already sees effective attack and armor.
    refresh();
    hero_.timer = {true, normalInterval(Side::Hero)};
    // The opponent's timer runs only when its Opponent ticks locally.
    opponent_.timer = {opponentSide_.ticksHere(), normalInterval(Side::Opponent)};
    listener_.timerChanged(Side::Hero, hero_.timer);
    listener_.timerChanged(Side::Opponent, opponent_.timer);
}

int FightEngine::speedInterval(Side s) const {
    const GameState& st = ctx_.state;
    return TickIntervalForSpeed(s == Side::Hero ? st.ChickenSpeed[slot_] : st.OppSpeed);
}

int FightEngine::normalInterval(Side s) const {
    // A variant can give a rank-20 hero a fixed interval instead of the speed formula; the
    // opponent always uses its speed.
    if (s == Side::Hero && variant_.rank20Interval > 0 && ctx_.state.ChickenRank[slot_] == 20) {
        return variant_.rank20Interval;
    }
    return speedInterval(s);
}

// A hero tick runs regeneration either before or after the bar step, as the variant chooses. On a
// full bar the hero's timer stops and the hero waits for carryOut. Low behavior can refuse
// instead, and AutoAttack acts at once.
void FightEngine::heroTick() {
    if (!hero_.timer.running) {
        return;
    }
    GameState& s = state();
    if (variant_.regenBeforeBar) {
        heroRegenTick();
    }
    setSpeedBar(Side::Hero, hero_.speedBar + 1);
    opponentSide_.heroNews(*this, HeroNews::SpeedBar, hero_.speedBar);
    if (hero_.speedBar == kSpeedBarFull) {
        guardOff(Side::Hero);
        heroBlockActive_ = false;
        opponentSide_.heroNews(*this, HeroNews::BarFull, 0);
        // Behavior 30 or below may refuse: with Jo's or Myst's refusalAbove of 25, draws of 26 to
        // 100 refuse.
        if (hero_.behavior <= 30) {
            const int draw = ctx_.random->Range(1, 100);
            if (draw > FightBonusFor(s.TrainerPic).refusalAbove) {
                // The timer keeps running at its current interval: the bar refills at once.
                say(FightLine::Refuses);
                setSpeedBar(Side::Hero, 0);
                return;
            }
        }
        // Restores the normal interval after a freeze or guard before stopping, so the next
        // startTimer resumes at normal speed.
        setInterval(Side::Hero, normalInterval(Side::Hero));
        stopTimer(Side::Hero);
        listener_.commandsHighlighted(selected_);
        setSpeedBar(Side::Hero, 0);
        raiseBehavior(Side::Hero);
        opponentSide_.heroNews(*this, HeroNews::Behavior, hero_.behavior);
        refresh();
        // With AutoAttack on, the attack happens inside this tick and carryOut restarts the timer.
        if (s.AutoAttack != kFalse) {
            selected_ = Command::Attack;
            carryOut();
        }
    }
    if (!variant_.regenBeforeBar) {
        heroRegenTick();
    }
}

// Counts the ticks that would change nothing but the bar, which are all the ticks left before it
// fills. If kSpeedBarFull were 10, a bar at 4 would give 5, leaving the bar at 9 so the next real
// tick fills it.
int FightEngine::quietTicks(Side s) const {
    // The hero's ticks are quiet only where no one follows them; the opponent's where it says so.
    const bool mayBeQuiet = s == Side::Hero ? !opponentSide_.hearsHeroTicks() : opponentSide_.ticksQuietly();
    const Fighter& f = fighter(s);
    // A regenerating side draws on every tick.
    if (!mayBeQuiet || !f.timer.running || outcome_ != FightOutcome::None ||
        f.guardLabel == GuardLabel::Regen) {
        return 0;
    }
    return std::max(0, kSpeedBarFull - 1 - f.speedBar);
}

// Moves the bar without any of a tick's other work. count must not exceed quietTicks(s), because a
// bar carried past full never matches the == kSpeedBarFull test.
void FightEngine::skipQuietTicks(Side s, int count) {
    setSpeedBar(s, side(s).speedBar + count);
}

// Runs only while the Regen guard is up. The chance is 10% per rank: rank 5 heals on draws 1 to
// 49. HP never passes startHP_.
void FightEngine::heroRegenTick() {
    if (hero_.guardLabel != GuardLabel::Regen) {
        return;
    }
    GameState& s = state();
    const int draw = ctx_.random->Range(1, 100);
    if (draw < 10 * s.ChickenRank[slot_]) {
        s.HeroHP = static_cast<int16>(std::min<int>(s.HeroHP + 1, startHP_));
        refresh();
    }
}

void FightEngine::opponentTick() {
    if (!opponent_.timer.running || !opponentSide_.ticksHere()) {
        return;
    }
    opponentSide_.tick(*this);
}

void FightEngine::selectCommand(int command) {
    // Out-of-range commands are ignored, so selected_ is always a valid Command.
    if (command < 0 || command >= Command::Count) {
        return;
    }
    selected_ = command;
    listener_.commandsHighlighted(selected_);
}

void FightEngine::selectNext() {
    selectCommand((selected_ + 1) % Command::Count);
}

// Count is added before subtracting so that 0 wraps to Count - 1 instead of a negative remainder.
void FightEngine::selectPrevious() {
    selectCommand((selected_ + Command::Count - 1) % Command::Count);
}

// A stopped hero timer is the signal that the hero is waiting: heroTick stops it on a full bar,
// and each accepted command restarts it.
bool FightEngine::canCommand() const {
    return !hero_.timer.running && outcome_ == FightOutcome::None;
}

// Attack of 0 or below still rolls 1, so the range is never empty.
int FightEngine::damageDie(int attack) {
    return ctx_.random->Range(1, std::max(1, attack));
}

// An invalid type costs 0, and a positive table cost is reduced by the trainer's specialDiscount:
// a cost of 20 under Paula becomes 18.
int FightEngine::specialCost() const {
    const int type = ctx_.state.ChickenType[slot_];
    if (!ValidType(type)) {
        return 0;
    }
    const int cost = kSpecialCost[type - 1];
    return cost > 0 ? cost - FightBonusFor(ctx_.state.TrainerPic).specialDiscount : 0;
}

// Returns false only when the hero cannot command. A refused special, or a snack that did not
// heal, still returns true. In those cases the timer stays stopped and the hero can choose again.
bool FightEngine::carryOut() {
    if (!canCommand()) {
        return false;
    }
    GameState& s = state();
    // -1 clears the command highlight while the command runs.
    listener_.commandsHighlighted(-1);
    bool refused = false;
    switch (selected_) {
    case Command::Attack: {
        const int draw = ctx_.random->Range(1, 100);
        int damage = 0;
        // Hit chance in percent is power minus opponent defense plus 50: power 30 against defense
        // 20 hits on draws of 60 or less. A hit deals at least 1 after armor.
        if (draw <= s.ChickenPower[slot_] - s.OppDefense + 50) {
            damage = std::max(1, damageDie(hero_.attack) - opponent_.armor);
            say(FightLine::Wham);
            PlayHitSound(ctx_);
        } else {
            PlayMissSound(ctx_);
            say(FightLine::Miss);
        }
        // The timer restarts before the blow lands; if the blow wins, winCheck stops it again.
        startTimer(Side::Hero);
        opponentSide_.takeBlow(*this, damage);
        break;
    }
    case Command::Defend:
        // Defend guards at kGuardInterval until the next full bar, where guardOff ends it.
        setInterval(Side::Hero, kGuardInterval);
        startTimer(Side::Hero);
        setGuard(Side::Hero, true, hero_.guardLabel);
        opponentSide_.heroNews(*this, HeroNews::GuardOn, static_cast<int>(GuardKind::Defend));
        PlayBlockSound(ctx_);
        break;
    case Command::Special:
        refused = !heroSpecial();
        break;
    case Command::Snack: {
        const int maxHP = s.ChickenMaxHP[slot_];
        // At or above max HP a snack would not heal (and must not lower an HP above the maximum).
        if (s.HeroHP >= maxHP) {
            say(FightLine::NoSnackNeeded);
        } else if (s.Snacks > 0) {
            say(FightLine::UsedSnack);
            s.HeroHP = static_cast<int16>(std::min(s.HeroHP + FightBonusFor(s.TrainerPic).snackHeal, maxHP));
            --s.Snacks;
            startTimer(Side::Hero);
            opponentSide_.heroNews(*this, HeroNews::HP, s.HeroHP);
        } else {
            say(FightLine::OutOfSnacks);
        }
        break;
    }
    default:
        break;
    }
    // A refused special changes no stats, so it skips both refresh and the win check.
    if (!refused) {
        refresh();
        // winCheck runs here only when the Opponent decides wins locally.
        if (opponentSide_.decidesWinHere()) {
            winCheck();
        }
    }
    return true;
}

// Returns false when the special is refused: an invalid type, Survival, behavior below the cost,
// or Aqua at or above start HP. Every type except Earth spends the cost from behavior.
bool FightEngine::heroSpecial() {
    GameState& s = state();
    const int type = s.ChickenType[slot_];
    if (!ValidType(type)) {
        return false;
    }
    const int cost = specialCost();
    if (s.GameType == GameTypeId::Survival) {
        say(FightLine::SpecialsNotAllowed);
        return false;
    }
    if (hero_.behavior < cost) {
        say(FightLine::WontListen);
        return false;
    }
    int damage = 0;
    switch (type) {
    case ChickenTypeId::Earth:
        setInterval(Side::Hero, kGuardInterval);
        startTimer(Side::Hero);
        setGuard(Side::Hero, true, hero_.guardLabel);
        heroBlockActive_ = true;
        opponentSide_.heroNews(*this, HeroNews::GuardOn, static_cast<int>(GuardKind::Block));
        PlayBlockSound(ctx_);
        return true;
    case ChickenTypeId::Arctic:
        setBehavior(Side::Hero, hero_.behavior - cost);
        setSpeedBar(Side::Opponent, 0);
        // The opponent's bar empties and it runs at twice its speed interval until its next full
        // bar restores the normal interval.
        setInterval(Side::Opponent, 2 * speedInterval(Side::Opponent));
        startTimer(Side::Hero);
        guardOff(Side::Opponent);
        opponentSide_.heroNews(*this, HeroNews::Freeze, 0);
        PlayFreezeSound(ctx_);
        return true;
    case ChickenTypeId::Aqua:
        // Regeneration is capped at startHP_, so at or above that value the special would do
        // nothing.
        if (s.HeroHP >= startHP_) {
            say(FightLine::CannotRegenerate);
            return false;
        }
        setInterval(Side::Hero, kRegenInterval);
        startTimer(Side::Hero);
        setGuard(Side::Hero, true, GuardLabel::Regen);
        setBehavior(Side::Hero, hero_.behavior - cost);
        opponentSide_.heroNews(*this, HeroNews::HP, s.HeroHP);
        opponentSide_.heroNews(*this, HeroNews::GuardOn, static_cast<int>(GuardKind::Regen));
        return true;
    case ChickenTypeId::Sky:
        setInterval(Side::Hero, kGuardInterval);
        startTimer(Side::Hero);
        setBehavior(Side::Hero, hero_.behavior - cost);
        setGuard(Side::Hero, true, hero_.guardLabel);
        opponentSide_.heroNews(*this, HeroNews::GuardOn, static_cast<int>(GuardKind::Defend));
        damage = std::max(1, damageDie(hero_.attack) - opponent_.armor);
        break;
    case ChickenTypeId::Dark:
        startTimer(Side::Hero);
        setBehavior(Side::Hero, hero_.behavior - cost);
        // Dark's blow ignores the opponent's armor.
        damage = damageDie(hero_.attack);
        break;
    case ChickenTypeId::Demon:
        startTimer(Side::Hero);
        setBehavior(Side::Hero, hero_.behavior - cost);
        // Adds 1 plus a third of the hero's rank before armor: die 4 at rank 9 against armor 3
        // gives 4 + 1 + 3 - 3 = 5.
        damage = std::max(1, damageDie(hero_.attack) + 1 + s.ChickenRank[slot_] / 3 - opponent_.armor);
        guardOff(Side::Opponent);
        opponentSide_.heroNews(*this, HeroNews::Flame, 0);
        break;
    default:
        break;
    }
    // Only Sky, Dark and Demon reach this point; Earth, Arctic and Aqua return earlier without a
    // blow.
    say(FightLine::Wham);
    PlayHitSound(ctx_);
    opponentSide_.takeBlow(*this, damage);
    return true;
}

bool FightEngine::toggleAutoAttack() {
    GameState& s = state();
    s.AutoAttack = s.AutoAttack != kFalse ? kFalse : kTrue;
    // Switched on while the hero waits with a full bar: it attacks now, or the fight would stall until a
    // fill that never comes.
    if (s.AutoAttack != kFalse && canCommand()) {
        selected_ = Command::Attack;
        carryOut();
    }
    return s.AutoAttack != kFalse;
}

// Arcade mode only: zeroes the opponent's HP and lets winCheck end the fight.
bool FightEngine::winAtOnce() {
    GameState& s = state();
    if (s.FightMode != FightModeId::Arcade || outcome_ != FightOutcome::None) {
        return false;
    }
    s.OppHP = 0;
    winCheck();
    return true;
}

// Rebuilds effective values from base stats on every call, so bonuses never pile up. Trainer
// bonuses come first, then guard armor, then Block armor, and behavior adjusts attack last.
void FightEngine::refresh() {
    GameState& s = state();
    // Catches blows that overshoot, since takeBlow subtracts without a floor.
    if (s.OppHP < 0) {
        s.OppHP = 0;
    }
    const int rank = s.ChickenRank[slot_];
    int heroAttack = s.ChickenAttack[slot_];
    int heroArmor = s.ChickenArmor[slot_];
    int oppAttack = s.OppAttack;
    int oppArmor = s.OppArmor;

    const TrainerFightBonus& heroBonus = FightBonusFor(s.TrainerPic);
    AddTrainerBonuses(heroBonus, s.ChickenType[slot_], s.Stage, heroAttack, heroArmor);
    const TrainerFightBonus& oppBonus =
        variant_.opponentTrainerBonuses ? FightBonusFor(s.OppTrainerPic) : kNoBonus;
    AddTrainerBonuses(oppBonus, s.OppType, s.Stage, oppAttack, oppArmor);

    if (hero_.guardOn) {
        // A guard gives +2 armor plus the trainer's guardArmor, so Ryu's guarding chicken gets +4.
        heroArmor += 2 + heroBonus.guardArmor;
    }
    if (opponent_.guardOn) {
        oppArmor += 2 + oppBonus.guardArmor;
    }
    // Both sides' Block bonus comes from the hero's rank.
    if (heroBlockActive_) {
        // Example: rank 12 gives 12 / 5 + 1 = 3 extra armor.
        heroArmor += rank / 5 + 1;
    }
    if (s.OppBlockActive != kFalse) {
        oppArmor += rank / 5 + 1;
    }
    hero_.behaviorModifier = ApplyBehavior(hero_.behavior, true, heroAttack);
    // Opponent behavior can raise attack but never lowers it.
    opponent_.behaviorModifier = ApplyBehavior(opponent_.behavior, false, oppAttack);
    hero_.attack = heroAttack;
    hero_.armor = heroArmor;
    opponent_.attack = oppAttack;
    opponent_.armor = oppArmor;

    display_.heroHP = s.HeroHP;
    display_.heroMaxHP = s.ChickenMaxHP[slot_];
    display_.opponentHP = s.OppHP;
    display_.opponentMaxHP = s.OppMaxHP;
    display_.heroBehavior = hero_.behavior;
    display_.opponentBehavior = opponent_.behavior;
    display_.snacks = s.Snacks;
    display_.heroAttack = heroAttack;
    display_.heroArmor = heroArmor;
    display_.opponentAttack = oppAttack;
    display_.opponentArmor = oppArmor;
    display_.heroModifier = hero_.behaviorModifier;
    display_.opponentModifier = opponent_.behaviorModifier;
    listener_.refreshed(display_);
}

// Only the first win counts; the hero's timer is both stopped and given interval 0.
void FightEngine::winCheck() {
    if (outcome_ != FightOutcome::None || state().OppHP > 0) {
        return;
    }
    hero_.timer = {false, 0};
    listener_.timerChanged(Side::Hero, hero_.timer);
    say(FightLine::Won);
    stopTimer(Side::Opponent);
    decide(FightOutcome::Won);
}

// Ignored when no outcome is given or the fight is already decided.
void FightEngine::endFight(FightOutcome outcome, FightLine line) {
    if (outcome_ != FightOutcome::None || outcome == FightOutcome::None) {
        return;
    }
    hero_.timer = {false, 0};
    listener_.timerChanged(Side::Hero, hero_.timer);
    say(line);
    decide(outcome);
}

// Only HP exactly 0 means death, and damageHero floors HP at 0 so that value is reached. Wham is
// said only when the hero survives.
void FightEngine::deathCheck(bool sayWham) {
    if (state().HeroHP != 0) {
        if (sayWham) {
            say(FightLine::Wham);
        }
        return;
    }
    if (outcome_ != FightOutcome::None) {
        return;
    }
    decide(FightOutcome::Lost);
    stopTimer(Side::Hero);
    stopTimer(Side::Opponent);
    say(FightLine::Died);
}

void FightEngine::decide(FightOutcome outcome) {
    outcome_ = outcome;
    listener_.fightDecided(outcome);
}

// The hit sound plays even on the killing blow, after Died has been said.
void FightEngine::damageHero(int damage, bool sayWham) {
    GameState& s = state();
    s.HeroHP = static_cast<int16>(std::max(0, s.HeroHP - damage));
    deathCheck(sayWham);
    PlayHitSound(ctx_);
}

// Applies a blow reported by the other side and returns the new HP. HP below 1 ends the fight as
// Lost the first time; after that it only repeats the line. HP is clamped to 0 either way.
int FightEngine::peerHit(int damage) {
    GameState& s = state();
    const int hp = s.HeroHP - damage;
    if (hp < 1) {
        if (outcome_ == FightOutcome::None) {
            endFight(FightOutcome::Lost, FightLine::Lost);
        } else {
            say(FightLine::Lost);
        }
        s.HeroHP = 0;
    } else {
        s.HeroHP = static_cast<int16>(hp);
    }
    // The HP bar still shows the value before the blow: unchanged means a miss.
    if (display().heroHP == s.HeroHP) {
        PlayMissSound(ctx_);
    } else if (display().heroHP > s.HeroHP) {
        PlayHitSound(ctx_);
    }
    refresh();
    return s.HeroHP;
}

// Opponent specials charge the full table cost with no trainer discount; setBehavior clamps the
// result at 0.
void FightEngine::opponentActs(OpponentAction action) {
    GameState& s = state();
    switch (action) {
    case OpponentAction::Snack:
        // A snack heals 8, capped at max HP; the count drops only while it is positive.
        s.OppHP = static_cast<int16>(std::min(s.OppHP + 8, static_cast<int>(s.OppMaxHP)));
        if (s.OppSnacks > 0) {
            --s.OppSnacks;
        }
        say(FightLine::OpponentUsedSnack);
        return;
    case OpponentAction::Attack: {
        const int draw = ctx_.random->Range(1, 100);
        // Same hit rule as the hero's attack, with the opponent's power against the hero's
        // defense.
        if (draw <= s.OppPower - s.ChickenDefense[slot_] + 50) {
            damageHero(std::max(1, damageDie(opponent_.attack) - hero_.armor));
        } else {
            PlayMissSound(ctx_);
            say(FightLine::Miss);
        }
        return;
    }
    case OpponentAction::Defend:
        // The opponent's timer keeps running; the guard ends at its next full bar.
        setGuard(Side::Opponent, true, opponent_.guardLabel);
        setInterval(Side::Opponent, kGuardInterval);
        return;
    case OpponentAction::Special:
        break;
    }
    const int type = s.OppType;
    if (!ValidType(type)) {
        return;
    }
    setBehavior(Side::Opponent, opponent_.behavior - kSpecialCost[type - 1]);
    switch (type) {
    case ChickenTypeId::Earth:
        setGuard(Side::Opponent, true, opponent_.guardLabel);
        s.OppBlockActive = kTrue;
        setInterval(Side::Opponent, kGuardInterval);
        PlayBlockSound(ctx_);
        break;
    case ChickenTypeId::Arctic:
        setSpeedBar(Side::Hero, 0);
        // Freezes the hero: the bar resets and the interval doubles until heroTick's next full bar
        // restores normalInterval.
        setInterval(Side::Hero, 2 * speedInterval(Side::Hero));
        guardOff(Side::Hero);
        PlayFreezeSound(ctx_);
        break;
    case ChickenTypeId::Aqua:
        setGuard(Side::Opponent, true, GuardLabel::Regen);
        setInterval(Side::Opponent, kRegenInterval);
        break;
    case ChickenTypeId::Sky:
        setGuard(Side::Opponent, true, opponent_.guardLabel);
        setInterval(Side::Opponent, kGuardInterval);
        damageHero(std::max(1, damageDie(opponent_.attack) - hero_.armor));
        break;
    case ChickenTypeId::Dark:
        damageHero(damageDie(opponent_.attack));
        break;
    case ChickenTypeId::Demon: {
        // The opponent's Demon bonus grows with Stage, while the hero's grows with rank.
        const int damage = std::max(1, damageDie(opponent_.attack) + 1 + s.Stage / 3 - hero_.armor);
        guardOff(Side::Hero);
        damageHero(damage);
        break;
    }
    default:
        break;
    }
}

void FightEngine::setSpeedBar(Side s, int value) {
    side(s).speedBar = value;
    listener_.speedBarChanged(s, value);
}

void FightEngine::setGuard(Side s, bool on, GuardLabel label) {
    Fighter& f = side(s);
    f.guardOn = on;
    f.guardLabel = label;
    listener_.guardChanged(s, on, label);
}

// The listener hears only real changes; startTimer and stopTimer follow the same rule.
void FightEngine::setInterval(Side s, int interval) {
    Fighter& f = side(s);
    if (f.timer.interval == interval) {
        return;
    }
    f.timer.interval = interval;
    listener_.timerChanged(s, f.timer);
}

void FightEngine::startTimer(Side s) {
    Fighter& f = side(s);
    if (f.timer.running) {
        return;
    }
    f.timer.running = true;
    listener_.timerChanged(s, f.timer);
}

void FightEngine::stopTimer(Side s) {
    Fighter& f = side(s);
    if (!f.timer.running) {
        return;
    }
    f.timer.running = false;
    listener_.timerChanged(s, f.timer);
}

// Adds one point at a time up to kBehaviorMax. The hero gains its trainer's behaviorGain, and the
// opponent always gains 2.
void FightEngine::raiseBehavior(Side s) {
    const int gain = s == Side::Hero ? FightBonusFor(state().TrainerPic).behaviorGain : 2;
    Fighter& f = side(s);
    for (int i = 0; i < gain; ++i) {
        if (f.behavior < kBehaviorMax) {
            ++f.behavior;
        }
    }
}

// Clamped to 0..kBehaviorMax, so a cost larger than the current behavior leaves 0.
void FightEngine::setBehavior(Side s, int value) {
    side(s).behavior = std::clamp(value, 0, kBehaviorMax);
}

void FightEngine::say(FightLine line) {
    listener_.say(line);
}

void FightEngine::opponentTaunts(const QString& text) {
    listener_.opponentTaunted(text);
}
