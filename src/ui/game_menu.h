#pragma once

#include <QColor>
#include <vector>

#include "platform/menu.h"

struct GameContext;

// A menu on the player's key bindings that plays the click sound on every activation.
MenuController* MakeGameMenu(GameContext& ctx, std::vector<GameLabel*> items, QColor normal, QColor highlight,
                             QObject* parent);
