/*
 * Drives the map's dialogue box: ShowMessage and AskQuestion fill it and set DialogMode, DialogKey
 * turns keys into an answer, and DialogOk or DialogNo carry that answer out. DialogMode in the
 * game state is what tells DialogKey whether the open box is a question. DialogOk hands back the
 * speeches after the first, so the caller can show them in turn.
 */
#include "rules/world/dialogue.h"

#include "rules/core/game_context.h"
#include "rules/core/sound.h"
#include "rules/world/story.h"
#include "rules/world/wild_chicken.h"

void ShowMessage(GameState& s, DialogueBox& box, const Speech& speech) {
    box.text = speech.text;
    box.speaker = speech.speaker;
    box.portrait = speech.portrait;
    box.open = true;
    s.DialogMode = DialogModeId::Message;
}

void AskQuestion(GameState& s, DialogueBox& box, const Speech& speech) {
    ShowMessage(s, box, speech);
    // ShowMessage sets the mode to Message; it is overridden just below, and the highlight resets
    // to Ok for each question.
    box.noVisible = true;
    box.highlighted = DialogAnswer::Ok;
    s.DialogMode = DialogModeId::Question;
}

Speech TrainerSpeech(const GameState& s, const QString& text) {
    return Speech{s.TrainerName, s.TrainerPic, text};
}

void HideBox(DialogueBox& box) {
    // DialogMode is not touched, so after a question closes it still reads Question.
    box.open = false;
    box.noVisible = false;
}

void HoverAnswer(DialogueBox& box, DialogAnswer answer) {
    box.highlighted = answer;
}

std::optional<DialogAnswer> DialogKey(const GameState& s, DialogueBox& box, int vk) {
    if (!box.open) {
        return std::nullopt;
    }
    if (s.DialogMode == DialogModeId::Question) {
        if (vk == s.KeySelect) {
            // Select clicks whichever answer is highlighted.
            return box.highlighted == DialogAnswer::No ? DialogAnswer::No : DialogAnswer::Ok;
        }
        if (vk == s.KeyLeft || vk == s.KeyRight || vk == s.KeyUp || vk == s.KeyDown) {
            // Each of the four arrow keys flips between the two answers, whatever its direction.
            box.highlighted = box.highlighted == DialogAnswer::No ? DialogAnswer::Ok : DialogAnswer::No;
        }
        return std::nullopt;
    }
    // In a message only Select answers, and always with Ok.
    if (vk == s.KeySelect) {
        return DialogAnswer::Ok;
    }
    return std::nullopt;
}

std::vector<Speech> DialogOk(GameContext& ctx, DialogueBox& box, WildChickenTimers& timers) {
    GameState& s = ctx.state;
    PlaySelectSound(ctx);
    HideBox(box);
    std::vector<Speech> lines;
    // The keep answer first, while the box still counts as the question: a tutorial speech due now must
    // not cost the player the chicken's name, nor the chicken.
    if (ctx.dialogs) {
        if (auto line = KeepChicken(s, *ctx.dialogs, timers)) {
            lines.push_back(TrainerSpeech(s, *line));
        }
    }
    if (auto speech = TutorialStep(s)) {
        lines.push_back(*speech);
    }
    if (lines.empty()) {
        return {};
    }
    // The first line reopens the box as a message; with a single line the returned list is empty.
    ShowMessage(s, box, lines.front());
    return {lines.begin() + 1, lines.end()};
}

void DialogNo(GameContext& ctx, DialogueBox& box, WildChickenTimers& timers) {
    PlaySelectSound(ctx);
    HideBox(box);
    ReleaseChicken(timers);
}
