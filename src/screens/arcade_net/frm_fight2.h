#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "rules/arcade_net/net_fight.h"

struct GameContext;
class GameLabel;
class QTimer;
class frmFight;

// The networked fight frmFight2: the fight screen showing the lobby's fight against the peer, with the
// give-up label, the lag warning and the six-second end. It lives as long as its fight screen (it is that
// screen's child) and keeps the fight alive that long.
class frmFight2 : public QObject {
    Q_OBJECT
public:
    // Creates the fight screen (not yet shown) on the lobby's running fight.
    static frmFight2* create(GameContext& ctx, std::shared_ptr<FightSession> session, NetFight& net);

    // Six or more messages in one read: "Lag Warning!" stays up another 500 ms.
    void lagWarning();

    frmFight* screen() const { return screen_; }

    // The end timer fired: the fight is over and the screen is to close.
    std::function<void()> onFightOver;

    // Controls of their own, by their names.
    GameLabel* Label1 = nullptr; // "Click Here To Give Up"
    GameLabel* lblLag = nullptr;
    QTimer* tmrLag = nullptr;

private:
    frmFight2(GameContext& ctx, std::shared_ptr<FightSession> session, NetFight& net);
    void build();

    GameContext& ctx_;
    std::shared_ptr<FightSession> session_;
    NetFight& net_;
    QPointer<frmFight> screen_;
};
