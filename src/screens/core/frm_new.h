#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QCheckBox;
class QFrame;
class QLabel;

// The new-game carousel: choose one of the seven trainers, tick training mode or not, and start.
class frmNew : public QWidget {
    Q_OBJECT
public:
    explicit frmNew(GameContext& ctx, QWidget* parent = nullptr);

    QLabel* backdrop = nullptr;
    std::array<GameLabel*, 13> lbl{}; // lbl(0..7) and lbl(12) as the screen names them
    QFrame* Line1 = nullptr;
    QLabel* imgPic = nullptr;
    QCheckBox* chkHard = nullptr;
    GameLabel* lblHelp = nullptr;
    std::array<GameLabel*, 4> lbl3{}; // "<---", "(OK)", "--->", "(Return)"
    MenuController* menu = nullptr;

private:
    void showTrainer();
    void activate(int item);
    void start();
    GameContext& ctx_;
};

// Shows the new-game screen modally.
void ShowNew(GameContext& ctx);
