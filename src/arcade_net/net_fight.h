#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "arcade_net/wire_codec.h"
#include "fight/fight_engine.h"

struct GameContext;
class WireLink;

// A fight message from the peer with its payload checked and converted.
struct FightMessage {
    char code = 0;
    int value = 0;
    QString text; // "T" only
};

// Nothing when the code is no fight code or the payload is out of its range.
std::optional<FightMessage> ParseFightMessage(const WireMessage& message);
bool IsFightCode(char code);

// Rule differences of the networked fight from the fight against the computer.
inline constexpr FightVariant kNetFightVariant{
    .regenBeforeBar = true, .rank20Interval = 290, .opponentTrainerBonuses = true, .startAtFullHP = true};

// The fight-end timer of the networked fight.
constexpr int kNetFightEndDelay = 6000;
// The lag warning stays up this long after the last crowded arrival.
constexpr int kLagWarningMs = 500;

// The other player's chicken: it ticks on the other machine. The hero's blows and news go out as
// messages; the effect of the blows comes back as the peer's "O".
class RemoteOpponent : public Opponent {
public:
    explicit RemoteOpponent(WireLink& link) : link_(link) {}
    void takeBlow(FightEngine& fight, int damage) override;
    bool decidesWinHere() const override { return false; }
    bool ticksHere() const override { return false; }
    void heroNews(FightEngine& fight, HeroNews news, int value) override;

private:
    WireLink& link_;
};

// The rules of one networked duel: the shared fight engine plays against a remote opponent, and this adds
// the receive side of every fight message. The engine is built on opponent() after prepare() and then
// attached; the screen owns it.
class NetFight {
public:
    NetFight(GameContext& ctx, WireLink& link);

    // Before the engine starts: the fight is on, and the opponent's attack and armor come from its rank.
    void prepare();
    Opponent& opponent() { return opponent_; }
    void attach(FightEngine& engine) { engine_ = &engine; }
    bool attached() const { return engine_ != nullptr; }
    FightEngine& engine() { return *engine_; }

    // A checked fight message from the peer; nothing before an engine is attached.
    void receive(const FightMessage& message);
    // The opponent's taunt arrived.
    std::function<void(const QString&)> onTaunt;

    // "Click Here To Give Up": the next hit ends the fight. Nothing is sent and nothing refreshed.
    void giveUp();
    // The hero's taunt: one of the 30 texts (built-in ones only when the host asked for that), sent as "T".
    QString heroTaunt();
    // The screen unloads: nothing of the fight is kept.
    void finish();

private:
    void hit(int damage);
    void opponentHP(int hp);
    void guard(int kind);
    void ruin(int kind);

    GameContext& ctx_;
    WireLink& link_;
    RemoteOpponent opponent_;
    FightEngine* engine_ = nullptr;
};
