#pragma once

#include "screens/world/frm_town_parts.h"

// The game menu over the map: status, areas, save, options, quit, return.
class frmOptions2 : public TownScreen {
    Q_OBJECT
public:
    explicit frmOptions2(GameContext& ctx, QWidget* parent = nullptr);

    std::array<GameLabel*, 6> lbl3{};

private:
    void activate(int option) override;
};

// Shows the game menu modally; what it opens runs after it has closed.
void ShowOptions2(GameContext& ctx);
