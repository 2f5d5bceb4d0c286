#pragma once

#include <QString>
#include <array>
#include <optional>

#include "rules/core/game_state.h"

struct GameContext;

// The editor's scroll bars, numbered as on the screen.
namespace EditorBar {
constexpr int Health = 0; // ChickenMaxHP
constexpr int Power = 1;
constexpr int Defense = 2;
constexpr int Speed = 3;
constexpr int Attack = 4;
constexpr int Armor = 5;
constexpr int GameLevel = 6;
constexpr int Cash = 7;
constexpr int Snacks = 8;
constexpr int Count = 9;
} // namespace EditorBar

struct EditorBarInfo {
    const char* caption;
    int min;
    int max;
};
// The game-level bar reaches 8, so the save of a player who has won loads.
inline constexpr std::array<EditorBarInfo, EditorBar::Count> kEditorBars{{
    {"Health:", 1, 100},
    {"Power:", 1, 50},
    {"Defense:", 1, 50},
    {"Speed:", 1, 50},
    {"Attack:", 1, 10},
    {"Armor:", 0, 3},
    {"Game Level:", 0, 8},
    {"Cash:", 0, 999},
    {"Snacks:", 0, 3},
}};
constexpr int kEditorNameLength = 8;

inline const QString kEditorTitle = QStringLiteral("Saved Game Editor");
inline const QString kEditorLoadError = QStringLiteral("File Does Not Exist Or Is Corrupted");
inline const QString kEditorSaved = QStringLiteral("Save Successful");
inline const QString kEditorSaveError = QStringLiteral("Error");
// The editor's menu: cursor 0 "( Return )", 1 "( Save )", moved by the fixed keys below.
inline const QString kEditorReturnCaption = QStringLiteral("( Return )");
inline const QString kEditorSaveCaption = QStringLiteral("( Save )");
constexpr int kEditorReturnItem = 0;
constexpr int kEditorSaveItem = 1;
namespace EditorKey {
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Up = 38;
constexpr int Down = 40;
} // namespace EditorKey

// The name the editor stores for what is typed in the name box (blanks at the ends dropped); nothing when
// the name could not be read back from a save (a comma, a leading double quote, a line break) or is too long.
std::optional<QString> EditorChickenName(const QString& typed);

// The editor's controls and what they are attached to. Each edit writes the game variables at once, as the
// controls do; an edit with no saved game (or, for chicken controls, no chicken) chosen does nothing.
class SaveEditorModel {
public:
    // Fills the saved-game list from the slot titles; nothing chosen yet.
    explicit SaveEditorModel(const GameState& s);

    const std::array<QString, kSaveSlotCount>& slotTitles() const { return slotTitles_; }
    std::optional<int> slot() const { return slot_; }
    std::optional<int> chicken() const { return chicken_; }
    const std::array<QString, kSlotCount>& chickenNames() const { return chickenNames_; }
    int bar(int index) const { return bars_.at(index); }
    std::optional<int> trainerIndex() const { return trainerIndex_; }
    std::optional<int> typeIndex() const { return typeIndex_; }
    const QString& nameText() const { return nameText_; }

    // Loads slot `s` into the game variables and the controls; kEditorLoadError (nothing changed, no saved
    // game chosen) when the file is missing or damaged, an empty string otherwise.
    QString chooseSlot(GameContext& ctx, int s);
    // Shows chicken `i` in the chicken controls, in control order until a value does not fit its control.
    // An empty slot changes no control and leaves no chicken chosen.
    void chooseChicken(const GameState& s, int i);
    // False when the bar cannot take the value or nothing is there to edit.
    bool setBar(GameState& s, int index, int value);
    bool chooseTrainer(GameState& s, int index);
    bool chooseType(GameState& s, int index);
    // False (the name box keeps its text) for a name a save could not hold.
    bool setName(GameState& s, const QString& typed);
    // "( Save )": kEditorSaved or kEditorSaveError; an empty string when no saved game is chosen.
    QString save(GameContext& ctx);

private:
    bool editingChicken() const { return slot_ && chicken_; }
    std::array<QString, kSaveSlotCount> slotTitles_;
    std::optional<int> slot_;
    std::optional<int> chicken_;
    std::array<QString, kSlotCount> chickenNames_;
    std::array<int, EditorBar::Count> bars_{};
    std::optional<int> trainerIndex_;
    std::optional<int> typeIndex_;
    QString nameText_;
};
