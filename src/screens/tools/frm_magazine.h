#pragma once

#include <QString>

struct GameContext;

// Opens the community board (frmMagazine) modally from the board module at `modulePath` and returns once
// it has closed. A missing or broken module is reported in a message box; the game goes on.
void OpenBoardFrom(GameContext& ctx, const QString& modulePath);

// The board from the module beside the program.
void ShowMagazine(GameContext& ctx);
