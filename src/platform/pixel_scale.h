#pragma once

#include <QImage>

// `source` enlarged by a whole factor, each pixel a square block (nearest neighbour), into `out` (reused
// when it has the right size and format). Much faster than a painter's scaled draw for the same result.
void EnlargeByWholeFactor(const QImage& source, int factor, QImage& out);
