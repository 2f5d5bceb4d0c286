// Every file the generator writes: the built-in sheets the picture library
// slices and the replaceable pictures of the graphics folder.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace art {

enum class Format { Png, Bmp, Jpeg, Gif };

struct Output {
    bool builtin; // into the built-in art folder, else the graphics folder
    QString name;
    Format format;
    std::function<QImage()> make;
};

const std::vector<Output>& outputs();

// Portrait, figure and standing-picture sheets, by picture index.
QImage portraitSheet();
QImage figureSheet(bool secondForm);
QImage standingSheet();

bool writeAll(const QString& builtinDir, const QString& graphicsDir, QString& error);

// Picture indices each group holds.
const std::vector<int>& portraitIndices();
const std::vector<int>& figureIndices(bool secondForm);
const std::vector<int>& standingIndices();

} // namespace art
