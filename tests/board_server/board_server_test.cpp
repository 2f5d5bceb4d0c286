// The board server as its players and its abusers meet it: the real program on a free loopback port,
// spoken to over raw HTTP; its rules checked directly.
#include <gtest/gtest.h>

#include "board_server/board_pages.h"
#include "board_server/moderation.h"
#include "board_server/shout_rules.h"
#include "board_server/shout_store.h"
#include "support/board_process.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {
// One parsed answer from the server. status stays 0 when no full head arrived. head holds the
// status line and headers up to, but not including, the blank line. body holds everything after
// that blank line.
struct Reply {
    int status = 0;
    QByteArray head;
    QByteArray body;
    // Returns the value of the first header whose name matches, ignoring case, or an empty array
    // when none does. Splitting on '\n' leaves each line's trailing '\r', which trimmed() removes
    // from the name and the value.
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head.split('\n')) {
            // colon > 0 skips lines that have no colon or start with one, such as the status line
            // "HTTP/1.1 200 OK".
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) {
                return line.mid(colon + 1).trimmed();
            }
        }
        return {};
    }
};

// Sends one raw request to `host` (from the address `from`, when given) and reads one answer (status 0
// when none came).
Reply Exchange(quint16 port, const QByteArray& request, const QString& host = QStringLiteral("127.0.0.1"),
               const QString& from = QString()) {
    // A fresh socket per call, so every exchange is its own connection and closes when the socket
    // goes out of scope.
    Reply reply;
    QTcpSocket socket;
    if (!from.isEmpty() && !socket.bind(QHostAddress(from))) {
        return reply;
    }
    socket.connectToHost(host, port);
    // A refused or timed-out connection also yields status 0. The tests use this to tell a killed
    // server apart from one that answered.
    if (!socket.waitForConnected(5000)) {
        return reply;
    }
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray data;
    // headEnd stays -1 until the blank line is seen. length stays -1 when the head has no
    // Content-Length. In that case the loop below only ends when the read times out or the
    // connection closes.
    qsizetype headEnd = -1;
    qint64 length = -1;
    while (true) {
        // What came while the request was written (an answer at once, such as a 503) is read first.
        data += socket.readAll();
        // headEnd is assigned inside the condition, so the head is parsed once, on the first pass
        // that holds the full "\r\n\r\n".
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            reply.head = data.left(headEnd);
            const QByteArray value = reply.header("Content-Length");
            length = value.isEmpty() ? -1 : value.toLongLong();
        }
        // The body is complete once the bytes after the four-byte separator reach Content-Length.
        // For example, headEnd 100 and length 10 need data.size() of at least 114.
        if (headEnd >= 0 && length >= 0 && data.size() - headEnd - 4 >= length) {
            break;
        }
        // waitForReadyRead fails on a 5 s silence or on a close. The bytesAvailable check keeps
        // the loop going when data came in with the close. For a HEAD answer, whose Content-Length
        // announces a body that never comes, this timeout or close is what ends the loop.
        if (!socket.waitForReadyRead(5000) && socket.bytesAvailable() == 0) {
            break;
        }
    }
    // A connection that closed or went quiet before a whole head arrived gives status 0 with no
    // head or body.
    if (headEnd < 0) {
        return reply;
    }
    // The status is the second space-separated field. "HTTP/1.1 303 See Other" gives 303, and a
    // malformed line gives 0.
    reply.status = reply.head.split(' ').value(1).toInt();
    reply.body = data.mid(headEnd + 4);
    return reply;
}

