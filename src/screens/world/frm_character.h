#pragma once

#include <QWidget>
#include <array>

#include "screens/world/frm_choose.h"

struct GameContext;
class GameLabel;
class QLabel;

// The status screen: the trainer, cash, snacks and the three chicken cards.
class frmCharacter : public QWidget {
    Q_OBJECT
public:
    explicit frmCharacter(GameContext& ctx, QWidget* parent = nullptr);

    QLabel* picture = nullptr; // everything below lies on it
    QLabel* imgTrainer = nullptr;
    GameLabel* lblTrainer = nullptr;
    GameLabel* lblCash = nullptr;
    GameLabel* lblSnacks = nullptr;
    GameLabel* lblNoChickens = nullptr;
    std::array<ChickenCardControls, 3> cards{};
    GameLabel* lblOk = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    GameContext& ctx_;
};

// Shows the status screen modally.
void ShowCharacter(GameContext& ctx);
