/*
 * Turns SDL game-controller input into Qt key events for whichever widget the keyboard would
 * reach. The constructor opens the pads already present and starts a timer. Each poll drains SDL's
 * controller events, opening and closing pads as they come and go, and hands d-pad, button and
 * left-stick changes to PadKeys. It then sends the key presses and releases that PadKeys returns,
 * followed by those from its tick, which needs only the time. The timer polls often while any pad
 * is open and only now and then while none is.
 */
#include "app/sdl_pads.h"

#include "platform/keys.h"
#include "rules/core/game_context.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <SDL.h>

#include <optional>

namespace {
// Often enough that a press is felt at once and a held direction repeats evenly.
constexpr int kPollMs = 10;
// With no pad only a plug-in is looked for: a quarter second is soon enough, and the game stays idle.
constexpr int kIdlePollMs = 250;

// Only the d-pad, A, B, X and Start have a control; any other button gives nullopt and poll
// ignores it.
std::optional<PadControl> controlOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadControl::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadControl::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadControl::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadControl::Down;
    case SDL_CONTROLLER_BUTTON_A:
        return PadControl::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadControl::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadControl::X;
    case SDL_CONTROLLER_BUTTON_START:
        return PadControl::Start;
    default:
        return std::nullopt;
    }
}

// The window the keyboard's keys would reach.
QWidget* keyTarget() {
    // Focus widget first, then the active modal one, then the active window; with none of these
    // send drops the key.
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}
} // namespace

// If the controller subsystem fails to start, the timer is never started: poll is not called and
// pollIntervalMs returns 0.
SdlGamePads::SdlGamePads(const GameContext& ctx) : ctx_(ctx) {
    // Pads are read by polling, without a window of SDL's own.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystem_) {
        return;
    }
    clock_.start();
    // SDL_NumJoysticks counts every joystick; open skips those SDL does not treat as game
    // controllers.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        open(i);
    }
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SdlGamePads::poll);
    timer_.start(pads_.empty() ? kIdlePollMs : kPollMs);
}

int SdlGamePads::pollIntervalMs() const {
    return timer_.isActive() ? timer_.interval() : 0;
}

SdlGamePads::~SdlGamePads() {
    for (const auto& [id, pad] : pads_) {
        SDL_GameControllerClose(pad);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

QString SdlGamePads::connectedName() const {
    if (pads_.empty()) {
        return {};
    }
    const char* name = SDL_GameControllerName(pads_.begin()->second);
    return name ? QString::fromUtf8(name) : QStringLiteral("Game pad");
}

void SdlGamePads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // A second open of an instance id already held, such as an added event for a pad the
        // constructor opened, closes the new handle and keeps the first.
        if (!pads_.emplace(id, pad).second) {
            SDL_GameControllerClose(pad);
        }
    }
}

void SdlGamePads::close(int instanceId) {
    const auto found = pads_.find(instanceId);
    if (found == pads_.end()) {
        return;
    }
    SDL_GameControllerClose(found->second);
    pads_.erase(found);
    // Nothing stays held by a pad that is gone.
    send(keys_.releaseAll());
    // The stick is reset to centre so the next axis motion is compared with no direction held.
    stick_ = {};
    stickX_ = stickY_ = 0;
}

void SdlGamePads::poll() {
    const long long now = clock_.elapsed();
    SDL_PumpEvents();
    SDL_Event event;
    // The type range takes only controller events (axis motion through remapping); every other
    // event is flushed below.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) >
           0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added event `which` is a device index, for a removed one a joystick instance
            // id, matching what open and close expect.
            open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto control = controlOf(event.cbutton.button)) {
                send(keys_.set(*control, event.type == SDL_CONTROLLERBUTTONDOWN, now, ctx_.state));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Each event carries one axis; the other comes from the last value kept in stickX_ or
            // stickY_.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                setStick(event.caxis.value, stickY_);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                setStick(stickX_, event.caxis.value);
            }
            break;
        default:
            break;
        }
    }
    // Nothing else here reads SDL's events; left in the queue they would only pile up.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Runs after the events, so time-based key events use the same `now` as the presses just
    // handled.
    send(keys_.tick(now));
    const int interval = pads_.empty() ? kIdlePollMs : kPollMs;
    // The interval is set only when it changes, because setting it restarts a running timer and
    // would keep delaying the next poll.
    if (timer_.isActive() && timer_.interval() != interval) {
        timer_.setInterval(interval);
    }
}

void SdlGamePads::setStick(int x, int y) {
    stickX_ = x;
    stickY_ = y;
    // The previous directions in stick_ are passed in, and stick_ is updated only after all four
    // have been sent.
    const StickDirections now = StickToDirections(x, y, stick_);
    const long long at = clock_.elapsed();
    // The stick and the d-pad share the four directions, as one more way to press them.
    send(keys_.set(PadControl::Right, now.right, at, ctx_.state));
    send(keys_.set(PadControl::Left, now.left, at, ctx_.state));
    send(keys_.set(PadControl::Up, now.up, at, ctx_.state));
    send(keys_.set(PadControl::Down, now.down, at, ctx_.state));
    stick_ = now;
}

void SdlGamePads::send(const std::vector<PadKeyEvent>& keys) {
    for (const PadKeyEvent& key : keys) {
        // Looked up for each key, so a key that moves the focus sends the next one to the new
        // target.
        QWidget* target = keyTarget();
        const int qtKey = QtKeyFromVirtualKey(key.vk);
        // A key with no Qt equivalent (0) or no target widget is dropped without an event.
        if (!target || qtKey == 0) {
            continue;
        }
        QKeyEvent event(key.press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(),
                        key.repeat);
        QCoreApplication::sendEvent(target, &event);
    }
}
