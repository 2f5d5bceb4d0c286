#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// The game menu over the map: status, areas, save, options, quit, return.
class frmOptions2 : public QWidget {
    Q_OBJECT
public:
    explicit frmOptions2(GameContext& ctx, QWidget* parent = nullptr);

    QLabel* backdrop = nullptr;
    GameLabel* lblTitle = nullptr;
    QFrame* Line1 = nullptr;
    std::array<GameLabel*, 6> lbl3{};
    MenuController* menu = nullptr;

private:
    void activate(int option);
    GameContext& ctx_;
};

// Shows the game menu modally; what it opens runs after it has closed.
void ShowOptions2(GameContext& ctx);
