/*
 * Backs the saved-game editor screen. SaveEditorModel mirrors the controls (bar values, trainer,
 * chicken type and name), and every accepted edit also writes straight into the GameState. A slot
 * must be chosen with chooseSlot first, which reads that save into the game state; chicken edits
 * further need chooseChicken. Nothing reaches disk until save writes the current game state back
 * to the chosen slot.
 */
#include "rules/tools/save_editor.h"

#include "rules/core/game_context.h"
#include "rules/core/saved_games.h"
#include "rules/core/tables.h"

#include <algorithm>

namespace {
// Bounds come from kEditorBars; at() throws for an index outside 0..8, which each caller rules out
// before calling.
bool fits(int index, int value) {
    return value >= kEditorBars.at(index).min && value <= kEditorBars[index].max;
}
} // namespace

std::optional<QString> EditorChickenName(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.size() > kEditorNameLength || !NameReadsBack(name)) {
        return std::nullopt;
    }
    return name;
}

// Bars start at their minimum, so each control has a value before any slot is loaded.
SaveEditorModel::SaveEditorModel(const GameState& s) : slotTitles_(s.SaveSlotNames) {
    for (int i = 0; i < EditorBar::Count; ++i) {
        bars_[i] = kEditorBars[i].min;
    }
}

QString SaveEditorModel::chooseSlot(GameContext& ctx, int s) {
    // The chicken list and selection are cleared before the read, so a failed load leaves no
    // chicken chosen.
    chickenNames_.fill(QString());
    chicken_.reset();
    // A slot that failed to load is not chosen, so "( Save )" cannot overwrite it with another game.
    slot_.reset();
    if (!ReadSavedGame(ctx, s)) {
        return kEditorLoadError;
    }
    const GameState& st = ctx.state;
    slot_ = s;
    chickenNames_ = st.ChickenName;
    bars_[EditorBar::GameLevel] = st.GameLevel;
    bars_[EditorBar::Cash] = st.Cash;
    bars_[EditorBar::Snacks] = st.Snacks;
    // The trainer is matched by name against the roster; a name not in it leaves trainerIndex_ as
    // it was.
    const auto trainer = std::find_if(kRoster.begin(), kRoster.end(), [&](const TrainerInfo& t) {
        return st.TrainerName == QLatin1String(t.name);
    });
    if (trainer != kRoster.end()) {
        trainerIndex_ = int(trainer - kRoster.begin());
    }
    return {};
}

void SaveEditorModel::chooseChicken(const GameState& s, int i) {
    // Without a chosen slot, or for an empty chicken slot, only the chicken selection is cleared.
    if (!slot_ || i < 0 || i >= kSlotCount || !s.slotOccupied(i)) {
        chicken_.reset();
        return;
    }
    chicken_ = i;
    const int values[] = {s.ChickenMaxHP[i], s.ChickenPower[i],  s.ChickenDefense[i],
                          s.ChickenSpeed[i], s.ChickenAttack[i], s.ChickenArmor[i]};
    // Values are copied in bar order, stopping at the first that is outside its bar's range; e.g.
    // an Armor of 4 (max 3) leaves the Armor bar, the type and the name unchanged while the
    // earlier bars already show this chicken.
    for (int bar = EditorBar::Health; bar <= EditorBar::Armor; ++bar) {
        if (!fits(bar, values[bar])) {
            return;
        }
        bars_[bar] = values[bar];
    }
    // Stored types count from 1; index 0 of kChickenTypes is type 1.
    const int type = s.ChickenType[i] - 1;
    if (type < 0 || type >= int(kChickenTypes.size())) {
        return;
    }
    typeIndex_ = type;
    nameText_ = s.ChickenName[i];
}

bool SaveEditorModel::setBar(GameState& s, int index, int value) {
    if (index < 0 || index >= EditorBar::Count || !fits(index, value) || !slot_) {
        return false;
    }
    // Bars 0..5 belong to the chosen chicken; GameLevel, Cash and Snacks are game-wide and need
    // only a slot.
    const bool chickenBar = index <= EditorBar::Armor;
    if (chickenBar && !chicken_) {
        return false;
    }
    bars_[index] = value;
    // The 0 fallback only occurs for game-wide bars, where c is not used.
    const int c = chicken_.value_or(0);
    // Every bar but Cash fits a byte (the largest maximum is 100); Cash reaches 999 and is stored
    // as an int16 instead.
    const auto asByte = static_cast<byte_t>(value);
    switch (index) {
    case EditorBar::Health:
        s.ChickenMaxHP[c] = asByte;
        // Only the maximum moves; a lower maximum takes the current health down with it.
        s.ChickenHP[c] = std::min(s.ChickenHP[c], asByte);
        break;
    case EditorBar::Power:
        s.ChickenPower[c] = asByte;
        break;
    case EditorBar::Defense:
        s.ChickenDefense[c] = asByte;
        break;
    case EditorBar::Speed:
        s.ChickenSpeed[c] = asByte;
        break;
    case EditorBar::Attack:
        s.ChickenAttack[c] = asByte;
        break;
    case EditorBar::Armor:
        s.ChickenArmor[c] = asByte;
        break;
    case EditorBar::GameLevel:
        s.GameLevel = asByte;
        break;
    case EditorBar::Cash:
        s.Cash = static_cast<int16>(value);
        break;
    default:
        s.Snacks = asByte;
        break;
    }
    return true;
}

bool SaveEditorModel::chooseTrainer(GameState& s, int index) {
    if (!slot_ || index < 0 || index >= int(kRoster.size())) {
        return false;
    }
    trainerIndex_ = index;
    s.TrainerName = QString::fromLatin1(kRoster[index].name);
    s.TrainerPic = kRoster[index].pic;
    return true;
}

bool SaveEditorModel::chooseType(GameState& s, int index) {
    if (!editingChicken() || index < 0 || index >= int(kChickenTypes.size())) {
        return false;
    }
    typeIndex_ = index;
    // Stored as index + 1, the inverse of the conversion in chooseChicken.
    s.ChickenType[*chicken_] = static_cast<byte_t>(index + 1);
    return true;
}

bool SaveEditorModel::setName(GameState& s, const QString& typed) {
    const std::optional<QString> name = EditorChickenName(typed);
    if (!editingChicken() || !name) {
        return false;
    }
    // The box keeps the raw typed text, while the trimmed name goes into the game state and the
    // chicken list.
    nameText_ = typed;
    s.ChickenName[*chicken_] = *name;
    chickenNames_[*chicken_] = *name;
    return true;
}

QString SaveEditorModel::save(GameContext& ctx) {
    if (!slot_) {
        return {};
    }
    // Writes the current game state, which already holds every accepted edit.
    return SaveGameToSlot(ctx, *slot_) ? kEditorSaved : kEditorSaveError;
}
