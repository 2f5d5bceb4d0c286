#pragma once

#include <QImage>

// `source` enlarged by a whole factor, each pixel a square block (nearest neighbour), into `out` (reused
// when it has the right size and format). Much faster than a painter's scaled draw for the same result.
void EnlargeByWholeFactor(const QImage& source, int factor, QImage& out);

#include <QRegion>

// A whole-scale copy of a picture that changes a little at a time (a map step moves two sprites): only the
// blocks that changed since the last update are enlarged again, and only they need repainting.
class EnlargedCopy {
public:
    // Brings the copy up to date with `picture` at `scale`; the region (in the picture's pixels) that
    // changed.
    QRegion update(const QImage& picture, int scale);
    // The enlarged picture, its pixel ratio the scale.
    const QImage& image() const { return scale_ > 1 ? enlarged_ : last_; }

private:
    QImage last_;
    QImage enlarged_;
    int scale_ = 0;
};
