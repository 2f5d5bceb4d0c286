#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Dialogs;
class QLockFile;

// Holds the lock that keeps a second copy from running out of the same program folder; nothing when
// another live copy holds it. A lock left behind by a killed copy is taken over at once.
std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& programDir);

// The folder of the program whose path is `executable` (its bytes, as the system gives them); nothing when
// the path is not absolute or the folder's name does not survive as text unchanged (bytes that are not
// valid in the system's encoding), since every file of the game is found through that name.
std::optional<QString> ProgramFolderOf(const QByteArray& executable);

// Why the program folder could not be claimed: its name could not be used (NoFolder), another copy holds
// it, or the folder takes no new files (read-only, missing, or not the user's), so neither the lock nor the
// settings and saved games could be written there.
enum class FolderClaim { Claimed, NoFolder, AlreadyRunning, NotWritable };
FolderClaim ClaimProgramFolder(const QString& programDir, std::unique_ptr<QLockFile>& lock);

// Claims the folder, or tells the player which of the two failures stopped the start; false then.
bool ClaimProgramFolderOrSay(const QString& programDir, Dialogs& dialogs, std::unique_ptr<QLockFile>& lock);
inline const QString kAlreadyRunning = QStringLiteral("Vorlund is already running . . .");
// The message for a folder the game cannot write to; it names the folder.
QString FolderNotWritableMessage(const QString& programDir);
inline const QString kNoProgramFolder = QStringLiteral(
    "Vorlund cannot find its own folder: the name of the folder it was started from holds characters "
    "the system cannot read as text.\n\nRename the folder, or copy the game into one with a plain name, "
    "and start it from there.");

// The whole command line as typed after the program's name, taken before Qt removes its own options, so
// only a command line of exactly "nores" keeps the display.
QString WholeCommandLine(int argc, char** argv);

// The program's entry: one copy per program folder, the splash with its load sequence, then the title.
int Main(int argc, char** argv);
