#pragma once

#include "screens/world/frm_town_parts.h"

// The area list: moves the hero between the town and the wild areas that GameLevel has opened.
class frmWorlds : public TownList {
    Q_OBJECT
public:
    explicit frmWorlds(GameContext& ctx, QWidget* parent = nullptr);

    // Shows list entry 0..6 (6 is the town).
    void showArea(int index);
    int index() const { return index_; }

    GameLabel* lblType = nullptr;
    GameLabel* lblRarity = nullptr;

private:
    void step(int delta) override;
    void choose() override;
    void enter();
    int index_ = 0;
};

// Shows the area list modally.
void ShowWorlds(GameContext& ctx);
