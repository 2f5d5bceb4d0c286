#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "rules/core/game_state.h"

struct GameContext;
class Dialogs;

inline const QString kSaveIniLoadError = QStringLiteral(
    "An error has occured loading or creating the file 'save.ini'.  It may be corrupt.  To recreate this "
    "file, delete it from the installed directory and run the program again.");
// Every failed save or load of a game says this, whatever went wrong.
inline const QString kSavedGameErrorText = QStringLiteral("The file does not exist.");
inline const QString kSavedGameErrorTitle = QStringLiteral("File Not Found");
inline const QString kEmptySlotTitle = QStringLiteral("Empty");
inline const QString kSaveQuestionText = QStringLiteral("Are you sure?");
inline const QString kSaveQuestionTitle = QStringLiteral("Are you sure you want to overwrite this file?");
inline const QString kSaveScreenReturn = QStringLiteral("( Return )");
constexpr int kSaveScreenReturnItem = 5; // after the five slots

// The offset A and factor B that disguise the numbers of one saved game.
struct Disguise {
    int16 offset = 0;
    int16 factor = 1;
};
constexpr int kOffsetLow = 10, kOffsetCount = 100; // A = RandomInt(10, 100)
constexpr int kFactorLow = 5, kFactorCount = 20;   // B = RandomInt(5, 20)
// The disguise of the smallest offset and factor carries the widest range of numbers (up to
// kMaxSavedNumber): a game whose numbers fit it can always be saved, whatever disguise is drawn.
constexpr Disguise kWidestDisguise{kOffsetLow, kFactorLow};
constexpr int kMaxSavedNumber = kOffsetLow + 32767 / kFactorLow;

// Every number of the state survives the int16 arithmetic of this disguise (a factor of 0 never does).
bool DisguiseFits(const GameState& s, Disguise disguise);

// A trainer or chicken name that list input gives back exactly: no comma, no line break, no leading double
// quote, no blank at either end, Latin-1 only. Names are checked where the player types them, so every save
// the game writes reads back.
bool NameReadsBack(const QString& name);
// Names the game makes are short (a chicken's at most 6 characters, the save editor's 8, a trainer's a
// roster name or the custom one); a saved name longer than this is not the game's.
constexpr int kMaxSavedNameLength = 32;
// A name a saved game or a save title may hold: it reads back and is not longer than kMaxSavedNameLength.
bool SavedNameFits(const QString& name);

// "save.ini": creates it ("[SAVE DATA]" and five "Empty") when missing, then reads the five titles into
// SaveSlotNames. False when it cannot be created, has fewer than six lines or a title that could not be
// written back; the titles then stay as they were.
[[nodiscard]] bool LoadSlotTitles(GameContext& ctx);
// Rewrites "save.ini" from SaveSlotNames, atomically.
[[nodiscard]] bool WriteSlotTitles(const GameContext& ctx);

// "save/game.svN" under the player's folder.
QString SavedGamePath(const GameContext& ctx, int slot);
// "FILE 1 - Empty": the slot's line on the save/load screen.
QString SlotCaption(const GameState& s, int slot);

// The 47 lines of a saved game of this state; nothing when a number does not survive the int16 arithmetic
// of the disguise or the state would not read back (a name, a value out of its range).
std::optional<QByteArray> SavedGameBytes(const GameState& s, Disguise disguise);
// Reads a saved game into `s`: all or nothing. False (and `s` untouched) when a line is missing or
// unreadable, a number does not fit its variable or lies outside the game's ranges.
[[nodiscard]] bool ParseSavedGame(const QByteArray& bytes, GameState& s);
// Why the saved part of this state could not be a saved game; empty when it can.
QString SavedGameProblem(const GameState& s);

// Writes the slot's game file with this disguise, creating the "save" folder when it is missing. The old
// file stays whole when anything fails.
[[nodiscard]] bool WriteSavedGame(const GameContext& ctx, int slot, Disguise disguise);
// Reads the slot's game file into the game state, all or nothing.
[[nodiscard]] bool ReadSavedGame(GameContext& ctx, int slot);

// Saving to a slot as the save screen and the save editor do: a fresh offset and factor, the game file,
// then the slot's title and "save.ini". On failure the slot's title stays what it was, in memory and on
// disk.
[[nodiscard]] bool SaveGameToSlot(GameContext& ctx, int slot);

// The save/load screen's heading by SaveMode.
QString SaveScreenHeading(const GameState& s);

enum class SaveScreenStep {
    Stay,   // answered No, or a failure already reported; the cursor stays
    Close,  // "( Return )", or a save done
    Loaded, // the game is loaded: show the map of AreaId and close the title
};
// Activates item 0..5 of the save/load screen: when saving, asks before overwriting; failures are reported
// in a message box ("The file does not exist.").
SaveScreenStep ActivateSaveScreen(GameContext& ctx, int item);
