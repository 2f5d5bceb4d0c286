#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// The area list: moves the hero between the town and the wild areas that GameLevel has opened.
class frmWorlds : public QWidget {
    Q_OBJECT
public:
    explicit frmWorlds(GameContext& ctx, QWidget* parent = nullptr);

    // Shows list entry 0..6 (6 is the town).
    void showArea(int index);
    int index() const { return index_; }

    QLabel* backdrop = nullptr;
    GameLabel* lblTitle = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* imgWorld = nullptr;
    GameLabel* lblName = nullptr;
    GameLabel* lblType = nullptr;
    GameLabel* lblRarity = nullptr;
    GameLabel* lblLocked = nullptr;
    std::array<GameLabel*, 4> lbl3{}; // "<---", "(OK)", "--->", "(Return)"
    MenuController* menu = nullptr;

private:
    void activate(int option);
    void enter();
    GameContext& ctx_;
    int index_ = 0;
};

// Shows the area list modally.
void ShowWorlds(GameContext& ctx);
