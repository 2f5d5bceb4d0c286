#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// The snack shop: one snack per visit.
class frmItems : public QWidget {
    Q_OBJECT
public:
    explicit frmItems(GameContext& ctx, QWidget* parent = nullptr);

    QLabel* backdrop = nullptr;
    GameLabel* lblTitle = nullptr;
    QFrame* Line1 = nullptr;
    std::array<GameLabel*, 2> lbl3{}; // "Buy 1 Snack - $5", "( OK )"
    MenuController* menu = nullptr;

private:
    void activate(int option);
    GameContext& ctx_;
};

// Shows the snack shop modally over the map.
void ShowItems(GameContext& ctx);
