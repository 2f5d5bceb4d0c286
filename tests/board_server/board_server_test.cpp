// The board server as its players and its abusers meet it: the real program on a free loopback port,
// spoken to over raw HTTP; its rules checked directly.
#include <gtest/gtest.h>

#include "board_server/board_pages.h"
#include "board_server/shout_rules.h"
#include "board_server/shout_store.h"
#include "support/board_process.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <signal.h>

#include <atomic>
#include <thread>

namespace {
struct Reply {
    int status = 0;
    QByteArray head;
    QByteArray body;
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) {
                return line.mid(colon + 1).trimmed();
            }
        }
        return {};
    }
};

// Sends one raw request and reads one answer (status 0 when none came).
Reply Exchange(quint16 port, const QByteArray& request) {
    Reply reply;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) {
        return reply;
    }
    socket.write(request);
    socket.waitForBytesWritten(5000);
    QByteArray data;
    qsizetype headEnd = -1;
    qint64 length = -1;
    while (true) {
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            reply.head = data.left(headEnd);
            const QByteArray value = reply.header("Content-Length");
            length = value.isEmpty() ? -1 : value.toLongLong();
        }
        if (headEnd >= 0 && length >= 0 && data.size() - headEnd - 4 >= length) {
            break;
        }
        if (!socket.waitForReadyRead(5000)) {
            break;
        }
        data += socket.readAll();
    }
    if (headEnd < 0) {
        return reply;
    }
    reply.status = reply.head.split(' ').value(1).toInt();
    reply.body = data.mid(headEnd + 4);
    return reply;
}

QByteArray Get(const QString& path) {
    return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

QByteArray Form(const QString& name, const QString& message) {
    return "name=" + QUrl::toPercentEncoding(name) + "&message=" + QUrl::toPercentEncoding(message);
}

QByteArray Post(const QByteArray& body) {
    return "POST /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A server started for one test, with a post helper.
class BoardServerTest : public ::testing::Test {
protected:
    void start(QStringList options = {}) {
        board_ = std::make_unique<BoardProcess>(data_.path(), std::move(options));
        ASSERT_NE(board_->port, 0) << "the server did not start";
    }
    Reply post(const QString& name, const QString& message) {
        return Exchange(board_->port, Post(Form(name, message)));
    }
    Reply get(const QString& path) { return Exchange(board_->port, Get(path)); }

    QTemporaryDir data_;
    std::unique_ptr<BoardProcess> board_;
};

TEST_F(BoardServerTest, APostIsStoredShownOnThePageAndPolledOnce) {
    start();
    const Reply posted = post(QStringLiteral("Mira"), QStringLiteral("Anyone up for a fight in Frostvale?"));
    EXPECT_EQ(posted.status, 303);
    EXPECT_EQ(posted.header("Location"), QByteArray("/vorlund/chat/shoutbox.php?name=Mira"));

    const Reply page = get(kBoardPath);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.header("Content-Type").startsWith("text/html"));
    EXPECT_TRUE(page.body.contains("<span class=\"name\">Mira</span>"));
    EXPECT_TRUE(page.body.contains("Anyone up for a fight in Frostvale?"));
    EXPECT_TRUE(page.body.contains("data-latest=\"1\""));

    const Reply polled = get(kShoutsJsonPath + QStringLiteral("?after=0"));
    EXPECT_EQ(polled.status, 200);
    EXPECT_TRUE(polled.body.contains("\"id\":1"));
    EXPECT_TRUE(polled.body.contains("\"name\":\"Mira\""));
    EXPECT_EQ(get(kShoutsJsonPath + QStringLiteral("?after=1")).body, QByteArray("{\"shouts\":[]}"));
    EXPECT_EQ(get(kShoutsJsonPath + QStringLiteral("?after=junk")).status, 200);

    EXPECT_EQ(get(QStringLiteral("/elsewhere")).status, 404);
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
    const Case cases[] = {
        {Form(QString(17, QLatin1Char('n')), QStringLiteral("hi")), "longer than 16"},
        {Form(QStringLiteral("Ann"), QString(201, QLatin1Char('m'))), "longer than 200"},
        {Form(QStringLiteral("   "), QStringLiteral("hi")), "name is empty"},
        {Form(QStringLiteral("Ann"), QStringLiteral(" \u3000 ")), "message is empty"},
        {Form(QStringLiteral("Ann"), QStringLiteral("two\nlines")), "control characters"},
        {Form(QStringLiteral("A\x01nn"), QStringLiteral("hi")), "control characters"},
        {"name=Ann&message=%FF%FE", "not valid UTF-8"},
        {"name=Ann", "needs a name and a message"},
    };
    for (const Case& c : cases) {
        const Reply reply = Exchange(board_->port, Post(c.form));
        EXPECT_EQ(reply.status, 400) << c.form.constData();
        EXPECT_TRUE(reply.body.contains(c.reason)) << c.form.constData() << " -> " << reply.body.constData();
    }
    // The limits count characters, not bytes, after trimming.
    EXPECT_EQ(post(QStringLiteral("  ") + QString(16, QChar(0x00e4)), QString(200, QChar(0x4e2d))).status,
              303);
    EXPECT_EQ(get(kShoutsJsonPath).body.count("\"id\""), 1);
}

TEST_F(BoardServerTest, PostsBeyondTheLimitAreAnswered429) {
    start({QStringLiteral("--posts-per-minute"), QStringLiteral("2")});
    EXPECT_EQ(post(QStringLiteral("Ann"), QStringLiteral("one")).status, 303);
    EXPECT_EQ(post(QStringLiteral("Ann"), QStringLiteral("two")).status, 303);
    const Reply third = post(QStringLiteral("Ann"), QStringLiteral("three"));
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.header("Retry-After"), QByteArray("60"));
    EXPECT_TRUE(third.body.contains("at most 2 shouts a minute"));
    EXPECT_FALSE(get(kBoardPath).body.contains("<div class=\"text\">three</div>"));
}