// No Connection header, so under HTTP/1.1 the server may keep the connection open. Exchange stops
// on Content-Length, not on the close.
QByteArray Get(const QString& path) {
    return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Percent-encodes each value so that '&', '=', newlines and non-ASCII text arrive intact. For
// example, "two\nlines" is sent as two%0Alines.
QByteArray Form(const QString& name, const QString& message) {
    return "name=" + QUrl::toPercentEncoding(name) + "&message=" + QUrl::toPercentEncoding(message);
}

// Content-Length is the byte size of the encoded body, so a body of non-ASCII text declares its
// UTF-8 length.
QByteArray Post(const QByteArray& body) {
    return "POST /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A server started for one test, with a post helper.
class BoardServerTest : public ::testing::Test {
protected:
    // Starts the real server over this test's own data folder with extra command-line options. The
    // port is 0 when the process never came up.
    void start(QStringList options = {}) {
        board_ = std::make_unique<BoardProcess>(data_.path(), std::move(options));
        ASSERT_NE(board_->port, 0) << "the server did not start";
    }
    Reply post(const QString& name, const QString& message) {
        return Exchange(board_->port, Post(Form(name, message)));
    }
    Reply get(const QString& path) { return Exchange(board_->port, Get(path)); }

    // Members are destroyed in reverse order, so board_ goes away before data_ deletes the folder
    // it uses.
    QTemporaryDir data_;
    std::unique_ptr<BoardProcess> board_;
};

TEST_F(BoardServerTest, APostIsStoredShownOnThePageAndPolledOnce) {
    start();
    const Reply posted = post(QStringLiteral("Mira"), QStringLiteral("Anyone up for a fight in Frostvale?"));
    // A good post is answered 303 rather than 200. The Location carries the name back so the form
    // can keep it.
    EXPECT_EQ(posted.status, 303);
    EXPECT_EQ(posted.header("Location"), QByteArray("/vorlund/chat/shoutbox.php?name=Mira"));

    const Reply page = get(kBoardPath);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.header("Content-Type").startsWith("text/html"));
    EXPECT_TRUE(page.body.contains("<span class=\"name\">Mira</span>"));
    EXPECT_TRUE(page.body.contains("Anyone up for a fight in Frostvale?"));
    // data-latest holds the newest shout id on the page, the point a poller would start from.
    EXPECT_TRUE(page.body.contains("data-latest=\"1\""));

    // after=0 asks for every shout with an id above 0.
    const Reply polled = get(kShoutsJsonPath + QStringLiteral("?after=0"));
    EXPECT_EQ(polled.status, 200);
    EXPECT_TRUE(polled.body.contains("\"id\":1"));
    EXPECT_TRUE(polled.body.contains("\"name\":\"Mira\""));
    // With nothing newer, the answer still lists the ids still shown. A poller learns of removals
    // this way even when no shout is new.
    EXPECT_EQ(get(kShoutsJsonPath + QStringLiteral("?after=1")).body,
              QByteArray("{\"shouts\":[],\"shown\":[1]}"));
    // A non-numeric after is not refused; it is still answered 200.
    EXPECT_EQ(get(kShoutsJsonPath + QStringLiteral("?after=junk")).status, 200);

    EXPECT_EQ(get(QStringLiteral("/elsewhere")).status, 404);
    // Any method other than those the board serves is answered 405 on its own path, while an
    // unknown path gets 404.
    EXPECT_EQ(Exchange(board_->port, "DELETE /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: x\r\n\r\n").status,
              405);
}

TEST_F(BoardServerTest, MarkupInANameOrMessageComesBackAsText) {
    start();
    ASSERT_EQ(
        post(QStringLiteral("<b>Rex</b>"), QStringLiteral("<script>alert('x')</script> & \"hi\"")).status,
        303);
    const Reply page = get(kBoardPath);
    EXPECT_TRUE(page.body.contains("&lt;b&gt;Rex&lt;/b&gt;"));
    // The apostrophe comes back as &#39;, and '&' and '"' are escaped too, so neither an element
    // nor an attribute value can be broken out of.
    EXPECT_TRUE(page.body.contains("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;hi&quot;"));
    EXPECT_FALSE(page.body.contains("<script>alert"));
    EXPECT_FALSE(page.body.contains("<b>Rex"));
    // The page runs only the board's own script.
    EXPECT_TRUE(page.header("Content-Security-Policy").contains("script-src 'self'"));
    EXPECT_TRUE(page.header("Content-Security-Policy").contains("default-src 'none'"));
    // A failed post refills the form, escaped too.
    const Reply refused = post(QStringLiteral("\"><script>x()</script>"), QString());
    EXPECT_EQ(refused.status, 400);
    EXPECT_FALSE(refused.body.contains("<script>x()"));
}

TEST_F(BoardServerTest, BadShoutsAreRefusedWithAReason) {
    start();
    struct Case {
        QByteArray form;
        QByteArray reason;
    };
    // Each case pairs a raw form body with the reason the 400 page must give. The limits are 16
    // characters for a name and 200 for a message. U+3000 counts as whitespace, so that message
    // trims to empty. U+202E, U+2066/U+2069, U+200B and U+FEFF are the invisible format characters
    // refused. %FF%FE does not decode as UTF-8. The last form has no message field at all.
    const Case cases[] = {
        {Form(QString(17, QLatin1Char('n')), QStringLiteral("hi")), "longer than 16"},
        {Form(QStringLiteral("Ann"), QString(201, QLatin1Char('m'))), "longer than 200"},
        {Form(QStringLiteral("   "), QStringLiteral("hi")), "name is empty"},
        {Form(QStringLiteral("Ann"), QStringLiteral(" \u3000 ")), "message is empty"},
        {Form(QStringLiteral("Ann"), QStringLiteral("two\nlines")), "control characters"},
        {Form(QStringLiteral("A\x01nn"), QStringLiteral("hi")), "control characters"},
        {Form(QStringLiteral("Ann\u202E"), QStringLiteral("hi")), "invisible characters"},
        {Form(QStringLiteral("Ann"), QStringLiteral("\u2066evil\u2069")), "invisible characters"},
        {Form(QStringLiteral("An\u200Bn"), QStringLiteral("hi")), "invisible characters"},
        {Form(QStringLiteral("Ann"), QStringLiteral("\uFEFFhi")), "invisible characters"},
        {"name=Ann&message=%FF%FE", "not valid UTF-8"},
        {"name=Ann", "needs a name and a message"},
    };
    for (const Case& c : cases) {
        // The cases go through Post directly because their bodies are already encoded, and some
        // are not what Form would produce.
        const Reply reply = Exchange(board_->port, Post(c.form));
        EXPECT_EQ(reply.status, 400) << c.form.constData();
        EXPECT_TRUE(reply.body.contains(c.reason)) << c.form.constData() << " -> " << reply.body.constData();
    }
    // The limits count characters, not bytes, after trimming.
    EXPECT_EQ(post(QStringLiteral("  ") + QString(16, QChar(0x00e4)), QString(200, QChar(0x4e2d))).status,
              303);
    // The 303 above used 16 two-byte characters after two leading spaces, and 200 three-byte
    // characters, which is within the limits once characters are counted after trimming. None of
    // the refused cases were stored, so exactly one shout exists.
    EXPECT_EQ(get(kShoutsJsonPath).body.count("\"id\""), 1);
}

TEST_F(BoardServerTest, PostsBeyondTheLimitAreAnswered429) {
    // The limit is 2 posts per minute, all from 127.0.0.1.
    start({QStringLiteral("--posts-per-minute"), QStringLiteral("2")});
    EXPECT_EQ(post(QStringLiteral("Ann"), QStringLiteral("one")).status, 303);
    EXPECT_EQ(post(QStringLiteral("Ann"), QStringLiteral("two")).status, 303);
    const Reply third = post(QStringLiteral("Ann"), QStringLiteral("three"));
    EXPECT_EQ(third.status, 429);
    // Retry-After is in seconds; 60 is the full minute the limiter counts over.
    EXPECT_EQ(third.header("Retry-After"), QByteArray("60"));
    EXPECT_TRUE(third.body.contains("at most 2 shouts a minute"));
    // The refused shout must not appear on the page either.
    EXPECT_FALSE(get(kBoardPath).body.contains("<div class=\"text\">three</div>"));
}

TEST_F(BoardServerTest, WithoutALimitAndWithMaxShoutsTheNewestAreKept) {
    // 0 posts per minute turns the limit off, since all eight posts below succeed. --max-shouts 3
    // then keeps only the newest three.
    start({QStringLiteral("--posts-per-minute"), QStringLiteral("0"), QStringLiteral("--max-shouts"),
           QStringLiteral("3")});
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(post(QStringLiteral("Ann"), QStringLiteral("shout %1").arg(i)).status, 303);
    }
    const QByteArray all = get(kShoutsJsonPath + QStringLiteral("?after=0")).body;
    EXPECT_EQ(all.count("\"id\""), 3);
    // After eight posts with a cap of three, shouts 6, 7 and 8 remain and 5 is gone.
    EXPECT_TRUE(all.contains("shout 6") && all.contains("shout 8"));
    EXPECT_FALSE(all.contains("shout 5"));
}

