#include "board_server/board_server.h"

#include "board_server/board_pages.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <deque>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Status = QHttpServerResponder::StatusCode;

constexpr int kIdleMs = 20000;
constexpr int kLingerMs = 2000;
// From a request's first byte to the end of its header, and from there to the end of its body: a client
// that sends a byte now and then cannot hold a connection longer.
constexpr int kHeaderDeadlineMs = 5000;
constexpr int kBodyDeadlineMs = 10000;
constexpr int kCheckpointMs = 3000;
constexpr int kForgetEveryMs = 60 * 60 * 1000;
constexpr int kTrimAfterMs = 2000;
// Open pages: looked after every 2 s (the host's moderation), pinged every 30 s, let go after 90 s unheard.
constexpr int kLiveTickMs = 2000;
constexpr int kLivePingTicks = 15;
constexpr qint64 kLiveSilentMs = 90000;
constexpr qint64 kMaxLiveFrame = 256;

const QByteArray kPolicy = QByteArrayLiteral(
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'");
const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");

using Headers = QHttpServerResponder::HeaderList;

// Writes one answer; a HEAD request gets its status and headers (with the length the body would have) only.
void answer(QHttpServerResponder& responder, const QByteArray& body, Headers headers, Status status,
            bool headOnly) {
    if (!headOnly) {
        responder.write(body, std::move(headers), status);
        return;
    }
    responder.writeStatusLine(status);
    responder.writeHeaders(std::move(headers));
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(QByteArray());
}

void answer(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& type,
            Status status = Status::Ok, bool headOnly = false) {
    answer(responder, body,
           {{"Content-Type", type},
            {"Content-Security-Policy", kPolicy},
            {"X-Content-Type-Options", "nosniff"},
            {"Referrer-Policy", "no-referrer"},
            {"Cache-Control", "no-store"}},
           status, headOnly);
}

// Follows the requests on one connection as their bytes arrive, ahead of the HTTP parser, so a header or a
// body over its limit is refused before it is buffered: the parser would otherwise keep it all in memory.
class RequestGuard : public QObject {
public:
    // `onGone` runs when the connection is gone, whichever way it went.
    RequestGuard(QTcpSocket* socket, std::function<void()> onGone)
        : QObject(socket), socket_(socket), onGone_(std::move(onGone)) {
        setObjectName(kName);
        for (QTimer* timer : {&idle_, &deadline_}) {
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, socket_, &QTcpSocket::abort);
        }
        idle_.start(kIdleMs);
        connect(socket_, &QTcpSocket::readyRead, this, &RequestGuard::arrived);
    }
    ~RequestGuard() override { onGone_(); }

    static constexpr char kName[] = "vorlund-request-guard";
    static RequestGuard* of(QTcpSocket* socket) {
        // Found by name: a cast by type would need this class to carry Qt's meta-object.
        return static_cast<RequestGuard*>(
            socket->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }

    // Whether the oldest request not yet answered asked to close the connection after its answer
    // ("Connection: close", or HTTP/1.0 without keep-alive); asked once per request, in order.
    bool takeCloseAfter() {
        if (closeAfter_.empty()) {
            return false;
        }
        const bool close = closeAfter_.front();
        closeAfter_.pop_front();
        return close;
    }

private:
    void arrived() {
        idle_.start(kIdleMs);
        if (!deadline_.isActive()) {
            deadline_.start(kHeaderDeadlineMs);
        }
        trackRequests();
        if (upgraded_) {
            // An open page's WebSocket from here on: the board looks after it (pings), not the request
            // deadlines.
            idle_.stop();
            deadline_.stop();
            QObject::disconnect(socket_, &QTcpSocket::readyRead, this, nullptr);
            return;
        }
        if (body_ == 0 && head_.isEmpty()) {
            // Between requests: the next one's header gets its own time.
            deadline_.stop();
        }
    }

    void trackRequests() {
        // The parser reads all it is given, so what is unread now is what just arrived.
        QByteArray fresh = socket_->peek(socket_->bytesAvailable());
        while (!fresh.isEmpty()) {
            if (body_ > 0) {
                const qint64 used = std::min<qint64>(body_, fresh.size());
                body_ -= used;
                fresh.remove(0, used);
                continue;
            }
            const qsizetype end = (head_ + fresh).indexOf("\r\n\r\n");
            if (end < 0) {
                head_ += fresh;
                if (head_.size() > kMaxHeaderBytes) {
                    refuse(Status::RequestHeaderFieldsTooLarge, "Request Header Fields Too Large",
                           "The request's headers are too large.");
                }
                return;
            }
            const qsizetype used = end + 4 - head_.size();
            head_ += fresh.left(used);
            fresh.remove(0, used);
            if (head_.size() > kMaxHeaderBytes) {
                refuse(Status::RequestHeaderFieldsTooLarge, "Request Header Fields Too Large",
                       "The request's headers are too large.");
                return;
            }
            if (!startBody() || upgraded_) {
                return;
            }
            head_.clear();
            deadline_.start(kBodyDeadlineMs);
        }
    }

    // Reads the finished header's body length; false when the request was refused.
    bool startBody() {
        const QList<QByteArray> lines = head_.split('\n');
        bool close = lines.value(0).trimmed().endsWith("HTTP/1.0");
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) {
                continue;
            }
            const QByteArray field = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (field == "connection") {
                const QByteArray tokens = value.toLower();
                close = tokens.contains("close") || (close && !tokens.contains("keep-alive"));
            }
            if (field == "upgrade" && value.toLower() == "websocket") {
                upgraded_ = true;
            }
            if (field == "transfer-encoding") {
                refuse(Status::LengthRequired, "Length Required", "A request body must state its length.");
                return false;
            }
            if (field == "content-length") {
                bool ok = false;
                const qint64 length = value.toLongLong(&ok);
                if (!ok || length < 0) {
                    refuse(Status::BadRequest, "Bad Request", "The request's length is not a number.");
                    return false;
                }
                if (length > kMaxBodyBytes) {
                    refuse(Status::PayloadTooLarge, "Payload Too Large",
                           "The request is too large for a shout.");
                    return false;
                }
                body_ = length;
            }
        }
        closeAfter_.push_back(close);
        return true;
    }

    // Answers at once and closes: the parser sees nothing more of this connection; what the client still
    // sends is dropped unread for a moment, so it gets to read the answer before the connection ends.
    void refuse(Status status, const char* phrase, const char* text) {
        QObject::disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
        if (socket_->isTransactionStarted()) {
            socket_->rollbackTransaction();
        }
        const QByteArray body = QByteArray(text) + "\n";
        socket_->write("HTTP/1.1 " + QByteArray::number(int(status)) + ' ' + phrase +
                       "\r\nContent-Type: text/plain; "
                       "charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket_->flush();
        ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { socket_->skip(socket_->bytesAvailable()); });
        socket_->skip(socket_->bytesAvailable());
        deadline_.stop();
        idle_.start(kLingerMs);
    }

    QTcpSocket* socket_;
    std::function<void()> onGone_;
    QTimer idle_;
    QTimer deadline_;
    std::deque<bool> closeAfter_;
    QByteArray head_;
    qint64 body_ = 0;
    bool upgraded_ = false;
};

