#include "board_server/game_coordinator.h"

#include "board_server/shout_rules.h"

#include <QDateTime>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <unistd.h>
#include <utility>

namespace {
const QByteArray kUnknownCode = "ERROR No open game has that invite code.\n";
const QByteArray kHostLeft = "ERROR The host of that game has left.\n";
const QByteArray kNoAnswer = "ERROR The host did not answer.\n";
const QByteArray kNotUnderstood = "ERROR Not understood.\n";
const QByteArray kFull = "ERROR The server is full; try again later.\n";
const QByteArray kTooMany = "ERROR Too many connections from your address.\n";

bool IsWord(const QByteArray& word, int longest) {
    return !word.isEmpty() && word.size() <= longest && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
}

// A name shown to other players: printable, without control or invisible characters, 1 to 20 long.
bool IsShownName(const QString& name) {
    if (name.trimmed().isEmpty() || name.size() > 20) {
        return false;
    }
    for (const char32_t c : name.toUcs4()) {
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || IsInvisibleFormat(c)) {
            return false;
        }
    }
    return true;
}

QString Plain(const QHostAddress& address) {
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : address.toString();
}
} // namespace

// One connection, from its first line to its close; a relay takes its socket over.
class GameCoordinator::Peer : public QObject {
public:
    enum class Role { New, Host, Waiting, Relayed, Answered };

    Peer(GameCoordinator& owner, QTcpSocket* socket, QString key)
        : QObject(&owner), owner(owner), socket(socket), key(std::move(key)) {
        socket->setParent(this);
        socket->setReadBufferSize(kMaxCoordinatorLine * 4);
        deadline.setSingleShot(true);
        deadline.setInterval(int(owner.settings_.firstLineMs));
        connect(&deadline, &QTimer::timeout, this,
                [this] { refuse(role == Role::Waiting ? kNoAnswer : kNotUnderstood); });
        deadline.start();
        connect(socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { finish(); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this] { finish(); });
        owner.peers_.insert(this);
    }
    ~Peer() override { owner.peers_.remove(this); }

    void read() {
        if (finished || role == Role::Relayed || role == Role::Answered) {
            return;
        }
        while (socket->canReadLine()) {
            const QByteArray text = socket->readLine(kMaxCoordinatorLine + 1);
            if (!text.endsWith('\n')) {
                refuse(kNotUnderstood);
                return;
            }
            owner.line(*this, text.trimmed());
            if (finished || role == Role::Relayed || role == Role::Answered) {
                return;
            }
        }
        if (socket->bytesAvailable() > kMaxCoordinatorLine) {
            refuse(kNotUnderstood);
        }
    }
    void refuse(const QByteArray& answer) {
        socket->write(answer);
        socket->disconnectFromHost();
        finish();
    }
    // Counted out once, whether it closed, was refused or was handed to a relay that closed.
    void finish() {
        if (finished) {
            return;
        }
        finished = true;
        deadline.stop();
        ping.stop();
        owner.gone(*this);
        if (role == Role::Relayed || socket->state() == QAbstractSocket::UnconnectedState) {
            deleteLater();
            return;
        }
        // Gone once its last words are out, or soon in any case.
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        QTimer::singleShot(2000, this, &QObject::deleteLater);
    }
    // Says its last line and closes.
    void answer(const QByteArray& text) {
        role = Role::Answered;
        deadline.stop();
        socket->write(text);
        socket->disconnectFromHost();
    }

    GameCoordinator& owner;
    QTcpSocket* socket;
    const QString key;
    Role role = Role::New;
    bool finished = false;
    QString code;     // a host's game
    QByteArray token; // a waiting client's pairing
    QTimer deadline;
    QTimer ping;
};

GameCoordinator::GameCoordinator(GameDirectory& directory, CoordinatorSettings settings,
                                 std::function<qint64()> clockMs, QObject* parent)
    : QTcpServer(parent), directory_(directory), settings_(settings),
      clockMs_(clockMs ? std::move(clockMs) : [] { return QDateTime::currentMSecsSinceEpoch(); }),
      pump_(std::make_unique<RelayPump>(
          RelayLimits{settings.bytesPerSecond, settings.burstBytes, settings.idleMs, kMaxRelayedMessage})) {}

