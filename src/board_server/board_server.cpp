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

#include <sys/socket.h>

namespace {
using Status = QHttpServerResponder::StatusCode;

constexpr int kIdleMs = 20000;
constexpr int kLingerMs = 2000;

const QByteArray kPolicy = QByteArrayLiteral(
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'");
const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");

void answer(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& type,
            Status status = Status::Ok) {
    responder.write(body,
                    {{"Content-Type", type},
                     {"Content-Security-Policy", kPolicy},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Referrer-Policy", "no-referrer"},
                     {"Cache-Control", "no-store"}},
                    status);
}

// Follows the requests on one connection as their bytes arrive, ahead of the HTTP parser, so a header or a
// body over its limit is refused before it is buffered: the parser would otherwise keep it all in memory.
class RequestGuard : public QObject {
public:
    explicit RequestGuard(QTcpSocket* socket) : QObject(socket), socket_(socket) {
        idle_.setSingleShot(true);
        connect(&idle_, &QTimer::timeout, socket_, &QTcpSocket::abort);
        idle_.start(kIdleMs);
        connect(socket_, &QTcpSocket::readyRead, this, &RequestGuard::arrived);
    }

private:
    void arrived() {
        idle_.start(kIdleMs);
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
            if (!startBody()) {
                return;
            }
            head_.clear();
        }
    }

    // Reads the finished header's body length; false when the request was refused.
    bool startBody() {
        for (const QByteArray& line : head_.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) {
                continue;
            }
            const QByteArray field = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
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
        idle_.start(kLingerMs);
    }

    QTcpSocket* socket_;
    QTimer idle_;
    QByteArray head_;
    qint64 body_ = 0;
};

class GuardedTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connected before the HTTP server's own handler, so the guard sees each piece first.
        new RequestGuard(socket);
        addPendingConnection(socket);
    }
};
} // namespace

BoardServer::BoardServer(ShoutStore& store, BoardSettings settings, std::function<qint64()> clockMs,
                         QObject* parent)
    : QAbstractHttpServer(parent), store_(store), settings_(settings), limiter_(settings.postsPerMinute),
      clockMs_(clockMs ? std::move(clockMs) : [] { return QDateTime::currentMSecsSinceEpoch(); }) {
    refreshList();
}

quint16 BoardServer::start(const QHostAddress& address, quint16 port, QString* error) {
    auto* server = new GuardedTcpServer(this);
    server->setMaxPendingConnections(256);
    if (!server->listen(address, port)) {
        *error = server->errorString();
        delete server;
        return 0;
    }
    bind(server);
    return server->serverPort();
}

void BoardServer::refreshList() {
    const QVector<Shout> newest = store_.latest(kShoutsOnPage);
    listHtml_ = ShoutListHtml(newest);
    latestId_ = newest.isEmpty() ? 0 : newest.front().id;
}

bool BoardServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    const auto method = request.method();
    const bool get = method == QHttpServerRequest::Method::Get;
    QHttpServerResponder responder = makeResponder(request, socket);
    if (path == kBoardPath && method == QHttpServerRequest::Method::Post) {
        post(request, responder);
    } else if (path == kBoardPath && get) {
        const QString name = request.query().queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
        const QString fill = name.size() <= kMaxNameLength ? name : QString();
        answer(responder, BoardPageHtml(listHtml_, latestId_, fill, QString(), QString()), kHtml);
    } else if (path == kShoutsJsonPath && get) {
        bool ok = false;
        const qint64 after = request.query().queryItemValue(QStringLiteral("after")).toLongLong(&ok);
        answer(responder, ShoutsJson(store_.after(ok ? std::max<qint64>(after, 0) : 0, kShoutsOnPage)),
               "application/json");
    } else if (path == kBoardScriptPath && get) {
        answer(responder, BoardScript(), "text/javascript; charset=utf-8");
    } else if (path == kBoardStylePath && get) {
        answer(responder, BoardStyle(), "text/css; charset=utf-8");
    } else if (path == kBoardPath || path == kShoutsJsonPath || path == kBoardScriptPath ||
               path == kBoardStylePath) {
        answer(responder,
               PlainPageHtml(QStringLiteral("Not here"),
                             QStringLiteral("The board only reads and posts shouts.")),
               kHtml, Status::MethodNotAllowed);
    } else {
        answer(
            responder,
            PlainPageHtml(QStringLiteral("Not found"), QStringLiteral("There is no page at this address.")),
            kHtml, Status::NotFound);
    }
    return true;
}

void BoardServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    answer(responder,
           PlainPageHtml(QStringLiteral("Not found"), QStringLiteral("There is no page at this address.")),
           kHtml, Status::NotFound);
}

void BoardServer::post(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    const CheckedShout shout = CheckShoutForm(request.body());
    if (!shout.reason.isEmpty()) {
        answer(responder, BoardPageHtml(listHtml_, latestId_, shout.name, shout.message, shout.reason), kHtml,
               Status::BadRequest);
        return;
    }
    QHostAddress from = request.remoteAddress();
    bool mapped = false;
    const QHostAddress v4(from.toIPv4Address(&mapped));
    const QString address = mapped ? v4.toString() : from.toString();
    if (!limiter_.allow(address, clockMs_())) {
        const QString reason =
            QStringLiteral(
                "You are shouting too fast: at most %1 shouts a minute. Wait a little and try again.")
                .arg(limiter_.perMinute());
        responder.write(BoardPageHtml(listHtml_, latestId_, shout.name, shout.message, reason),
                        {{"Content-Type", kHtml},
                         {"Content-Security-Policy", kPolicy},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Cache-Control", "no-store"},
                         {"Retry-After", "60"}},
                        Status::TooManyRequests);
        return;
    }
    if (store_.add(shout.name, shout.message, clockMs_() / 1000, settings_.maxShouts) == 0) {
        answer(responder,
               PlainPageHtml(QStringLiteral("Not posted"),
                             QStringLiteral("The board could not store your shout. Please try again later.")),
               kHtml, Status::InternalServerError);
        return;
    }
    refreshList();
    // Back to the page by GET, so reloading it does not post again; the name stays filled in.
    const QByteArray location = kBoardPath.toUtf8() + "?name=" + QUrl::toPercentEncoding(shout.name);
    responder.write({{"Location", location}, {"Cache-Control", "no-store"}}, Status::SeeOther);
}