TEST_F(BoardServerTest, OversizedRequestsAreRefusedUnread) {
    start();
    // Only the head of a 10 MB post is sent: the answer comes without the server waiting for the rest.
    const Reply huge = Exchange(board_->port, "POST /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: x\r\n"
                                              "Content-Length: 10485760\r\n\r\nname=A&message=");
    // Only 15 body bytes are sent. A 413 here shows the refusal comes from the declared
    // Content-Length alone, before any body is read.
    EXPECT_EQ(huge.status, 413);
    const Reply chunked = Exchange(board_->port, "POST /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: x\r\n"
                                                 "Transfer-Encoding: chunked\r\n\r\n5\r\nname=\r\n");
    // A chunked body is answered 411 Length Required: the board takes only bodies with a declared
    // length.
    EXPECT_EQ(chunked.status, 411);
    const Reply headers =
        Exchange(board_->port, "GET / HTTP/1.1\r\nX-Pad: " + QByteArray(9000, 'a') + "\r\n\r\n");
    // A single 9000-byte header line passes the size the server allows for a head, giving 431.
    EXPECT_EQ(headers.status, 431);
    // The whole 10 MB sent at once changes nothing either, and the board still answers.
    const Reply whole = Exchange(board_->port, Post(QByteArray(10 * 1024 * 1024, 'x')));
    // Post declares Content-Length 10485760 and sends it all; the answer is still 413.
    EXPECT_EQ(whole.status, 413);
    // The board still serves pages on a fresh connection after the oversized ones.
    EXPECT_EQ(get(kBoardPath).status, 200);
}

TEST_F(BoardServerTest, AKilledServerKeepsEveryShoutItAnswered) {
    start({QStringLiteral("--posts-per-minute"), QStringLiteral("0")});
    const quint16 port = board_->port;
    // stop is only touched by this thread here; it is atomic so the loop condition reads a plain
    // flag.
    std::atomic<bool> stop = false;
    std::vector<QString> answered;
    // The kill lands while posts stream in; whatever was answered 303 before it must be stored.
    std::thread killer([pid = board_->pid()] {
        // The kill comes 400 ms in, in the middle of the stream. SIGKILL gives the process no
        // chance to flush or close its database.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ::kill(pid_t(pid), SIGKILL);
    });
    // The first post that is not answered 303 ends the loop. After the kill this is status 0 from
    // the refused connection.
    for (int i = 0; !stop; ++i) {
        const QString text = QStringLiteral("streamed %1").arg(i);
        const Reply reply = Exchange(port, Post(Form(QStringLiteral("Ann"), text)));
        if (reply.status == 303) {
            answered.push_back(text);
        } else {
            stop = true;
        }
    }
    killer.join();
    board_->waitGone();
    // More than five answers before the kill, so the check covers a real stream and not a kill
    // that came too early.
    ASSERT_GT(answered.size(), 5u);

    ShoutStore store;
    QString error;
    ASSERT_TRUE(store.open(data_.path(), &error)) << error.toStdString();
    // Up to ten more than were answered are read back. A post may have been stored whose answer
    // was lost to the kill.
    const QVector<Shout> kept = store.after(0, int(answered.size()) + 10);
    ASSERT_GE(kept.size(), qsizetype(answered.size()));
    // Answered posts must be the first shouts stored, in the order they were sent, since the ids
    // rise from 1.
    for (size_t i = 0; i < answered.size(); ++i) {
        EXPECT_EQ(kept[qsizetype(i)].text, answered[i]);
    }
}

// What HTTP asks of a server's connection: HEAD answers without a body, and "Connection: close" or
// HTTP/1.0 ends the connection once the answer is out (a keep-alive request keeps it).
TEST_F(BoardServerTest, HeadHasNoBodyAndCloseRequestsAreClosed) {
    start();
    const Reply head = Exchange(board_->port, "HEAD /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(head.status, 200);
    // HEAD gives the Content-Length a GET of the same page would have, but no body.
    EXPECT_EQ(head.header("Content-Length").toLongLong(), get(kBoardPath).body.size());
    struct Case {
        QByteArray request;
        bool closes;
    };
    // HTTP/1.0 closes unless it asks for keep-alive. HTTP/1.1 stays open unless it asks to close.
    // The header value is matched ignoring case ("Close"), and the rule holds on a 404 and a HEAD
    // as well. None of these requests send Host.
    const Case cases[] = {
        {"GET /vorlund/chat/shoutbox.php HTTP/1.0\r\n\r\n", true},
        {"GET /vorlund/chat/shoutbox.php HTTP/1.1\r\nConnection: close\r\n\r\n", true},
        {"GET /nowhere HTTP/1.1\r\nConnection: Close\r\n\r\n", true},
        {"HEAD /vorlund/chat/shoutbox.php HTTP/1.1\r\nConnection: close\r\n\r\n", true},
        {"GET /vorlund/chat/shoutbox.php HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", false},
        {"GET /vorlund/chat/shoutbox.php HTTP/1.1\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), board_->port);
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(c.request);
        QByteArray answer;
        // The loop ends when the server closes, or when 1.5 s pass with nothing more. A kept-alive
        // connection leaves it in the second way, still connected.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(1500)) {
            answer += socket.readAll();
        }
        answer += socket.readAll();
        // The board answers as HTTP/1.1 even to an HTTP/1.0 request.
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 ")) << c.request.constData();
        EXPECT_EQ(socket.state() != QAbstractSocket::ConnectedState, c.closes) << c.request.constData();
    }
}

// A request's header has five seconds from its first byte: a byte now and then does not hold the server.
TEST_F(BoardServerTest, AHeaderSentAByteAtATimeIsCutOff) {
    start();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), board_->port);
    ASSERT_TRUE(socket.waitForConnected(5000));
    QElapsedTimer clock;
    clock.start();
    // The head is never finished: no blank line is ever sent, only bytes of this prefix.
    const QByteArray request = "GET /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    // One byte of the prefix goes out per pass, cycling through it by i % size. Each pass waits up
    // to a second for the server to hang up, so bytes go about one a second. The 15 s bound ends
    // the test if the server never does.
    for (int i = 0; socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 15000; ++i) {
        socket.write(request.mid(i % request.size(), 1));
        socket.waitForBytesWritten(1000);
        socket.waitForDisconnected(1000);
    }
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
    // The bounds of 4 to 8 s bracket the five-second deadline counted from the first byte, not
    // from the last one.
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_LT(clock.elapsed(), 8000) << "cut off about five seconds after its first byte";
}

