#include "board/board_window.h"

#include "platform/dialogs.h"
#include "platform/ui/widgets.h"
#include "rules/tools/board_module.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

namespace QtWebEngineCore {
// The engine's own set-up (an OpenGL context its renderers share). It normally runs before the application
// object exists; the board's module is loaded long after, so the board runs it, once, before its first web
// object. Without it the engine finds no shared context and crashes.
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

namespace {
// The board's page: its script may not trap the player behind its own dialogs (an alert in a loop would
// keep the window from closing), nor take the board to another site.
class BoardPage : public QWebEnginePage {
public:
    BoardPage(QWebEngineProfile* profile, const QUrl& home, QObject* parent)
        : QWebEnginePage(profile, parent), home_(home) {}

    // Shows the window's own page; the one navigation allowed off the board's host.
    void showOwnPage(const QString& html) {
        ownPage_ = true;
        setHtml(html, QUrl(QStringLiteral("about:blank")));
    }
    bool isHome(const QUrl& url) const {
        return url.scheme() == home_.scheme() && url.host() == home_.host() && url.port() == home_.port();
    }

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    // Links to another host open nothing: the board stays the board.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (ownPage_ && isMainFrame) {
            ownPage_ = false;
            return true;
        }
        return isHome(url);
    }

private:
    QUrl home_;
    bool ownPage_ = false;
};
} // namespace

BoardWindow::BoardWindow(Dialogs& dialogs, const QString& address) : dialogs_(dialogs), address_(address) {
    setObjectName(QStringLiteral("frmMagazine"));
    SetupScreen(*this, 719, 544, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, GameColor::Black);
    setPalette(p);

    // A private profile: the board leaves no cookies or cache behind in the player's home.
    auto* profile = new QWebEngineProfile(this);
    WebBrowser1 = new QWebEngineView(this);
    auto* page = new BoardPage(profile, QUrl(address_, QUrl::StrictMode), WebBrowser1);
    WebBrowser1->setPage(page);
    // A board that cannot be reached gets the window's own page, naming the address, not the engine's error.
    connect(page, &QWebEnginePage::loadingChanged, this, [this, page](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && page->isHome(info.url())) {
            page->showOwnPage(BoardUnreachablePage(address_));
        }
    });
    WebBrowser1->setGeometry(0, 0, 721, 489);

    Command1 = new QPushButton(QStringLiteral("&Close"), this);
    Command1->setGeometry(0, 488, 721, 17);
    connect(Command1, &QPushButton::clicked, this, &BoardWindow::closeBoard);

    LabelStyle note;
    note.family = QStringLiteral("MS Sans Serif");
    note.pointSize = 8.25;
    note.bold = true;
    note.color = GameColor::Red;
    note.alignment = Qt::AlignHCenter | Qt::AlignTop;
    Label1 = MakeLabel(this, 0, 512, 721, 25, BoardIsLocal(address_) ? kLocalBoardNote : kBoardNote, note);
    Label1->setTextFormat(Qt::PlainText);
    // Escape closes the board as it closes every screen, wherever the focus is: the page would take the
    // key for itself, so it is caught on its way there.
    qApp->installEventFilter(this);
}

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType() &&
        (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
        if (event->type() == QEvent::KeyPress) {
            closeBoard();
        }
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

BoardWindow::~BoardWindow() {
    // The page goes before its profile.
    delete WebBrowser1;
}

void BoardWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!navigated_) {
        navigated_ = true;
        navigate();
    }
}

void BoardWindow::navigate() {
    const QUrl url(address_, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // The request cannot even be made: say why; the window stays open and can be closed.
        dialogs_.messageBox(url.isValid() ? QStringLiteral("Unsupported address: ") + address_
                                          : url.errorString(),
                            MsgButtons::Ok, MsgIcon::Error, QString());
        return;
    }
    WebBrowser1->load(url);
}

void BoardWindow::closeBoard() {
    WebBrowser1->stop();
    close();
}

// The module's one entry point: builds the window; the game shows it.
extern "C" Q_DECL_EXPORT QWidget* VorlundCreateBoard(Dialogs* dialogs, const QString* address) {
    // Chromium refuses to start its sandbox as root; only then run without it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QtWebEngineCore::initialize();
    return new BoardWindow(*dialogs, *address);
}
