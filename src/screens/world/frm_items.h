#pragma once

#include "screens/world/frm_town_parts.h"

// The snack shop: one snack per visit.
class frmItems : public TownScreen {
    Q_OBJECT
public:
    explicit frmItems(GameContext& ctx, QWidget* parent = nullptr);

    std::array<GameLabel*, 2> lbl3{}; // "Buy 1 Snack - $5", "( OK )"

private:
    void activate(int option) override;
};

// Shows the snack shop modally over the map.
void ShowItems(GameContext& ctx);
