// The six chicken types: the big picture by type and the map/fight walking
// sprites, whose silhouette is the same for every type.
#pragma once

#include "tiles.h"

#include <QImage>

namespace art {

QImage chickenPicture(int type);                     // 65 x 65, transparent
QImage walkingChicken(int type, Facing f, int step); // 36 x 36, transparent

} // namespace art
