#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {
// Room a title bar needs besides its text: the window's icon and its close button.
constexpr int kTitleBarButtonsWidth = 96;

// Watches a modal screen and ends its event loop when it is hidden or destroyed.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget& screen, QEventLoop& loop) : loop_(loop) { screen.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            loop_.quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};
} // namespace

MsgResult QtDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::None:
        break;
    }
    // A title longer than the box would be cut by the window's frame ("Are you sure yo...rwrite this
    // file?"): the box is made wide enough for its title, buttons and icon included.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(title) + kTitleBarButtonsWidth;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgResult::Ok;
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

void QtDialogs::showModal(QWidget& screen) {
    QPointer<QWidget> guard(&screen);
    screen.setWindowModality(Qt::ApplicationModal);
    screen.show();
    screen.raise();
    screen.activateWindow();
    if (!screen.isVisible()) {
        return;
    }
    QEventLoop loop;
    CloseWatcher watcher(screen, loop);
    QObject::connect(&screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

void QtDialogs::doEvents() {
    QApplication::processEvents();
}
