// Writing pictures in the formats the game loads. Each returns false and
// fills `error` when the file cannot be written.
#pragma once

#include <QImage>
#include <QString>

namespace art {

bool writePng(const QImage& img, const QString& path, QString& error);
bool writeBmp(const QImage& img, const QString& path, QString& error);
// Full-resolution colour (no chroma subsampling) so small patterns stay crisp.
bool writeJpeg(const QImage& img, const QString& path, int quality, QString& error);
// Palette GIF; fully transparent pixels become the transparent colour.
bool writeGif(const QImage& img, const QString& path, QString& error);

} // namespace art
