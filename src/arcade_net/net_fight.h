#pragma once

#include <QString>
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

// What the networked fight shows beyond the fight rules' own listener.
class NetFightListener : public FightListener {
public:
    virtual void opponentTaunted(const QString& /*text*/) {}
};

// The rules of one networked duel: the shared fight engine with a remote opponent, and the receive side of
// every fight message.
class NetFight {
public:
    NetFight(GameContext& ctx, NetFightListener& listener, WireLink& link);

    // Loading: the opponent's attack and armor from its rank, then the fight rules' own start.
    void start();
    bool started() const { return started_; }

    // A checked fight message from the peer.
    void receive(const FightMessage& message);

    // "Click Here To Give Up": the next hit ends the fight. Nothing is sent and nothing refreshed.
    void giveUp();
    // The hero's taunt: one of the 30 texts (built-in ones only when the host asked for that), sent as "T".
    QString heroTaunt();
    // The screen unloads: nothing of the fight is kept.
    void finish();

    FightEngine& engine() { return engine_; }
    const FightEngine& engine() const { return engine_; }

private:
    void hit(int damage);
    void opponentHP(int hp);
    void guard(int kind);
    void ruin(int kind);

    GameContext& ctx_;
    NetFightListener& listener_;
    WireLink& link_;
    RemoteOpponent opponent_;
    FightEngine engine_;
    bool started_ = false;
};
