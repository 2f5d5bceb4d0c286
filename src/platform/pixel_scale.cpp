#include "platform/pixel_scale.h"

#include <cstring>

void EnlargeByWholeFactor(const QImage& source, int factor, QImage& out) {
    if (factor <= 1 || source.isNull()) {
        out = source;
        return;
    }
    const QImage in =
        source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize size = in.size() * factor;
    if (out.size() != size || out.format() != in.format()) {
        out = QImage(size, in.format());
    }
    const int width = in.width();
    const size_t rowBytes = size_t(size.width()) * sizeof(quint32);
    for (int y = 0; y < in.height(); ++y) {
        const auto* from = reinterpret_cast<const quint32*>(in.constScanLine(y));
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
