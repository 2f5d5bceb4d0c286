#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// The tournament list: its position is Stage, kept between visits; "(OK)" starts the fight.
class frmTournaments : public QWidget {
    Q_OBJECT
public:
    explicit frmTournaments(GameContext& ctx, QWidget* parent = nullptr);

    // Shows the tournament of Stage.
    void showStage();

    QLabel* backdrop = nullptr;
    GameLabel* lblTitle = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* imgWorld = nullptr;
    GameLabel* lblName = nullptr;
    GameLabel* lblExpCaption = nullptr;
    GameLabel* lblExp = nullptr;
    GameLabel* lblCashCaption = nullptr;
    GameLabel* lblCash = nullptr;
    QLabel* lblDescription = nullptr;
    GameLabel* lblLocked = nullptr;
    std::array<GameLabel*, 4> lbl3{}; // "<---", "(OK)", "--->", "(Return)"
    MenuController* menu = nullptr;

private:
    void activate(int option);
    GameContext& ctx_;
};

// Shows the tournament list modally; a chosen fight runs once the list has closed.
void ShowTournaments(GameContext& ctx);
