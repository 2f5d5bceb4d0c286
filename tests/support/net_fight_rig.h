#pragma once

#include "rules/arcade_net/net_fight.h"

// The networked fight as the lobby makes it, watched by `listener` in place of the screen; it starts at
// start(), as the lobby starts it at the countdown's end or on the peer's first fight message.
class NetFightRig {
public:
    NetFightRig(GameContext& ctx, FightListener& listener, WireLink& link)
        : ctx_(ctx), listener_(listener), link_(link) {}
    void start() {
        started_ = StartNetFight(ctx_, link_);
        started_.session->observe(&listener_);
    }
    FightEngine& engine() { return started_.session->engine(); }
    NetFight& net() { return *started_.net; }
    void receive(const FightMessage& message) { net().receive(message); }

private:
    GameContext& ctx_;
    FightListener& listener_;
    WireLink& link_;
    StartedNetFight started_;
};