// One address holds at most 16 connections; the rest are told 503 at once, while another address is
// served as ever.
TEST_F(BoardServerTest, OneAddressCannotHoldEveryConnection) {
    start();
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 16; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), board_->port);
        ASSERT_TRUE(socket->waitForConnected(5000));
        held.push_back(std::move(socket));
    }
    // The pause lets the server accept all sixteen before the seventeenth arrives.
    QTest::qWait(200);
    EXPECT_EQ(get(kBoardPath).status, 503);
    EXPECT_EQ(
        Exchange(board_->port, Get(kBoardPath), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"))
            .status,
        200);
    // Destroying the last socket closes it; after a pause the server has counted the close.
    held.pop_back();
    QTest::qWait(200);
    EXPECT_EQ(get(kBoardPath).status, 200) << "a closed connection gives its place back";
}

// More slow connections than the server may open files, each sending a header byte every 4 s, as one
// attacker would: a player elsewhere keeps getting the page within a second throughout.
TEST_F(BoardServerTest, SlowClientsBeyondTheFileLimitDoNotTakeTheBoardOffline) {
    // This test process needs more descriptors than the usual soft limit of 1024 to hold 1100 slow
    // sockets plus its own.
    rlimit mine{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &mine), 0);
    if (mine.rlim_max != RLIM_INFINITY && mine.rlim_max < 2048) {
        GTEST_SKIP() << "this test needs 2048 open files of its own";
    }
    rlimit raised = mine;
    // The soft limit is raised to the hard limit or 4096, whichever is smaller. The skip above
    // makes sure this is at least 2048.
    raised.rlim_cur = std::min<rlim_t>(mine.rlim_max, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);
    board_ = std::make_unique<BoardProcess>(
        data_.path(), QStringList{}, QStringLiteral("127.0.0.1:0"),
        QStringList{QStringLiteral("prlimit"), QStringLiteral("--nofile=1024")});
    ASSERT_NE(board_->port, 0);

    // A raw socket address for the server's loopback port, in network byte order, for the plain
    // sockets below.
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(board_->port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // 1100 descriptors; -1 marks one not yet opened.
    std::vector<int> slow(1100, -1);
    // reopen closes the old descriptor and starts a new non-blocking connect. Its result is not
    // checked, since a non-blocking connect normally reports EINPROGRESS and completes later.
    const auto reopen = [&](int& fd) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server);
    };
    for (int& fd : slow) {
        reopen(fd);
    }
    QElapsedTimer clock;
    clock.start();
    qint64 nextTrickle = 0;
    qint64 slowest = 0;
    int pages = 0;
    while (clock.elapsed() < 13000) {
        // A trickle falls due at 0, 4000, 8000 and 12000 ms, four in a 13 s run. Each sends one
        // header byte on every slow socket.
        if (clock.elapsed() >= nextTrickle) {
            for (int& fd : slow) {
                // A dropped or refused connection comes straight back, as an attacker's would.
                if (::send(fd, "G", 1, MSG_NOSIGNAL) != 1 && errno != EAGAIN && errno != EINPROGRESS) {
                    reopen(fd);
                }
            }
            nextTrickle += 4000;
        }
        QElapsedTimer one;
        one.start();
        const Reply page =
            Exchange(board_->port, Get(kBoardPath), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"));
        slowest = std::max(slowest, one.elapsed());
        EXPECT_EQ(page.status, 200) << "at " << clock.elapsed() << " ms";
        ++pages;
        // The 100 ms pause paces the player to a few requests a second between trickles.
        QTest::qWait(100);
    }
    for (int fd : slow) {
        ::close(fd);
    }
    // Every page must have come within a second, not just on average.
    EXPECT_LT(slowest, 1000) << "the slowest page of " << pages;
}

// LimiterKey groups an IPv6 address by its /64 network. An IPv4-mapped IPv6 address counts as the
// plain IPv4 address, so both forms share one count.
TEST(ShoutLimiter, AnIPv6NetworkCountsAsOneAndMappedIPv4AsItself) {
    struct Case {
        const char* address;
        const char* key;
    };
    const Case cases[] = {
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:eeee:dddd:cccc", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"192.0.2.7", "192.0.2.7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimiterKey(QHostAddress(QString::fromLatin1(c.address))), QString::fromLatin1(c.key))
            << c.address;
    }
}

// "[::]" serves both kinds of address, as it does for other servers.
TEST_F(BoardServerTest, ListeningOnEveryAddressServesIPv4AndIPv6) {
    board_ = std::make_unique<BoardProcess>(data_.path(), QStringList{}, QStringLiteral("[::]:0"));
    ASSERT_NE(board_->port, 0);
    EXPECT_EQ(Exchange(board_->port, Get(kBoardPath), QStringLiteral("127.0.0.1")).status, 200);
    EXPECT_EQ(Exchange(board_->port, Get(kBoardPath), QStringLiteral("::1")).status, 200);
}

