#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "rules/arcade_net/wire_codec.h"
#include "rules/fight/fight_engine.h"
#include "rules/fight/fight_session.h"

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

// The networked duel's other side: the other player's chicken, which ticks on the other machine. The hero's
// blows and news go out as messages (their effect comes back as the peer's "O"), and the peer's checked
// fight messages come in through receive() and act on the engine it is attached to.
class NetFight : public Opponent {
public:
    NetFight(GameContext& ctx, WireLink& link);

    // Opponent: what the engine tells the other machine.
    void takeBlow(FightEngine& fight, int damage) override;
    bool decidesWinHere() const override { return false; }
    bool ticksHere() const override { return false; }
    void heroNews(FightEngine& fight, HeroNews news, int value) override;

    // Before the engine starts: the fight is on, and the opponent's attack and armor come from its rank.
    void prepare();
    void attach(FightEngine& engine) { engine_ = &engine; }

    // A checked fight message from the peer; nothing before an engine is attached.
    void receive(const FightMessage& message);

    // "Click Here To Give Up": the next hit ends the fight. Nothing is sent and nothing refreshed.
    void giveUp();
    // The hero's taunt: one of the 30 texts (built-in ones only when the host asked for that), sent as "T".
    QString heroTaunt();
    // The lobby closes: nothing of the fight is kept and nothing more is sent.
    void finish();
    // The connection goes away (the fight screen may outlive it by a moment): nothing more is sent.
    void hangUp() { link_ = nullptr; }

private:
    void send(const QByteArray& bytes);
    void hit(int damage);
    void opponentHP(int hp);
    void guard(int value);
    void ruin(int kind);

    GameContext& ctx_;
    WireLink* link_;
    FightEngine* engine_ = nullptr;
};

// The networked fight as the lobby makes it: the game state prepared, a session playing against the peer
// on `link`, started. `net` is the peer's side, owned by the session.
struct StartedNetFight {
    std::shared_ptr<FightSession> session;
    NetFight* net = nullptr;
};
StartedNetFight StartNetFight(GameContext& ctx, WireLink& link);
