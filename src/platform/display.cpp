#include "platform/display.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#ifdef VORLUND_HAVE_XRANDR
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace {
class FixedDisplay : public DisplayBackend {
public:
    QSize currentSize() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    }
    bool setSize(QSize) override { return false; }
};

#ifdef VORLUND_HAVE_XRANDR
class XRandrDisplay : public DisplayBackend {
public:
    explicit XRandrDisplay(Display* display) : display_(display) {}
    ~XRandrDisplay() override { XCloseDisplay(display_); }

    QSize currentSize() override {
        const Window root = DefaultRootWindow(display_);
        XRRScreenConfiguration* config = XRRGetScreenInfo(display_, root);
        if (!config) {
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
        for (int i = 0; i < count; ++i) {
            if (sizes[i].width == wanted.width() && sizes[i].height == wanted.height()) {
                changed = XRRSetScreenConfig(display_, config, root, i, rotation, CurrentTime) == Success;
                break;
            }
        }
        XRRFreeScreenConfigInfo(config);
        XSync(display_, False);
        return changed;
    }

private:
    Display* display_;
    FixedDisplay fallback_;
};
#endif
} // namespace

int WholeScaleFactor(QSize picture, QSize area) {
    if (picture.isEmpty() || area.isEmpty()) {
        return 1;
    }
    return std::max(1, std::min(area.width() / picture.width(), area.height() / picture.height()));
}

std::optional<DesktopProbe> ProbeDesktop(QSize mode) {
#ifdef VORLUND_HAVE_XRANDR
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(display);
    DesktopProbe probe;
    QRect monitor(0, 0, DisplayWidth(display, DefaultScreen(display)),
                  DisplayHeight(display, DefaultScreen(display)));
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count)) {
            for (int i = 0; i < count; ++i) {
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
    if (workArea != None &&
        XGetWindowProperty(display, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        if (format == 32 && items >= 4) {
            const auto* values = reinterpret_cast<const long*>(data);
            probe.workArea =
                monitor.intersected(QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3])));
        }
        XFree(data);
    }
    XCloseDisplay(display);
    return probe;
#else
    Q_UNUSED(mode);
    return std::nullopt;
#endif
}

std::unique_ptr<DisplayBackend> CreateDisplayBackend() {
#ifdef VORLUND_HAVE_XRANDR
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (Display* display = XOpenDisplay(nullptr)) {
            int eventBase = 0;
            int errorBase = 0;
            if (XRRQueryExtension(display, &eventBase, &errorBase)) {
                return std::make_unique<XRandrDisplay>(display);
            }
            XCloseDisplay(display);
        }
    }
#endif
    return std::make_unique<FixedDisplay>();
}
