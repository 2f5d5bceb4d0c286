/*
 * Keeps a black, frameless, bottom-most window behind the game's screens and toggles it full
 * screen on F11, which an application-wide event filter catches. The starting state comes from the
 * caller, and each later change is written back to the settings file through UpdateExtraSettings.
 */
#include "screens/kit/fullscreen.h"

#include "rules/core/extra_settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

FullscreenSwitch::FullscreenSwitch(const QString& settingsPath, bool on) : settingsPath_(settingsPath) {
    // Always under the game's screens and never the one that takes the keys.
    backdrop_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                             Qt::WindowDoesNotAcceptFocus);
    // Showing the backdrop must not activate it, or the screen in front would lose the keyboard.
    backdrop_.setAttribute(Qt::WA_ShowWithoutActivating);
    backdrop_.setAutoFillBackground(true);
    QPalette black = backdrop_.palette();
    black.setColor(QPalette::Window, Qt::black);
    backdrop_.setPalette(black);
    backdrop_.setWindowTitle(QStringLiteral("Vorlund"));
    // Filtering the whole application catches F11 whichever screen has focus.
    qApp->installEventFilter(this);
    if (on) {
        // Set directly rather than through setOn, so starting full screen writes nothing to the
        // settings file.
        on_ = true;
        backdrop_.showFullScreen();
    }
}

void FullscreenSwitch::setOn(bool on) {
    if (on == on_) {
        return;
    }
    on_ = on;
    if (on) {
        backdrop_.showFullScreen();
        // The screen in front keeps the keys.
        if (QWidget* active = QApplication::activeWindow()) {
            active->raise();
            active->activateWindow();
        }
    } else {
        backdrop_.hide();
    }
    // A failed write only loses the choice for next time.
    (void)UpdateExtraSettings(settingsPath_, [on](ExtraSettings& settings) { settings.fullscreen = on; });
}

bool FullscreenSwitch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11 &&
        watched->isWidgetType()) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            setOn(!on_);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
