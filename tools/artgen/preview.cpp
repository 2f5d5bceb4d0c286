/*
 * Builds two review images from art files already written to disk: a contact sheet of every
 * picture and a mock world map. contactSheet loads each file through load, which writes the last
 * failure into the shared error string. It hands the pictures to a Sheet that places them in rows
 * under titles, labelling everything with the built-in 3 x 5 font drawn by text. mockMap cuts
 * tiles out of tiles.png by index, lays out two hand-written maps from character keys, and then
 * blits sprites through their masks with AND and OR raster operations.
 */
#include "preview.h"

#include "library.h"
#include "raster.h"
#include "scenes.h"
#include "tiles.h"

#include <QImageReader>
#include <QPainter>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace art {

namespace {

// A 3 x 5 pixel font for the labels, so no system font is needed.
const std::map<char, const char*> kGlyphs = {
    {'0', "###"
          "#.#"
          "#.#"
          "#.#"
          "###"},
    {'1', ".#."
          "##."
          ".#."
          ".#."
          "###"},
    {'2', "###"
          "..#"
          "###"
          "#.."
          "###"},
    {'3', "###"
          "..#"
          ".##"
          "..#"
          "###"},
    {'4', "#.#"
          "#.#"
          "###"
          "..#"
          "..#"},
    {'5', "###"
          "#.."
          "###"
          "..#"
          "###"},
    {'6', "###"
          "#.."
          "###"
          "#.#"
          "###"},
    {'7', "###"
          "..#"
          ".#."
          ".#."
          ".#."},
    {'8', "###"
          "#.#"
          "###"
          "#.#"
          "###"},
    {'9', "###"
          "#.#"
          "###"
          "..#"
          "###"},
    {'A', ".#."
          "#.#"
          "###"
          "#.#"
          "#.#"},
    {'B', "##."
          "#.#"
          "##."
          "#.#"
          "##."},
    {'C', ".##"
          "#.."
          "#.."
          "#.."
          ".##"},
    {'D', "##."
          "#.#"
          "#.#"
          "#.#"
          "##."},
    {'E', "###"
          "#.."
          "##."
          "#.."
          "###"},
    {'F', "###"
          "#.."
          "##."
          "#.."
          "#.."},
    {'G', ".##"
          "#.."
          "#.#"
          "#.#"
          ".##"},
    {'H', "#.#"
          "#.#"
          "###"
          "#.#"
          "#.#"},
    {'I', "###"
          ".#."
          ".#."
          ".#."
          "###"},
    {'J', "..#"
          "..#"
          "..#"
          "#.#"
          ".#."},
    {'K', "#.#"
          "#.#"
          "##."
          "#.#"
          "#.#"},
    {'L', "#.."
          "#.."
          "#.."
          "#.."
          "###"},
    {'M', "#.#"
          "###"
          "###"
          "#.#"
          "#.#"},
    {'N', "##."
          "#.#"
          "#.#"
          "#.#"
          "#.#"},
    {'O', ".#."
          "#.#"
          "#.#"
          "#.#"
          ".#."},
    {'P', "##."
          "#.#"
          "##."
          "#.."
          "#.."},
    {'Q', ".#."
          "#.#"
          "#.#"
          "##."
          ".##"},
    {'R', "##."
          "#.#"
          "##."
          "#.#"
          "#.#"},
    {'S', ".##"
          "#.."
          ".#."
          "..#"
          "##."},
    {'T', "###"
          ".#."
          ".#."
          ".#."
          ".#."},
    {'U', "#.#"
          "#.#"
          "#.#"
          "#.#"
          "###"},
    {'V', "#.#"
          "#.#"
          "#.#"
          "#.#"
          ".#."},
    {'W', "#.#"
          "#.#"
          "###"
          "###"
          "#.#"},
    {'X', "#.#"
          "#.#"
          ".#."
          "#.#"
          "#.#"},
    {'Y', "#.#"
          "#.#"
          ".#."
          ".#."
          ".#."},
    {'Z', "###"
          "..#"
          ".#."
          "#.."
          "###"},
    {'.', "..."
          "..."
          "..."
          "..."
          ".#."},
    {'-', "..."
          "..."
          "###"
          "..."
          "..."},
    {'_', "..."
          "..."
          "..."
          "..."
          "###"},
    {'/', "..#"
          "..#"
          ".#."
          "#.."
          "#.."},
    {'(', ".#."
          "#.."
          "#.."
          "#.."
          ".#."},
    {')', ".#."
          "..#"
          "..#"
          "..#"
          ".#."},
    {':', "..."
          ".#."
          "..."
          ".#."
          "..."},
    {'X', "#.#"
          "#.#"
          ".#."
          "#.#"
          "#.#"},
};

// Draws s upper-cased, turning each lit glyph cell into a scale x scale block. Every character
// advances 4 * scale pixels (three columns plus a gap), so at scale 2 "AB" spans x to x+15.
// Characters without a glyph, such as spaces, draw nothing but still take their advance.
void text(QImage& img, int x, int y, const QString& s, int scale, QRgb colour) {
    for (QChar qc : s.toUpper()) {
        const char c = qc.toLatin1();
        const auto it = kGlyphs.find(c);
        if (it != kGlyphs.end())
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 3; ++i)
                    if (it->second[j * 3 + i] == '#')
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) {
                                const int px = x + i * scale + dx, py = y + j * scale + dy;
                                // Clips per pixel, so labels that run past the sheet or a tile
                                // edge are cut off rather than written outside the image.
                                if (px >= 0 && py >= 0 && px < img.width() && py < img.height())
                                    img.setPixel(px, py, colour);
                            }
        x += 4 * scale;
    }
}

