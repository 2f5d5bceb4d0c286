#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class PictureLabel;
class MenuController;

// The title screen: the program's main window for its whole life, with the eight menu items.
class frmTitle : public QWidget {
    Q_OBJECT
public:
    explicit frmTitle(GameContext& ctx, QWidget* parent = nullptr);

    // What every opening of the title does: close the game screens, reset the cursor, start the menu music.
    void open();
    // Hands the focus to an open network lobby so it stays in front; returns the lobby, if any.
    QWidget* passFocusToLobby();

    PictureLabel* picture1 = nullptr;
    GameLabel* Label2 = nullptr; // the game's name
    GameLabel* Label1 = nullptr; // version
    std::array<GameLabel*, 8> Label3{};
    std::array<GameLabel*, 1> lbl{}; // footer
    MenuController* menu = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void activate(int item);
    void exitGame();
    GameContext& ctx_;
};

// Opens the title screen, creating it on first use.
void ShowTitle(GameContext& ctx);
