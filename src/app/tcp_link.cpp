/*
 * Carries the game's bytes over one TCP socket, which it reaches in three ways: a client knocking
 * on the listening port, a direct connection to a typed host, or a coordinator server. The
 * coordinator either names the host's address or turns its own connection into a relay. socket_ is
 * the one game connection; control_ keeps the host's offer registered with the coordinator, and
 * finder_ asks the coordinator for a host by its code. Results reach the owner only through the
 * on… callbacks, and each socket lambda ignores a socket that is no longer the current member.
 * TcpNetwork makes links and fetches the coordinator's list of public games on a short-lived
 * socket.
 */
#include "app/tcp_link.h"

#include "rules/arcade_net/wire_codec.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <utility>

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
    // Catches forms the zero-part test misses, such as "::" or an IPv4-mapped any address.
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

TcpLink::~TcpLink() {
    // No callback may reach a lobby that is going away with this link.
    onConnected = nullptr;
    onConnectFailed = nullptr;
    onArrival = nullptr;
    onDisconnected = nullptr;
    onInvite = nullptr;
    // Signals are cut before the abort, so no error or disconnect that the abort raises runs a
    // handler on this link.
    for (QTcpSocket* other : {control_.data(), finder_.data()}) {
        if (other) {
            other->disconnect(this);
            other->abort();
        }
    }
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

bool TcpLink::listen(quint16 port, QString& error) {
    // Kept before close(), which stops the server and makes listeningPort() return 0.
    const quint16 before = listeningPort();
    close();
    if (!server_->listen(QHostAddress::AnyIPv4, port)) {
        error = server_->errorString();
        return false;
    }
    // The coordinator is told again only when there is no control connection yet or the port
    // changed.
    if (!control_ || listeningPort() != before) {
        registerOffer();
    }
    return true;
}

quint16 TcpLink::listeningPort() const {
    return server_->isListening() ? server_->serverPort() : 0;
}

void TcpLink::takeConnection() {
    // Null when the signal came with nothing queued.
    QTcpSocket* socket = server_->nextPendingConnection();
    if (socket == nullptr) {
        return;
    }
    // The coordinator trying the port from outside, before it gives the code: not a client.
    if (checkWindow_ && control_ &&
        socket->peerAddress().isEqual(control_->peerAddress(), QHostAddress::TolerantConversion)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Stop listening first, then serve the one that knocked.
    server_->close();
    adopt(socket);
    if (onConnected) {
        onConnected();
    }
}

void TcpLink::connectTo(const QString& host, quint16 port) {
    // Stops any earlier socket, finder or server first. The new socket is adopted at once, so each
    // lambda can tell it from a later one by comparing it with socket_.
    close();
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    connecting_ = true;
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
            // connecting_ limits this handler to failures before connected; a later loss goes
            // through the disconnected path.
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
        // Reported queued, like a socket error, so the caller always sees onConnectFailed after
        // connectTo has returned.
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
    // Callers that relay set relayed_ again after this call. The disconnected lambda below ignores
    // a socket that has since been replaced.
    relayed_ = false;
    socket->setParent(this);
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
    // Hands over everything buffered at once; an empty read calls nothing.
    const QByteArray arrival = socket_->readAll();
    if (!arrival.isEmpty() && onArrival) {
        onArrival(arrival);
    }
}

bool TcpLink::isConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool TcpLink::viaRelay() const {
    return socket_ && relayed_;
}

bool TcpLink::isConnecting() const {
    // finder_ counts too, since a code lookup is connecting before any socket_ exists.
    return (socket_ || finder_) && connecting_;
}

void TcpLink::send(const QByteArray& bytes) {
    // Bytes given while not connected are dropped, not queued.
    if (isConnected()) {
        socket_->write(bytes);
    }
}

void TcpLink::dropSocket() {
    if (!socket_) {
        return;
    }
    QTcpSocket* socket = socket_;
    // Cleared before the abort, so no signal from this socket finds it still current.
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    // It may be inside one of its own signals right now.
    socket->deleteLater();
}

// Ends every way in except the coordinator's control connection, so a registered offer outlives
// listening again.
void TcpLink::close() {
    connecting_ = false;
    if (QTcpSocket* finder = finder_) {
        finder_ = nullptr;
        finder->disconnect(this);
        finder->abort();
        finder->deleteLater();
    }
    dropSocket();
    server_->close();
}

QString TcpLink::localAddress() const {
    // The first non-loopback IPv4 address in interface order, else the loopback address.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return address.toString();
        }
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}

void TcpLink::offerGame(const CoordinatorAddress& at, const GameOffer& offer) {
    coordinator_ = at;
    // Port, code and secret are left alone: the port comes from listening, and the code and secret
    // from the coordinator.
    offer_.isPublic = offer.isPublic;
    offer_.rank = offer.rank;
    offer_.trainer = offer.trainer;
    offer_.type = offer.type;
    offer_.name = offer.name;
    offering_ = true;
    registerOffer();
}

void TcpLink::registerOffer() {
    if (!offering_ || listeningPort() == 0) {
        return; // offered once the game listens
    }
    offer_.port = listeningPort();
    if (control_) {
        // Registered again (a new port, or public or not): under the code's secret it stays the same code.
        control_->disconnect(this);
        control_->abort();
        control_->deleteLater();
    }
    auto* control = new QTcpSocket(this);
    control_ = control;
    control->setReadBufferSize(4096);
    // Until the code arrives, a connection to the game port from the coordinator's own address is
    // taken as its reachability check and dropped in takeConnection.
    checkWindow_ = true;
    // HostLine is built when connected, so it carries the current port and any code and secret
    // from an earlier registration.
    connect(control, &QTcpSocket::connected, this, [this, control] { control->write(HostLine(offer_)); });
    connect(control, &QTcpSocket::readyRead, this, &TcpLink::readCoordinator);
    // Losing the coordinator ends the check window and reports an invite without a code, carrying
    // the unreachable message.
    connect(control, &QTcpSocket::errorOccurred, this, [this, control](QAbstractSocket::SocketError) {
        if (control != control_) {
            return;
        }
        checkWindow_ = false;
        control_ = nullptr;
        control->deleteLater();
        if (onInvite) {
            onInvite(Invite{{}, false, UnreachableMessage(coordinator_)});
        }
    });
    control->connectToHost(coordinator_.host, coordinator_.port);
}

void TcpLink::readCoordinator() {
    // Only whole lines are read; 1024 or more bytes still without a newline make the abort below.
    while (control_ && control_->canReadLine()) {
        const CoordinatorLine line = ReadCoordinatorLine(control_->readLine(1024).trimmed());
        if (line.kind == CoordinatorLine::Kind::Code) {
            // The code and secret are kept for later registrations.
            checkWindow_ = false;
            offer_.code = line.code;
            offer_.secret = line.secret;
            if (onInvite) {
                onInvite(Invite{TypedInviteCode(QString::fromLatin1(line.code)), line.direct, {}});
            }
        } else if (line.kind == CoordinatorLine::Kind::Pair) {
            // The coordinator asks this host to open a relay connection for a waiting client.
            joinRelay(line.token);
        } else if (line.kind == CoordinatorLine::Kind::Error && onInvite) {
            onInvite(Invite{{}, false, line.text});
        }
    }
    if (control_ && control_->bytesAvailable() >= 1024) {
        control_->abort(); // no line is that long: not a coordinator
    }
}

void TcpLink::joinRelay(const QByteArray& token) {
    // One client at a time, as on the game port; a second one's wait runs out at the server.
    if (socket_ || !server_->isListening()) {
        return;
    }
    auto* socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, this, [this, socket, token] {
        // Checked again once connected: a direct client may have arrived in the meantime, and then
        // this relay socket is simply deleted.
        if (socket_ || !server_->isListening()) {
            socket->deleteLater();
            return;
        }
        // Its own connected and error handlers are cut before adopt routes it like a client from
        // the port.
        socket->disconnect(this);
        socket->write(JoinLine(token));
        // The relayed client is this game's one client, as if it had knocked on the port.
        server_->close();
        adopt(socket);
        relayed_ = true;
        if (onConnected) {
            onConnected();
        }
    });
    // A failed relay attempt only deletes its socket; the host goes on listening.
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->connectToHost(coordinator_.host, coordinator_.port);
}

