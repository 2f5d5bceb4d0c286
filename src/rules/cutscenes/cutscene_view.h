#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <vector>

#include "rules/core/picture_library.h"

// What a slide show puts on screen: a backdrop, the speaker's portrait, one line and a few standing
// figures. The screens draw it; the players below only change it.

// Figure places are the screens' picture control numbers: the intro uses pic(0)..pic(5), the story
// scenes pic(0), pic(1), pic(2) and pic(11).
constexpr int kFigurePlaces = 12;
constexpr int kNoPicture = -1;
// Myst's cat has a portrait of her own.
constexpr int kKittyPic = 34;

struct FigureView {
    PicGroup group = PicGroup::img8;
    int index = kNoPicture; // kNoPicture: hidden
    bool visible() const { return index != kNoPicture; }
    bool operator==(const FigureView&) const = default;
};

struct CutsceneView {
    int backdrop = kNoPicture; // `battle` arena
    int portrait = kNoPicture; // `img` portrait
    QString line;
    std::array<FigureView, kFigurePlaces> figures{};
};

// Shows a figure in a place, or hides it (index kNoPicture).
struct FigureChange {
    int place;
    PicGroup group;
    int index;
};

// One line of a script: who says it, what, and what changes on screen with it.
struct ScriptLine {
    int speaker; // portrait index
    QString text;
    int backdrop = kNoPicture; // kNoPicture: unchanged
    std::vector<FigureChange> figures{};

    // Builders, so a script reads as a list of lines.
    ScriptLine movesTo(int arena) const;
    ScriptLine shows(int place, PicGroup group, int index) const;
    ScriptLine hides(int place) const;
};

ScriptLine Say(int speaker, const char* text);

// Applies a line's backdrop and figure changes, then its speaker and text.
void ApplyLine(CutsceneView& view, const ScriptLine& line);

// What the screen does after a tick or a key.
enum class CutsceneEnd {
    None,
    Close,   // close the screen (a fight, or the title's menu, follows)
    ToTitle, // close the screen and the map; the title takes over
};

// Both slide shows advance one step every six seconds and write their line into the same label.
constexpr int kCutsceneTickMs = 6000;
inline constexpr QRect kCutsceneLineRect{112, 520, 665, 57};
inline constexpr double kCutsceneLinePointSize = 15.75; // 21 px bold Arial
