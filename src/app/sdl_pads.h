#pragma once

#include "platform/game_pads.h"
#include "rules/core/pad_input.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <map>

struct GameContext;
typedef struct _SDL_GameController SDL_GameController;

// Every SDL game controller, plugged in before or during play, drives the game through the configured
// keys: its presses become the key presses of the window that has the keys. Unplugging one only releases
// what it held.
class SdlGamePads : public QObject, public GamePads {
public:
    explicit SdlGamePads(const GameContext& ctx);
    ~SdlGamePads() override;
    SdlGamePads(const SdlGamePads&) = delete;
    SdlGamePads& operator=(const SdlGamePads&) = delete;

    QString connectedName() const override;
    bool available() const { return subsystem_; }
    // Reads what the pads did since the last call and sends the keys; the timer calls it, often while a
    // pad is plugged in and only now and then to notice one otherwise.
    void poll();
    int pollIntervalMs() const;

private:
    void open(int deviceIndex);
    void close(int instanceId);
    void send(const std::vector<PadKeyEvent>& keys);
    void setStick(int x, int y);

    const GameContext& ctx_;
    bool subsystem_ = false;
    std::map<int, SDL_GameController*> pads_; // by joystick instance id
    PadKeys keys_;
    StickDirections stick_;
    int stickX_ = 0;
    int stickY_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
};
