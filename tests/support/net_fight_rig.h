#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "arcade_net/net_fight.h"

// The networked fight as its screen runs it, without widgets: the rules' NetFight and a fight engine built
// on its remote opponent once the fight starts.
class NetFightRig {
public:
    NetFightRig(GameContext& ctx, FightListener& listener, WireLink& link)
        : ctx_(ctx), listener_(listener), net_(ctx, link) {
        net_.onTaunt = [this](const QString& text) { taunts.push_back(text); };
    }
    void start() {
        net_.prepare();
        engine_ = std::make_unique<FightEngine>(ctx_, listener_, net_.opponent(), kNetFightVariant);
        engine_->start();
        net_.attach(*engine_);
    }
    bool started() const { return engine_ != nullptr; }
    FightEngine& engine() { return *engine_; }
    void receive(const FightMessage& message) { net_.receive(message); }
    void giveUp() { net_.giveUp(); }
    QString heroTaunt() { return net_.heroTaunt(); }
    void finish() { net_.finish(); }

    // The opponent's taunts, as they arrived.
    std::vector<QString> taunts;

private:
    GameContext& ctx_;
    FightListener& listener_;
    NetFight net_;
    std::unique_ptr<FightEngine> engine_;
};
