#pragma once

#include <memory>

#include "rules/fight/fight_engine.h"

struct GameContext;

// One fight as the rules run it: the engine and the opponent it plays against (the computer, or the peer
// whose messages feed the same engine). Every input (keys, the computer's bar, the peer) reaches the engine
// here; a screen observes and draws.
class FightSession : private FightListener {
public:
    FightSession(GameContext& ctx, std::unique_ptr<Opponent> opponent, FightVariant variant = {});
    ~FightSession() override;
    FightSession(const FightSession&) = delete;
    FightSession& operator=(const FightSession&) = delete;

    // Against the computer, with the plain rules.
    static std::unique_ptr<FightSession> AgainstComputer(GameContext& ctx);

    // Loads the fight and starts the tick timers.
    void start();
    bool started() const { return started_; }

    FightEngine& engine() { return engine_; }
    const FightEngine& engine() const { return engine_; }
    Opponent& opponent() { return *opponent_; }

    // The one that shows the fight (a screen, a test), or nullptr. A fight may have started before its
    // screen opened: the observer hears the current bars, guards, timers, numbers and outcome at once, then
    // every change.
    void observe(FightListener* observer);

private:
    void say(FightLine line) override;
    void refreshed(const FightDisplay& d) override;
    void speedBarChanged(Side side, int value) override;
    void guardChanged(Side side, bool on, GuardLabel label) override;
    void timerChanged(Side side, TickTimer timer) override;
    void commandsHighlighted(int selected) override;
    void fightDecided(FightOutcome outcome) override;
    void opponentTaunted(const QString& text) override;

    std::unique_ptr<Opponent> opponent_;
    FightEngine engine_;
    FightListener* observer_ = nullptr;
    bool started_ = false;
};
