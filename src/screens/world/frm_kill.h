#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// The service screen: slaughterhouse, attack and defense training or healing center by ChoosePurpose.
class frmKill : public QWidget {
    Q_OBJECT
public:
    explicit frmKill(GameContext& ctx, QWidget* parent = nullptr);

    QLabel* backdrop = nullptr;
    GameLabel* lblTitle = nullptr;
    QFrame* Line1 = nullptr;
    std::array<GameLabel*, 4> lbl3{}; // three service lines and "( OK )"
    MenuController* menu = nullptr;

private:
    void activate(int option);
    GameContext& ctx_;
};

// Shows the service screen for ChoosePurpose modally over the map.
void ShowKill(GameContext& ctx);