// Keeps every client within its share: at most `perAddress` open connections from one address (an IPv6
// /64 as one), and `total` in all, which stays under the open-files limit with room to spare, so one
// client (or many slow ones) cannot take the descriptors the others need.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(ConnectionCaps caps, QObject* parent) : QTcpServer(parent), caps_(caps) {
        // After a burst, the heap the connections used goes back to the system (glibc keeps freed memory
        // otherwise): a quiet board returns to its resting size.
        trim_.setSingleShot(true);
        trim_.setInterval(kTrimAfterMs);
        connect(&trim_, &QTimer::timeout, this, [] { ::malloc_trim(0); });
        lingerTimer_.setInterval(kLingerMs / 4);
        connect(&lingerTimer_, &QTimer::timeout, this, [this] { closeLingering(false); });
    }
    // The connections go first: their guards count themselves out of this server's tallies.
    ~GuardedTcpServer() override {
        qDeleteAll(findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
        closeLingering(true);
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        // Checked on the bare descriptor, so refusing a flood costs no socket object per connection.
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        QHostAddress address;
        if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&peer), &size) == 0) {
            address.setAddress(reinterpret_cast<const sockaddr*>(&peer));
        }
        const QString key = LimiterKey(address);
        const auto found = open_.constFind(key);
        if ((found != open_.cend() && *found >= caps_.perAddress) || total_ >= caps_.total) {
            refuse(int(descriptor));
            return;
        }
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            ::close(int(descriptor));
            return;
        }
        int& mine = open_[key];
        ++mine;
        ++total_;
        // Connected before the HTTP server's own handler, so the guard sees each piece first.
        new RequestGuard(socket, [this, key] {
            if (--total_ == 0) {
                trim_.start();
            }
            if (--open_[key] <= 0) {
                open_.remove(key);
            }
        });
        addPendingConnection(socket);
    }

