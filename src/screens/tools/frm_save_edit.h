#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "rules/tools/save_editor.h"

struct GameContext;
class GameLabel;
class MenuController;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

// The save editor: loads a saved game into the game variables, edits them through its controls and writes
// the slot back with a fresh disguise.
class frmSaveEdit : public QWidget {
    Q_OBJECT
public:
    explicit frmSaveEdit(GameContext& ctx, QWidget* parent = nullptr);

    const SaveEditorModel& model() const { return model_; }

    QLabel* picture1 = nullptr;
    std::array<GameLabel*, 2> lbl{}; // lbl(1): heading
    QFrame* Line1 = nullptr;
    std::array<GameLabel*, 33> lbl8{};
    QComboBox* Combo1 = nullptr; // saved games
    QComboBox* Combo7 = nullptr; // chickens of the loaded game
    QComboBox* Combo2 = nullptr; // trainer
    QComboBox* Combo6 = nullptr; // chicken type
    std::array<QScrollBar*, EditorBar::Count> HScroll1{};
    QLineEdit* Text1 = nullptr;
    std::array<GameLabel*, 2> lbl3{}; // lbl3(0) "( Return )", lbl3(1) "( Save )"
    MenuController* menu = nullptr;

private:
    void activate(int item);
    void chooseSlot(int index);
    void chooseChicken(int index);
    void moveBar(int bar, int value);
    // Puts the model's values into every control without firing their change handlers.
    void showModel();
    GameContext& ctx_;
    SaveEditorModel model_;
};

// Shows the save editor modally (the title asks for the password first).
void ShowSaveEdit(GameContext& ctx);
