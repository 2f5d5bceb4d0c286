#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

// Holds the lock that keeps a second copy from running out of the same program folder; nothing when
// another live copy holds it. A lock left behind by a killed copy is taken over at once.
std::unique_ptr<QLockFile> AcquireSingleInstance(const QString& programDir);

// The whole command line as typed after the program's name, taken before Qt removes its own options, so
// only a command line of exactly "nores" keeps the display.
QString WholeCommandLine(int argc, char** argv);

// The program's entry: one copy per program folder, the splash with its load sequence, then the title.
int Main(int argc, char** argv);
