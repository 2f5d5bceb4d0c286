#pragma once

#include <QString>

// The game controllers plugged in, as the screens show them.
class GamePads {
public:
    virtual ~GamePads() = default;
    // The name of a connected pad (the first), empty when none is.
    virtual QString connectedName() const = 0;
};
