#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

#include "rules/core/load_sequence.h"

struct GameContext;
class GameLabel;
class QLabel;

// The small window shown while the game loads.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(GameContext& ctx, QWidget* parent = nullptr);

    // Set when a load step failed; the program then ends instead of showing the title.
    const std::optional<StartupFailure>& failure() const { return failure_; }
    QLabel* pic = nullptr;
    GameLabel* Label4 = nullptr; // "Vorlund"
    GameLabel* Label3 = nullptr; // the version
    QLabel* lblCaption = nullptr;
    QTimer Timer1;
    QTimer Timer2;

private:
    void runLoadSequence();
    GameContext& ctx_;
    std::optional<StartupFailure> failure_;
};