private:
    // Told in a line, then gone: nothing of it is read or kept. Closed at once, a connection whose request
    // is still arriving would be reset and the client might never read the answer; so a few linger,
    // drained, for a moment after it (the rest, in a flood, are closed at once).
    void refuse(int fd) {
        static constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\n"
                                        "Retry-After: 5\r\nContent-Length: 0\r\n\r\n";
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (int(lingering_.size()) >= caps_.lingering) {
            ::close(fd);
            return;
        }
        ::shutdown(fd, SHUT_WR);
        lingering_.push_back({fd, QDateTime::currentMSecsSinceEpoch() + kLingerMs});
        if (!lingerTimer_.isActive()) {
            lingerTimer_.start();
        }
    }

    void closeLingering(bool all) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        char drain[4096];
        for (auto it = lingering_.begin(); it != lingering_.end();) {
            while (::recv(it->fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
            }
            if (all || it->until <= now) {
                ::close(it->fd);
                it = lingering_.erase(it);
            } else {
                ++it;
            }
        }
        if (lingering_.empty()) {
            lingerTimer_.stop();
        }
    }

    struct Lingering {
        int fd;
        qint64 until;
    };
    ConnectionCaps caps_;
    std::vector<Lingering> lingering_;
    QTimer lingerTimer_;
    QHash<QString, int> open_;
    int total_ = 0;
    QTimer trim_;
};
} // namespace

int ConnectionsWithinFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return ConnectionCaps{}.total;
    }
    const auto files = static_cast<long long>(limit.rlim_cur);
    // The database, its log, the listening sockets, the output, and a few for refusing while full.
    const long long reserve = std::max<long long>(32, files / 16);
    return static_cast<int>(std::clamp<long long>(files - reserve, 8, 1 << 20));
}

BoardServer::BoardServer(ShoutStore& store, BoardSettings settings, std::function<qint64()> clockMs,
                         QObject* parent)
    : QAbstractHttpServer(parent), store_(store), settings_(settings), limiter_(settings.postsPerMinute),
      clockMs_(clockMs ? std::move(clockMs) : [] { return QDateTime::currentMSecsSinceEpoch(); }) {
    refreshList();
    blocks_ = store_.blocks();
    words_ = store_.words();
    dataVersion_ = store_.dataVersion();
    forgetOldAddresses();
    forget_.setInterval(kForgetEveryMs);
    connect(&forget_, &QTimer::timeout, this, &BoardServer::forgetOldAddresses);
    forget_.start();
    // A few seconds after posts, the write-ahead log is folded in and emptied, so it takes no room on disk
    // while the board is quiet.
    checkpoint_.setSingleShot(true);
    checkpoint_.setInterval(kCheckpointMs);
    connect(&checkpoint_, &QTimer::timeout, this, [this] { store_.checkpoint(); });
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &BoardServer::takeLive);
    liveTimer_.setInterval(kLiveTickMs);
    connect(&liveTimer_, &QTimer::timeout, this, &BoardServer::tendLive);
}

void BoardServer::takeLive() {
    while (hasPendingWebSocketConnections()) {
        QWebSocket* socket = nextPendingWebSocketConnection().release();
        if (!socket) {
            break;
        }
        socket->setParent(this);
        if (socket->requestUrl().path() != kBoardLivePath || int(live_.size()) >= settings_.caps.total) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket->deleteLater();
            continue;
        }
        // A page only listens: what it says is at most a word.
        socket->setMaxAllowedIncomingFrameSize(kMaxLiveFrame);
        socket->setMaxAllowedIncomingMessageSize(kMaxLiveFrame);
        live_.push_back({socket, clockMs_()});
        const auto heard = [this, socket] {
            for (Live& live : live_) {
                if (live.socket == socket) {
                    live.lastHeardMs = clockMs_();
                }
            }
        };
        connect(socket, &QWebSocket::pong, this, heard);
        connect(socket, &QWebSocket::textMessageReceived, this, heard);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            std::erase_if(live_, [socket](const Live& live) { return live.socket == socket; });
            socket->deleteLater();
            if (live_.empty()) {
                liveTimer_.stop();
            }
        });
        // What came since the page was made, then whatever comes.
        bool ok = false;
        const qint64 after =
            QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("after")).toLongLong(&ok);
        socket->sendTextMessage(QString::fromUtf8(shoutsAfter(ok ? std::max<qint64>(after, 0) : 0)));
        if (!liveTimer_.isActive()) {
            liveTimer_.start();
        }
    }
}