// On failure returns a null image and overwrites error with the path and the reader's message. A
// successful read leaves error untouched, so after many loads it holds only the last failure.
QImage load(const QString& path, QString& error) {
    QImageReader r(path);
    QImage img = r.read();
    if (img.isNull())
        error = path + ": " + r.errorString();
    return img;
}

// Nearest-neighbour doubling keeps pixel-art edges hard instead of blurring them.
QImage x2(const QImage& img) {
    return img.scaled(img.width() * 2, img.height() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Shows transparency as a checkerboard.
QImage onChecks(const QImage& img) {
    // Two dark greys in 4-pixel squares; the painter's default blending lets them show through
    // transparent and partly transparent pixels of img.
    QImage out(img.size(), QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.setPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xff5a5a6a : 0xff4a4a58);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

// Lays pictures left to right under section titles, wrapping at a width.
class Sheet {
public:
    // Starts 12000 pixels tall so rows never need reallocation; finish crops to the height
    // actually used.
    explicit Sheet(int width) : img_(width, 12000, QImage::Format_ARGB32) { img_.fill(0xff2b2b36); }
    // Closing the current row first puts the title at the left margin below earlier pictures. The
    // title is 15 pixels high at scale 3 and gets 22 pixels of room.
    void section(const QString& title) {
        newRow();
        y_ += 8;
        text(img_, 8, y_, title, 3, 0xffffe070);
        y_ += 22;
    }
    void add(const QImage& pic, const QString& label) {
        // Label width is estimated at 8 pixels per character, matching the 4 * scale advance at
        // label scale 2. For example, "IMG 6X6 OF 72" (13 characters, 104 px) widens a 72-pixel
        // picture's slot to 104.
        const int w = std::max(pic.width(), int(label.size()) * 8);
        // Wraps before drawing when the slot plus margin would pass the edge; a picture wider than
        // the sheet still lands alone on a new row.
        if (x_ + w + 8 > img_.width())
            newRow();
        QPainter p(&img_);
        p.drawImage(x_, y_, pic);
        // The painter is ended before text writes pixels directly into the same image.
        p.end();
        text(img_, x_, y_ + pic.height() + 3, label, 2, 0xffd0d0e0);
        // Allows 16 pixels under the tallest picture for its 10-pixel label and a gap.
        rowH_ = std::max(rowH_, pic.height() + 16);
        x_ += w + 12;
    }
    void newRow() {
        // Only a row that received a picture moves y down, so consecutive section or finish calls
        // leave no empty gaps.
        if (x_ > 8)
            y_ += rowH_;
        x_ = 8;
        rowH_ = 0;
    }
    QImage finish() {
        newRow();
        return img_.copy(0, 0, img_.width(), y_ + 8);
    }

private:
    QImage img_;
    int x_ = 8, y_ = 8, rowH_ = 0;
};

// Doubles the tile sheet and steps through it in 72-pixel cells, 16 per row, stamping each index
// from 0 to 239 at the top left of its cell. The black plate is 7 high and digits * 4 + 1 wide, so
// "123" gets a 13 x 7 plate with the text inset by one pixel.
QImage numberedTiles(const QImage& tiles) {
    QImage big = x2(tiles);
    for (int n = 0; n < 240; ++n) {
        const int x = (n % 16) * 72, y = (n / 16) * 72;
        const QString s = QString::number(n);
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < int(s.size()) * 4 + 1; ++i)
                big.setPixel(x + i, y + j, 0xff000000);
        text(big, x + 1, y + 1, s, 1, 0xffffffff);
    }
    return big;
}

} // namespace

// Any failed load leaves a null, invisible picture on the sheet and sets error, and the check at
// the end then returns an empty image instead of the sheet.
QImage contactSheet(const QString& builtinDir, const QString& graphicsDir, QString& error) {
    auto b = [&](const QString& name) { return load(builtinDir + "/" + name, error); };
    auto g = [&](const QString& name) { return load(graphicsDir + "/" + name, error); };
    Sheet sheet(2400);

    sheet.section("ARENAS 0-11.BMP (7 IS ALSO THE TITLE PICTURE)");
    const char* stages[] = {"0 DESERT", "1 ARCTIC", "2 PLAINS", "3 FOREST",     "4 UNDERGROUND", "5 VOLCANO",
                            "6 TOWN",   "7 CASTLE", "8 HILLS",  "9 WASTELANDS", "10 RUINS",      "11 BRIDGE"};
    // stages holds twelve names, so kArenaCount must not exceed twelve or the label index runs
    // past the array.
    for (int s = 0; s < kArenaCount; ++s)
        sheet.add(g(QString::number(s) + ".bmp"), stages[s]);

    sheet.section("PORTRAITS IMG.PNG");
    sheet.add(x2(b("img.png")), "IMG 6X6 OF 72");
    sheet.add(x2(g("custom1.gif")), "CUSTOM1.GIF");
    sheet.add(x2(onChecks(g("custom2.gif"))), "CUSTOM2.GIF");
    sheet.add(x2(onChecks(g("custom3.gif"))), "CUSTOM3.GIF");
    sheet.add(x2(onChecks(b("img8.png"))), "IMG8");
    sheet.add(x2(onChecks(b("img9.png"))), "IMG9");
    sheet.add(x2(onChecks(b("standing.png"))), "STANDING");

    sheet.section("TILES.PNG");
    sheet.add(numberedTiles(b("tiles.png")), "TILES 16X15 OF 36");
    sheet.add(x2(b("grounds.png")), "GROUND DRAWS SNOW SAND GRASS");

    sheet.section("CHICKENS, ICONS, WEATHER, EDITOR");
    sheet.add(x2(onChecks(b("image4.png"))), "IMAGE4 1-6");
    sheet.add(x2(onChecks(b("arm.png"))), "ARM 0-9");
    sheet.add(x2(onChecks(b("weapon.png"))), "WEAPON");
    sheet.add(x2(b("minimise.png")), "MINIMISE");
    for (const char* c : {"cloud1.png", "cloud3.png", "cloud2.png"})
        sheet.add(x2(onChecks(b(c))), QString(c).toUpper());
    for (const char* a : {"arrow_left.png", "arrow_right.png", "arrow_up.png", "arrow_down.png",
                          "button_minimise.png", "button_quit.png"})
        sheet.add(x2(b(a)), QString(a).toUpper());

    sheet.section("BACKGROUND PATTERNS W0-W13.JPG (EACH SHOWN 2X2)");
    // Painting each pattern four times into a 2 x 2 grid makes the seams between repeats visible.
    for (int n = 0; n < kPatternCount; ++n) {
        const QImage w = g("W" + QString::number(n) + ".jpg");
        QImage tiled(w.width() * 2, w.height() * 2, QImage::Format_ARGB32);
        QPainter p(&tiled);
        for (int k = 0; k < 4; ++k)
            p.drawImage((k % 2) * w.width(), (k / 2) * w.height(), w);
        p.end();
        sheet.add(x2(tiled), "W" + QString::number(n));
    }

    sheet.section("BACKDROP.PNG");
    sheet.add(b("backdrop.png"), "400X300");
    const QImage bd = b("backdrop.png");
    // QImage::scaled ignores the aspect ratio by default, so these show the backdrop squeezed to
    // exactly the listed sizes.
    sheet.add(bd.scaled(398, 78), "SPLASH 398X78");
    sheet.add(bd.scaled(193, 161), "MODE MENU 193X161");

    // A non-empty error, whether set by any load above or passed in, discards the whole sheet.
    if (!error.isEmpty())
        return {};
    return sheet.finish();
}

// Tile n is cut from a 16-column grid, so tile 35 comes from column 3, row 2. If tiles.png fails
// to load, the function returns at once with error set.
QImage mockMap(const QString& builtinDir, QString& error) {
    const QImage tiles = load(builtinDir + "/tiles.png", error);
    if (tiles.isNull())
        return {};
    auto tile = [&](int n) { return tiles.copy((n % 16) * kTile, (n / 16) * kTile, kTile, kTile); };
    // Characters missing from the key, and columns beyond the end of a short row, leave the black
    // background.
    struct Layout {
        std::vector<std::string> rows;
        std::map<char, int> key;
    };
    // A little town with a forest and a pond, then the rooms of the town
    // building: an inn, a snack shop and the tournament hall.
    const Layout town{
        {"GGGGGGGGGGGGGGTTTTTT", "GRRRRRRGGRRRRRRMMMMM", "GrrrrrrGGrrrrrrBBBBB", "GwIsdIwGGvVdOvvGGTGG",
         "GGGGPGGGGGGPGGGGGMGG", "PPPPPPPPPPPPPPPPPBGF", "GFFGCCCCCCCGGGGPGGGF", "GFFGCCCfCCCGNGGPGGGF",
         "GGGGCCCCCCCGGGGPGGGF", "GhhhhGGGGGG~~~~b~~GF", "GGGGGGGtGGG~~~~P~~GF", "GGkGGGGtGGGGG~~PG~GF",
         "GGGGGGGGGGGGGGGGPGGF", "SSSSSSSSSSSSSSSSPSSS", "SSSSSSxSSSSSSSSSPSSS"},
        {{'G', 35}, {'T', 37}, {'M', 38}, {'B', 40}, {'R', 29},  {'r', 28}, {'w', 25}, {'I', 24}, {'d', 4},
         {'v', 5},  {'V', 76}, {'O', 79}, {'P', 0},  {'F', 153}, {'C', 1},  {'f', 77}, {'N', 60}, {'h', 39},
         {'t', 26}, {'k', 19}, {'s', 75}, {'S', 16}, {'x', 13},  {'b', 9},  {'~', 3}}};
    const Layout rooms{{"####################", "#WWNWWFWWN#WsssWNWW#", "#b.....p..#qqqqqqqq#",
                        "#bm..r..L.#qqccccqq#", "#....t....#qqqmqqqq#", "#.........#qqqqqqRq#",
                        "####d#######qqd#####", "#WWWWBBWWWWWWNWWWWW#", "#,,,,,,,,,,CCCC,,,S#",
                        "#y,m,,a,m,,CDDC,,,,#", "#,,,,,,,,,,CmmC,,o,#", "#x,,,,,,,,,CCCC,,,u#",
                        "#k,m,,,,,,,,,,,,,,v#", "#,,,,,,,,,,,,,,,,,,#", "####################"},
                       {{'#', 78},  {'W', 61},  {'N', 151}, {'F', 150}, {'.', 14}, {',', 15}, {'c', 62},
                        {'D', 63},  {'B', 64},  {'b', 65},  {'t', 66},  {'x', 80}, {'p', 81}, {'y', 98},
                        {'a', 147}, {'k', 148}, {'s', 149}, {'S', 152}, {'m', 31}, {'o', 36}, {'u', 33},
                        {'v', 34},  {'r', 43},  {'C', 17},  {'q', 18},  {'L', 27}, {'R', 30}, {'d', 4}}};
    // The two 20 x 15 maps are stacked, so the canvas is 30 tiles high: the town covers rows 0-14
    // and the rooms rows 15-29.
    QImage view(20 * kTile, 30 * kTile, QImage::Format_RGB32);
    view.fill(0xff000000);
    QPainter p(&view);
    int top = 0;
    for (const Layout* layout : {&town, &rooms}) {
        // Each layout needs at least 15 rows, because rows is indexed without a bounds check.
        for (int j = 0; j < 15; ++j)
            for (int i = 0; i < 20; ++i) {
                const std::string& row = layout->rows[size_t(j)];
                const auto it = i < int(row.size()) ? layout->key.find(row[size_t(i)]) : layout->key.end();
                if (it != layout->key.end())
                    p.drawImage(i * kTile, (top + j) * kTile, tile(it->second));
            }
        top += 15;
    }
    // Draws tile img through tile mask at cell (i, j), where j counts over the whole stacked
    // canvas.
    auto sprite = [&](int img, int mask, int i, int j) {
        // The game leaves the scene showing wherever the sprite is pure black,
        // since the chickens' masks are shared by all six types.
        QImage m = tile(mask).convertToFormat(QImage::Format_RGB32);
        const QImage s = tile(img).convertToFormat(QImage::Format_RGB32);
        // Under black sprite pixels the mask turns white, so AND keeps the scene there and OR with
        // black adds nothing, leaving those pixels as scene.
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                if ((s.pixel(x, y) & 0xffffff) == 0)
                    m.setPixel(x, y, 0xffffffff);
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(i * kTile, j * kTile, m);
        p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        p.drawImage(i * kTile, j * kTile, tile(img));
        // Restores normal blending so later draws are not raster operations.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    };
    // Every trainer block in a different pose, the wild chickens, and Frank
    // as the hero in the window's hero cell.
    const auto& frames = trainerFrames();
    for (size_t k = 0; k < trainerBlocks().size(); ++k) {
        const TrainerBlock& b = trainerBlocks()[k];
        // Block k uses frame k + 1, wrapped by the frame count, so neighbouring blocks show
        // different poses; blocks sit every other column from column 2 on row 8.
        const WalkFrame& f = frames[(k + 1) % frames.size()];
        sprite(b.start + f.sprite, b.start + f.mask, 2 + int(k) * 2, 8);
    }
    const auto& cf = chickenFrames();
    for (const ChickenBlock& c : chickenBlocks()) {
        // The chicken's type picks both its frame (wrapped by the frame count) and its column, 4 +
        // 2 * type on row 13. The frame's mask index is used as it is, without the chicken's base
        // offset.
        const WalkFrame& f = cf[size_t(c.type % cf.size())];
        sprite(kChickenSprites + c.base + f.sprite, f.mask, 4 + c.type * 2, 13);
    }
    sprite(223 + 5, 223 + 6, 10, 7);
    sprite(223 + 1, 223 + 2, 5, 15 + 10);
    p.end();
    return x2(view);
}

} // namespace art
