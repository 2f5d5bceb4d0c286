/*
 * A one-shot event filter on a window waits for its first paint, then removes itself, queues the
 * callback on the event loop and deletes itself. ReportFirstWindowIfAsked uses it, only when an
 * environment variable is set, to print a monotonic timestamp and the list of mapped shared
 * libraries and then exit at once.
 */
#include "platform/ui/first_window.h"

#include <QEvent>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint event has been handled and the frame handed to the window system.
            QTimer::singleShot(0, parent(), [then = std::move(then_)] { then(); });
            deleteLater();
        }
        // Returning false lets the paint itself go ahead.
        return false;
    }

private:
    std::function<void()> then_;
};
} // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> then) {
    new FirstPaintWatch(window, std::move(then));
}

void ReportFirstWindowIfAsked(QWidget& window, std::function<void()> beforeExit) {
    if (qEnvironmentVariableIsEmpty("VORLUND_FIRST_WINDOW_EXIT")) {
        return;
    }
    AfterFirstPaint(window, [beforeExit = std::move(beforeExit)] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-window %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        // What the program had to map before that frame.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QSet<QByteArray> seen;
        if (maps.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : maps.readAll().split('\n')) {
                const qsizetype slash = line.indexOf('/');
                const QByteArray path = slash >= 0 ? line.mid(slash) : QByteArray();
                if (path.contains(".so") && !seen.contains(path)) {
                    seen.insert(path);
                    std::printf("mapped %s\n", path.constData());
                }
            }
        }
        std::fflush(stdout);
        if (beforeExit) {
            beforeExit();
        }
        // _Exit skips static destructors and atexit handlers, which is why stdout is flushed
        // above.
        std::_Exit(0);
    });
}
