#pragma once

#include <QPixmap>
#include <QString>

#include "rules/core/picture_library.h"

struct GameContext;
struct ServiceResult;
class GameLabel;
class MenuController;
class QFrame;
class QLabel;
class QWidget;

// Pieces the small town screens share: the common backdrop, a black rule, labels in the game's fonts.

// The common backdrop stretched over (x, y, w, h); it reports mouse moves so a menu can re-highlight.
QLabel* MakeBackdrop(GameContext& ctx, QWidget* parent, int x, int y, int width, int height);
// A one-pixel black rule from (x1, y) to (x2, y).
QFrame* MakeRule(QWidget* parent, int x1, int x2, int y);
// Arial text at (x, y), sized to fit; centred on x when `centred`.
GameLabel* MakeText(QWidget* parent, int x, int y, const QString& text, double pointSize, bool bold,
                    bool centred = false);
// A picture of the library, or an empty one without a library (tests that do not need pictures).
QPixmap LibraryPixmap(GameContext& ctx, PicGroup group, int n);
// Carries out a town service's answer: its sound; when it closes the screen, the menu stops taking keys, the
// screen closes and its message follows over the map.
void FinishService(GameContext& ctx, QWidget& screen, MenuController& menu, const ServiceResult& result);