// A database that is damaged or another program's is refused at start with a reason and left as it was.
TEST(ShoutStoreFile, ADamagedOrForeignDatabaseIsRefusedUntouched) {
    // Builds a SQLite file by running the statements under a connection named after the file. The
    // inner block ends the QSqlDatabase handle before removeDatabase, which Qt needs for the
    // connection to be removed cleanly.
    const auto sqlite = [](const QString& file, const QStringList& statements) {
        const QString name = QStringLiteral("make-") + file;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            for (const QString& statement : statements) {
                QSqlQuery query(db);
                EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    struct Case {
        const char* what;
        QStringList statements;
        // When bytes is not empty, the file is written from it as raw bytes and no statements run.
        QByteArray bytes; // instead of statements
        const char* reason;
    };
    // A shouts table of the shape the store expects. The recursive insert fills it with 2000 rows
    // whose text is i zero-padded to 200 digits by printf('%0200d'), which makes the file large
    // enough to damage in its middle.
    const QStringList many{
        QStringLiteral("CREATE TABLE shouts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT "
                       "NOT NULL, text TEXT NOT NULL, time INTEGER NOT NULL)"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                       "< 2000) INSERT INTO shouts (name, text, time) SELECT 'Ann', "
                       "printf('%0200d', i), i FROM n")};
    const Case cases[] = {
        {"a shouts table of another shape",
         {QStringLiteral("CREATE TABLE shouts (who TEXT, said TEXT)")},
         {},
         "another shape"},
        {"no shouts table",
         {QStringLiteral("CREATE TABLE users (id INTEGER, pass TEXT)")},
         {},
         "another program"},
        {"not a database",
         {},
         QByteArray("These are my notes, not a database.\n").repeated(200),
         "cannot be read"},
        {"damaged pages", many, {}, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("shouts.db"));
        if (c.bytes.isEmpty()) {
            sqlite(file, c.statements);
        } else {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        // Only this case is damaged, after the valid database has been written and closed.
        if (QString::fromLatin1(c.what) == QLatin1String("damaged pages")) {
            // Scribble over the middle of the table's pages, past the file's header.
            QFile damage(file);
            ASSERT_TRUE(damage.open(QIODevice::ReadWrite));
            // Over 200000 bytes, so the midpoint lies well past the file's header and inside the
            // table's pages.
            ASSERT_GT(damage.size(), 200000);
            damage.seek(damage.size() / 2);
            // 8192 bytes of one repeated value replace the middle of the file.
            damage.write(QByteArray(8192, '\x5a'));
        }
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // The file's bytes before the open attempt, compared afterwards to show the store changed
        // nothing.
        const QByteArray bytes = before.readAll();
        before.close();

        ShoutStore store;
        QString error;
        EXPECT_FALSE(store.open(folder.path(), &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes) << "left as it was";
    }
}

// The write-ahead log stays small while posts stream in, and is emptied when asked.
TEST(ShoutStoreFile, TheWriteAheadLogDoesNotStayAtItsLargest) {
    QTemporaryDir folder;
    ShoutStore store;
    QString error;
    ASSERT_TRUE(store.open(folder.path(), &error)) << error.toStdString();
    const QString wal = folder.filePath(QStringLiteral("shouts.db-wal"));
    qint64 largest = 0;
    for (int i = 0; i < 3000; ++i) {
        // The third argument is the shout's time. The fourth, as the ShoutPage test shows, caps
        // how many shouts are kept; 10000 keeps all 3000 here. The call returns the new id, which
        // is positive on success.
        ASSERT_GT(store.add(QStringLiteral("Ann"), QString(200, QLatin1Char('a' + i % 26)), i, 10000), 0);
        // The largest size the log reached at any point during the stream is tracked, not only its
        // final size.
        largest = std::max(largest, QFileInfo(wal).size());
    }
    // The log must stay under 1.5 MB while the 3000 posts go in.
    EXPECT_LT(largest, 1536 * 1024) << "SQLite's default lets it reach 4 MB and stay there";
    store.checkpoint();
    // After checkpoint the log file is emptied to zero bytes, not just marked reusable.
    EXPECT_EQ(QFileInfo(wal).size(), 0);
    EXPECT_EQ(store.count(), 3000);
}

// code stays -1 unless the command exited normally within the 30 s wait.
struct AdminRun {
    int code = -1;
    QString out;
    QString err;
};

// The host's command line, as the host runs it beside the server.
AdminRun Admin(const QString& folder, const QStringList& words) {
    // The same program as the server, run with "admin" and the data folder, then the command's own
    // words.
    QProcess process;
    process.start(QStringLiteral(VORLUND_OUT_DIR "/vorlund-board"),
                  QStringList{QStringLiteral("admin"), QStringLiteral("--data"), folder} + words);
    AdminRun run;
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit) {
        run.code = process.exitCode();
    }
    // Output is read after the process ends; the tests compare it line by line.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class BoardAdminTest : public BoardServerTest {
protected:
    // Runs before each admin test. It turns the post limit off so each test can post as often as
    // it needs.
    void SetUp() override { start({QStringLiteral("--posts-per-minute"), QStringLiteral("0")}); }
    Reply postFrom(const QString& from, const QString& name, const QString& message) {
        return Exchange(board_->port, Post(Form(name, message)), QStringLiteral("127.0.0.1"), from);
    }
    AdminRun admin(const QStringList& words) { return Admin(data_.path(), words); }
};

TEST_F(BoardAdminTest, RemovedShoutsLeaveThePageAndTheJsonWhileTheServerRuns) {
    ASSERT_EQ(postFrom(QStringLiteral("127.0.0.2"), QStringLiteral("Ann"), QStringLiteral("first")).status,
              303);
    ASSERT_EQ(postFrom(QStringLiteral("127.0.0.3"), QStringLiteral("Spam"), QStringLiteral("buy now")).status,
              303);
    ASSERT_EQ(
        postFrom(QStringLiteral("127.0.0.3"), QStringLiteral("Spam"), QStringLiteral("buy more")).status,
        303);
    // A post with an ESC character gets a 400 and no id, so the listing below has only three
    // shouts to show.
    ASSERT_EQ(
        postFrom(QStringLiteral("127.0.0.2"), QStringLiteral("Ann"), QStringLiteral("\x1b[2Jlast")).status,
        400)
        << "control characters never get in";
    // Listing by address gives one tab-separated line per shout, newest first: id, a further
    // field, address, name and text.
    const AdminRun listed =
        admin({QStringLiteral("list"), QStringLiteral("--from"), QStringLiteral("127.0.0.3")});
    EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out.count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(listed.out.startsWith(QStringLiteral("3\t"))) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("\t127.0.0.3\tSpam\tbuy more\n")));

    // Removal by id works while the server runs. The next page and JSON already leave the shout
    // out.
    EXPECT_EQ(admin({QStringLiteral("remove"), QStringLiteral("2")}).code, 0);
    EXPECT_FALSE(get(kBoardPath).body.contains("buy now"));
    const QByteArray json = get(kShoutsJsonPath + QStringLiteral("?after=0")).body;
    EXPECT_FALSE(json.contains("buy now"));
    // Removed shout 2 is gone from the shown ids, which stay newest first.
    EXPECT_TRUE(json.contains("\"shown\":[3,1]")) << json.constData();

    EXPECT_EQ(admin({QStringLiteral("remove"), QStringLiteral("--from"), QStringLiteral("127.0.0.3")}).code,
              0);
    const QByteArray page = get(kBoardPath).body;
    EXPECT_FALSE(page.contains("buy more"));
    EXPECT_TRUE(page.contains("first"));
    // Exit code 1 when the command finds nothing to remove.
    EXPECT_EQ(admin({QStringLiteral("remove"), QStringLiteral("2")}).code, 1) << "nothing left to remove";

    QFile log(data_.filePath(QStringLiteral("admin.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    // Each admin change is logged, one line each. Removal by id records the ids and how many
    // shouts went. Removal by address records the network, with a single IPv4 address written as
    // /32.
    EXPECT_TRUE(lines[0].contains("\tremove\tids 2: 1 shouts"));
    EXPECT_TRUE(lines[1].contains("\tremove\tfrom 127.0.0.3/32"));
}

TEST_F(BoardAdminTest, ABlockedAddressReadsButCannotPost) {
    EXPECT_EQ(admin({QStringLiteral("block"), QStringLiteral("127.0.0.0/30"), QStringLiteral("--reason"),
                     QStringLiteral("spam")})
                  .code,
              0);
    for (const char* blocked : {"127.0.0.2", "127.0.0.3"}) {
        const Reply refused =
            postFrom(QString::fromLatin1(blocked), QStringLiteral("Ann"), QStringLiteral("hi"));
        EXPECT_EQ(refused.status, 403) << blocked;
        EXPECT_TRUE(refused.body.contains("blocked on this board: spam")) << refused.body.constData();
        // A blocked address still gets the page; only posting is refused.
        EXPECT_EQ(
            Exchange(board_->port, Get(kBoardPath), QStringLiteral("127.0.0.1"), QString::fromLatin1(blocked))
                .status,
            200);
    }
    EXPECT_EQ(postFrom(QStringLiteral("127.0.0.5"), QStringLiteral("Ann"), QStringLiteral("hi")).status, 303);
    // A block made without a duration is listed as lasting "until lifted".
    EXPECT_TRUE(
        admin({QStringLiteral("blocks")}).out.startsWith(QStringLiteral("127.0.0.0/30\tuntil lifted\tspam")));
    EXPECT_EQ(admin({QStringLiteral("unblock"), QStringLiteral("127.0.0.0/30")}).code, 0);
    EXPECT_EQ(postFrom(QStringLiteral("127.0.0.2"), QStringLiteral("Ann"), QStringLiteral("back")).status,
              303);
}

TEST_F(BoardAdminTest, AListedWordRefusesAPostWithItsReason) {
    // "Crème" and "bad word" go on the list. The second is a two-word phrase.
    EXPECT_EQ(admin({QStringLiteral("words"), QStringLiteral("add"), QStringLiteral("Crème"),
                     QStringLiteral("bad word")})
                  .code,
              0);
    struct Case {
        QString name;
        QString message;
        int status;
    };
    // Matching ignores case and accents ("CREME", "crème") and runs of spaces between a phrase's
    // words. It only matches whole words: "cremes" and "badwords" pass. A phrase's words must come
    // next to each other: "a bad day, a word" passes.
    const Case cases[] = {
        {QStringLiteral("Ann"), QStringLiteral("I love CREME brulee"), 400},
        {QStringLiteral("crème"), QStringLiteral("hello"), 400},
        {QStringLiteral("Ann"), QStringLiteral("a Bad   Word here"), 400},
        {QStringLiteral("Ann"), QStringLiteral("cremes and badwords are fine"), 303},
        {QStringLiteral("Ann"), QStringLiteral("a bad day, a word"), 303},
    };
    for (const Case& c : cases) {
        const Reply reply = post(c.name, c.message);
        EXPECT_EQ(reply.status, c.status) << c.message.toStdString();
        if (c.status == 400) {
            EXPECT_TRUE(reply.body.contains("does not take shouts with the word")) << c.message.toStdString();
        }
    }
    // The list keeps the words as they were added, accent and case included.
    EXPECT_EQ(admin({QStringLiteral("words"), QStringLiteral("list")}).out,
              QStringLiteral("Crème\nbad word\n"));
}

// Addresses are kept for moderation only as long as the host says; older ones are forgotten.
TEST(BoardAdmin, AddressesOlderThanTheKeepTimeAreCleared) {
    QTemporaryDir data;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    {
        // The store is filled before the server starts and closed at the end of this block. Its
        // add takes the poster's address as a fifth argument.
        ShoutStore store;
        QString error;
        ASSERT_TRUE(store.open(data.path(), &error));
        store.add(QStringLiteral("Old"), QStringLiteral("long ago"), now - 40 * 86400, 0,
                  QStringLiteral("192.0.2.1"));
        store.add(QStringLiteral("New"), QStringLiteral("today"), now - 3600, 0, QStringLiteral("192.0.2.2"));
    }
    // With 30 here, the 40-day-old address must be forgotten and the hour-old one kept, so the
    // value counts days.
    BoardProcess board(data.path(), {QStringLiteral("--keep-addresses"), QStringLiteral("30")});
    ASSERT_NE(board.port, 0);
    const AdminRun listed = Admin(data.path(), {QStringLiteral("list")});
    EXPECT_TRUE(listed.out.contains(QStringLiteral("\t192.0.2.2\tNew\t")));
    // A forgotten address is listed as "-". The shout itself stays.
    EXPECT_TRUE(listed.out.contains(QStringLiteral("\t-\tOld\t"))) << listed.out.toStdString();
}

// The admin commands never make a database or change another program's.
TEST(BoardAdmin, AMissingOrForeignDatabaseIsSaidAndLeftAlone) {
    QTemporaryDir data;
    const QString missing = data.filePath(QStringLiteral("nowhere"));
    const AdminRun none = Admin(missing, {QStringLiteral("blocks")});
    // Exit code 2 for a folder with no board database. The folder must not be created.
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no board database"))) << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QString file = data.filePath(QStringLiteral("shouts.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        // A shouts table of another shape, as some other program might leave.
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE shouts (who TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    const AdminRun foreign = Admin(data.path(), {QStringLiteral("remove"), QStringLiteral("1")});
    EXPECT_EQ(foreign.code, 2);
    EXPECT_TRUE(foreign.err.contains(QStringLiteral("another shape"))) << foreign.err.toStdString();
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    // A refused command writes no admin log either.
    EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("admin.log"))));
}

// Posting while the host removes, blocks and lists words: every answered post that was not removed is
// stored, and no command fails for the server's writes.
TEST_F(BoardAdminTest, AdminCommandsAndPostsAtOnceLoseNothing) {
    // Five old shouts with ids 1 to 5 from 127.0.0.9. The removals below target only these, never
    // the live posts.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(
            postFrom(QStringLiteral("127.0.0.9"), QStringLiteral("Old"), QStringLiteral("old %1").arg(i))
                .status,
            303);
    }
    std::atomic<bool> stop = false;
    std::vector<QString> answered;
    std::thread poster([&, port = board_->port] {
        for (int i = 0; !stop; ++i) {
            const QString text = QStringLiteral("live %1").arg(i);
            if (Exchange(port, Post(Form(QStringLiteral("Ann"), text)), QStringLiteral("127.0.0.1"),
                         QStringLiteral("127.0.0.2"))
                    .status == 303) {
                answered.push_back(text);
            }
        }
    });
    std::vector<AdminRun> runs;
    for (int round = 0; round < 3; ++round) {
        // Each round removes an old id, blocks an address and adds a word, each as its own process
        // writing to the database while the server takes posts.
        runs.push_back(admin({QStringLiteral("remove"), QString::number(round + 1)}));
        runs.push_back(admin({QStringLiteral("block"), QStringLiteral("127.0.0.%1").arg(20 + round)}));
        runs.push_back(
            admin({QStringLiteral("words"), QStringLiteral("add"), QStringLiteral("w%1").arg(round)}));
    }
    runs.push_back(admin({QStringLiteral("remove"), QStringLiteral("--from"), QStringLiteral("127.0.0.9")}));
    stop = true;
    poster.join();
    for (const AdminRun& run : runs) {
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
    }
    ASSERT_GT(answered.size(), 5u);
    // --last 100000 lists far more than the stream could have stored, so every answered post is in
    // the listing.
    const AdminRun listed =
        admin({QStringLiteral("list"), QStringLiteral("--last"), QStringLiteral("100000")});
    for (const QString& text : answered) {
        EXPECT_TRUE(listed.out.contains(QStringLiteral("\tAnn\t") + text + QLatin1Char('\n')))
            << text.toStdString();
    }
    // The last removal by address took every old shout, including ids 4 and 5 that no removal by
    // id reached.
    EXPECT_FALSE(listed.out.contains(QStringLiteral("\tOld\t")));
}

