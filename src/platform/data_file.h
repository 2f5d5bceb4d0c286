#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Every data file the game reads or writes goes through here, so that a hand-edited folder, a full disk or
// a killed process never costs the player a file, and a folder shared by someone else never makes the game
// write outside its own files.

// Reads a data file whole: only a regular file (a link to one is followed; a pipe, device or folder is
// refused, and opening never blocks), of at most `maxSize` bytes, so nothing larger is ever held in memory.
std::optional<QByteArray> ReadDataFile(const QString& path, qint64 maxSize, QString* error = nullptr);

// Replaces the file with `bytes` through a temporary file beside it, checking every step (each write, the
// flush to disk, the close, the rename); on any failure the old file stays as it was and `error` says why.
// A link or anything but a regular file in the file's place is refused, never written through.
bool WriteDataFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The temporary file a write killed before its rename leaves beside the file: ".NAME.vorlund-XXXXXX", a
// name no player's file has. Removes those in `folder` (regular files only, nothing else); a player's own
// "save.ini.backup" or "0.map.before" is never touched.
void RemoveWriteLeftovers(const QString& folder);
