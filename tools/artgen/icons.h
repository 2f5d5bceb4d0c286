// Small pictures: fight icons, the map's minimise image and the map
// editor's page arrows and window buttons.
#pragma once

#include <QImage>

namespace art {

constexpr int kIcon = 17;

QImage armIcon(int n); // 0 armor, 1 Attack, 2 Defend, 3 Snack, 4..9 specials of types 1..6
QImage weaponIcon();
QImage minimiseIcon(); // 17 x 17
enum class Arrow { Right, Left, Up, Down };
QImage pageArrow(Arrow a);      // 17 x 81 or 81 x 17
QImage windowButton(bool quit); // 25 x 27

} // namespace art