TEST(Moderation, NetworksDurationsAndEscapes) {
    // The first block has until 0 and is active at any time given. The second lasts until 1000.
    const QVector<Block> blocks{{QStringLiteral("2001:db8:1:2::/64"), 0, QString(), 0},
                                {QStringLiteral("192.0.2.7/32"), 1000, QStringLiteral("for a while"), 0}};
    EXPECT_TRUE(BlockFor(blocks, QHostAddress(QStringLiteral("2001:db8:1:2:ffff::9")), 500));
    EXPECT_FALSE(BlockFor(blocks, QHostAddress(QStringLiteral("2001:db8:1:3::1")), 500));
    EXPECT_TRUE(BlockFor(blocks, QHostAddress(QStringLiteral("::ffff:192.0.2.7")), 999));
    // The block ends at its until time: at 999 it still holds, at 1000 it is over.
    EXPECT_FALSE(BlockFor(blocks, QHostAddress(QStringLiteral("192.0.2.7")), 1000)) << "the block is over";
    // A bare IPv6 address is widened to its /64 network and a bare IPv4 address to /32. A host
    // name is not a network and is refused.
    EXPECT_EQ(NetworkText(*ParseBlockedNetwork(QStringLiteral("2001:db8:1:2::5"))),
              QStringLiteral("2001:db8:1:2::/64"));
    EXPECT_EQ(NetworkText(*ParseBlockedNetwork(QStringLiteral("192.0.2.7"))), QStringLiteral("192.0.2.7/32"));
    EXPECT_FALSE(ParseBlockedNetwork(QStringLiteral("example.org")));
    // Units are read as hours and weeks: "2w" is 14 days of 86400 s. A word with no number and
    // unit is refused.
    EXPECT_EQ(ParseDuration(QStringLiteral("12h")), 12 * 3600);
    EXPECT_EQ(ParseDuration(QStringLiteral("2w")), 14 * 86400);
    EXPECT_FALSE(ParseDuration(QStringLiteral("soon")));
    // Newline, ESC and U+202E are written as escapes, and the backslash is doubled, so listed text
    // can neither move the terminal's cursor nor be mistaken for an escape.
    EXPECT_EQ(EscapedForTerminal(QStringLiteral("a\nb\x1b[2J\u202Ec\\")),
              QStringLiteral("a\\nb\\u{1b}[2J\\u{202e}c\\\\"));
}

