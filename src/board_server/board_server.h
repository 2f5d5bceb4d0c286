#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QTimer>

#include <functional>
#include <vector>

#include "board_server/shout_rules.h"
#include "board_server/shout_store.h"

class QHttpServerResponder;
class QTcpSocket;
class QWebSocket;

// What a request may bring before the board refuses it unread.
inline constexpr qint64 kMaxHeaderBytes = 8 * 1024;
inline constexpr qint64 kMaxBodyBytes = 8 * 1024;

struct ConnectionCaps {
    int perAddress = 16;
    int total = 960;
    // Refused connections kept open a moment after their 503, so the client reads it before the close.
    int lingering = 32;
};

// The most connections the server can hold open: the open-files limit less room for its own files and
// for answering while full.
int ConnectionsWithinFileLimit();

struct BoardSettings {
    int postsPerMinute = 5; // 0: no limit
    qint64 maxShouts = 10000;
    ConnectionCaps caps;
    // How long a shout's address is kept for the host's moderation.
    int keepAddressDays = 30;
};

// The shout box over HTTP: the page, posting to it, and the JSON the page polls.
class BoardServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    BoardServer(ShoutStore& store, BoardSettings settings, std::function<qint64()> clockMs = nullptr,
                QObject* parent = nullptr);

    // Listens on `address`:`port` (0: any free port); the port, or 0 with the reason in `error`.
    quint16 start(const QHostAddress& address, quint16 port, QString* error);
    // Where games.json comes from: the game coordinator's public list.
    void setGameList(std::function<QByteArray()> list) { gameList_ = std::move(list); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void post(const QHttpServerRequest& request, QHttpServerResponder& responder);
    // The shown list read from the store (at start, after the host's changes), or grown by one post.
    void refreshList();
    void addToList(const Shout& shout);
    void listChanged();
    // shouts.json?after=ID from what is shown.
    QByteArray shoutsAfter(qint64 after) const;
    // Takes in what the host's admin commands changed (removed shouts, blocks, words) since last asked.
    void followAdmin();
    void forgetOldAddresses();
    // Closes the connection after this answer when its request asked for that.
    void closeIfAsked(QTcpSocket* socket);
    // Open pages: their WebSockets, what the server pushes to them, and the ones that stopped answering.
    void takeLive();
    void pushToLive();
    void tendLive();

    ShoutStore& store_;
    BoardSettings settings_;
    PostLimiter limiter_;
    std::function<qint64()> clockMs_;
    // The newest shouts' markup, made again only when a shout is added.
    QByteArray listHtml_;
    qint64 latestId_ = 0;
    // The ids on the page, so an open page drops those the host removed.
    QVector<qint64> shownIds_;
    // The shown shouts, newest first, with their markup; the answer to a poll that finds nothing new.
    QVector<Shout> newest_;
    QList<QByteArray> items_;
    QByteArray idleJson_;
    QTimer checkpoint_;
    QTimer forget_;
    qint64 dataVersion_ = 0;
    QVector<Block> blocks_;
    QStringList words_;
    std::function<QByteArray()> gameList_;
    struct Live {
        QWebSocket* socket;
        qint64 lastHeardMs;
    };
    std::vector<Live> live_;
    // The newest shout the open pages have been sent.
    qint64 pushedLatest_ = 0;
    QTimer liveTimer_;
    int liveTicks_ = 0;
};
