#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

// F11 shows the game on a black screen of its own (the screens stay centred on it, at the run's whole
// scale) and F11 again returns to the desktop. The choice is kept in the game's own settings file.
class FullscreenSwitch : public QObject {
public:
    // `settingsPath`: "vorlund.ini" in the player's folder.
    FullscreenSwitch(const QString& settingsPath, bool on);
    bool isOn() const { return on_; }
    void setOn(bool on);
    const QWidget& backdrop() const { return backdrop_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString settingsPath_;
    bool on_ = false;
    QWidget backdrop_;
};