GameCoordinator::~GameCoordinator() {
    // The relays' thread first: nothing it ends may reach this object while it goes.
    pump_.reset();
    // Peers count themselves out through this object: they go while it is whole.
    const QSet<Peer*> peers = std::exchange(peers_, {});
    for (Peer* peer : peers) {
        peer->socket->disconnect(peer);
        delete peer;
    }
}

quint16 GameCoordinator::start(const QHostAddress& address, quint16 port, QString* error) {
    setListenBacklogSize(1024);
    if (!listen(address, port)) {
        *error = errorString();
        return 0;
    }
    return serverPort();
}

void GameCoordinator::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    const QString key = LimiterKey(socket->peerAddress());
    if (open_.value(key) >= settings_.perAddress || total_ >= settings_.total) {
        socket->write(total_ >= settings_.total ? kFull : kTooMany);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(1000, socket, &QObject::deleteLater);
        return;
    }
    ++open_[key];
    ++total_;
    new Peer(*this, socket, key);
}

void GameCoordinator::line(Peer& peer, const QByteArray& text) {
    if (peer.role == Peer::Role::Host) {
        return; // a host's keep-alive, or anything it says, only shows it is there
    }
    if (peer.role != Peer::Role::New) {
        peer.refuse(kNotUnderstood);
        return;
    }
    const QList<QByteArray> words = text.split(' ');
    const QByteArray& verb = words.front();
    if (verb == "HOST") {
        host(peer, words, text);
    } else if (verb == "FIND" && words.size() == 2) {
        const auto code = ReadInviteCode(QString::fromLatin1(words[1]));
        code ? find(peer, *code) : peer.refuse(kUnknownCode);
    } else if (verb == "JOIN" && words.size() == 2) {
        join(peer, words[1]);
    } else if (verb == "LIST" && words.size() == 1) {
        directory_.expire(clockMs_());
        peer.answer("GAMES " + directory_.publicJson(clockMs_()) + '\n');
    } else {
        peer.refuse(kNotUnderstood);
    }
}

void GameCoordinator::host(Peer& peer, const QList<QByteArray>& words, const QByteArray& text) {
    // HOST port public rank trainer type resume name...
    if (words.size() < 8) {
        peer.refuse(kNotUnderstood);
        return;
    }
    bool portOk = false;
    bool rankOk = false;
    const uint port = words[1].toUInt(&portOk);
    const int rank = words[3].toInt(&rankOk);
    qsizetype nameAt = 7; // past the seven words and their single spaces
    for (int i = 0; i < 7; ++i) {
        nameAt += words[i].size();
    }
    const QString name = QString::fromUtf8(text.mid(nameAt));
    if (!portOk || port == 0 || port > 65535 || (words[2] != "0" && words[2] != "1") || !rankOk || rank < 1 ||
        rank > 20 || !IsWord(words[4], 12) || !IsWord(words[5], 12) || !IsShownName(name)) {
        peer.refuse(kNotUnderstood);
        return;
    }
    OpenGame game;
    game.name = name.trimmed();
    game.trainer = QString::fromLatin1(words[4]);
    game.type = QString::fromLatin1(words[5]);
    game.rank = rank;
    game.isPublic = words[2] == "1";
    game.address = peer.socket->peerAddress();
    game.port = quint16(port);
    // "-", or "CODE:SECRET" to take a code back.
    const QList<QByteArray> resume = words[6].split(':');
    const auto resumeCode = ReadInviteCode(QString::fromLatin1(resume.front()));
    directory_.expire(clockMs_());
    const QString code = directory_.add(game, resumeCode.value_or(QString()), resume.value(1));
    if (code.isEmpty()) {
        peer.refuse(kFull);
        return;
    }
    if (Peer* before = hosts_.value(code)) {
        hosts_.remove(code); // a resumed code's old connection no longer speaks for it
        before->code.clear();
    }
    peer.role = Peer::Role::Host;
    peer.code = code;
    hosts_.insert(code, &peer);
    peer.deadline.stop();

    if (settings_.relayOnly) {
        giveCode(peer, code, false);
        return;
    }
    // Can a client reach the game port from outside? Asked once, of the host's own address and port only.
    auto* check = new QTcpSocket(&peer);
    auto* limit = new QTimer(check);
    limit->setSingleShot(true);
    const QPointer<Peer> alive(&peer);
    const auto answer = [this, alive, check, limit, code](bool direct) {
        limit->stop();
        check->disconnect();
        check->abort();
        check->deleteLater();
        if (!alive || alive->finished) {
            return;
        }
        giveCode(*alive, code, direct);
    };
    connect(check, &QTcpSocket::connected, this, [answer] { answer(true); });
    connect(check, &QTcpSocket::errorOccurred, this, [answer] { answer(false); });
    connect(limit, &QTimer::timeout, this, [answer] { answer(false); });
    limit->start(int(settings_.checkMs));
    check->connectToHost(game.address, game.port);
}

