/*
 * Turns game-pad controls into key events. Each control stands for a configured or fixed key.
 * PadKeys keeps a held record per control and emits a press, a release or an auto-repeat for it. A
 * caller reports control changes through set, calls tick regularly for the repeats, and calls
 * releaseAll when the pad goes away. StickToDirections separately turns the left stick's two axes
 * into the four directions, with hysteresis between two thresholds.
 */
#include "rules/core/pad_input.h"

#include "platform/keys.h"
#include "rules/core/game_state.h"

#include <cstdlib>

namespace {
bool isDirection(PadControl control) {
    return control == PadControl::Right || control == PadControl::Left || control == PadControl::Up ||
           control == PadControl::Down;
}
// A direction must pass kPushed on its axis to become held, and it stays held until it falls below
// kLetGo.
constexpr int kPushed = 16000;
constexpr int kLetGo = 8000;
} // namespace

int PadKey(PadControl control, const GameState& state) {
    switch (control) {
    case PadControl::Right:
        return state.KeyRight;
    case PadControl::Left:
        return state.KeyLeft;
    case PadControl::Up:
        return state.KeyUp;
    case PadControl::Down:
        return state.KeyDown;
    case PadControl::A:
        return state.KeySelect;
    case PadControl::X:
        return state.KeyTaunt;
    case PadControl::B:
    case PadControl::Start:
        return Vk::Escape;
    }
    // Reached only for a value outside the enumerators.
    return kNoKey;
}

std::vector<PadKeyEvent> PadKeys::set(PadControl control, bool down, long long nowMs,
                                      const GameState& state) {
    Held& h = held_[static_cast<int>(control)];
    // A report of the state already held yields no event, so repeated reports of a held button
    // press it once.
    if (h.down == down) {
        return {};
    }
    h.down = down;
    if (down) {
        // The key is fixed while held, so a binding changed meanwhile still releases what was pressed.
        h.vk = PadKey(control, state);
        // Only directions repeat; -1 marks a button that tick skips. A direction pressed at 1000
        // ms first repeats at 1400 ms, then every 40 ms.
        h.nextRepeatMs = isDirection(control) ? nowMs + kRepeatDelayMs : -1;
        return {{h.vk, true, false}};
    }
    // The release carries the key recorded at press time.
    return {{h.vk, false, false}};
}

std::vector<PadKeyEvent> PadKeys::tick(long long nowMs) {
    std::vector<PadKeyEvent> out;
    for (Held& h : held_) {
        if (h.down && h.nextRepeatMs >= 0 && nowMs >= h.nextRepeatMs) {
            out.push_back({h.vk, true, true});
            // One repeat a tick at most: a stalled timer does not fire a burst of steps.
            h.nextRepeatMs = nowMs + kRepeatEveryMs;
        }
    }
    return out;
}

std::vector<PadKeyEvent> PadKeys::releaseAll() {
    std::vector<PadKeyEvent> out;
    for (Held& h : held_) {
        if (h.down) {
            h.down = false;
            out.push_back({h.vk, false, false});
        }
    }
    return out;
}

StickDirections StickToDirections(int x, int y, const StickDirections& before) {
    StickDirections now;
    // Ties go to the horizontal axis, so an exact diagonal walks right or left.
    const bool horizontal = std::abs(x) >= std::abs(y);
    // The threshold depends on the previous state: x = 12000 keeps a held right but does not start
    // one. The weaker axis's directions come out false even if they were held before, so turning
    // the stick switches direction at once.
    const auto held = [](int value, bool wasHeld) { return value >= (wasHeld ? kLetGo : kPushed); };
    // Only the stronger axis counts: a diagonal push walks one way, not both.
    if (horizontal) {
        now.right = held(x, before.right);
        now.left = held(-x, before.left);
    } else {
        now.down = held(y, before.down);
        now.up = held(-y, before.up);
    }
    return now;
}
