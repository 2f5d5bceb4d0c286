/*
 * Builds script lines as values and applies them to a CutsceneView: each builder copies the line
 * and returns the changed copy, so calls chain.
 */
#include "rules/cutscenes/cutscene_view.h"

ScriptLine Say(int speaker, const char* text) {
    return ScriptLine{speaker, QString::fromUtf8(text)};
}

ScriptLine ScriptLine::movesTo(int arena) const {
    ScriptLine line = *this;
    line.backdrop = arena;
    return line;
}

ScriptLine ScriptLine::shows(int place, PicGroup group, int index) const {
    ScriptLine line = *this;
    line.figures.push_back({place, group, index});
    return line;
}

ScriptLine ScriptLine::hides(int place) const {
    // Hiding sets index kNoPicture, which FigureView::visible reports as hidden.
    return shows(place, PicGroup::img8, kNoPicture);
}

void ApplyLine(CutsceneView& view, const ScriptLine& line) {
    // A line without a backdrop keeps the current one.
    if (line.backdrop != kNoPicture) {
        view.backdrop = line.backdrop;
    }
    for (const FigureChange& change : line.figures) {
        // Places outside 0..kFigurePlaces - 1 are skipped; changes apply in order, so a later
        // change to the same place wins.
        if (change.place >= 0 && change.place < kFigurePlaces) {
            view.figures[change.place] = {change.group, change.index};
        }
    }
    view.portrait = line.speaker;
    view.line = line.text;
}
