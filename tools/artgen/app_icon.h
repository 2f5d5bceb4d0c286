// The program's icon for desktop menus, drawn at each size it is installed in: a chicken of the game on
// a round-cornered badge. Every size is pixel art at that size (the chicken at a whole factor), none is
// another size scaled.
#pragma once

#include <QImage>
#include <QString>

namespace art {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QImage appIcon(int size);
// Writes DIR/SIZExSIZE/apps/NAME.png for every size (the icon theme's layout).
bool writeIcons(const QString& dir, const QString& name, QString& error);

} // namespace art
