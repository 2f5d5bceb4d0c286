/*
 * Owns one fight's opponent and engine, and passes the engine's events on to whatever screen shows
 * the fight. The engine is built with the session as its listener, so every event it raises goes
 * through the private overrides below. Each override forwards only while an observer is set. An
 * observer that arrives after start is first given the current state, so it draws the same picture
 * as one that was there from the beginning.
 */
#include "rules/fight/fight_session.h"

#include "rules/fight/computer_opponent.h"

// opponent_ is declared before engine_, so it already holds the opponent when the engine is given
// *opponent_. Swapping the two members would hand the engine a null pointer to dereference.
FightSession::FightSession(GameContext& ctx, std::unique_ptr<Opponent> opponent, FightVariant variant)
    : opponent_(std::move(opponent)), engine_(ctx, *this, *opponent_, variant) {}

FightSession::~FightSession() = default;

std::unique_ptr<FightSession> FightSession::AgainstComputer(GameContext& ctx) {
    return std::make_unique<FightSession>(ctx, std::make_unique<ComputerOpponent>());
}

void FightSession::start() {
    started_ = true;
    engine_.start();
}

void FightSession::observe(FightListener* observer) {
    observer_ = observer;
    // A null observer just stops forwarding, and before start there is nothing to replay yet.
    if (!observer_ || !started_) {
        return;
    }
    for (Side side : {Side::Hero, Side::Opponent}) {
        const Fighter& f = engine_.fighter(side);
        observer_->speedBarChanged(side, f.speedBar);
        observer_->guardChanged(side, f.guardOn, f.guardLabel);
        observer_->timerChanged(side, f.timer);
    }
    observer_->refreshed(engine_.display());
    // A decided fight reports its outcome instead of a highlight, because only a fight still
    // running can take a command.
    if (engine_.outcome() != FightOutcome::None) {
        observer_->fightDecided(engine_.outcome());
    } else if (engine_.canCommand()) {
        observer_->commandsHighlighted(engine_.selectedCommand());
    }
}

void FightSession::say(FightLine line) {
    if (observer_) {
        observer_->say(line);
    }
}

void FightSession::refreshed(const FightDisplay& d) {
    if (observer_) {
        observer_->refreshed(d);
    }
}

void FightSession::speedBarChanged(Side side, int value) {
    if (observer_) {
        observer_->speedBarChanged(side, value);
    }
}

void FightSession::guardChanged(Side side, bool on, GuardLabel label) {
    if (observer_) {
        observer_->guardChanged(side, on, label);
    }
}

void FightSession::timerChanged(Side side, TickTimer timer) {
    if (observer_) {
        observer_->timerChanged(side, timer);
    }
}

void FightSession::commandsHighlighted(int selected) {
    if (observer_) {
        observer_->commandsHighlighted(selected);
    }
}

void FightSession::fightDecided(FightOutcome outcome) {
    if (observer_) {
        observer_->fightDecided(outcome);
    }
}

void FightSession::opponentTaunted(const QString& text) {
    if (observer_) {
        observer_->opponentTaunted(text);
    }
}
