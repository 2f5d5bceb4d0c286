#pragma once

#include <QWidget>
#include <array>

struct GameContext;
class GameLabel;
class QComboBox;

// Shows the four stats a chicken of the chosen trainer, type and rank has. Changes no game state.
class frmCalculator : public QWidget {
    Q_OBJECT
public:
    explicit frmCalculator(QWidget* parent = nullptr);

    QComboBox* Combo7 = nullptr; // trainer
    QComboBox* Combo5 = nullptr; // chicken type
    QComboBox* Combo8 = nullptr; // rank
    // 0..3 the results (power, defense, speed, health); 4, 5, 6, 7 and 32 the captions and help texts.
    std::array<GameLabel*, 33> lbl8{};

    // Trainer picture and rank of the list entries, in list order.
    static int trainerPicAt(int entry);
    static int rankAt(int entry);

private:
    void compute();
};

// Shows the calculator modally; it closes through its window frame.
void ShowCalculator(GameContext& ctx);