void BoardServer::pushToLive() {
    if (!live_.empty()) {
        // One message for every page: what is newer than what they have, and the ids still shown.
        const QString message = QString::fromUtf8(shoutsAfter(pushedLatest_));
        for (const Live& live : live_) {
            live.socket->sendTextMessage(message);
        }
    }
    pushedLatest_ = latestId_;
}

void BoardServer::tendLive() {
    // The host's moderation reaches open pages without their asking.
    followAdmin();
    if (++liveTicks_ % kLivePingTicks != 0) {
        return;
    }
    // A page that has not answered a ping for a while is gone (a closed laptop, a lost network): its
    // connection goes, so it holds no place of its address.
    const qint64 now = clockMs_();
    std::vector<QWebSocket*> silent;
    for (const Live& live : live_) {
        if (now - live.lastHeardMs > kLiveSilentMs) {
            silent.push_back(live.socket);
        } else {
            live.socket->ping();
        }
    }
    for (QWebSocket* socket : silent) {
        socket->abort();
    }
}

quint16 BoardServer::start(const QHostAddress& address, quint16 port, QString* error) {
    auto* server = new GuardedTcpServer(settings_.caps, this);
    server->setMaxPendingConnections(256);
    // A burst of connections waits in the kernel's queue instead of being dropped there (the client would
    // try again only a second later); the system's own cap (somaxconn) still applies.
    server->setListenBacklogSize(4096);
    if (!server->listen(address, port)) {
        *error = server->errorString();
        delete server;
        return 0;
    }
    bind(server);
    return server->serverPort();
}

void BoardServer::refreshList() {
    newest_ = store_.latest(kShoutsOnPage);
    items_.clear();
    for (const Shout& shout : newest_) {
        items_.push_back(ShoutItemHtml(shout));
    }
    listChanged();
}

void BoardServer::addToList(const Shout& shout) {
    // The new shout goes on top of what is shown: no read of the store and no markup made again.
    newest_.prepend(shout);
    items_.prepend(ShoutItemHtml(shout));
    // The store keeps no more than maxShouts, so neither does the page.
    while (newest_.size() > std::min<qint64>(kShoutsOnPage, settings_.maxShouts)) {
        newest_.removeLast();
        items_.removeLast();
    }
    listChanged();
}

void BoardServer::listChanged() {
    listHtml_ = newest_.isEmpty() ? ShoutListHtml({}) : items_.join();
    shownIds_.clear();
    for (const Shout& shout : newest_) {
        shownIds_.push_back(shout.id);
    }
    latestId_ = newest_.isEmpty() ? 0 : newest_.front().id;
    idleJson_ = ShoutsJson({}, shownIds_);
    pushToLive();
}

QByteArray BoardServer::shoutsAfter(qint64 after) const {
    if (after >= latestId_) {
        return idleJson_; // what nearly every poll asks for
    }
    QVector<Shout> newer;
    for (auto it = newest_.crbegin(); it != newest_.crend(); ++it) {
        if (it->id > after) {
            newer.push_back(*it);
        }
    }
    return ShoutsJson(newer, shownIds_);
}

void BoardServer::followAdmin() {
    const qint64 version = store_.dataVersion();
    if (version == dataVersion_) {
        return;
    }
    dataVersion_ = version;
    refreshList();
    blocks_ = store_.blocks();
    words_ = store_.words();
}

void BoardServer::forgetOldAddresses() {
    store_.clearAddressesBefore(clockMs_() / 1000 - qint64(settings_.keepAddressDays) * 86400);
}

