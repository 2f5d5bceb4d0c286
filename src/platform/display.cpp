#include "platform/display.h"

#include <QGuiApplication>
#include <QScreen>

#ifdef VORLUND_HAVE_XRANDR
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
