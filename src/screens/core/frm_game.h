#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// The save/load screen: five slots and "( Return )"; SaveMode says which way it works.
class frmGame : public QWidget {
    Q_OBJECT
public:
    explicit frmGame(GameContext& ctx, QWidget* parent = nullptr);

    QLabel* backdrop = nullptr;
    std::array<GameLabel*, 2> lbl{}; // lbl(1): the heading
    QFrame* Line1 = nullptr;
    std::array<GameLabel*, 6> lbl3{}; // five slots, "( Return )"
    MenuController* menu = nullptr;

private:
    void activate(int item);
    GameContext& ctx_;
};

// Shows the save/load screen modally. A loaded game goes on on the map, and the title closes.
void ShowGame(GameContext& ctx);
