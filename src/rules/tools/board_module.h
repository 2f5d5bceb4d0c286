#pragma once

#include <QString>

// The community board's page: the maker's server with the board's path. A community can point the game at
// its own board, and tests at a local server, through VORLUND_BOARD_URL.
inline const QString kBoardAddress = QStringLiteral("http://board.vorlund.example/vorlund/chat/shoutbox.php");
inline constexpr const char* kBoardAddressVariable = "VORLUND_BOARD_URL";

inline const QString kBoardNote = QStringLiteral(
    "NOTE: You must be connected to the internet for this to work!  Please wait for it to load...");

// The module that holds the board's window (and alone links the web engine), beside the program.
inline const QString kBoardModuleName = QStringLiteral("vorlund_board.so");
inline constexpr const char* kBoardEntryPoint = "VorlundCreateBoard";

// The address the board opens: the variable when set and not blank, else kBoardAddress.
QString BoardAddress();
