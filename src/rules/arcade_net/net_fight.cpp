/*
 * Carries a networked fight between two copies of the game over a WireLink. The local engine
 * reports the hero's blows and changes through takeBlow and heroNews, which go out as numbered
 * wire messages. Incoming messages are checked by ParseFightMessage against each code's range, and
 * receive then applies them to the opponent side of the engine. A blow is settled by the side that
 * takes it: Hit goes out, and the receiver's engine subtracts it and answers with HP.
 * StartNetFight prepares the state, builds the session that owns the NetFight, attaches the engine
 * and starts.
 */
#include "rules/arcade_net/net_fight.h"

#include "rules/arcade_net/net_link.h"
#include "rules/core/game_context.h"
#include "rules/core/sound.h"

#include <algorithm>

namespace {
// HP travels as a number the 16-bit HP values can hold.
constexpr int kMaxWireHP = 32767;

struct FightCodeRange {
    char code;
    int low;
    int high;
};
// Each numeric code with its inclusive accepted range. A value outside it drops the whole message,
// so guard() and ruin() only ever see values inside these ranges.
constexpr std::array<FightCodeRange, 6> kFightNumberCodes{{
    {Wire::SpeedBar, 0, kSpeedBarFull},
    {Wire::Behavior, 0, kBehaviorMax},
    {Wire::Hit, 0, kMaxWireHP},
    {Wire::HP, 0, kMaxWireHP},
    {Wire::Guard, static_cast<int>(GuardKind::Defend), static_cast<int>(GuardKind::BarFull)},
    {Wire::Ruin, 1, 2},
}};

namespace RuinKind {
constexpr int Flame = 1;
constexpr int Freeze = 2;
} // namespace RuinKind
} // namespace

bool IsFightCode(char code) {
    return code == Wire::Taunt || std::any_of(kFightNumberCodes.begin(), kFightNumberCodes.end(),
                                              [code](const FightCodeRange& r) { return r.code == code; });
}

std::optional<FightMessage> ParseFightMessage(const WireMessage& message) {
    // Taunt text is cut to the wire's taunt limit and carries no number.
    if (message.code == Wire::Taunt) {
        return FightMessage{Wire::Taunt, 0, PeerText(message.payload, Wire::kMaxTauntLength)};
    }
    for (const FightCodeRange& range : kFightNumberCodes) {
        if (range.code == message.code) {
            const std::optional<int> value = ParseNumber(message.payload, range.low, range.high);
            if (!value) {
                return std::nullopt;
            }
            return FightMessage{message.code, *value, {}};
        }
    }
    // Codes missing from the table are not fight messages.
    return std::nullopt;
}

void NetFight::takeBlow(FightEngine&, int damage) {
    send(EncodeNumber(Wire::Hit, damage));
}

void NetFight::heroNews(FightEngine&, HeroNews news, int value) {
    switch (news) {
    case HeroNews::SpeedBar:
        send(EncodeNumber(Wire::SpeedBar, value));
        break;
    case HeroNews::BarFull:
        // A full bar travels as a Guard value, which the receiver's guard() reads as the end of
        // the opponent's guard.
        send(EncodeNumber(Wire::Guard, static_cast<int>(GuardKind::BarFull)));
        break;
    case HeroNews::Behavior:
        send(EncodeNumber(Wire::Behavior, value));
        break;
    case HeroNews::GuardOn:
        send(EncodeNumber(Wire::Guard, value));
        break;
    case HeroNews::Freeze:
        send(EncodeNumber(Wire::Ruin, RuinKind::Freeze));
        break;
    case HeroNews::Flame:
        send(EncodeNumber(Wire::Ruin, RuinKind::Flame));
        break;
    case HeroNews::HP:
        send(EncodeNumber(Wire::HP, value));
        break;
    }
}

NetFight::NetFight(GameContext& ctx, WireLink& link) : ctx_(ctx), link_(&link) {}

void NetFight::send(const QByteArray& bytes) {
    if (link_) {
        link_->send(bytes);
    }
}

void NetFight::prepare() {
    GameState& s = ctx_.state;
    s.NetFightActive = kTrue;
    // No arcade shortcut to a win: the opponent's HP is the peer's to report.
    s.FightMode = FightModeId::Multiplayer;
    s.ActiveChicken = 0;
    const int rank = s.ChickenRank[1];
    // OppAttack takes ChickenRank[1] and OppArmor a third of it, rounded down: rank 7 gives attack
    // 7 and armor 2.
    s.OppAttack = static_cast<byte_t>(rank);
    s.OppArmor = static_cast<byte_t>(rank / 3);
}

