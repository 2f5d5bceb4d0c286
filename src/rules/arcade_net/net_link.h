#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "rules/arcade_net/invite.h"

class QTcpServer;
class QTcpSocket;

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

// WireLink over QTcpServer / QTcpSocket.
class TcpLink : public QObject, public WireLink {
    Q_OBJECT
public:
    explicit TcpLink(QObject* parent = nullptr);
    ~TcpLink() override;

    bool listen(quint16 port, QString& error) override;
    void connectTo(const QString& host, quint16 port) override;
    bool isConnected() const override;
    bool isConnecting() const override;
    void send(const QByteArray& bytes) override;
    void close() override;
    QString localAddress() const override;

    void offerGame(const CoordinatorAddress& at, const GameOffer& offer) override;
    void connectByCode(const CoordinatorAddress& at, const QString& code) override;

    // The port the host listens on (useful when it asked for any free port).
    quint16 listeningPort() const;
    // The connection goes through the community server's relay, not straight to the peer.
    bool viaRelay() const;

private:
    void registerOffer();
    void readCoordinator();
    void joinRelay(const QByteArray& token);
    void readFinder();
    void finderFailed(const QString& why);
    QString unreachable() const;

    void takeConnection();
    void adopt(QTcpSocket* socket);
    void dropSocket();
    void readArrival();

    QTcpServer* server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    bool connecting_ = false;

    // The coordinator: the host's registration and the client's lookup of a code.
    CoordinatorAddress coordinator_;
    GameOffer offer_;
    bool offering_ = false;
    QPointer<QTcpSocket> control_;
    // Until the code comes, a connection from the coordinator's address is its check of the port.
    bool checkWindow_ = false;
    QPointer<QTcpSocket> finder_;
    bool relayed_ = false;
};
