#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "rules/arcade_net/invite.h"

class QObject;

// The one connection of a lobby, as the lobby rules use it. The host listens and serves one client; the
// client connects. Events come back through the callbacks, on the thread's event loop.
class WireLink {
public:
    virtual ~WireLink() = default;

    // Host: stop whatever runs and listen on `port`; false with the platform's description when it cannot.
    virtual bool listen(quint16 port, QString& error) = 0;
    // Client: drop whatever runs and start connecting; the outcome arrives as onConnected or onConnectFailed.
    virtual void connectTo(const QString& host, quint16 port) = 0;
    // Connected to the peer.
    virtual bool isConnected() const = 0;
    // Still resolving the host's name or connecting to it.
    virtual bool isConnecting() const = 0;
    // Sends bytes when connected; nothing otherwise.
    virtual void send(const QByteArray& bytes) = 0;
    // Drops the connection and stops listening.
    virtual void close() = 0;
    // The address shown in the host lobby.
    virtual QString localAddress() const = 0;

    // Host: offers the game through the community server's coordinator while the link lives (the listening
    // port follows `listen`); the outcome arrives as onInvite. Nothing happens when no server answers
    // but onInvite with a problem: playing by address goes on as before.
    virtual void offerGame(const CoordinatorAddress& at, const GameOffer& offer) = 0;
    // Client: connects through the coordinator to the game behind `code`: straight to the host when it can
    // be reached, else through the coordinator's relay. Ends as onConnected or onConnectFailed (with the
    // reason in the player's words).
    virtual void connectByCode(const CoordinatorAddress& at, const QString& code) = 0;

    std::function<void()> onConnected;
    std::function<void(const QString& error)> onConnectFailed;
    std::function<void(const QByteArray& arrival)> onArrival;
    // The peer went away; the lobby's ping rule (NetLobby::pingFired) notices it on its own, this only
    // saves waiting.
    std::function<void()> onDisconnected;
    // Host: what the coordinator said of the offer.
    struct Invite {
        QString code; // "ABCD-EFGH"; empty until given
        bool direct = false;
        QString problem; // why there is no code, in the player's words
    };
    std::function<void(const Invite&)> onInvite;
};

// The network as the game uses it, from a module of its own (kNetworkModuleName) so that the program starts
// without the network libraries: two-player links, and the community server's list of open games.
class NetworkServices {
public:
    virtual ~NetworkServices() = default;
    virtual std::unique_ptr<WireLink> newLink() = 0;
    // Asks the coordinator for its public games; `done` gets them, or an empty list and the reason. The
    // ask lives under `owner` and is dropped with it.
    virtual void
    listOpenGames(const CoordinatorAddress& at, QObject* owner,
                  std::function<void(const std::vector<PublicGame>&, const QString& problem)> done) = 0;
};

inline const QString kNetworkModuleName = QStringLiteral("vorlund_net.so");
inline constexpr const char* kNetworkEntryPoint = "VorlundCreateNetwork";
using CreateNetworkFunction = NetworkServices* (*)();
