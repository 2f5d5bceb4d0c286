#pragma once

#include "screens/world/frm_town_parts.h"

// The service screen: slaughterhouse, attack and defense training or healing center by ChoosePurpose.
class frmKill : public TownScreen {
    Q_OBJECT
public:
    explicit frmKill(GameContext& ctx, QWidget* parent = nullptr);

    std::array<GameLabel*, 4> lbl3{}; // three service lines and "( OK )"

private:
    void activate(int option) override;
};

// Shows the service screen for ChoosePurpose modally over the map.
void ShowKill(GameContext& ctx);
