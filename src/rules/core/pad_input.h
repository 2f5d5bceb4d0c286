#pragma once

#include <array>
#include <vector>

struct GameState;

// The controls of a game pad the game uses: the d-pad (and the left stick, as the same four), A, B, X and
// Start.
enum class PadControl { Right, Left, Up, Down, A, B, X, Start };
inline constexpr int kPadControlCount = 8;

// The key a control stands for: the configured direction, Select and Taunt keys; Escape for B and for Start
// (which opens the in-game menu on the map, as Escape does).
int PadKey(PadControl control, const GameState& state);

// A key press or release made from the pad.
struct PadKeyEvent {
    int vk = 0;
    bool press = true;
    bool repeat = false;
    bool operator==(const PadKeyEvent&) const = default;
};

// Turns the pad's controls into key presses and releases. A direction held repeats as a held key does;
// the buttons press once.
class PadKeys {
public:
    static constexpr long long kRepeatDelayMs = 400;
    static constexpr long long kRepeatEveryMs = 40;

    std::vector<PadKeyEvent> set(PadControl control, bool down, long long nowMs, const GameState& state);
    // The repeats that fell due by `nowMs`.
    std::vector<PadKeyEvent> tick(long long nowMs);
    // Releases everything held (a pad unplugged).
    std::vector<PadKeyEvent> releaseAll();

private:
    struct Held {
        bool down = false;
        int vk = 0;
        long long nextRepeatMs = 0;
    };
    std::array<Held, kPadControlCount> held_{};
};

// The four directions the left stick stands for, with a dead zone and hysteresis so a stick resting near
// the edge of it does not flicker: pushed past 16,000 of 32,767 on the stronger axis, let go under 8,000.
struct StickDirections {
    bool right = false, left = false, up = false, down = false;
};
StickDirections StickToDirections(int x, int y, const StickDirections& before);
