/*
 * Implements LobbyListener by counting each callback and keeping the notices, including the last
 * close notice. onFightStarted lets a test act from inside the fightStarted call.
 */
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "rules/arcade_net/net_lobby.h"

// Remembers what a lobby told its screen.
struct LobbyRecorder : LobbyListener {
    void lobbyChanged() override { ++changes; }
    void notice(const LobbyNotice& n) override { notices.push_back(n); }
    void lobbyClosed(const std::optional<LobbyNotice>& n) override {
        ++closes;
        closeNotice = n;
    }
    void fightStarted() override {
        ++fightsStarted;
        // The count is raised before the hook runs, so the hook already sees the new fightsStarted
        // value.
        if (onFightStarted) {
            onFightStarted();
        }
    }
    void lagWarning() override { ++lagWarnings; }
    void openFight() override { ++fightsOpened; }

    int changes = 0;
    std::vector<LobbyNotice> notices;
    int closes = 0;
    std::optional<LobbyNotice> closeNotice;
    int fightsStarted = 0;
    std::function<void()> onFightStarted;
    int lagWarnings = 0;
    int fightsOpened = 0;
};
