// The community board against a page served on 127.0.0.1. The only test process that loads the web
// engine: it goes through the board module exactly as the game does.
#include <gtest/gtest.h>

#include "rules/tools/board_module.h"
#include "screens/tools/frm_magazine.h"
#include "support/board_process.h"
#include "support/loopback.h"
#include "support/test_game.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

// The web engine's own code (Chromium) mixes allocators in ways AddressSanitizer reports as mismatched
// deletes, and keeps process-wide allocations to the end; neither is the board's doing.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore\nleak:libQt6WebEngineWidgets\nleak:libnss3\nleak:libfontconfig\n";
}

namespace {
const QString kModule = QStringLiteral(VORLUND_OUT_DIR "/") + kBoardModuleName;
const QByteArray kTitle = "Vorlund Test Board";

// Answers every request with one small page and remembers the paths asked for.
class PageServer {
public:
    explicit PageServer(QByteArray script = {}) : script_(std::move(script)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    paths.push_back(QString::fromLatin1(request.split(' ').value(1)));
                    const QByteArray body =
                        "<html><head><title>" + kTitle + "</title></head><body>Hello" +
                        (script_.isEmpty() ? QByteArray() : "<script>" + script_ + "</script>") +
                        "</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                                  "close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/vorlund/chat/shoutbox.php").arg(server_.serverPort());
    }
    quint16 port() const { return server_.serverPort(); }
    std::vector<QString> paths;

private:
    QByteArray script_;
    QTcpServer server_;
};

// Lets events run until `done` holds; a guard against a stuck engine, not a speed target.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000) {
        QTest::qWait(50);
    }
    return done();
}

// The page's text as the player reads it.
QString pageText(QWebEngineView& view) {
    QString text;
    bool done = false;
    view.page()->toPlainText([&](const QString& result) {
        text = result;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? text : QString();
}

QWidget* viewOf(QWidget& board) {
    for (QWidget* child : board.findChildren<QWidget*>()) {
        if (child->inherits("QWebEngineView")) {
            return child;
        }
    }
    return nullptr;
}

struct BoardRun {
    bool opened = false;
    bool loaded = false;
    bool loadOk = false;
    QString title;
    bool closedByButton = false;
};

// Opens the board at `address` and, once it has loaded (or failed to), presses Close.
BoardRun runBoard(TestGame& game, const QString& address) {
    BoardRun run;
    qputenv(kBoardAddressVariable, address.toUtf8());
    game.dialogs.onModal = [&](QWidget& board) {
        run.opened = true;
        EXPECT_EQ(board.objectName(), QStringLiteral("frmMagazine"));
        EXPECT_EQ(board.size(), QSize(719, 544));
        auto* close = board.findChild<QPushButton*>();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("&Close"));
        EXPECT_EQ(close->geometry(), QRect(0, 488, 721, 17));
        auto* note = board.findChild<QLabel*>();
        ASSERT_NE(note, nullptr);
        // A board on this machine speaks of this computer, not of the internet.
        EXPECT_EQ(note->text(), BoardIsLocal(address) ? kLocalBoardNote : kBoardNote);
        QWidget* view = viewOf(board);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->geometry(), QRect(0, 0, 721, 489));
        QSignalSpy finished(view, SIGNAL(loadFinished(bool)));
        run.loaded = waitFor([&] { return !finished.isEmpty(); });
        if (run.loaded) {
            run.loadOk = finished.first().first().toBool();
            if (run.loadOk) {
                waitFor([&] { return view->property("title").toString() == QString::fromLatin1(kTitle); });
            }
        }
        run.title = view->property("title").toString();
        // Alt+C is the button's access key; the headless platform activates no window to press it in.
        EXPECT_EQ(close->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
        QTest::mouseClick(close, Qt::LeftButton);
        run.closedByButton = !board.isVisible();
    };
    OpenBoardFrom(game.ctx, kModule);
    qunsetenv(kBoardAddressVariable);
    return run;
}
} // namespace

TEST(CommunityBoardPage, LoadsTheLocalPageAndCloses) {
    PageServer server;
    TestGame game;
    const BoardRun run = runBoard(game, server.url());
    EXPECT_TRUE(run.opened);
    EXPECT_TRUE(run.loaded);
    EXPECT_TRUE(run.loadOk);
    EXPECT_EQ(run.title, QString::fromLatin1(kTitle));
    EXPECT_TRUE(run.closedByButton);
    ASSERT_FALSE(server.paths.empty());
    EXPECT_EQ(server.paths.front(), QStringLiteral("/vorlund/chat/shoutbox.php"));
    EXPECT_TRUE(game.dialogs.messages.empty());
}