TEST(ShoutPage, ShowsTheNewestFiftyWhateverIsStored) {
    QTemporaryDir folder;
    ShoutStore store;
    QString error;
    ASSERT_TRUE(store.open(folder.path(), &error));
    // The cap of 100 leaves ids 21 to 120 after 120 posts. Each add still returns the running id.
    for (int i = 1; i <= 120; ++i) {
        ASSERT_EQ(store.add(QStringLiteral("Ann"), QStringLiteral("shout %1.").arg(i), 0, 100), i);
    }
    EXPECT_EQ(store.count(), 100);
    const QVector<Shout> newest = store.latest(kShoutsOnPage);
    // The page is built straight from the newest shouts, with the newest id, 120, as the page's
    // latest.
    const QByteArray page = BoardPageHtml(ShoutListHtml(newest), newest.front().id, {}, {}, {});
    EXPECT_EQ(page.count("<li data-id="), kShoutsOnPage);
    // Shouts 120 down to 71 are exactly the fifty expected. The trailing dot in each text keeps
    // "shout 12." from matching inside "shout 120.".
    EXPECT_TRUE(page.contains("shout 120.") && page.contains("shout 71."));
    EXPECT_FALSE(page.contains("shout 70."));
    EXPECT_LT(page.indexOf("shout 120."), page.indexOf("shout 119.")) << "newest first";
}

