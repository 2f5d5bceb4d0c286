#pragma once

#include <QWidget>
#include <array>

#include "arcade_net/arcade_settings.h"

struct GameContext;
class GameLabel;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QScrollBar;

// The arcade options: one fight against the computer, configured here and kept in "arcade1.ini".
class frmArcade : public QWidget {
    Q_OBJECT
public:
    explicit frmArcade(GameContext& ctx, QWidget* parent = nullptr);

    // Reads "arcade1.ini" (creating it first when missing) into the controls. False after the failure
    // message, when the program is to end.
    bool load();

    // The menu entry the keyboard acts on: 0 "( Return )", 1 "( Start )", 2 and 3 the frames' returns.
    int selectionIndex() const { return selection_; }
    bool keyPreviewOn() const { return keyPreview_; }
    // Runs the action of a menu index, after the click sound.
    void runAction(int index);
    // The options as the controls show them; the custom stats come from the value labels.
    ArcadeSettings currentSettings() const;
    void applySettings(const ArcadeSettings& settings);

    GameLabel* picture1 = nullptr;
    std::array<GameLabel*, 2> lbl{}; // lbl(1): the heading
    QFrame* Line1 = nullptr;
    std::array<GameLabel*, 33> lbl8{};  // captions and the sliders' value labels, by their indexes
    QComboBox* Combo1 = nullptr;        // game type
    QComboBox* Combo2 = nullptr;        // difficulty
    QComboBox* Combo3 = nullptr;        // snacks
    QComboBox* Combo4 = nullptr;        // stage
    QComboBox* Combo5 = nullptr;        // the player's chicken type
    QComboBox* Combo6 = nullptr;        // the opponent's chicken type
    QComboBox* Combo7 = nullptr;        // trainer
    QComboBox* Combo8 = nullptr;        // rank
    std::array<QCheckBox*, 2> Check1{}; // 0 opponent custom, 1 player custom
    std::array<QPushButton*, 2> Command1{};
    GameLabel* lblHelp = nullptr;
    std::array<GameLabel*, 4> lbl3{}; // menu entries by selection index
    GameLabel* Label1 = nullptr;
    std::array<QGroupBox*, 2> frame1{}; // 0 the opponent's, 1 the player's customise frame
    std::array<QScrollBar*, 12> HScroll1{};
    // The row captions of the two frames ("Health:" ...), [frame][row].
    std::array<std::array<GameLabel*, 6>, 2> rowCaption{};

    // Slider and value label of a frame's row.
    QScrollBar* slider(int frame, int row) const;
    GameLabel* valueLabel(int frame, int row) const;

private:
    void buildFrame(int frame, const QString& title);
    void highlight();
    void setSelection(int index);
    bool handleKey(int vk);
    void openFrame(int frame);
    void closeFrames();
    void start();

    GameContext& ctx_;
    int selection_ = 0;
    bool keyPreview_ = true;
};

// Shows the arcade options modally until "( Return )".
void ShowArcade(GameContext& ctx);
