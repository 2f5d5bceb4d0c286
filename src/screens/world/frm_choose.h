#pragma once

#include <array>

#include "screens/world/frm_town_parts.h"

// One chicken card of the chooser and the status screen.
struct ChickenCardControls {
    QLabel* picture = nullptr;
    GameLabel* name = nullptr;
    std::array<GameLabel*, 8> lines{}; // HP, Power, Defense, Speed, Exp, ExpNext, Rank, Type
    QLabel* weaponIcon = nullptr;
    GameLabel* attack = nullptr;
    QLabel* armorIcon = nullptr;
    GameLabel* armor = nullptr;
};

// The chicken chooser: who enters a tournament (ChoosePurpose 1) or gets healed (2).
class frmChoose : public TownScreen {
    Q_OBJECT
public:
    explicit frmChoose(GameContext& ctx, QWidget* parent = nullptr);

    std::array<ChickenCardControls, 3> cards{};
    std::array<GameLabel*, 4> lbl3{}; // "(OK)" under each card, "(Cancel)"

private:
    void activate(int option) override;
};

// Where a card's parts stand.
struct ChickenCardLayout {
    int pictureX, pictureY; // the 57 x 57 picture; the name is centred under it at nameY
    int nameY;
    int linesX;
    std::array<int, 8> lineY;
    int iconsX, weaponY, armorY; // the icons, their numbers 26 px to the right
};
// Builds a card for a slot; nothing of it shows when the slot is empty.
void FillChickenCard(GameContext& ctx, QWidget* parent, ChickenCardControls& card, int slot,
                     const ChickenCardLayout& layout);

// Shows the chooser modally.
void ShowChoose(GameContext& ctx);
