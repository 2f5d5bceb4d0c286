#pragma once

#include <QColor>
#include <vector>

#include "platform/ui/menu.h"

struct GameContext;
class QWidget;

// A menu on the player's key bindings that plays the click sound on every activation.
MenuController* MakeGameMenu(GameContext& ctx, std::vector<GameLabel*> items, QColor normal, QColor highlight,
                             QObject* parent);

// The menu of a menu screen: black items turning dark red, Escape choosing `backItem`, the cursor on
// `cursor`, the mouse over `hoverArea` moving the highlight, and every key of `screen` offered to the menu
// first.
MenuController* MakeScreenMenu(GameContext& ctx, QWidget& screen, std::vector<GameLabel*> items, int backItem,
                               int cursor, QWidget* hoverArea);
