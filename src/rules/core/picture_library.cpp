/*
 * Keeps every picture the game draws, stored under a key of group times 1000 plus entry number.
 * The built-in sheets are cut into their entries once, on first request or on a background thread.
 * A once flag guards that cutting, so image, extra and replace all wait for it to finish. Pixmaps
 * are converted lazily and cached. Replaceable arenas, patterns and custom figures are read from
 * files under size limits, reduced to a colour table where they fit, and swapped in over the
 * built-ins. The backdrop is read at construction and refitted to any box size on request.
 */
#include "rules/core/picture_library.h"

#include "rules/core/game_context.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "platform/data_file.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// A replaceable picture is shown at most 800 x 600; these leave room for any sensible replacement.
constexpr qint64 kMaxPictureFileSize = 8 * 1024 * 1024;
// Passed to QImageReader::setAllocationLimit, which counts in megabytes.
constexpr int kMaxPictureMegabytes = 32;

// A picture as it is kept: one of few colours (the arenas are drawn in flat bands) with a colour table, a
// quarter of the memory for the same pixels; any other as 32-bit colour.
QImage compact(const QImage& picture) {
    // A picture with transparency keeps it in premultiplied 32-bit form and is never indexed.
    if (picture.hasAlphaChannel()) {
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (picture.format() == QImage::Format_Indexed8) {
        return picture; // a file with its own colour table (the shipped arenas) is kept as it is
    }
    // Each pixel gets the index of its colour in a table built in order of first appearance. A
    // 257th distinct colour abandons the table and returns the 32-bit copy instead.
    QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    QRgb last = 0;
    int lastIndex = -1;
    const int width = rgb.width();
    const int height = rgb.height();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Flat bands: a colour mostly repeats the one before it.
            if (in[x] != last || lastIndex < 0) {
                last = in[x];
                // A linear search of up to 256 entries, paid only when the colour changes from the
                // previous pixel.
                lastIndex = static_cast<int>(table.indexOf(last));
                if (lastIndex < 0) {
                    if (table.size() == 256) {
                        return rgb;
                    }
                    lastIndex = static_cast<int>(table.size());
                    table.push_back(last);
                }
            }
            out[x] = static_cast<uchar>(lastIndex);
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

// Expands inclusive ranges: {{0, 2}, {5, 5}} gives 0, 1, 2, 5.
std::vector<int> span(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> out;
    for (auto [a, b] : ranges) {
        for (int i = a; i <= b; ++i) {
            out.push_back(i);
        }
    }
    return out;
}

// Function-local statics are built once, on the first call, with thread-safe initialisation. This
// lets the background cutter and the GUI thread both call it.
const std::vector<int>& entryList(PicGroup group) {
    // Gaps in these lists are entry numbers that holds() reports as absent: Tiles has no 154 and
    // no 171 to 174.
    static const std::vector<int> tiles = span({{0, 153}, {155, 170}, {175, 238}});
    static const std::vector<int> patterns = span({{0, 13}});
    static const std::vector<int> battle = span({{0, 11}});
    static const std::vector<int> img = span({{0, 8}, {11, 12}, {14, 18}, {20, 21}, {23, 27}, {29, 35}});
    static const std::vector<int> img8{3, 5, 6, 8, 11, 15, 16, 17, 24, 35};
    static const std::vector<int> img9{3, 6, 8, 11, 15, 16, 17, 24, 35};
    static const std::vector<int> image4 = span({{1, 6}});
    static const std::vector<int> arm = span({{0, 9}});
    static const std::vector<int> weapon{0};
    static const std::vector<int> standing{0,  1,  2,  4,  7,  12, 14, 18, 20, 21,
                                           23, 25, 26, 27, 29, 30, 31, 32, 33};
    switch (group) {
    case PicGroup::Tiles:
        return tiles;
    case PicGroup::tile:
        return patterns;
    case PicGroup::battle:
        return battle;
    case PicGroup::img:
        return img;
    case PicGroup::img8:
        return img8;
    case PicGroup::img9:
        return img9;
    case PicGroup::Image4:
        return image4;
    case PicGroup::arm:
        return arm;
    case PicGroup::weapon:
        return weapon;
    case PicGroup::standing:
        return standing;
    }
    // Reached only for a value outside the enumerators.
    return weapon;
}

struct SheetLayout {
    const char* file;
    int columns; // cells per row; entry n sits at (n % columns, n / columns)
};

// tile and battle have no built-in sheet; they are filled only by loadReplaceable, and cutSheets
// never asks for them.
SheetLayout sheetFor(PicGroup group) {
    switch (group) {
    case PicGroup::Tiles:
        return {":/art/tiles.png", 16};
    case PicGroup::img:
        return {":/art/img.png", 6};
    case PicGroup::img8:
        return {":/art/img8.png", 6};
    case PicGroup::img9:
        return {":/art/img9.png", 6};
    case PicGroup::Image4:
        return {":/art/image4.png", 7};
    case PicGroup::arm:
        return {":/art/arm.png", 10};
    case PicGroup::weapon:
        return {":/art/weapon.png", 1};
    case PicGroup::standing:
        return {":/art/standing.png", 6};
    case PicGroup::tile:
    case PicGroup::battle:
        break;
    }
    return {nullptr, 0};
}

// Entries that exist in the group but hold no picture.
bool holdsNoPicture(PicGroup group, int n) {
    return n == 5 && (group == PicGroup::img || group == PicGroup::img8);
}

// Shared empty results, so a lookup that misses can still return a reference that outlives the
// call.
const QImage& nullImage() {
    static const QImage empty;
    return empty;
}
const QPixmap& nullPixmap() {
    static const QPixmap empty;
    return empty;
}

// Where pixel d of a box `to` long comes from in a picture `from` long. Smaller: its first half from the
// picture's start, the rest from its end. Larger: half the picture from each end, and between them the
// picture's middle half over again.
int FitSource(int d, int to, int from) {
    if (to <= from) {
        return d < to / 2 ? d : from - (to - d);
    }
    const int head = from / 2;
    const int tail = from - head;
    if (d < head) {
        return d;
    }
    if (d >= to - tail) {
        return from - (to - d);
    }
    return from / 4 + (d - head) % std::max(1, from / 2);
}
} // namespace

QImage FitBackdrop(const QImage& backdrop, QSize box) {
    if (backdrop.isNull() || box.isEmpty()) {
        return {};
    }
    // Converting to RGB32 gives four bytes per pixel, so a scan line can be read as QRgb values.
    const QImage source = backdrop.convertToFormat(QImage::Format_RGB32);
    QImage fitted(box, QImage::Format_RGB32);
    // Source columns are the same on every row, so they are worked out once.
    std::vector<int> columns(static_cast<std::size_t>(box.width()));
    for (int x = 0; x < box.width(); ++x) {
        columns[static_cast<std::size_t>(x)] = FitSource(x, box.width(), source.width());
    }
    for (int y = 0; y < box.height(); ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(source.constScanLine(FitSource(y, box.height(), source.height())));
        auto* to = reinterpret_cast<QRgb*>(fitted.scanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            to[x] = from[columns[static_cast<std::size_t>(x)]];
        }
    }
    return fitted;
}

std::span<const int> PictureLibrary::entries(PicGroup group) {
    return entryList(group);
}

// Linear search; numbers in a gap report false, such as img 9 or 10.
bool PictureLibrary::holds(PicGroup group, int n) {
    for (int e : entryList(group)) {
        if (e == n) {
            return true;
        }
    }
    return false;
}

QSize PictureLibrary::entrySize(PicGroup group) {
    switch (group) {
    case PicGroup::Tiles:
        return {36, 36};
    case PicGroup::tile:
        return {48, 48};
    case PicGroup::battle:
    case PicGroup::Image4:
        return {65, 65};
    case PicGroup::img:
        return {72, 72};
    case PicGroup::img8:
    case PicGroup::img9:
        return {21, 30};
    case PicGroup::arm:
    case PicGroup::weapon:
        return {17, 17};
    case PicGroup::standing:
        return {41, 65};
    }
    return {};
}

PictureLibrary::PictureLibrary() {
    // Read as the PNG it is: probing for its format would load every image plug-in before the splash.
    QImageReader reader(QStringLiteral(":/art/backdrop.png"), "png");
    reader.setAutoDetectImageFormat(false);
    backdrop_ = reader.read();
}

PictureLibrary::~PictureLibrary() {
    // A cutter still running is joined, so it cannot touch members after they are destroyed. A
    // std::thread destroyed while joinable would end the program.
    if (cutter_.joinable()) {
        cutter_.join();
    }
}

void PictureLibrary::cutInBackground() {
    // A finished thread stays joinable until the destructor joins it, so at most one cutter is
    // ever started.
    if (!cutter_.joinable()) {
        cutter_ = std::thread([this] { loadBuiltIn(); });
    }
}

void PictureLibrary::loadBuiltIn() const {
    // call_once makes every caller block until the single cut finishes; this is how a picture
    // asked for early waits for the background thread.
    std::call_once(builtInOnce_, [this] { cutSheets(); });
}

void PictureLibrary::cutSheets() const {
    for (PicGroup group : {PicGroup::Tiles, PicGroup::img, PicGroup::img8, PicGroup::img9, PicGroup::Image4,
                           PicGroup::arm, PicGroup::weapon, PicGroup::standing}) {
        const SheetLayout layout = sheetFor(group);
        const QImage sheet(QString::fromLatin1(layout.file));
        const QSize size = entrySize(group);
        for (int n : entryList(group)) {
            // A missing sheet or a blank entry still gets a null image under its key, so lookups
            // find the entry present but empty.
            if (holdsNoPicture(group, n) || sheet.isNull()) {
                images_.insert(key(group, n), QImage());
                continue;
            }
            // With img's 6 columns of 72 x 72 cells, entry 14 is cut from (144, 144).
            const QRect cell((n % layout.columns) * size.width(), (n / layout.columns) * size.height(),
                             size.width(), size.height());
            images_.insert(key(group, n), sheet.copy(cell));
        }
    }
    for (const char* name : {"cloud1", "cloud2", "cloud3", "minimise", "arrow_right", "arrow_left",
                             "arrow_up", "arrow_down", "button_minimise", "button_quit", "grounds"}) {
        extras_.insert(QString::fromLatin1(name),
                       QImage(QStringLiteral(":/art/%1.png").arg(QLatin1String(name))));
    }
}

const QImage& PictureLibrary::image(PicGroup group, int n) const {
    loadBuiltIn();
    const auto it = images_.constFind(key(group, n));
    // A key never inserted gives the shared null image.
    return it == images_.constEnd() ? nullImage() : *it;
}

const QPixmap& PictureLibrary::pixmap(PicGroup group, int n) const {
    const int k = key(group, n);
    auto it = pixmaps_.find(k);
    // Each key is converted once; later calls return the cached pixmap.
    if (it == pixmaps_.end()) {
        const QImage& source = image(group, n);
        if (source.isNull()) {
            return nullPixmap();
        }
        if (group == PicGroup::battle) {
            // An arena is 1.15 MB as a pixmap and a screen shows one at a time; a label showing one keeps
            // its own copy, so only the latest stays here.
            pixmaps_.removeIf([](const auto& entry) { return entry.key() / 1000 == int(PicGroup::battle); });
        }
        it = pixmaps_.insert(k, QPixmap::fromImage(source));
    }
    return *it;
}

void PictureLibrary::replace(PicGroup group, int n, const QImage& picture) {
    loadBuiltIn();
    images_.insert(key(group, n), picture);
    // The cached pixmap is dropped so the next pixmap() call converts the new picture.
    pixmaps_.remove(key(group, n));
}

const QPixmap& PictureLibrary::backdropPixmap() const {
    // Converted on the first request and kept afterwards.
    if (backdropPixmap_.isNull() && !backdrop_.isNull()) {
        backdropPixmap_ = QPixmap::fromImage(backdrop_);
    }
    return backdropPixmap_;
}

const QPixmap& PictureLibrary::backdropPixmap(QSize box) const {
    // An empty box, or one the backdrop's own size, uses the plain backdrop without refitting.
    if (backdrop_.isNull() || box.isEmpty() || box == backdrop_.size()) {
        return backdropPixmap();
    }
    // operator[] inserts a null pixmap for a new size, which the check below fills; each distinct
    // box size stays cached.
    auto& fitted = fittedBackdrops_[qMakePair(box.width(), box.height())];
    if (fitted.isNull()) {
        fitted = QPixmap::fromImage(FitBackdrop(backdrop_, box));
    }
    return fitted;
}

const QImage& PictureLibrary::extra(const QString& name) const {
    loadBuiltIn();
    const auto it = extras_.constFind(name);
    return it == extras_.constEnd() ? nullImage() : *it;
}

// The 26 files are read in order. The first file that is missing, unreadable or undecodable stops
// the loading, and its message is returned; files read before it stay swapped in.
QString PictureLibrary::loadReplaceable(const Folders& folders, const std::function<void()>& doEvents) {
    struct Replaceable {
        QString file;
        PicGroup group;
        int n;
        bool numbered; // events run before each numbered file, so the splash keeps painting
    };
    std::vector<Replaceable> files;
    for (int n = 0; n <= 11; ++n) {
        files.push_back({QStringLiteral("graphics/%1.bmp").arg(n), PicGroup::battle, n, true});
    }
    for (int n = 0; n <= 13; ++n) {
        files.push_back({QStringLiteral("graphics/W%1.jpg").arg(n), PicGroup::tile, n, true});
    }
    files.push_back({QStringLiteral("graphics/custom1.gif"), PicGroup::img, 3, false});
    files.push_back({QStringLiteral("graphics/custom2.gif"), PicGroup::img8, 3, false});
    files.push_back({QStringLiteral("graphics/custom3.gif"), PicGroup::img9, 3, false});

    for (const Replaceable& r : files) {
        // Only the arena and pattern files run events first; the custom figures follow without
        // them.
        if (doEvents && r.numbered) {
            doEvents();
        }
        // Existence is checked separately so that a missing file gets its own message.
        const QString path = folders.find(r.file);
        if (!QFile::exists(path)) {
            return QStringLiteral("File not found: %1").arg(r.file);
        }
        QString why;
        std::optional<QByteArray> bytes = ReadDataFile(path, kMaxPictureFileSize, &why);
        if (!bytes) {
            return QStringLiteral("%1 (%2)").arg(why, r.file);
        }
        QBuffer buffer(&*bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // A small file can still claim a huge picture; none of the game's is near this when decoded.
        reader.setAllocationLimit(kMaxPictureMegabytes);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            return QStringLiteral("%1 (%2)").arg(reader.errorString(), r.file);
        }
        // compact runs before replace, so a flat-coloured arena is stored indexed.
        replace(r.group, r.n, compact(picture));
    }
    return QString();
}

const PictureLibrary& PicturesOf(const GameContext& ctx) {
    // The fallback is a function-local static built on first use, and it never receives
    // replaceable pictures.
    if (ctx.pictures) {
        return *ctx.pictures;
    }
    static const PictureLibrary builtIn;
    return builtIn;
}
