#pragma once

#include <QWidget>
#include <array>

#include "screens/kit/navigator.h"

struct GameContext;
class GameLabel;
class MenuController;
class QCheckBox;
class QFrame;
class QLabel;
class QScrollBar;
class QSlider;

inline const QString kReservedKeyMessage =
    QStringLiteral("The key you selected is reserved and cannot be used!");

// The controls screen: six key bindings, the background picture and three switches.
class frmOptions : public QWidget {
    Q_OBJECT
public:
    // Music and Effects hold the loudness: Left and Right change it while one is current.
    enum Item { OK = 0, Cancel = 1, Defaults = 2, Change = 3, Music = 4, Effects = 5 };

    explicit frmOptions(GameContext& ctx, QWidget* parent = nullptr);

    bool capturing() const { return capture_; }
    int captureIndex() const { return captureIndex_; }
    MenuController& menu() { return *menu_; }

    std::array<GameLabel*, 8> lbl{};
    std::array<GameLabel*, 6> lbl2{};
    std::array<GameLabel*, 6> lblKeyName{}; // the key's name beside its code

    std::array<GameLabel*, 4> lbl3{};
    std::array<QCheckBox*, 3> chkDebug1{};
    GameLabel* Label1 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* back = nullptr;
    QScrollBar* pick = nullptr;
    // Music and effect loudness, heard at once; kept on OK, put back on Cancel.
    GameLabel* lblMusic = nullptr;
    GameLabel* lblEffects = nullptr;
    QSlider* musicVolume = nullptr;
    QSlider* effectsVolume = nullptr;
    // Whether a game pad is connected, and which.
    GameLabel* padStatus = nullptr;

private:
    bool onKey(int vk);
    void activateItem(int index);
    void captureKey(int vk);
    void showBackground(int tile);
    void pressOk();
    void pressDefaults();
    void startCapture();
    void showKey(int index, int vk);
    void applyVolumes();
    void restoreVolumes();

    GameContext& ctx_;
    MenuController* menu_ = nullptr;
    int backgroundAtOpening_ = 0;
    int musicAtOpening_ = 0;
    int effectsAtOpening_ = 0;
    // The bindings as edited here, Right .. Taunt; the game state takes them on OK.
    std::array<int, 6> pendingKeys_{};
    bool capture_ = false;
    int captureIndex_ = 0;
};

// Shows the controls screen modally and returns once it has closed.
void ShowOptions(GameContext& ctx);
