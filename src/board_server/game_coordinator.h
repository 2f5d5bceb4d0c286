#pragma once

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <utility>

#include "board_server/game_directory.h"
#include "board_server/relay_pump.h"

class QTcpSocket;

// The game coordinator's limits. A relayed match is two games' own wire bytes, a few dozen a second; the
// budget leaves room for chat and bursts after a lag, and nothing more.
struct CoordinatorSettings {
    int perAddress = 8;
    int total = 2000;
    qint64 firstLineMs = 5000;         // a connection says what it wants within this
    qint64 pairMs = 10000;             // a client waits this long for its host to join the relay
    qint64 checkMs = 3000;             // the connect-back check of a host's game port
    qint64 idleMs = 120000;            // a relayed match without a byte either way is closed
    qint64 bytesPerSecond = 16 * 1024; // each way, per match
    qint64 burstBytes = 64 * 1024;
    int pingMs = 30000; // a host's connection is written to this often, so a dead one is found
    // Never give out a host's address: every match goes through the relay, so no player learns another's.
    bool relayOnly = false;
};

// The longest line the coordinator reads, and the longest game message (up to its "^") it relays: the
// game's own limit on one message.
inline constexpr int kMaxCoordinatorLine = 256;
inline constexpr int kMaxRelayedMessage = 4096;

// Two players anywhere. Spoken as lines of text on its own port:
//   HOST <port> <public 0|1> <rank> <trainer> <type> <CODE:SECRET to take a code back|-> <name>
//       -> CODE <code> <1: reachable directly|0> <secret>; the connection is the registration. The server
//       later
//          writes PAIR <token> when a client needs the relay, and PING now and then.
//   JOIN <token>   (the host, on a new connection) -> the connection becomes the host's side of the relay.
//   FIND <code>    -> DIRECT <address> <port> and the close; or RELAY once the host joined, after which
//                     the connection carries the game's bytes; or ERROR <reason>.
//   LIST           -> GAMES <the public list as JSON>
// It connects to nothing but a registering host's own address and the port it named, once; it relays only
// between a client and the host of the code the client named.
class GameCoordinator : public QTcpServer {
    Q_OBJECT
public:
    GameCoordinator(GameDirectory& directory, CoordinatorSettings settings,
                    std::function<qint64()> clockMs = nullptr, QObject* parent = nullptr);
    ~GameCoordinator() override;

    // Listens on `address`:`port` (0: any free port); the port, or 0 with the reason in `error`.
    quint16 start(const QHostAddress& address, quint16 port, QString* error);
    int relays() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class Peer;
    friend class Peer;

    void line(Peer& peer, const QByteArray& text);
    void host(Peer& peer, const QList<QByteArray>& words, const QByteArray& text);
    // Tells a registered host its code and whether clients reach it directly, and starts its pings.
    void giveCode(Peer& peer, const QString& code, bool direct);
    void find(Peer& peer, const QString& code);
    void join(Peer& peer, const QByteArray& token);
    void gone(Peer& peer);

    GameDirectory& directory_;
    CoordinatorSettings settings_;
    std::function<qint64()> clockMs_;
    QHash<QString, int> open_; // connections by LimiterKey
    int total_ = 0;
    QHash<QString, Peer*> hosts_;      // control connections by code
    QHash<QByteArray, Peer*> waiting_; // clients waiting for their host, by token
    QSet<Peer*> peers_;
    // The two peers of each relayed match, by the pump's match, until it ends.
    QHash<quint64, std::pair<Peer*, Peer*>> relayed_;
    quint64 nextRelay_ = 1;
    std::unique_ptr<RelayPump> pump_;
};
