#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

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

    std::function<void()> onConnected;
    std::function<void(const QString& error)> onConnectFailed;
    std::function<void(const QByteArray& arrival)> onArrival;
    // The peer went away; the lobby's ping rule (NetLobby::pingFired) notices it on its own, this only
    // saves waiting.
    std::function<void()> onDisconnected;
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

    // The port the host listens on (useful when it asked for any free port).
    quint16 listeningPort() const;

private:
    void takeConnection();
    void adopt(QTcpSocket* socket);
    void dropSocket();
    void readArrival();

    QTcpServer* server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    bool connecting_ = false;
};
