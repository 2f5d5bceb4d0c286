#pragma once

struct GameContext;

// Opens the title screen (creating it if needed); it is the program's main window for its whole life.
void ShowTitle(GameContext& ctx);
