#pragma once

#include <QObject>
#include <QPointer>

#include "rules/arcade_net/net_link.h"

class QTcpServer;
class QTcpSocket;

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

// The network services over Qt Network: what the network module gives the game.
class TcpNetwork : public NetworkServices {
public:
    std::unique_ptr<WireLink> newLink() override;
    void
    listOpenGames(const CoordinatorAddress& at, QObject* owner,
                  std::function<void(const std::vector<PublicGame>&, const QString& problem)> done) override;
};
