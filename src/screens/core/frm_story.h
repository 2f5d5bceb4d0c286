#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;

// The small mode menu: story, arcade or multiplayer by FightMode, two choices and "Return".
class frmStory : public QWidget {
    Q_OBJECT
public:
    explicit frmStory(GameContext& ctx, QWidget* parent = nullptr);

    QLabel* backdrop = nullptr;
    std::array<GameLabel*, 2> lbl{}; // only lbl(1), the heading, is used
    QFrame* Line1 = nullptr;
    std::array<GameLabel*, 3> lbl3{};
    MenuController* menu = nullptr;

private:
    void activate(int cursor);
    GameContext& ctx_;
};

// Shows the mode menu for the current FightMode modally.
void ShowStory(GameContext& ctx);
