// Pictures for people judging the art: every picture on one sheet, and a
// world-map view drawn the way the game draws it.
#pragma once

#include <QImage>
#include <QString>

namespace art {

// Reads the written files back from the two folders, so the sheet shows
// what the game will load. Empty image and `error` set on failure.
QImage contactSheet(const QString& builtinDir, const QString& graphicsDir, QString& error);
// A 20 x 15 window of a made-up town and forest with the hero and a wild
// chicken blitted through their masks (AND, then OR), at twice the size.
QImage mockMap(const QString& builtinDir, QString& error);

} // namespace art
