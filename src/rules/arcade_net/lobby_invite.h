#pragma once

#include <QString>
#include <functional>

#include "rules/arcade_net/invite.h"
#include "rules/arcade_net/net_link.h"

struct GameContext;

// The host lobby's invite code: offered through the community server when the lobby opens, public or
// invite-only as the host switches it. What the screen shows of it, in words.
class LobbyInvite {
public:
    LobbyInvite(GameContext& ctx, WireLink& link, CoordinatorAddress at);
    ~LobbyInvite();

    // Offers the game (the lobby listens already or will): with the lobby's trainer, type and rank.
    void offer(const QString& trainer, const QString& type, int rank);
    void setPublic(bool on);

    bool isPublic() const { return offer_.isPublic; }
    const QString& code() const { return state_.code; }
    bool direct() const { return state_.direct; }
    // "Players reach you directly." / "Players come through the community server." / the problem.
    QString reach() const;

    std::function<void()> changed;

private:
    GameContext& ctx_;
    WireLink& link_;
    CoordinatorAddress at_;
    GameOffer offer_;
    WireLink::Invite state_;
    bool asked_ = false;
};
