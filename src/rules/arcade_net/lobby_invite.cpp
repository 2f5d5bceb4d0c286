#include "rules/arcade_net/lobby_invite.h"

#include "rules/core/game_context.h"

LobbyInvite::LobbyInvite(GameContext& ctx, WireLink& link, CoordinatorAddress at)
    : ctx_(ctx), link_(link), at_(std::move(at)) {
    link_.onInvite = [this](const WireLink::Invite& invite) {
        // A problem after a code keeps the code shown: friends who have it may still come straight.
        if (invite.code.isEmpty() && !state_.code.isEmpty()) {
            state_.problem = invite.problem;
        } else {
            state_ = invite;
        }
        if (changed) {
            changed();
        }
    };
}

LobbyInvite::~LobbyInvite() {
    link_.onInvite = nullptr;
}

void LobbyInvite::offer(const QString& trainer, const QString& type, int rank) {
    offer_.trainer = trainer;
    offer_.type = type;
    offer_.rank = rank;
    // The player's own name from the options, as other players know them.
    offer_.name = ctx_.state.CustomName;
    asked_ = true;
    link_.offerGame(at_, offer_);
}

void LobbyInvite::setPublic(bool on) {
    if (offer_.isPublic == on) {
        return;
    }
    offer_.isPublic = on;
    if (asked_) {
        link_.offerGame(at_, offer_);
    }
    if (changed) {
        changed();
    }
}

QString LobbyInvite::reach() const {
    if (!state_.problem.isEmpty()) {
        return state_.problem;
    }
    if (state_.code.isEmpty()) {
        return asked_ ? QStringLiteral("Asking the community server for a code . . .") : QString();
    }
    return state_.direct ? QStringLiteral("Players reach you directly.")
                         : QStringLiteral("Players come through the community server.");
}
