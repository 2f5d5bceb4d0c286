#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "rules/fight/fight_odds.h"

struct GameContext;
class GameLabel;
class QComboBox;
class QTimer;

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

    // The win odds beside the stats: a label opens and closes the panel, which widens the window.
    GameLabel* lblOdds = nullptr;
    std::array<GameLabel*, kOddsFightCount> lblOddsName{};
    std::array<GameLabel*, kOddsFightCount> lblOddsValue{};
    GameLabel* lblOddsNote = nullptr;
    bool oddsShown() const { return oddsShown_; }
    void showOdds(bool shown);
    // Whether the odds on show are final (settled, or the time limit passed).
    bool oddsDone() const { return oddsFinal_; }
    // The odds counted so far for the current choice (all empty while the panel is closed).
    OddsCalculator::Tally oddsTally() const { return odds_ ? odds_->tally() : OddsCalculator::Tally{}; }
    // The chosen list entries as the odds take them.
    OddsChoice choice() const;

    static constexpr int kPollMs = 100;
    static constexpr int kTimeLimitMs = 2000;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeOddsPanel();
    void compute();
    void startOdds();
    void showTally();

    bool oddsShown_ = false;
    bool oddsFinal_ = false;
    std::unique_ptr<OddsCalculator> odds_;
    QTimer* oddsPoll_ = nullptr;
    QTimer* oddsLimit_ = nullptr;
};

// Shows the calculator modally; it closes through its window frame.
void ShowCalculator(GameContext& ctx);