bool BoardServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (request.value(QByteArrayLiteral("upgrade"))
            .compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0) {
        return true; // answered by the WebSocket handshake (takeLive), never by a page
    }
    followAdmin();
    const QString path = request.url().path();
    const auto method = request.method();
    const bool head = method == QHttpServerRequest::Method::Head;
    const bool get = method == QHttpServerRequest::Method::Get || head;
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        if (path == kBoardPath && method == QHttpServerRequest::Method::Post) {
            post(request, responder);
        } else if (path == kBoardPath && get) {
            const QString name = request.query().queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
            const QString fill = name.size() <= kMaxNameLength ? name : QString();
            answer(responder, BoardPageHtml(listHtml_, latestId_, fill, QString(), QString()), kHtml,
                   Status::Ok, head);
        } else if (path == kShoutsJsonPath && get) {
            bool ok = false;
            const qint64 after = request.query().queryItemValue(QStringLiteral("after")).toLongLong(&ok);
            answer(responder, shoutsAfter(ok ? std::max<qint64>(after, 0) : 0), "application/json",
                   Status::Ok, head);
        } else if (path == kGamesJsonPath && get) {
            answer(responder, gameList_ ? gameList_() : QByteArray(R"({"games":[]})"), "application/json",
                   Status::Ok, head);
        } else if (path == kBoardScriptPath && get) {
            answer(responder, BoardScript(), "text/javascript; charset=utf-8", Status::Ok, head);
        } else if (path == kBoardStylePath && get) {
            answer(responder, BoardStyle(), "text/css; charset=utf-8", Status::Ok, head);
        } else if (path == kBoardPath || path == kShoutsJsonPath || path == kGamesJsonPath ||
                   path == kBoardScriptPath || path == kBoardStylePath) {
            answer(responder,
                   PlainPageHtml(QStringLiteral("Not here"),
                                 QStringLiteral("The board only reads and posts shouts.")),
                   kHtml, Status::MethodNotAllowed, head);
        } else {
            answer(responder,
                   PlainPageHtml(QStringLiteral("Not found"),
                                 QStringLiteral("There is no page at this address.")),
                   kHtml, Status::NotFound, head);
        }
    }
    closeIfAsked(socket);
    return true;
}

void BoardServer::closeIfAsked(QTcpSocket* socket) {
    RequestGuard* guard = RequestGuard::of(socket);
    if (guard && guard->takeCloseAfter()) {
        // Once the answer is out.
        socket->disconnectFromHost();
    }
}

void BoardServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        answer(
            responder,
            PlainPageHtml(QStringLiteral("Not found"), QStringLiteral("There is no page at this address.")),
            kHtml, Status::NotFound, request.method() == QHttpServerRequest::Method::Head);
    }
    closeIfAsked(socket);
}

void BoardServer::post(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    const CheckedShout shout = CheckShoutForm(request.body());
    if (!shout.reason.isEmpty()) {
        answer(responder, BoardPageHtml(listHtml_, latestId_, shout.name, shout.message, shout.reason), kHtml,
               Status::BadRequest);
        return;
    }
    auto word = ListedWordIn(shout.name, words_);
    if (!word) {
        word = ListedWordIn(shout.message, words_);
    }
    if (word) {
        answer(
            responder,
            BoardPageHtml(listHtml_, latestId_, shout.name, shout.message,
                          QStringLiteral("This board does not take shouts with the word \"%1\".").arg(*word)),
            kHtml, Status::BadRequest);
        return;
    }
    if (const auto block = BlockFor(blocks_, request.remoteAddress(), clockMs_() / 1000)) {
        const QString reason =
            QStringLiteral("Shouts from your address are blocked on this board%1.")
                .arg(block->reason.isEmpty() ? QString() : QStringLiteral(": ") + block->reason);
        answer(responder, BoardPageHtml(listHtml_, latestId_, shout.name, shout.message, reason), kHtml,
               Status::Forbidden);
        return;
    }
    if (!limiter_.allow(LimiterKey(request.remoteAddress()), clockMs_())) {
        const QString reason =
            QStringLiteral(
                "You are shouting too fast: at most %1 shouts a minute. Wait a little and try again.")
                .arg(limiter_.perMinute());
        answer(responder, BoardPageHtml(listHtml_, latestId_, shout.name, shout.message, reason),
               {{"Content-Type", kHtml},
                {"Content-Security-Policy", kPolicy},
                {"X-Content-Type-Options", "nosniff"},
                {"Cache-Control", "no-store"},
                {"Retry-After", "60"}},
               Status::TooManyRequests, false);
        return;
    }
    const QString address =
        settings_.keepAddressDays > 0 ? StoredAddress(request.remoteAddress()) : QString();
    const qint64 time = clockMs_() / 1000;
    const qint64 id = store_.add(shout.name, shout.message, time, settings_.maxShouts, address);
    if (id == 0) {
        answer(responder,
               PlainPageHtml(QStringLiteral("Not posted"),
                             QStringLiteral("The board could not store your shout. Please try again later.")),
               kHtml, Status::InternalServerError);
        return;
    }
    addToList({id, shout.name, shout.message, time});
    if (!checkpoint_.isActive()) {
        checkpoint_.start();
    }
    // Back to the page by GET, so reloading it does not post again; the name stays filled in.
    const QByteArray location = kBoardPath.toUtf8() + "?name=" + QUrl::toPercentEncoding(shout.name);
    responder.write({{"Location", location}, {"Cache-Control", "no-store"}}, Status::SeeOther);
}
