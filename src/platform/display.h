#pragma once

#include <QSize>
#include <memory>

// Changes the desktop's resolution. Where the platform cannot (no XRandR, Wayland, no such mode), calls
// change nothing and the game runs at the desktop size.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual QSize currentSize() = 0;
    virtual bool setSize(QSize size) = 0;
};

// XRandR on X11; a backend that changes nothing elsewhere.
std::unique_ptr<DisplayBackend> CreateDisplayBackend();
