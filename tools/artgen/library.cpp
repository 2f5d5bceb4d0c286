/*
 * Builds the list of every file the generator writes, each entry pairing a target folder, a file
 * name, a format and a function that draws its picture. Sheets of people are laid out as 6 × 6
 * grids in which a picture's index fixes its cell. The list is made once, on the first call to
 * outputs, and writeAll walks it in order: it creates both folders, draws each picture only when
 * it reaches that entry and hands it to the writer for its format, stopping at the first failure.
 */
#include "library.h"

#include "chickens.h"
#include "icons.h"
#include "people.h"
#include "raster.h"
#include "scenes.h"
#include "tiles.h"
#include "writers.h"

#include <QDir>
#include <QPainter>

namespace art {

namespace {

// Entry 5 holds no picture in the portrait and first-form groups.
constexpr int kNoPicture = 5;
// Picture index of the person drawn for the three custom*.gif files; pic 3 has a row in the people
// table, so the person lookups in makeOutputs always find it.
constexpr int kCustomTrainer = 3;
// Index 34 has no row in the people table, so the portrait sheet draws it with catPortrait instead
// of dereferencing person().
constexpr int kCat = 34;

const std::vector<int> kPortraits = {0,  1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 14, 15, 16, 17,
                                     18, 20, 21, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 35};
// Index 5 is in the first-form list but not the second, so img8.png gets a black cell there while
// img9.png leaves it transparent.
const std::vector<int> kFigures1 = {3, 5, 6, 8, 11, 15, 16, 17, 24, 35};
const std::vector<int> kFigures2 = {3, 6, 8, 11, 15, 16, 17, 24, 35};
const std::vector<int> kStanding = {0, 1, 2, 4, 7, 12, 14, 18, 20, 21, 23, 25, 26, 27, 29, 30, 31, 32, 33};

// Puts picture n at column n % 6, row n / 6 of a 6 × 6 sheet: with 72-pixel cells, n = 14 lands at
// (144, 144). Indices must stay below 36 to fall on the sheet; unlisted cells keep the background,
// transparent or opaque black.
QImage grid(int cellW, int cellH, const std::vector<int>& indices, bool transparent,
            const std::function<QImage(int)>& draw) {
    QImage sheet = transparent ? blank(cellW * 6, cellH * 6) : opaque(cellW * 6, cellH * 6, Black);
    QPainter p(&sheet);
    for (int n : indices) {
        const int x = (n % 6) * cellW, y = (n / 6) * cellH;
        if (n == kNoPicture)
            p.fillRect(x, y, cellW, cellH, QColor(0, 0, 0));
        else
            p.drawImage(x, y, draw(n));
    }
    return sheet;
}

// Only cells first to count − 1 are drawn and earlier cells stay transparent: image4.png is seven
// 65-pixel cells, the first empty and chickens 1 to 6 after it.
QImage strip(int cell, int count, const std::function<QImage(int)>& draw, int first = 0) {
    QImage sheet = blank(cell * count, cell);
    QPainter p(&sheet);
    for (int n = first; n < count; ++n)
        p.drawImage(n * cell, 0, draw(n));
    return sheet;
}

std::vector<Output> makeOutputs() {
    std::vector<Output> out = {
        {true, "backdrop.png", Format::Png, [] { return backdrop(); }},
        {true, "tiles.png", Format::Png, [] { return tileSheet(); }},
        {true, "grounds.png", Format::Png, [] { return groundVariants(); }},
        {true, "img.png", Format::Png, [] { return portraitSheet(); }},
        {true, "img8.png", Format::Png, [] { return figureSheet(false); }},
        {true, "img9.png", Format::Png, [] { return figureSheet(true); }},
        {true, "standing.png", Format::Png, [] { return standingSheet(); }},
        {true, "image4.png", Format::Png, [] { return strip(65, 7, chickenPicture, 1); }},
        {true, "arm.png", Format::Png, [] { return strip(kIcon, 10, armIcon); }},
        {true, "weapon.png", Format::Png, [] { return weaponIcon(); }},
        {true, "cloud1.png", Format::Png, [] { return cloud(1); }},
        {true, "cloud2.png", Format::Png, [] { return cloud(2); }},
        {true, "cloud3.png", Format::Png, [] { return cloud(3); }},
        {true, "minimise.png", Format::Png, [] { return minimiseIcon(); }},
        {true, "arrow_right.png", Format::Png, [] { return pageArrow(Arrow::Right); }},
        {true, "arrow_left.png", Format::Png, [] { return pageArrow(Arrow::Left); }},
        {true, "arrow_up.png", Format::Png, [] { return pageArrow(Arrow::Up); }},
        {true, "arrow_down.png", Format::Png, [] { return pageArrow(Arrow::Down); }},
        {true, "button_minimise.png", Format::Png, [] { return windowButton(false); }},
        {true, "button_quit.png", Format::Png, [] { return windowButton(true); }},
    };
    // The lambdas capture the loop counter by value, so each closure draws its own stage or
    // pattern when writeAll calls it later.
    for (int stage = 0; stage < kArenaCount; ++stage)
        out.push_back(
            {false, QString::number(stage) + ".bmp", Format::Bmp, [stage] { return arena(stage); }});
    for (int n = 0; n < kPatternCount; ++n)
        out.push_back({false, "W" + QString::number(n) + ".jpg", Format::Jpeg, [n] { return pattern(n); }});
    out.push_back({false, "custom1.gif", Format::Gif, [] { return portrait(*person(kCustomTrainer)); }});
    out.push_back({false, "custom2.gif", Format::Gif, [] { return figure(*person(kCustomTrainer), false); }});
    out.push_back({false, "custom3.gif", Format::Gif, [] { return figure(*person(kCustomTrainer), true); }});
    return out;
}

} // namespace

const std::vector<int>& portraitIndices() {
    return kPortraits;
}
const std::vector<int>& figureIndices(bool secondForm) {
    return secondForm ? kFigures2 : kFigures1;
}
const std::vector<int>& standingIndices() {
    return kStanding;
}

QImage portraitSheet() {
    return grid(72, 72, kPortraits, false,
                [](int n) { return n == kCat ? catPortrait() : portrait(*person(n)); });
}

QImage figureSheet(bool secondForm) {
    return grid(21, 30, figureIndices(secondForm), true,
                [secondForm](int n) { return figure(*person(n), secondForm); });
}

QImage standingSheet() {
    return grid(41, 65, kStanding, true, [](int n) { return standing(*person(n)); });
}

// The function-local static is built on the first call; no picture is drawn until writeAll calls
// each make.
const std::vector<Output>& outputs() {
    static const std::vector<Output> list = makeOutputs();
    return list;
}

// Both folders are created before anything is drawn, and mkpath also succeeds when a folder
// already exists. On a writer failure error holds that writer's message and the loop stops,
// leaving files already written on disk.
bool writeAll(const QString& builtinDir, const QString& graphicsDir, QString& error) {
    for (const QString& dir : {builtinDir, graphicsDir})
        if (!QDir().mkpath(dir)) {
            error = dir + ": cannot create folder";
            return false;
        }
    for (const Output& o : outputs()) {
        const QString path = (o.builtin ? builtinDir : graphicsDir) + "/" + o.name;
        const QImage img = o.make();
        bool ok = false;
        switch (o.format) {
        case Format::Png:
            ok = writePng(img, path, error);
            break;
        case Format::Bmp:
            ok = writeBmp(img, path, error);
            break;
        case Format::Jpeg:
            ok = writeJpeg(img, path, 100, error);
            break;
        case Format::Gif:
            ok = writeGif(img, path, error);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

} // namespace art
