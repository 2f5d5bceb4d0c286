#pragma once

#include "screens/world/frm_town_parts.h"

// The tournament list: its position is Stage, kept between visits; "(OK)" starts the fight.
class frmTournaments : public TownList {
    Q_OBJECT
public:
    explicit frmTournaments(GameContext& ctx, QWidget* parent = nullptr);

    // Shows the tournament of Stage.
    void showStage();

    GameLabel* lblExpCaption = nullptr;
    GameLabel* lblExp = nullptr;
    GameLabel* lblCashCaption = nullptr;
    GameLabel* lblCash = nullptr;
    QLabel* lblDescription = nullptr;

private:
    void step(int delta) override;
    void choose() override;
};

// Shows the tournament list modally; a chosen fight runs once the list has closed.
void ShowTournaments(GameContext& ctx);