void TcpLink::connectByCode(const CoordinatorAddress& at, const QString& code) {
    close();
    coordinator_ = at;
    // The finder asks the coordinator for the host behind code. Its errors arrive queued, as in
    // connectTo, and the server closing first gets a message of its own.
    auto* finder = new QTcpSocket(this);
    finder_ = finder;
    connecting_ = true;
    finder->setReadBufferSize(Wire::kReadBufferSize);
    connect(finder, &QTcpSocket::connected, this, [finder, code] { finder->write(FindLine(code)); });
    connect(finder, &QTcpSocket::readyRead, this, &TcpLink::readFinder);
    connect(
        finder, &QTcpSocket::errorOccurred, this,
        [this, finder](QAbstractSocket::SocketError error) {
            if (finder != finder_) {
                return;
            }
            finderFailed(error == QAbstractSocket::RemoteHostClosedError
                             ? QStringLiteral("The community server closed the connection without an answer.")
                             : UnreachableMessage(coordinator_));
        },
        Qt::QueuedConnection);
    finder->connectToHost(at.host, at.port);
}

void TcpLink::finderFailed(const QString& why) {
    if (QTcpSocket* finder = finder_) {
        finder_ = nullptr;
        finder->disconnect(this);
        finder->abort();
        finder->deleteLater();
    }
    connecting_ = false;
    if (onConnectFailed) {
        onConnectFailed(why);
    }
}