TEST(ShoutLimiter, CountsEachAddressOverASlidingMinute) {
    // At most 2 posts per address in any 60000 ms.
    PostLimiter limiter(2);
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 0));
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 1000));
    EXPECT_FALSE(limiter.allow(QStringLiteral("a"), 59999));
    EXPECT_TRUE(limiter.allow(QStringLiteral("b"), 59999)) << "another address has its own count";
    // The post at 0 leaves the window at exactly 60000, so one is counted and this one is allowed.
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 60000)) << "the first post has left the minute";
    // Posts at 1000 and 60000 are both within the minute before 60500.
    EXPECT_FALSE(limiter.allow(QStringLiteral("a"), 60500));
    // Many addresses come and go without the limiter keeping them all.
    for (int i = 0; i < 10000; ++i) {
        // Each address posts 61000 ms after the one before, so every earlier post has left its
        // minute. All are allowed however the old counts are dropped.
        EXPECT_TRUE(limiter.allow(QString::number(i), 200000 + i * 61000LL));
    }
}
} // namespace

int main(int argc, char** argv) {
    // The Qt sockets, waits and web socket in these tests need a Qt application object that lasts
    // for the whole run.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {
// An open page's push channel, as the page's script opens it.
struct LivePage {
    // Opens the page's push channel on the board's live path. after=0 asks for every shout already
    // stored as well. Messages are queued as they arrive.
    LivePage(quint16 port, const QString& path = QStringLiteral("/vorlund/chat/live?after=0")) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { messages.push_back(text); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
    }
    // The next message pushed within `waitMs`, as JSON; empty when none came.
    QJsonObject next(int waitMs = 5000) {
        // Waits for a message while running Qt events, then takes the oldest. Text that is not a
        // JSON object gives an empty object.
        if (!QTest::qWaitFor([this] { return !messages.empty(); }, waitMs)) {
            return {};
        }
        const QString text = messages.front();
        messages.erase(messages.begin());
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
    QWebSocket socket;
    std::vector<QString> messages;
};

// The texts of the pushed shouts in order; empty when the message carried none.
QStringList Texts(const QJsonObject& pushed) {
    QStringList texts;
    for (const QJsonValue& shout : pushed[QStringLiteral("shouts")].toArray()) {
        texts << shout.toObject()[QStringLiteral("text")].toString();
    }
    return texts;
}
} // namespace

// Open pages are told of new shouts and of the host's removals without asking, and their channel outlives
// the request deadlines; a channel anywhere else is refused.
TEST_F(BoardAdminTest, OpenPagesArePushedNewShoutsAndRemovals) {
    ASSERT_EQ(postFrom(QStringLiteral("127.0.0.2"), QStringLiteral("Ann"), QStringLiteral("first")).status,
              303);
    LivePage page(board_->port);
    // Opening with after=0 pushes the shout posted before the channel existed.
    EXPECT_EQ(Texts(page.next()), QStringList{QStringLiteral("first")}) << "what came before it opened";

    ASSERT_EQ(postFrom(QStringLiteral("127.0.0.3"), QStringLiteral("Bo"), QStringLiteral("second")).status,
              303);
    const QJsonObject pushed = page.next();
    EXPECT_EQ(Texts(pushed), QStringList{QStringLiteral("second")}) << "only what is new";
    // A push carries only the new shouts, but the whole list of shown ids, here 1 and 2.
    EXPECT_EQ(pushed[QStringLiteral("shown")].toArray().size(), 2);

    ASSERT_EQ(admin({QStringLiteral("remove"), QStringLiteral("--from"), QStringLiteral("127.0.0.3")}).code,
              0);
    const QJsonObject removed = page.next();
    EXPECT_TRUE(Texts(removed).isEmpty());
    // Removal by the host pushes a message with no shouts and a shorter shown list.
    EXPECT_EQ(removed[QStringLiteral("shown")].toArray().size(), 1) << "the removed shout leaves the page";

    // Past the 20 s a quiet request connection gets, the page still hears the board.
    QTest::qWait(21000);
    ASSERT_EQ(postFrom(QStringLiteral("127.0.0.2"), QStringLiteral("Ann"), QStringLiteral("third")).status,
              303);
    EXPECT_EQ(Texts(page.next()), QStringList{QStringLiteral("third")});

    // A push channel on any other path is refused. The socket ends unconnected without receiving a
    // message.
    LivePage elsewhere(board_->port, QStringLiteral("/vorlund/chat/elsewhere"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return elsewhere.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(elsewhere.messages.empty());
}
