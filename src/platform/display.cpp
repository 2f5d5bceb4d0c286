/*
 * Finds and changes the desktop's resolution on X11 through XRandR, and keeps a watchdog process
 * that puts the resolution back if the game ends without doing so. CreateDisplayBackend picks
 * XRandrDisplay on the xcb platform when the server has XRandR, else FixedDisplay, which never
 * changes anything. The first XRandrDisplay change away from the size it found spawns this same
 * executable with VORLUND_DISPLAY_WATCHDOG set to that size and a pipe on descriptor 3, and
 * RunDisplayWatchdogIfAsked in the child blocks in WatchForExit. A byte on the pipe releases the
 * watchdog; the pipe closing without one, as when the game process exits, makes it restore the
 * size.
 */
#include "platform/display.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

extern char** environ;

namespace {
// The watchdog learns the size to restore from this variable and reads the pipe at this descriptor.
constexpr char kWatchdogVariable[] = "VORLUND_DISPLAY_WATCHDOG";
constexpr int kWatchdogFd = 3;

// The write end of a pipe to a watchdog process, which outlives this one.
class DisplayWatchdog {
public:
    // Gone without a word: the watchdog puts the size back, which costs nothing if it is back already.
    ~DisplayWatchdog() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    void start(QSize size) {
        // Only one watchdog per backend: a later change while one is running reuses it.
        if (fd_ >= 0) {
            return;
        }
        int ends[2];
        // O_CLOEXEC keeps the write end out of the spawned child; if the child held a copy, its
        // pipe would never reach end-of-file when this process exits.
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return;
        }
        const QByteArray value = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        std::vector<QByteArray> env;
        for (char** e = environ; *e; ++e) {
            // Drops any inherited copy of the variable, so the child sees exactly one value, the
            // size passed in.
            if (!QByteArray(*e).startsWith(QByteArray(kWatchdogVariable) + '=')) {
                env.emplace_back(*e);
            }
        }
        env.push_back(QByteArray(kWatchdogVariable) + '=' + value);
        std::vector<char*> envp;
        for (QByteArray& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        // The watchdog is this same executable, started with no arguments; only the variable makes
        // it act as one.
        char program[] = "/proc/self/exe";
        char* argv[] = {program, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The duplicate made by dup2 does not carry the close-on-exec flag, so the read end
        // survives the exec at descriptor 3.
        posix_spawn_file_actions_adddup2(&actions, ends[0], kWatchdogFd);
        pid_t pid = 0;
        const bool started = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[0]);
        if (started) {
            fd_ = ends[1];
        } else {
            ::close(ends[1]);
        }
    }