// Nothing listens at the address: the window shows the game's own page naming it, not the engine's error;
// Escape closes it.
TEST(CommunityBoardPage, AnUnreachableBoardShowsTheGamesOwnPage) {
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    const QString address = QStringLiteral("http://127.0.0.1:%1/vorlund/chat/shoutbox.php").arg(port);
    qputenv(kBoardAddressVariable, address.toUtf8());
    TestGame game;
    QString text;
    bool closed = false;
    game.dialogs.onModal = [&](QWidget& board) {
        auto* view = static_cast<QWebEngineView*>(viewOf(board));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(
            waitFor([&] { return view->title() == QStringLiteral("Community board not reachable"); }));
        text = pageText(*view);
        // Escape with the page in focus closes the board, as it closes every screen.
        QWidget* page = view->focusProxy() ? view->focusProxy() : view;
        QTest::keyClick(page, Qt::Key_Escape);
        closed = !board.isVisible();
    };
    OpenBoardFrom(game.ctx, kModule);
    qunsetenv(kBoardAddressVariable);
    EXPECT_TRUE(text.contains(address)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("vorlund.ini")));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(game.dialogs.messages.empty());
}

// Two games on one board server: a shout posted from one window shows up in the other without a reload.
TEST(CommunityBoardPage, AShoutFromOneGameReachesAnotherGamesWindow) {
    QTemporaryDir data;
    BoardProcess server(data.path());
    ASSERT_NE(server.port, 0);
    QLibrary module(kModule);
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    const auto create =
        reinterpret_cast<QWidget* (*)(Dialogs*, const QString*)>(module.resolve(kBoardEntryPoint));
    ASSERT_NE(create, nullptr);
    TestGame game;
    const QString address = QStringLiteral("http://127.0.0.1:%1/vorlund/chat/shoutbox.php").arg(server.port);
    std::unique_ptr<QWidget> first(create(&game.dialogs, &address));
    std::unique_ptr<QWidget> second(create(&game.dialogs, &address));
    first->show();
    second->show();
    auto* from = static_cast<QWebEngineView*>(viewOf(*first));
    auto* to = static_cast<QWebEngineView*>(viewOf(*second));
    const QString title = QStringLiteral("Vorlund Shout Box");
    ASSERT_TRUE(waitFor([&] { return from->title() == title && to->title() == title; }));

    from->page()->runJavaScript(QStringLiteral(
        "document.querySelector('input[name=name]').value = 'Tamsin';"
        "document.querySelector('input[name=message]').value = 'Meet me at the arena <b>now</b>';"
        "document.forms[0].submit();"));
    // Posted: the first window is back on the page (by the redirect) with the shout in its list.
    EXPECT_TRUE(
        waitFor([&] { return pageText(*from).contains(QStringLiteral("Meet me at the arena <b>now</b>")); }));
    // The second window polls every 3 seconds; the bound only guards against a stuck engine.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(
        waitFor([&] { return pageText(*to).contains(QStringLiteral("Meet me at the arena <b>now</b>")); }));
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(pageText(*to).contains(QStringLiteral("Tamsin")));
    EXPECT_EQ(to->url().path(), QStringLiteral("/vorlund/chat/shoutbox.php")) << "no reload";
    first.reset();
    second.reset();
}

TEST(CommunityBoardPage, AnAddressThatCannotBeRequestedIsReported) {
    TestGame game;
    bool closed = false;
    qputenv(kBoardAddressVariable, "ftp://127.0.0.1/vorlund/chat/shoutbox.php");
    game.dialogs.onModal = [&](QWidget& board) {
        EXPECT_TRUE(board.isVisible()) << "the window stays open";
        board.findChild<QPushButton*>()->click();
        closed = !board.isVisible();
    };
    OpenBoardFrom(game.ctx, kModule);
    qunsetenv(kBoardAddressVariable);
    ASSERT_EQ(game.dialogs.messages.size(), 1u);
    EXPECT_TRUE(game.dialogs.messages[0].text.contains(QStringLiteral("ftp://127.0.0.1")));
    EXPECT_TRUE(closed);
}

// A page whose script loops on dialogs and tries to take the board elsewhere: the dialogs come to nothing,
// the board stays where it is, and Close still closes it.
TEST(CommunityBoardPage, APagesScriptCannotTrapThePlayerOrLeaveTheBoard) {
    QTcpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen(QHostAddress::LocalHost));
    const QByteArray away = "http://localhost:" + QByteArray::number(elsewhere.serverPort()) + "/away";
    PageServer server("for (var i = 0; i < 100; ++i) { alert(i); confirm(i); prompt(i); }"
                      "location.href = '" +
                      away +
                      "';"
                      "setTimeout(function () { document.title = 'tried'; }, 300);");
    TestGame game;
    bool tried = false;
    bool closed = false;
    qputenv(kBoardAddressVariable, server.url().toUtf8());
    game.dialogs.onModal = [&](QWidget& board) {
        QWidget* view = viewOf(board);
        ASSERT_NE(view, nullptr);
        tried = waitFor([&] { return view->property("title").toString() == QStringLiteral("tried"); });
        QTest::qWait(300);
        EXPECT_EQ(view->property("url").toUrl().host(), QStringLiteral("127.0.0.1"));
        board.findChild<QPushButton*>()->click();
        closed = !board.isVisible();
    };
    OpenBoardFrom(game.ctx, kModule);
    qunsetenv(kBoardAddressVariable);
    EXPECT_TRUE(tried) << "the script ran through its dialogs";
    EXPECT_TRUE(closed);
    EXPECT_FALSE(elsewhere.hasPendingConnections()) << "the board never left its own host";
    EXPECT_TRUE(game.dialogs.messages.empty());
}
