#pragma once

#include <QRect>
#include <QSize>
#include <memory>
#include <optional>

// Changes the desktop's resolution. Where the platform cannot (no XRandR, Wayland, no such mode), calls
// change nothing and the game runs at the desktop size.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual QSize currentSize() = 0;
    virtual bool setSize(QSize size) = 0;
};

// XRandR on X11; a backend that changes nothing elsewhere. The XRandR backend puts the desktop back
// however the program ends: its first change starts a watchdog process (this program, started again) that
// restores the size found at start when the program dies without having restored it (a crash, a kill).
std::unique_ptr<DisplayBackend> CreateDisplayBackend();

// Called first thing in main: when this process was started as a display watchdog, watches and returns the
// exit code; otherwise nothing.
std::optional<int> RunDisplayWatchdogIfAsked();

// The watchdog's wait: blocks until `fd` gives a byte (the program restored the size itself: nothing to
// do) or closes (the program is gone: `display` is set to `size`). True when it restored the size.
bool WatchForExit(int fd, QSize size, DisplayBackend& display);

// The desktop as the program finds it before its window system connection exists (the scale of every
// window must be known before then): the primary monitor, the part of it panels leave free, and whether
// the display offers `mode` to switch to.
struct DesktopProbe {
    QSize screen;
    QRect workArea;
    bool offersMode = false;
};
// Nothing when the desktop cannot be read this early (no X server to ask).
std::optional<DesktopProbe> ProbeDesktop(QSize mode);

// The largest whole factor by which `picture` fits in `area`, at least 1.
int WholeScaleFactor(QSize picture, QSize area);
