/*
 * Enlarges images by a whole factor, each source pixel becoming a factor-by-factor square.
 * EnlargeByWholeFactor does a whole picture at once; EnlargedCopy keeps the last picture and its
 * enlargement and, on each update, re-enlarges only the 32-by-32 blocks whose pixels changed,
 * returning them as a region in source pixels.
 */
#include "platform/pixel_scale.h"

#include <cstring>

void EnlargeByWholeFactor(const QImage& source, int factor, QImage& out) {
    // A factor of 1 or less, or a null image, is passed through unscaled.
    if (factor <= 1 || source.isNull()) {
        out = source;
        return;
    }
    // All copying below works on 32-bit pixels, so other depths are converted first.
    const QImage in =
        source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize size = in.size() * factor;
    // The output image is reused when its size and format already fit, so repeated calls do not
    // allocate.
    if (out.size() != size || out.format() != in.format()) {
        out = QImage(size, in.format());
    }
    const int width = in.width();
    const size_t rowBytes = size_t(size.width()) * sizeof(quint32);
    for (int y = 0; y < in.height(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(in.constScanLine(y));
        // Each source row is widened into the first of its factor output rows, then copied to the
        // rest: at factor 2 a row ab becomes aabb, written twice.
        auto* first = reinterpret_cast<quint32*>(out.scanLine(y * factor));
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = from[x];
            for (int i = 0; i < factor; ++i) {
                *first++ = pixel;
            }
        }
        const uchar* row = out.constScanLine(y * factor);
        for (int i = 1; i < factor; ++i) {
            std::memcpy(out.scanLine(y * factor + i), row, rowBytes);
        }
    }
}

namespace {
constexpr int kBlock = 32;

// Copies block `r` of `in` into `out`, enlarged.
void enlargeBlock(const QImage& in, const QRect& r, int factor, QImage& out) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(in.constScanLine(y)) + r.left();
        auto* to = reinterpret_cast<quint32*>(out.scanLine(y * factor)) + r.left() * factor;
        for (int x = 0; x < r.width(); ++x) {
            for (int i = 0; i < factor; ++i) {
                *to++ = from[x];
            }
        }
        // Offsets are in bytes, four per pixel, so a block at left 32 with factor 3 starts 384
        // bytes into the row.
        const auto* row = out.constScanLine(y * factor) + r.left() * factor * 4;
        for (int i = 1; i < factor; ++i) {
            std::memcpy(out.scanLine(y * factor + i) + r.left() * factor * 4, row,
                        size_t(r.width() * factor) * 4);
        }
    }
}
} // namespace

QRegion EnlargedCopy::update(const QImage& picture, int scale) {
    const QImage in =
        picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A new scale, size or format makes the old copy useless, so the whole picture is rebuilt and
    // reported changed.
    if (scale != scale_ || in.size() != last_.size() || in.format() != last_.format()) {
        // Everything anew.
        scale_ = scale;
        last_ = in.copy();
        if (scale > 1) {
            EnlargeByWholeFactor(last_, scale, enlarged_);
            // The device pixel ratio lets the enlarged image be drawn at the picture's own size in
            // logical units.
            enlarged_.setDevicePixelRatio(scale);
        }
        return QRegion(in.rect());
    }
    QRegion changed;
    for (int top = 0; top < in.height(); top += kBlock) {
        for (int left = 0; left < in.width(); left += kBlock) {
            // Blocks at the edges are clipped: a 100-pixel-wide picture has blocks at 0, 32, 64
            // and 96, the last 4 pixels wide.
            const QRect block = QRect(left, top, kBlock, kBlock).intersected(in.rect());
            bool same = true;
            // The comparison stops at the first row that differs.
            for (int y = block.top(); y <= block.bottom() && same; ++y) {
                same = std::memcmp(in.constScanLine(y) + left * 4, last_.constScanLine(y) + left * 4,
                                   size_t(block.width()) * 4) == 0;
            }
            if (same) {
                continue;
            }
            for (int y = block.top(); y <= block.bottom(); ++y) {
                std::memcpy(last_.scanLine(y) + left * 4, in.constScanLine(y) + left * 4,
                            size_t(block.width()) * 4);
            }
            // At scale 1 only last_ is kept current; enlarged_ is left as it is.
            if (scale > 1) {
                enlargeBlock(last_, block, scale, enlarged_);
            }
            changed += block;
        }
    }
    return changed;
}
