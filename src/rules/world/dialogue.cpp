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
    box.noVisible = true;
    s.DialogMode = DialogModeId::Question;
}

Speech TrainerSpeech(const GameState& s, const QString& text) {
    return Speech{s.TrainerName, s.TrainerPic, text};
}

void HideBox(DialogueBox& box) {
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
            return box.highlighted == DialogAnswer::No ? DialogAnswer::No : DialogAnswer::Ok;
        }
        if (vk == s.KeyLeft || vk == s.KeyRight || vk == s.KeyUp || vk == s.KeyDown) {
            box.highlighted = box.highlighted == DialogAnswer::No ? DialogAnswer::Ok : DialogAnswer::No;
        }
        return std::nullopt;
    }
    if (vk == s.KeySelect) {
        return DialogAnswer::Ok;
    }
    return std::nullopt;
}

void DialogOk(GameContext& ctx, DialogueBox& box, WildChickenTimers& timers) {
    GameState& s = ctx.state;
    PlaySelectSound(ctx);
    HideBox(box);
    if (auto speech = TutorialStep(s)) {
        ShowMessage(s, box, *speech);
    }
    if (ctx.dialogs) {
        if (auto line = KeepChicken(s, *ctx.dialogs, timers)) {
            ShowMessage(s, box, TrainerSpeech(s, *line));
        }
    }
}

void DialogNo(GameContext& ctx, DialogueBox& box, WildChickenTimers& timers) {
    PlaySelectSound(ctx);
    HideBox(box);
    ReleaseChicken(timers);
}
