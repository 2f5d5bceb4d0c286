/*
 * Builds a ScreenOpeners whose ten entries, instead of opening a screen, each pass their own name
 * and the context to one callback.
 */
#pragma once

#include <QString>
#include <functional>

#include "core/game_context.h"
#include "core/screen_openers.h"

// Openers that report which screen was asked for instead of opening it.
inline ScreenOpeners RecordingOpeners(std::function<void(const QString& screen, GameContext& ctx)> onOpen) {
    // Each opener keeps its own copy of onOpen and a pointer to a string literal, so it stays
    // usable after this function returns.
    const auto entry = [onOpen](const char* name) {
        return [onOpen, name](GameContext& ctx) { onOpen(QString::fromLatin1(name), ctx); };
    };
    ScreenOpeners openers;
    openers.frmNew = entry("frmNew");
    openers.frmGame = entry("frmGame");
    openers.frmArcade = entry("frmArcade");
    openers.frmServer = entry("frmServer");
    openers.frmClient = entry("frmClient");
    openers.frmSaveEdit = entry("frmSaveEdit");
    openers.frmMain = entry("frmMain");
    openers.frmCalculator = entry("frmCalculator");
    openers.frmIntro = entry("frmIntro");
    openers.frmOptions = entry("frmOptions");
    return openers;
}