void TcpLink::readFinder() {
    // Reads one answer line. Direct passes the address to connectTo, Relay keeps the finder itself
    // as the game socket, and an Error or anything else fails the lookup.
    QTcpSocket* finder = finder_;
    if (!finder || !finder->canReadLine()) {
        // 1024 bytes with no newline come from a server that does not send lines.
        if (finder && finder->bytesAvailable() >= 1024) {
            finderFailed(QStringLiteral("The community server gave an answer the game does not know."));
        }
        return;
    }
    const CoordinatorLine line = ReadCoordinatorLine(finder->readLine(1024).trimmed());
    switch (line.kind) {
    case CoordinatorLine::Kind::Direct:
        // Detached first, since connectTo's close() would otherwise abort it through finder_.
        finder_ = nullptr;
        finder->disconnect(this);
        finder->deleteLater();
        connectTo(line.host, line.port);
        return;
    case CoordinatorLine::Kind::Relay:
        // From here on the connection carries the host's game bytes, some perhaps already here.
        finder_ = nullptr;
        finder->disconnect(this);
        adopt(finder);
        relayed_ = true;
        connecting_ = false;
        if (onConnected) {
            onConnected();
        }
        // Game bytes that came with the Relay line are passed on now, as no further readyRead
        // announces them.
        if (finder->bytesAvailable() > 0) {
            readArrival();
        }
        return;
    case CoordinatorLine::Kind::Error:
        finderFailed(line.text);
        return;
    default:
        finderFailed(QStringLiteral("The community server gave an answer the game does not know."));
        return;
    }
}

std::unique_ptr<WireLink> TcpNetwork::newLink() {
    return std::make_unique<TcpLink>();
}

void TcpNetwork::listOpenGames(
    const CoordinatorAddress& at, QObject* owner,
    std::function<void(const std::vector<PublicGame>&, const QString& problem)> done) {
    // The socket belongs to owner. done is called at most once, through the shared finish that
    // answer empties before calling it, and the socket is torn down just before.
    auto* socket = new QTcpSocket(owner);
    // The list is one line; a server that sends more than the longest list could be is not a coordinator.
    socket->setReadBufferSize(256 * 1024);
    // Shared, so every copy of answer sees the same callback, and a second answer finds it empty.
    auto finish = std::make_shared<std::function<void(const std::vector<PublicGame>&, const QString&)>>(
        std::move(done));
    const auto answer = [socket, finish](const std::vector<PublicGame>& games, const QString& problem) {
        if (!*finish) {
            return;
        }
        const auto call = std::exchange(*finish, nullptr);
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
        call(games, problem);
    };
    const QString unreachable = UnreachableMessage(at);
    const QString unreadable = QStringLiteral("The community server's list could not be read.");
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket] { socket->write(kListLine); });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer, unreadable] {
        if (!socket->canReadLine()) {
            // A full read buffer with no newline means the line cannot fit, so the list is given
            // up as unreadable.
            if (socket->bytesAvailable() >= socket->readBufferSize()) {
                answer({}, unreadable);
            }
            return;
        }
        const CoordinatorLine line = ReadCoordinatorLine(socket->readLine().trimmed());
        if (line.kind == CoordinatorLine::Kind::Games) {
            answer(ReadGameList(line.json), QString());
        } else {
            answer({}, line.kind == CoordinatorLine::Kind::Error ? line.text : unreadable);
        }
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                     [answer, unreachable](QAbstractSocket::SocketError) { answer({}, unreachable); });
    socket->connectToHost(at.host, at.port);
}