    // The size is back: the watchdog ends without touching the display.
    void release() {
        if (fd_ >= 0) {
            // The byte's value does not matter: WatchForExit treats any single byte read as a
            // release.
            [[maybe_unused]] const ssize_t written = ::write(fd_, "r", 1);
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

class FixedDisplay : public DisplayBackend {
public:
    QSize currentSize() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    }
    bool setSize(QSize) override { return false; }
};

class XRandrDisplay : public DisplayBackend {
public:
    // `watched`: changes start a watchdog (not in the watchdog itself).
    XRandrDisplay(Display* display, bool watched)
        : display_(display), watched_(watched), found_(currentSize()) {}
    ~XRandrDisplay() override { XCloseDisplay(display_); }

    QSize currentSize() override {
        const Window root = DefaultRootWindow(display_);
        XRRScreenConfiguration* config = XRRGetScreenInfo(display_, root);
        if (!config) {
            // Without XRandR screen info, the size Qt reports for the primary screen is used.
            return fallback_.currentSize();
        }
        Rotation rotation = 0;
        const SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(config, &count);
        QSize size =
            current < count ? QSize(sizes[current].width, sizes[current].height) : fallback_.currentSize();
        XRRFreeScreenConfigInfo(config);
        return size;
    }

    bool setSize(QSize wanted) override {
        const Window root = DefaultRootWindow(display_);
        XRRScreenConfiguration* config = XRRGetScreenInfo(display_, root);
        if (!config) {
            return false;
        }
        Rotation rotation = 0;
        XRRConfigCurrentConfiguration(config, &rotation);
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(config, &count);
        bool changed = false;
        // Only a size the server lists exactly is set; any other leaves the display as it is and
        // returns false.
        for (int i = 0; i < count; ++i) {
            if (sizes[i].width == wanted.width() && sizes[i].height == wanted.height()) {
                // The watchdog starts before the change, so a crash right after it is still
                // undone; returning to found_ needs none.
                if (watched_ && wanted != found_) {
                    watchdog_.start(found_);
                }
                // The current rotation is passed back unchanged, so only the size changes.
                changed = XRRSetScreenConfig(display_, config, root, i, rotation, CurrentTime) == Success;
                break;
            }
        }
        XRRFreeScreenConfigInfo(config);
        // Waits until the server has handled the request before the result is reported.
        XSync(display_, False);
        // Back at the size found at start: the watchdog is told there is nothing left to restore.
        if (changed && wanted == found_) {
            watchdog_.release();
        }
        return changed;
    }

private:
    // Declaration order matters: the constructor sets found_ by calling currentSize, which reads
    // display_ and fallback_, so both are declared before it.
    Display* display_;
    FixedDisplay fallback_;
    const bool watched_;
    // The desktop's size before the game changed it.
    QSize found_;
    DisplayWatchdog watchdog_;
};
} // namespace

// Example: a 640x480 picture in a 1920x1080 area gives min(3, 2) = 2; a picture larger than the
// area gives 0, raised to 1.
int WholeScaleFactor(QSize picture, QSize area) {
    if (picture.isEmpty() || area.isEmpty()) {
        return 1;
    }
    return std::max(1, std::min(area.width() / picture.width(), area.height() / picture.height()));
}

std::optional<DesktopProbe> ProbeDesktop(QSize mode) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(display);
    DesktopProbe probe;
    // The whole X screen stands as the monitor when XRandR or its monitor list is missing.
    QRect monitor(0, 0, DisplayWidth(display, DefaultScreen(display)),
                  DisplayHeight(display, DefaultScreen(display)));
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count)) {
            for (int i = 0; i < count; ++i) {
                // Index 0 sets the monitor first, and a primary monitor later in the list replaces
                // it.
                if (monitors[i].primary || i == 0) {
                    monitor = QRect(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
                }
            }
            XRRFreeMonitors(monitors);
        }
        if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, root)) {
            int sizeCount = 0;
            XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
            for (int i = 0; i < sizeCount; ++i) {
                probe.offersMode |= sizes[i].width == mode.width() && sizes[i].height == mode.height();
            }
            XRRFreeScreenConfigInfo(config);
        }
    }
    probe.screen = monitor.size();
    probe.workArea = monitor;
    // The desktop's free area (without panels), as the window manager publishes it.
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Only the first four values are read, the x, y, width and height of the first desktop's free
    // area.
    if (workArea != None &&
        XGetWindowProperty(display, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        if (format == 32 && items >= 4) {
            // Xlib hands back 32-bit format items as longs in memory, which is why the data is
            // read as long.
            const auto* values = reinterpret_cast<const long*>(data);
            probe.workArea =
                monitor.intersected(QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3])));
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return probe;
}

bool WatchForExit(int fd, QSize size, DisplayBackend& display) {
    char byte = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd, &byte, 1);
    } while (got < 0 && errno == EINTR);
    // An error other than EINTR counts like end-of-file and leads to a restore.
    if (got == 1) {
        return false;
    }
    display.setSize(size);
    return true;
}

std::optional<int> RunDisplayWatchdogIfAsked() {
    const QByteArray value = qgetenv(kWatchdogVariable);
    if (value.isEmpty()) {
        return std::nullopt;
    }
    // Ctrl+C in a terminal reaches the whole process group; the watchdog must outlive the game.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    const QList<QByteArray> parts = value.split('x');
    const QSize size(parts.value(0).toInt(), parts.value(1).toInt());
    // A value without a parsable width and height gives an empty size and exit code 1 without
    // opening the display.
    Display* x = size.isEmpty() ? nullptr : XOpenDisplay(nullptr);
    if (!x) {
        return 1;
    }
    // Not watched, so restoring here never spawns a watchdog of its own.
    XRandrDisplay display(x, false);
    WatchForExit(kWatchdogFd, size, display);
    return 0;
}

std::unique_ptr<DisplayBackend> CreateDisplayBackend() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (Display* display = XOpenDisplay(nullptr)) {
            int eventBase = 0;
            int errorBase = 0;
            if (XRRQueryExtension(display, &eventBase, &errorBase)) {
                return std::make_unique<XRandrDisplay>(display, true);
            }
            // Closed here only when XRandR is missing; otherwise XRandrDisplay owns the connection
            // and closes it in its destructor.
            XCloseDisplay(display);
        }
    }
    return std::make_unique<FixedDisplay>();
}
