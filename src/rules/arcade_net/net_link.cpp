/*
 * Wraps one TCP connection for the lobby: the host listens, takes the first client and stops
 * listening, while the client opens a single socket. Either way the socket passes through adopt,
 * which makes it socket_ and routes its reads and disconnects to the callbacks. Every signal
 * handler first checks that its socket is still socket_, so a socket that dropSocket or close has
 * replaced goes quiet. The connecting_ flag marks the time between connectTo and the outcome, so
 * that only one of onConnected or onConnectFailed fires for each attempt.
 */
#include "rules/arcade_net/net_link.h"

#include "rules/arcade_net/wire_codec.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {
bool NamesNoHost(const QString& text) {
    const QString host = text.trimmed();
    if (host.isEmpty()) {
        return true;
    }
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const QString& part) {
            bool ok = false;
            return !part.isEmpty() && part.toInt(&ok) == 0 && ok;
        })) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() &&
           (address.isEqual(QHostAddress::AnyIPv4, QHostAddress::ConvertV4MappedToIPv4) ||
            address == QHostAddress(QHostAddress::AnyIPv6));
}
} // namespace

TcpLink::TcpLink(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    // Only one client is served: the server is closed as soon as it has one.
    server_->setMaxPendingConnections(1);
    connect(server_, &QTcpServer::newConnection, this, &TcpLink::takeConnection);
}

// The socket is unhooked before it is aborted, so aborting it emits nothing back into this object
// while it is being destroyed.
TcpLink::~TcpLink() {
    // No callback may reach a lobby that is going away with this link.
    onConnected = nullptr;
    onConnectFailed = nullptr;
    onArrival = nullptr;
    onDisconnected = nullptr;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

// close() comes first, so any socket or earlier listener is gone before the new listen starts.
bool TcpLink::listen(quint16 port, QString& error) {
    close();
    if (!server_->listen(QHostAddress::AnyIPv4, port)) {
        error = server_->errorString();
        return false;
    }
    return true;
}

quint16 TcpLink::listeningPort() const {
    return server_->isListening() ? server_->serverPort() : 0;
}

void TcpLink::takeConnection() {
    QTcpSocket* socket = server_->nextPendingConnection();
    if (socket == nullptr) {
        return;
    }
    // Stop listening first, then serve the one that knocked.
    server_->close();
    // adopt() sets socket_ before onConnected runs, so isConnected() already answers true inside
    // that callback.
    adopt(socket);
    if (onConnected) {
        onConnected();
    }
}

void TcpLink::connectTo(const QString& host, quint16 port) {
    close();
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    connecting_ = true;
    // Checking socket_ matters here: a later connectTo or close replaces socket_, and this
    // socket's late signal must not report a connection that is no longer wanted.
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket != socket_) {
            return;
        }
        connecting_ = false;
        if (onConnected) {
            onConnected();
        }
    });
    // Queued: a failure found inside connectToHost must not arrive before the caller has returned.
    connect(
        socket, &QTcpSocket::errorOccurred, this,
        [this, socket](QAbstractSocket::SocketError) {
            // Once connecting_ is false the attempt has already ended, either connected or failed,
            // so an error after that is left to the disconnect path.
            if (socket != socket_ || !connecting_) {
                return;
            }
            connecting_ = false;
            const QString error = socket->errorString();
            dropSocket();
            if (onConnectFailed) {
                onConnectFailed(error);
            }
        },
        Qt::QueuedConnection);
    // "Any" (the box's initial "000.000.000.000") would reach this very machine on some systems; it names
    // no host to connect to.
    if (NamesNoHost(host)) {
        // The failure is queued so that it looks like a real failed connection: the caller returns
        // from connectTo before onConnectFailed runs.
        QMetaObject::invokeMethod(
            this,
            [this, socket] {
                if (socket != socket_ || !connecting_) {
                    return;
                }
                connecting_ = false;
                dropSocket();
                if (onConnectFailed) {
                    onConnectFailed(QStringLiteral("No host at that address"));
                }
            },
            Qt::QueuedConnection);
        return;
    }
    socket->connectToHost(host.trimmed(), port);
}

void TcpLink::adopt(QTcpSocket* socket) {
    socket->setParent(this);
    // Caps how many unread bytes the socket holds at once; readArrival takes whatever has arrived
    // in a single readAll.
    socket->setReadBufferSize(Wire::kReadBufferSize);
    socket_ = socket;
    connect(socket, &QTcpSocket::readyRead, this, &TcpLink::readArrival);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == socket_ && onDisconnected) {
            onDisconnected();
        }
    });
}

void TcpLink::readArrival() {
    if (!socket_) {
        return;
    }
    const QByteArray arrival = socket_->readAll();
    if (!arrival.isEmpty() && onArrival) {
        onArrival(arrival);
    }
}

bool TcpLink::isConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool TcpLink::isConnecting() const {
    return socket_ && connecting_;
}

void TcpLink::send(const QByteArray& bytes) {
    if (isConnected()) {
        socket_->write(bytes);
    }
}

void TcpLink::dropSocket() {
    if (!socket_) {
        return;
    }
    // socket_ is cleared before abort, so any handler that still runs during the abort fails its
    // socket_ check.
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    // It may be inside one of its own signals right now.
    socket->deleteLater();
}

void TcpLink::close() {
    connecting_ = false;
    dropSocket();
    server_->close();
}

QString TcpLink::localAddress() const {
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return address.toString();
        }
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}