void NetFight::receive(const FightMessage& message) {
    // Messages that arrive before an engine is attached are dropped.
    if (engine_ == nullptr) {
        return;
    }
    switch (message.code) {
    case Wire::SpeedBar:
        engine_->setSpeedBar(Side::Opponent, message.value);
        engine_->refresh();
        break;
    case Wire::Behavior:
        engine_->setBehavior(Side::Opponent, message.value);
        engine_->refresh();
        break;
    case Wire::Hit:
        hit(message.value);
        break;
    case Wire::HP:
        opponentHP(message.value);
        break;
    case Wire::Guard:
        guard(message.value);
        break;
    case Wire::Ruin:
        ruin(message.value);
        break;
    case Wire::Taunt:
        engine_->opponentTaunts(message.text);
        break;
    default:
        break;
    }
}

void NetFight::hit(int damage) {
    // The engine takes the HP, as it does for every blow; the peer is told what is left.
    send(EncodeNumber(Wire::HP, engine_->peerHit(damage)));
}

void NetFight::opponentHP(int hp) {
    GameState& s = ctx_.state;
    // The peer's HP never exceeds the max HP it announced.
    s.OppHP = static_cast<int16>(std::min<int>(hp, s.OppMaxHP));
    engine_->refresh();
    if (s.OppHP >= 1) {
        return;
    }
    // A report below 1 ends the fight through winCheck unless an outcome is already set.
    if (engine_->outcome() == FightOutcome::None) {
        engine_->winCheck();
    } else {
        // Two killing blows crossed: this side already lost, and now hears of its own win as well.
        engine_->say(FightLine::Won);
    }
}

void NetFight::guard(int value) {
    GameState& s = ctx_.state;
    const auto kind = static_cast<GuardKind>(value); // checked against the kinds' range on arrival
    if (kind == GuardKind::BarFull) {
        engine_->guardOff(Side::Opponent);
        s.OppBlockActive = kFalse;
        return;
    }
    if (kind == GuardKind::Block) {
        s.OppBlockActive = kTrue;
        PlayBlockSound(ctx_);
    }
    // Regen gets its own label, and the other kinds keep the label the opponent already has.
    const GuardLabel label = kind == GuardKind::Regen ? GuardLabel::Regen : engine_->opponent().guardLabel;
    engine_->setGuard(Side::Opponent, true, label);
}

void NetFight::ruin(int kind) {
    // The hero's interval of its speed alone: a rank-20 hero loses its quick ticks until the bar fills.
    const int interval = engine_->speedInterval(Side::Hero);
    engine_->setInterval(Side::Hero, interval);
    engine_->guardOff(Side::Hero);
    if (kind == RuinKind::Freeze) {
        engine_->setInterval(Side::Hero, 2 * interval);
        engine_->setSpeedBar(Side::Hero, 0);
        PlayFreezeSound(ctx_);
    }
}

void NetFight::giveUp() {
    ctx_.state.HeroHP = 1;
}

QString NetFight::heroTaunt() {
    const GameState& s = ctx_.state;
    // Drawn from the default list when only defaults are allowed, then sent to the peer and
    // returned for this side to show.
    const auto& texts = s.UseDefaultTauntsOnly != 0 ? s.DefaultTaunts : s.TauntTexts;
    const QString text = texts[ctx_.random->Range(0, kTauntCount - 1)];
    send(EncodeText(Wire::Taunt, text));
    return text;
}

void NetFight::finish() {
    GameState& s = ctx_.state;
    s.NetFightActive = kFalse;
    s.UseDefaultTauntsOnly = 0;
    hangUp();
}

StartedNetFight StartNetFight(GameContext& ctx, WireLink& link) {
    auto net = std::make_unique<NetFight>(ctx, link);
    // The raw pointer is kept before ownership moves into the session, and it stays valid as long
    // as the returned session lives.
    NetFight* peer = net.get();
    // prepare runs before the session is built, so multiplayer mode and opponent stats are already
    // in state. attach comes before start, so received messages find an engine.
    peer->prepare();
    auto session = std::make_shared<FightSession>(ctx, std::move(net), kNetFightVariant);
    peer->attach(session->engine());
    session->start();
    return {std::move(session), peer};
}