void GameCoordinator::giveCode(Peer& peer, const QString& code, bool direct) {
    directory_.setDirect(code, direct);
    const OpenGame* registered = directory_.game(code);
    peer.socket->write("CODE " + code.toLatin1() + ' ' + (direct ? '1' : '0') + ' ' +
                       (registered ? registered->secret : QByteArray()) + '\n');
    // Written to now and then from here on, so a host that vanished is found.
    connect(&peer.ping, &QTimer::timeout, &peer, [p = &peer] { p->socket->write("PING\n"); });
    peer.ping.start(settings_.pingMs);
}

void GameCoordinator::find(Peer& peer, const QString& code) {
    const qint64 now = clockMs_();
    const OpenGame* game = directory_.find(code, now);
    if (!game) {
        peer.refuse(kUnknownCode);
        return;
    }
    if (game->direct) {
        peer.answer("DIRECT " + Plain(game->address).toLatin1() + ' ' + QByteArray::number(game->port) +
                    '\n');
        return;
    }
    Peer* host = hosts_.value(code);
    if (!host) {
        peer.refuse(kHostLeft);
        return;
    }
    const QByteArray token = SecretHex(16);
    peer.role = Peer::Role::Waiting;
    peer.token = token;
    peer.code = code;
    waiting_.insert(token, &peer);
    peer.deadline.start(int(settings_.pairMs));
    host->socket->write("PAIR " + token + '\n');
}

void GameCoordinator::join(Peer& peer, const QByteArray& token) {
    Peer* client = waiting_.take(token);
    // Only a token this server gave out, for a client still waiting, from the host's own address.
    const OpenGame* game = client ? directory_.find(client->code, clockMs_()) : nullptr;
    if (!client || !game || LimiterKey(game->address) != peer.key) {
        peer.refuse(kNotUnderstood);
        if (client) {
            client->refuse(kNoAnswer);
        }
        return;
    }
    // What either sent beyond its line goes to the other first, and the client hears RELAY before it.
    const QByteArray toClient = "RELAY\n" + peer.socket->readAll();
    const QByteArray toHost = client->socket->readAll();
    const int hostFd = ::dup(int(peer.socket->socketDescriptor()));
    const int clientFd = ::dup(int(client->socket->socketDescriptor()));
    if (hostFd < 0 || clientFd < 0) {
        for (const int fd : {hostFd, clientFd}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        peer.refuse(kFull);
        client->refuse(kFull);
        return;
    }
    // The relay's thread owns the connections now (through the copies of their descriptors); the peers
    // count themselves out of the tallies only when it ends the match, so a relayed match holds its places.
    for (Peer* side : {&peer, client}) {
        side->role = Peer::Role::Relayed;
        side->deadline.stop();
        side->socket->disconnect(side);
        side->socket->abort();
    }
    const quint64 id = nextRelay_++;
    relayed_.insert(id, {&peer, client});
    pump_->add(hostFd, toHost, clientFd, toClient, [this, id] {
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                const auto [host, guest] = relayed_.take(id);
                for (Peer* side : {host, guest}) {
                    if (side) {
                        side->finish();
                    }
                }
            },
            Qt::QueuedConnection);
    });
}

void GameCoordinator::gone(Peer& peer) {
    if (peer.role == Peer::Role::Host && !peer.code.isEmpty() && hosts_.value(peer.code) == &peer) {
        hosts_.remove(peer.code);
        directory_.hostLeft(peer.code, clockMs_());
    }
    if (peer.role == Peer::Role::Waiting) {
        waiting_.remove(peer.token);
    }
    if (--open_[peer.key] <= 0) {
        open_.remove(peer.key);
    }
    --total_;
}

int GameCoordinator::relays() const {
    return pump_->matches();
}