TEST_F(BoardServerTest, WithoutALimitAndWithMaxShoutsTheNewestAreKept) {
    start({QStringLiteral("--posts-per-minute"), QStringLiteral("0"), QStringLiteral("--max-shouts"),
           QStringLiteral("3")});
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(post(QStringLiteral("Ann"), QStringLiteral("shout %1").arg(i)).status, 303);
    }
    const QByteArray all = get(kShoutsJsonPath + QStringLiteral("?after=0")).body;
    EXPECT_EQ(all.count("\"id\""), 3);
    EXPECT_TRUE(all.contains("shout 6") && all.contains("shout 8"));
    EXPECT_FALSE(all.contains("shout 5"));
}

TEST_F(BoardServerTest, OversizedRequestsAreRefusedUnread) {
    start();
    // Only the head of a 10 MB post is sent: the answer comes without the server waiting for the rest.
    const Reply huge = Exchange(board_->port, "POST /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: x\r\n"
                                              "Content-Length: 10485760\r\n\r\nname=A&message=");
    EXPECT_EQ(huge.status, 413);
    const Reply chunked = Exchange(board_->port, "POST /vorlund/chat/shoutbox.php HTTP/1.1\r\nHost: x\r\n"
                                                 "Transfer-Encoding: chunked\r\n\r\n5\r\nname=\r\n");
    EXPECT_EQ(chunked.status, 411);
    const Reply headers =
        Exchange(board_->port, "GET / HTTP/1.1\r\nX-Pad: " + QByteArray(9000, 'a') + "\r\n\r\n");
    EXPECT_EQ(headers.status, 431);
    // The whole 10 MB sent at once changes nothing either, and the board still answers.
    const Reply whole = Exchange(board_->port, Post(QByteArray(10 * 1024 * 1024, 'x')));
    EXPECT_EQ(whole.status, 413);
    EXPECT_EQ(get(kBoardPath).status, 200);
}

TEST_F(BoardServerTest, AKilledServerKeepsEveryShoutItAnswered) {
    start({QStringLiteral("--posts-per-minute"), QStringLiteral("0")});
    const quint16 port = board_->port;
    std::atomic<bool> stop = false;
    std::vector<QString> answered;
    // The kill lands while posts stream in; whatever was answered 303 before it must be stored.
    std::thread killer([pid = board_->pid()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ::kill(pid_t(pid), SIGKILL);
    });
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
    ASSERT_GT(answered.size(), 5u);

    ShoutStore store;
    QString error;
    ASSERT_TRUE(store.open(data_.path(), &error)) << error.toStdString();
    const QVector<Shout> kept = store.after(0, int(answered.size()) + 10);
    ASSERT_GE(kept.size(), qsizetype(answered.size()));
    for (size_t i = 0; i < answered.size(); ++i) {
        EXPECT_EQ(kept[qsizetype(i)].text, answered[i]);
    }
}

TEST(ShoutPage, ShowsTheNewestFiftyWhateverIsStored) {
    QTemporaryDir folder;
    ShoutStore store;
    QString error;
    ASSERT_TRUE(store.open(folder.path(), &error));
    for (int i = 1; i <= 120; ++i) {
        ASSERT_EQ(store.add(QStringLiteral("Ann"), QStringLiteral("shout %1.").arg(i), 0, 100), i);
    }
    EXPECT_EQ(store.count(), 100);
    const QVector<Shout> newest = store.latest(kShoutsOnPage);
    const QByteArray page = BoardPageHtml(ShoutListHtml(newest), newest.front().id, {}, {}, {});
    EXPECT_EQ(page.count("<li>"), kShoutsOnPage);
    EXPECT_TRUE(page.contains("shout 120.") && page.contains("shout 71."));
    EXPECT_FALSE(page.contains("shout 70."));
    EXPECT_LT(page.indexOf("shout 120."), page.indexOf("shout 119.")) << "newest first";
}

TEST(ShoutLimiter, CountsEachAddressOverASlidingMinute) {
    PostLimiter limiter(2);
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 0));
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 1000));
    EXPECT_FALSE(limiter.allow(QStringLiteral("a"), 59999));
    EXPECT_TRUE(limiter.allow(QStringLiteral("b"), 59999)) << "another address has its own count";
    EXPECT_TRUE(limiter.allow(QStringLiteral("a"), 60000)) << "the first post has left the minute";
    EXPECT_FALSE(limiter.allow(QStringLiteral("a"), 60500));
    // Many addresses come and go without the limiter keeping them all.
    for (int i = 0; i < 10000; ++i) {
        EXPECT_TRUE(limiter.allow(QString::number(i), 200000 + i * 61000LL));
    }
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
