#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "rules/core/game_state.h"

struct GameContext;
struct WildChickenTimers;

namespace DialogModeId {
constexpr byte_t Message = 1;
constexpr byte_t Question = 2;
} // namespace DialogModeId

enum class DialogAnswer { No, Ok };

// What the map's dialogue box shows. A screen draws it; the rules below change it.
struct DialogueBox {
    bool open = false;
    bool noVisible = false; // "(NO)"; a message shown over a question leaves it up
    QString text;
    QString speaker;
    int portrait = 0;
    // The answer drawn dark red; every question starts on "(OK)".
    DialogAnswer highlighted = DialogAnswer::Ok;
};

// One line of the story: who says it and what.
struct Speech {
    QString speaker;
    int portrait = 0;
    QString text;
};

// Shows a message, replacing whatever the box showed (StoryOnMap queues lines that come while one shows).
void ShowMessage(GameState& s, DialogueBox& box, const Speech& speech);
// Shows a yes/no question with both answers.
void AskQuestion(GameState& s, DialogueBox& box, const Speech& speech);
// A line spoken by the player's own trainer.
Speech TrainerSpeech(const GameState& s, const QString& text);
void HideBox(DialogueBox& box);

// The mouse over an answer highlights it and dims the other.
void HoverAnswer(DialogueBox& box, DialogAnswer answer);

// A key while the box is open: a click to perform, or nothing (the highlight may have moved).
std::optional<DialogAnswer> DialogKey(const GameState& s, DialogueBox& box, int vk);

// "(OK)": click sound, close, the keep work of a caught chicken (named before anything else is said), then
// the tutorial step. Shows the first line that follows and returns the ones after it, in order.
std::vector<Speech> DialogOk(GameContext& ctx, DialogueBox& box, WildChickenTimers& timers);
// "(NO)": click sound, close, the spawn timer runs again.
void DialogNo(GameContext& ctx, DialogueBox& box, WildChickenTimers& timers);
