#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class Dialogs;
class QPushButton;
class QLabel;
class QWebEngineView;

// frmMagazine: the community board in an embedded browser, with a Close button and the red note. Lives in
// its own module so the web engine is loaded only when the board opens.
class BoardWindow : public QWidget {
    Q_OBJECT
public:
    BoardWindow(Dialogs& dialogs, const QString& address);
    ~BoardWindow() override;

    QWebEngineView* WebBrowser1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void navigate();
    void closeBoard();

    Dialogs& dialogs_;
    QString address_;
    bool navigated_ = false;
};
