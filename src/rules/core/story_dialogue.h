#pragma once

#include <QString>

// The map's dialogue box as story rules speak through it. The map screen implements it while it is
// loaded; without a map, lines go nowhere.
class StoryDialogue {
public:
    virtual ~StoryDialogue() = default;
    // Shows a line by the speaker with this portrait and name, replacing what the box showed; returns at
    // once.
    virtual void showMessage(const QString& text, int portrait, const QString& name) = 0;
    // As showMessage, with "(NO)" beside "(OK)"; the answer arrives through the box's own handlers.
    virtual void askQuestion(const QString& text, int portrait, const QString& name) = 0;
};
