#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Dialogs;
class QLockFile;

// Holds the lock that keeps a second copy from running out of the same program folder; nothing when
// another live copy holds it. A lock left behind by a killed copy is taken over at once.
std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& programDir);

// Why the program folder could not be claimed: another copy holds it, or the folder takes no new files
// (read-only, missing, or not the user's), so neither the lock nor the settings and saved games could be
// written there.
enum class FolderClaim { Claimed, AlreadyRunning, NotWritable };
FolderClaim ClaimProgramFolder(const QString& programDir, std::unique_ptr<QLockFile>& lock);

// Claims the folder, or tells the player which of the two failures stopped the start; false then.
bool ClaimProgramFolderOrSay(const QString& programDir, Dialogs& dialogs, std::unique_ptr<QLockFile>& lock);
inline const QString kAlreadyRunning = QStringLiteral("Vorlund is already running . . .");
// The message for a folder the game cannot write to; it names the folder.
QString FolderNotWritableMessage(const QString& programDir);

// The whole command line as typed after the program's name, taken before Qt removes its own options, so
// only a command line of exactly "nores" keeps the display.
QString WholeCommandLine(int argc, char** argv);

// The program's entry: one copy per program folder, the splash with its load sequence, then the title.
int Main(int argc, char** argv);
