#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "rules/arcade_net/arcade_settings.h"

struct GameContext;
class GameLabel;
class MenuController;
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

    // The menu entry the keyboard acts on: 0 "( Return )", 1 "( Start )".
    int selectionIndex() const;
    // The main menu takes the keys (no customise frame is open).
    bool keyPreviewOn() const;
    // Runs the action of an entry (0, 1, or 2 and 3 the frames' returns), after the click sound.
    void runAction(int index);
    // The options as chosen; the controls only show them.
    const ArcadeSettings& currentSettings() const { return settings_; }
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
    // The row of an open frame that the keys move (0..5 the sliders, 6 the opponent's type list); its
    // caption is drawn dark red. -1 while no frame is open.
    int frameRow() const;

private:
    void buildFrame(int frame, const QString& title);
    void act(int index);
    bool handleKey(int vk, Qt::KeyboardModifiers modifiers);
    bool handleFrameKey(int vk, Qt::KeyboardModifiers modifiers);
    int frameRows(int frame) const;
    GameLabel* rowLabel(int frame, int row) const;
    QWidget* rowControl(int frame, int row) const;
    void setFrameRow(int row);
    void setRowCaptionsBlack(int frame);
    void stepRow(int action);
    void openFrame(int frame);
    void closeFrames();
    void start();

    GameContext& ctx_;
    ArcadeSettings settings_;
    MenuController* menu_ = nullptr;
    // One menu per customise frame, holding its "( Return )".
    std::array<MenuController*, 2> frameMenus_{};
    int openFrame_ = -1;
    int frameRow_ = -1;
    // Where the keyboard focus was before a frame took it.
    QPointer<QWidget> focusBeforeFrame_;
};

// Shows the arcade options modally until "( Return )".
void ShowArcade(GameContext& ctx);
