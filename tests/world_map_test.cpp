/*
 * Checks the world map rules. The map is a 40 × 30 torus with 1-based wrapping coordinates, stored
 * in a text map file of 1200 numbers written column by column and loaded per area. The file also
 * covers the random wild-area generator, the trainer and chicken sprite index tables, the wrapping
 * view window and its renderer, the framed background and the drifting clouds. TestGame supplies a
 * temporary program folder and a scripted random source: push queues results, and draws records
 * each request's low and count, so tests can demand exact draw sequences. Renderer tests swap
 * solid-colour pictures into a PictureLibrary and probe pixels of 36-pixel cells.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <random>

#include "rules/core/picture_library.h"
#include "rules/world/map_area.h"
#include "rules/world/map_file.h"
#include "rules/world/map_generator.h"
#include "rules/world/map_sprites.h"
#include "rules/world/map_tables.h"
#include "rules/world/map_view.h"
#include "rules/world/weather.h"
#include "support/test_game.h"

namespace {
// A map whose every cell differs from its neighbours, so a shifted or transposed read shows.
MapTiles numberedMap() {
    // (x*7 + y*3) % 153 keeps every value in 0..152. A step right adds 7 and a step down adds 3,
    // so a transposed read differs: (1,1) is 10, (2,1) is 17 and (1,2) is 13.
    MapTiles map{};
    for (int x = 1; x <= kMapWidth; ++x) {
        for (int y = 1; y <= kMapHeight; ++y) {
            SetTile(map, x, y, static_cast<byte_t>((x * 7 + y * 3) % 153));
        }
    }
    return map;
}

// Emits the numbers in file order, column by column (x outer, y inner), with the separator only
// between numbers and none before the first or after the last.
QByteArray joined(const MapTiles& map, const QByteArray& separator) {
    QByteArray out;
    for (int x = 1; x <= kMapWidth; ++x) {
        for (int y = 1; y <= kMapHeight; ++y) {
            if (!out.isEmpty()) {
                out += separator;
            }
            out += QByteArray::number(TileAt(map, x, y));
        }
    }
    return out;
}

} // namespace

// WrapColumn brings any integer into 1..40 and WrapRow into 1..30, with 0 becoming the last index:
// -9 becomes 31 and -6 becomes 24. SetTile wraps as well. In memory the tiles are row-major at
// (x-1)+(y-1)*40, even though the file runs column by column.
TEST(MapTorus, WrapsAnyColumnAndRow) {
    EXPECT_EQ(WrapColumn(0), 40);
    EXPECT_EQ(WrapColumn(41), 1);
    EXPECT_EQ(WrapColumn(-9), 31);
    EXPECT_EQ(WrapColumn(40), 40);
    EXPECT_EQ(WrapRow(0), 30);
    EXPECT_EQ(WrapRow(31), 1);
    EXPECT_EQ(WrapRow(-6), 24);
    MapTiles map{};
    SetTile(map, 41, 0, 9); // wraps to (1, 30)
    EXPECT_EQ(map[static_cast<std::size_t>((1 - 1) + (30 - 1) * 40)], 9);
    EXPECT_EQ(TileAt(map, 1, 30), 9);
}

// Any run of commas, blanks, tabs, CR and LF counts as one separator. Separators before the first
// number or after the last are ignored, and a final line break is optional.
TEST(MapFileReader, AcceptsEveryMixOfSeparators) {
    const MapTiles expected = numberedMap();
    const struct {
        const char* name;
        QByteArray text;
    } forms[] = {
        {"one per line, CR LF", joined(expected, "\r\n") + "\r\n"},
        {"one per line, LF only", joined(expected, "\n")},
        {"commas on one line", joined(expected, ",")},
        {"blanks", joined(expected, "   ")},
        {"comma, blank and blank lines", joined(expected, " ,\r\n\r\n\t")},
        {"leading and trailing blanks", "  \r\n" + joined(expected, ", ") + " \r\n\r\n"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        QString error;
        const auto map = ParseMap(form.text, &error);
        ASSERT_TRUE(map.has_value()) << error.toStdString();
        EXPECT_EQ(*map, expected);
    }
}

// A refused file gives nullopt and an error that states either how many of the 1200 numbers were
// read, or the 1-based index of the first bad number with its column and row. Number 2 is column
// 1, row 2, because the file runs down each column first. Values outside 0..255, signs and
// fractions are refused.
TEST(MapFileReader, RefusesShortAndBadFilesWithAReason) {
    const MapTiles map = numberedMap();
    QByteArray lines = joined(map, "\r\n");
    const struct {
        const char* name;
        QByteArray text;
        const char* reason;
    } cases[] = {
        {"empty", "", "holds 0 of the 1200"},
        {"one number short", lines.left(lines.lastIndexOf("\r\n")), "holds 1199 of the 1200"},
        {"a word", "5\r\nabc\r\n" + lines, "number 2 (column 1, row 2)"},
        {"above 255", "256\r\n" + lines, "number 1 (column 1, row 1)"},
        {"negative", "-1\r\n" + lines, "number 1"},
        {"fraction", "3.5\r\n" + lines, "number 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(ParseMap(c.text, &error).has_value());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(MapFileWriter, WritesTheEditorsFormColumnByColumn) {
    const MapTiles map = numberedMap();
    const QByteArray bytes = SerializeMap(map);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 1201); // 1200 lines and nothing after the last CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    for (int n = 0; n < 1200; ++n) {
        const int x = n / 30 + 1;
        const int y = n % 30 + 1;
        ASSERT_EQ(lines[n], QByteArray::number(TileAt(map, x, y)) + "\r") << "line " << n;
    }
    // Reading the written bytes back must give the same map.
    EXPECT_EQ(ParseMap(bytes), map);
}

// Saving over an existing file replaces its whole content. A save into a folder that does not
// exist fails with a "could not be saved" message and creates no file.
TEST(MapFileWriter, SavesWholeFilesAndReportsAFailedSave) {
    TestGame game;
    const QString path = game.file("7.map");
    const MapTiles first = numberedMap();
    MapTiles second{};
    second.fill(78);
    ASSERT_TRUE(WriteMapFile(path, first));
    ASSERT_TRUE(WriteMapFile(path, second));
    EXPECT_EQ(ReadFileBytes(path), SerializeMap(second));
    EXPECT_TRUE(QDir(game.ctx.programDir).entryList(QDir::Files) == QStringList{"7.map"})
        << "no temporary file is left behind";

    QString error;
    EXPECT_FALSE(WriteMapFile(game.file("missing/0.map"), first, &error));
    EXPECT_TRUE(error.contains("could not be saved")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(game.file("missing/0.map")));
}

// Town loads 0.map into s.MapTiles, and GroundFloor reads 7.map. Every failure returns ok false
// with a message naming the file and the reason, and leaves the current map untouched: an empty
// file, a short file, a tile with no picture or a missing file. Areas 9, 100 and 255 report ok and
// leave the map as it is. None of these loads draws a random number.
TEST(LoadArea, ReadsTheFileAreasAndKeepsTheMapOnAnyFailure) {
    TestGame game;
    GameState& s = game.state();
    const MapTiles town = numberedMap();
    ASSERT_TRUE(WriteMapFile(game.file("0.map"), town));
    s.AreaId = Area::Town;
    ASSERT_TRUE(LoadArea(s, AppDir(game.ctx), game.random).ok);
    EXPECT_EQ(s.MapTiles, town);

    QByteArray withoutPicture = SerializeMap(town);
    // Overwrites the first number (column 1, row 1) with 154 and keeps the other 1199 lines.
    withoutPicture.replace(0, withoutPicture.indexOf('\r'), "154");
    // 25 lines holding "1" make a file with only 25 of the 1200 numbers.
    const QByteArray bad[] = {"", QByteArray("1\r\n").repeated(25), withoutPicture};
    const char* reasons[] = {"holds 0 of", "holds 25 of", "without a picture"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(reasons[k]);
        ASSERT_TRUE(WriteFileBytes(game.file("7.map"), bad[k]));
        s.AreaId = Area::GroundFloor;
        const AreaLoad load = LoadArea(s, AppDir(game.ctx), game.random);
        EXPECT_FALSE(load.ok);
        EXPECT_TRUE(load.message.contains(reasons[k])) << load.message.toStdString();
        EXPECT_TRUE(load.message.contains("7.map"));
        EXPECT_EQ(s.MapTiles, town) << "nothing of a bad file reaches the map";
    }

    s.AreaId = Area::UpperFloor; // no 8.map in the folder
    const AreaLoad missing = LoadArea(s, AppDir(game.ctx), game.random);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.contains("could not be opened")) << missing.message.toStdString();
    EXPECT_EQ(s.MapTiles, town);

    for (int area : {9, 100, 255}) {
        s.AreaId = static_cast<byte_t>(area);
        EXPECT_TRUE(LoadArea(s, AppDir(game.ctx), game.random).ok);
        EXPECT_EQ(s.MapTiles, town) << "area " << area << " leaves the map unchanged";
    }
    EXPECT_TRUE(game.random.draws().empty());
}

// Desert makes 80 draws in 1..27, one per column in each of two passes. Each draw puts cactus tile
// 13 at that row on a fill of 16. Column 26 draws 27 in both passes, so it holds a single cactus.
TEST(WildAreaGenerator, FollowsEachRecipeDrawForDraw) {
    TestGame game;
    // Desert: two passes over the 40 columns, each a row 1..27 for a cactus.
    MapTiles map{};
    for (int pass = 0; pass < 2; ++pass) {
        for (int x = 1; x <= 40; ++x) {
            game.random.push(pass == 0 ? (x % 27) + 1 : 27);
        }
    }
    GenerateWildArea(map, Area::Desert, game.random);
    EXPECT_EQ(game.random.remaining(), 0u);
    for (const auto& d : game.random.draws()) {
        ASSERT_EQ(d.low, 1);
        ASSERT_EQ(d.count, 27);
    }
    for (int x = 1; x <= 40; ++x) {
        for (int y = 1; y <= 30; ++y) {
            const bool cactus = y == (x % 27) + 1 || y == 27;
            ASSERT_EQ(TileAt(map, x, y), cactus ? 13 : 16) << x << "," << y;
        }
    }

    // Caves: three scatters over rows 1..30, then one column of three rocks per column.
    TestGame caves;
    // Caves first makes 120 draws in 1..30 (three scatters over 40 columns). All of them are 30
    // here, so row 30 is rock in every column. Then come 40 draws in 1..27 for the top of each
    // three-rock column.
    for (int k = 0; k < 120; ++k) {
        caves.random.push(30);
    }
    for (int x = 1; x <= 40; ++x) {
        caves.random.push(x <= 27 ? x : 1);
    }
    // The map still holds the desert, so the pure 6/32 result also shows the generator overwrites
    // every cell.
    GenerateWildArea(map, Area::Caves, caves.random);
    EXPECT_EQ(caves.random.remaining(), 0u);
    EXPECT_EQ(caves.random.draws()[119].count, 30);
    EXPECT_EQ(caves.random.draws()[120].count, 27);
    for (int x = 1; x <= 40; ++x) {
        const int top = x <= 27 ? x : 1;
        for (int y = 1; y <= 30; ++y) {
            const bool rock = y == 30 || (y >= top && y <= top + 2);
            ASSERT_EQ(TileAt(map, x, y), rock ? 6 : 32) << x << "," << y;
        }
    }
}

// Each row of the table gives an area's fill and obstacle tiles, how many scattered obstacles one
// column can get, the last row they may fall in, and whether a three-tile column is added. Sixty
// seeds per area are tried, on a map pre-filled with 200, so any cell left unwritten fails.
TEST(WildAreaGenerator, EveryAreaKeepsItsTilesCountsAndRowsOverManySeeds) {
    struct Expect {
        byte_t area, fill, obstacle;
        int maxPerColumn;   // scattered obstacles a column can hold
        int lastScatterRow; // scattered obstacles lie in rows 1..this
        bool columns;       // one column of three per map column
    };
    const Expect expects[] = {
        {Area::Desert, 16, 13, 2, 27, false}, {Area::Arctic, 2, 22, 3, 27, false},
        {Area::Plains, 35, 26, 1, 27, false}, {Area::Forest, 35, 0, 0, 0, true},
        {Area::Caves, 32, 6, 3, 30, true},    {Area::Volcano, 42, 6, 3, 30, true},
    };
    for (const Expect& e : expects) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << "area " << int(e.area) << " seed " << seed);
            // Mixing the seed with the area gives every area and seed its own stream.
            SeededRandom random(seed * 7919u + e.area);
            MapTiles map{};
            map.fill(200);
            GenerateWildArea(map, e.area, random);
            for (int x = 1; x <= 40; ++x) {
                int obstacles = 0;
                int columnTop = 0;
                for (int y = 1; y <= 30; ++y) {
                    const int tile = TileAt(map, x, y);
                    // In Forest every non-fill cell must be one of the column tiles 37, 38 and 40;
                    // columnTop notes the row of 37.
                    if (e.area == Area::Forest && tile != e.fill) {
                        ASSERT_TRUE(tile == 37 || tile == 38 || tile == 40);
                        if (tile == 37) {
                            columnTop = y;
                        }
                        continue;
                    }
                    if (tile == e.fill) {
                        continue;
                    }
                    ASSERT_EQ(tile, e.obstacle) << "column " << x << " row " << y;
                    ++obstacles;
                    if (!e.columns) {
                        ASSERT_LE(y, e.lastScatterRow);
                    }
                }
                if (e.area == Area::Forest) {
                    ASSERT_GE(columnTop, 1);
                    ASSERT_LE(columnTop, 27);
                    EXPECT_EQ(TileAt(map, x, columnTop + 1), 38);
                    EXPECT_EQ(TileAt(map, x, columnTop + 2), 40);
                } else if (e.columns) {
                    // The column of three adds 3 rocks, overlapping at most all scattered ones.
                    ASSERT_GE(obstacles, 3);
                    ASSERT_LE(obstacles, 3 + e.maxPerColumn);
                } else {
                    // Scattered draws may land on the same row, so a column holds between 1 and
                    // maxPerColumn obstacles.
                    ASSERT_GE(obstacles, 1);
                    ASSERT_LE(obstacles, e.maxPerColumn);
                }
            }
        }
    }
}

// Areas without a recipe (0, 7, 8, 9, 255) return without touching the map or drawing a number.
TEST(WildAreaGenerator, OtherAreasAreNotGenerated) {
    TestGame game;
    MapTiles map = numberedMap();
    for (int area : {0, 7, 8, 9, 255}) {
        GenerateWildArea(map, area, game.random);
    }
    EXPECT_EQ(map, numberedMap());
    EXPECT_TRUE(game.random.draws().empty());
}

// Pictures not in the table, such as 17, 3 and 0, start at 82, like 15. HeroSprite adds the frame
// offsets to the block start: picture 16 facing down at step 0 gives 223+5 = 228 and 223+6 = 229.
TEST(MapSprites, TrainerBlocksAndTheFallbackBlock) {
    const struct {
        int pic, start;
    } blocks[] = {{6, 44},   {15, 82},  {11, 155}, {24, 175}, {8, 191},
                  {35, 207}, {16, 223}, {17, 82},  {3, 82},   {0, 82}};
    for (const auto& b : blocks) {
        EXPECT_EQ(TrainerBlockStart(b.pic), b.start) << "trainer " << b.pic;
    }
    // Facing 0 left, 1 up, 2 right, 3 down, by step.
    const SpritePair frames[4][2] = {
        {{13, 14}, {12, 15}}, {{1, 2}, {0, 3}}, {{8, 11}, {9, 10}}, {{5, 6}, {4, 7}}};
    for (int facing = 0; facing < 4; ++facing) {
        for (int step = 0; step < 2; ++step) {
            const auto pair = HeroSprite(16, facing, step);
            ASSERT_TRUE(pair.has_value());
            EXPECT_EQ(*pair,
                      (SpritePair{223 + frames[facing][step].sprite, 223 + frames[facing][step].mask}));
        }
    }
    EXPECT_FALSE(HeroSprite(16, 4, 0).has_value()) << "nothing is drawn for a facing outside 0..3";
    EXPECT_FALSE(HeroSprite(16, 255, 1).has_value());
}

// The sprite is 99 plus the type's base plus the frame offset, while the mask is the frame's
// shared index with no type offset. Type 1 facing left at step 0 gives 99+16+2 = 117 with mask 67.
// Types outside 1..6 and facings outside 0..3 give nullopt.
TEST(MapSprites, WildChickenFramesByTypeFacingAndStep) {
    const int base[] = {16, 0, 8, 24, 32, 40};
    const SpritePair frames[4][2] = {
        {{2, 67}, {3, 68}}, {{6, 71}, {7, 72}}, {{5, 73}, {4, 74}}, {{0, 69}, {1, 70}}};
    for (int type = 1; type <= 6; ++type) {
        for (int facing = 0; facing < 4; ++facing) {
            for (int step = 0; step < 2; ++step) {
                const auto pair = WildChickenSprite(type, facing, step);
                ASSERT_TRUE(pair.has_value());
                EXPECT_EQ(*pair, (SpritePair{99 + base[type - 1] + frames[facing][step].sprite,
                                             frames[facing][step].mask}));
            }
        }
    }
    EXPECT_FALSE(WildChickenSprite(0, 0, 0).has_value());
    EXPECT_FALSE(WildChickenSprite(7, 0, 0).has_value());
    EXPECT_FALSE(WildChickenSprite(1, 4, 0).has_value());
}

// The hero sits 10 columns and 7 rows into the window. From (40,30), window cell (19,14) is column
// 40-10+19 = 49, which wraps to 9, and row 30-7+14 = 37, which wraps to 7.
TEST(MapView, WindowAroundTheCornerWraps) {
    // With the hero at (1, 1): columns 31..40 then 1..10, rows 24..30 then 1..8.
    for (int i = 0; i < kViewColumns; ++i) {
        EXPECT_EQ(ViewCell(1, 1, i, 0).x, i < 10 ? 31 + i : i - 9);
    }
    for (int j = 0; j < kViewRows; ++j) {
        EXPECT_EQ(ViewCell(1, 1, 0, j).y, j < 7 ? 24 + j : j - 6);
    }
    EXPECT_EQ(ViewCell(40, 30, 19, 14), (MapCell{9, 7}));
    EXPECT_EQ(ViewCell(20, 15, kHeroViewColumn, kHeroViewRow), (MapCell{20, 15}));
}

namespace {
constexpr QRgb kGreen = 0xff00a000;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;

// A full 36 × 36 cell picture in one colour.
QImage solid(QRgb colour) {
    QImage img(36, 36, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}
// A 12 x 12 figure in the middle of the cell: sprite black around it, mask white around and black under it.
QImage figure(QRgb colour, bool mask) {
    // Pixels 12..23 in each direction form the figure; the rest of the cell keeps the background.
    QImage img = solid(mask ? 0xffffffff : 0xff000000);
    for (int y = 12; y < 24; ++y) {
        for (int x = 12; x < 24; ++x) {
            img.setPixel(x, y, mask ? 0xff000000 : colour);
        }
    }
    return img;
}

// Grass tile 35 fills the map and tile 1 is blue. The hero stands at (20,15) facing down at step 0
// with picture 16, which gives tiles 228 and 229. The chicken is type 1 facing left, which gives
// tiles 117 and 67.
struct ViewFixture {
    PictureLibrary pictures;
    GameState s;
    ViewFixture() {
        pictures.replace(PicGroup::Tiles, 35, solid(kGreen));
        pictures.replace(PicGroup::Tiles, 1, solid(kBlue));
        // Frank walking down, step 0: sprite 228, mask 229.
        pictures.replace(PicGroup::Tiles, 228, figure(kRed, false));
        pictures.replace(PicGroup::Tiles, 229, figure(kRed, true));
        // An Earth chicken facing left, step 0: sprite 117, mask 67.
        pictures.replace(PicGroup::Tiles, 117, figure(kBlue, false));
        pictures.replace(PicGroup::Tiles, 67, figure(kBlue, true));
        s.MapTiles.fill(35);
        s.TrainerPic = 16;
        s.HeroFacing = 3;
        s.HeroStep = 0;
        s.HeroX = 20;
        s.HeroY = 15;
        s.WildChickenType = 1;
        s.WildChickenFacing = 0;
    }
};
} // namespace

// The hero's window cell (10,7) starts at pixel (360,252). The view is 719 × 540, so the last
// 36-pixel column is one pixel short but still drawn. The mask's white border lets the grass show
// around the red figure.
TEST(MapRendererDrawing, MaskedSpriteShowsTheTileAroundTheFigure) {
    ViewFixture f;
    f.s.mapCell(21, 15) = 1; // the cell east of the hero
    const MapRenderer renderer(f.pictures);
    QImage view = MapRenderer::blankView();
    renderer.drawView(f.s, false, view);
    ASSERT_EQ(view.size(), QSize(719, 540));
    EXPECT_EQ(view.pixel(360 + 18, 252 + 18), kRed) << "the figure";
    EXPECT_EQ(view.pixel(360 + 2, 252 + 2), kGreen) << "the tile around the figure";
    EXPECT_EQ(view.pixel(360 + 35, 252 + 30), kGreen);
    EXPECT_EQ(view.pixel(396 + 5, 252 + 5), kBlue) << "the next cell's own tile";
    EXPECT_EQ(view.pixel(718, 539), kGreen) << "the cut last column still holds its tile";
}

// With the chicken flag set, drawView stores the chicken's window cell, draws it after the hero
// and advances WildChickenStep from 0 to 1.
TEST(MapRendererDrawing, ChickenIsNotedDrawnOverTheHeroAndChangesFrame) {
    ViewFixture f;
    const MapRenderer renderer(f.pictures);
    QImage view = MapRenderer::blankView();
    f.s.WildChickenX = 20;
    f.s.WildChickenY = 15;
    renderer.drawView(f.s, true, view);
    EXPECT_EQ(f.s.WildChickenViewX, 10);
    EXPECT_EQ(f.s.WildChickenViewY, 7);
    EXPECT_EQ(view.pixel(360 + 18, 252 + 18), kBlue) << "the chicken covers the hero";
    EXPECT_EQ(f.s.WildChickenStep, 1);

    // Across the seam: the chicken at (1, 1) seen from (38, 28) sits in window cell (13, 10).
    f.s.HeroX = 38;
    f.s.HeroY = 28;
    f.s.WildChickenX = 1;
    f.s.WildChickenY = 1;
    f.s.WildChickenStep = 0;
    renderer.drawView(f.s, true, view);
    EXPECT_EQ(f.s.WildChickenViewX, 13);
    EXPECT_EQ(f.s.WildChickenViewY, 10);
    EXPECT_EQ(view.pixel(13 * 36 + 18, 10 * 36 + 18), kBlue);
    EXPECT_EQ(view.pixel(13 * 36 + 2, 10 * 36 + 2), kGreen);

    // Not out: not drawn, not noted, frame kept.
    f.s.WildChickenStep = 0;
    f.s.WildChickenViewX = 0;
    // With the flag false the chicken's view cell and step stay as set, and its cell shows plain
    // grass.
    renderer.drawView(f.s, false, view);
    EXPECT_EQ(f.s.WildChickenViewX, 0);
    EXPECT_EQ(f.s.WildChickenStep, 0);
    EXPECT_EQ(view.pixel(13 * 36 + 18, 10 * 36 + 18), kGreen);
}

// The six chicken types share one mask per frame, which covers all their shapes; each type's sprite is pure
// black where its own shape ends, and there the grass must still show (a black ghost of the other types'
// tails and crests stood around every chicken).
TEST(MapRendererDrawing, EveryChickenTypeShowsOnlyItsOwnShape) {
    const PictureLibrary pictures; // the game's own art
    const MapRenderer renderer(pictures);
    GameState s;
    s.MapTiles.fill(35);
    s.HeroX = 20;
    s.HeroY = 15;
    // With the hero at (20,15) the chicken at (22,15) lands in window cell (22-20+10, 7) = (12,7),
    // which is the cell the loop probes.
    s.WildChickenX = 22;
    s.WildChickenY = 15;
    const QImage& grass = renderer.tile(35);
    for (int type = 1; type <= 6; ++type) {
        for (int facing = 0; facing < 4; ++facing) {
            SCOPED_TRACE(testing::Message() << "type " << type << " facing " << facing);
            s.WildChickenType = static_cast<byte_t>(type);
            s.WildChickenFacing = static_cast<byte_t>(facing);
            s.WildChickenStep = 0;
            QImage view = MapRenderer::blankView();
            renderer.drawView(s, true, view);
            int black = 0, changed = 0;
            for (int y = 0; y < 36; ++y) {
                for (int x = 0; x < 36; ++x) {
                    const QRgb p = view.pixel(12 * 36 + x, 7 * 36 + y);
                    black += (p & 0xffffff) == 0 ? 1 : 0;
                    changed += p != grass.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(black, 0);
            // More than a tenth of the cell's 1296 pixels must differ from the grass, so an empty
            // cell cannot pass.
            EXPECT_GT(changed, 36 * 36 / 10) << "the chicken is drawn";
        }
    }
}

// The view is first painted red, so black proves these cells were drawn over. The window starts at
// (10,8), so map cells 10..12 of row 8 are window columns 0..2 of row 0. tile() gives a null image
// for 255 and for -1.
TEST(MapRendererDrawing, CellsWithoutAPictureAreBlackAndSafe) {
    ViewFixture f;
    const MapRenderer renderer(f.pictures);
    QImage view = MapRenderer::blankView();
    view.fill(kRed);
    f.s.mapCell(10, 8) = 154;
    f.s.mapCell(11, 8) = 239;
    f.s.mapCell(12, 8) = 255;
    f.s.TrainerPic = 0; // Marlee's block, real art
    renderer.drawView(f.s, false, view);
    for (int x : {10, 11, 12}) {
        EXPECT_EQ(view.pixel((x - 10) * 36 + 5, 5), 0xff000000u) << "column " << x;
    }
    EXPECT_TRUE(renderer.tile(255).isNull());
    EXPECT_TRUE(renderer.tile(-1).isNull());
}

TEST(MapBackground, PatternFramesTheMapWindow) {
    // The pattern is drawn into 83 cells. Border points must turn blue, while points inside the
    // map window keep their black.
    ASSERT_EQ(BackgroundCells().size(), 83u);
    QImage screen(800, 600, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QImage pattern(48, 48, QImage::Format_RGB32);
    pattern.fill(kBlue);
    DrawBackground(screen, pattern);
    const struct {
        int x, y;
        bool painted;
    } points[] = {{5, 5, true},    {799, 5, true},   {5, 599, true},    {760, 300, true},  {20, 300, true},
                  {400, 20, true}, {400, 590, true}, {400, 300, false}, {100, 100, false}, {700, 500, false}};
    for (const auto& p : points) {
        EXPECT_EQ(screen.pixel(p.x, p.y) == kBlue, p.painted) << p.x << "," << p.y;
    }
}

TEST(MapWeather, ShowHideAndNoSkyIndoorsOrUnderground) {
    // The 15 clouds start at fixed positions with small, medium and large pictures. For areas 5 to
    // 8 ShowWeather starts the timer but hides the clouds, so the next tick outdoors can show them
    // again.
    Weather w;
    EXPECT_EQ(w.clouds[0].left, 144);
    EXPECT_EQ(w.clouds[14].top, 256);
    EXPECT_EQ(w.clouds[1].picture, CloudPicture::Small);
    EXPECT_EQ(w.clouds[2].picture, CloudPicture::Medium);
    EXPECT_EQ(w.clouds[7].picture, CloudPicture::Large);
    for (int area : {5, 6, 7, 8}) {
        ShowWeather(w, area);
        EXPECT_TRUE(w.timer.running) << "area " << area << ": the clouds come out with the hero";
        EXPECT_FALSE(w.clouds[0].visible);
    }
    // Out of the building into the town: the running timer brings the clouds back.
    TestGame outside;
    for (std::size_t k = 0; k < w.clouds.size(); ++k) {
        outside.random.push(2);
    }
    CloudTick(w, Area::Town, outside.random);
    EXPECT_TRUE(w.clouds[0].visible);
    ShowWeather(w, Area::Town);
    EXPECT_TRUE(w.timer.running);
    for (const Cloud& c : w.clouds) {
        EXPECT_TRUE(c.visible);
    }
    // Turning weather off stops the timer and hides every cloud.
    ApplyWeatherSetting(w, false, Area::Town);
    EXPECT_FALSE(w.timer.running);
    EXPECT_FALSE(w.clouds[3].visible);

    TestGame game;
    // A tick in Caves draws no number and leaves every cloud hidden.
    ShowWeather(w, Area::Desert);
    CloudTick(w, Area::Caves, game.random);
    EXPECT_TRUE(game.random.draws().empty());
    for (const Cloud& c : w.clouds) {
        EXPECT_FALSE(c.visible);
    }
}

// Each cloud first draws in 1..4, 25 draws in all. Cloud 0 draws 2 and moves from 144 to 143 and
// shows. Clouds that left the area are placed anew: left from 100 with count 700, top from 10 with
// count 550. Cloud 2 draws left 700, then 949 from 400 with count 550, then 300, and 30 from 10
// with count 50, ending at (300,30). A cloud that draws 3 keeps its place and stays hidden.
TEST(MapWeather, TickMovesOneCloudInFourAndBringsLeaversBack) {
    TestGame game;
    Weather w;
    w.clouds[1].left = 1;   // leaves at the left edge
    w.clouds[2].left = 701; // past the right limit
    w.clouds[3].top = 0;    // above the top
    w.clouds[4].top = 600;  // below the bottom
    game.random.push(2);
    game.random.push({2, 150, 20});
    game.random.push({2, 700, 949, 300, 30}); // left >= 700, then top >= 600 follows
    game.random.push({2, 200, 40});
    game.random.push({2, 250, 50});
    for (int k = 5; k < 15; ++k) {
        game.random.push(3);
    }
    CloudTick(w, Area::Town, game.random);
    EXPECT_EQ(game.random.remaining(), 0u);
    EXPECT_EQ(w.clouds[0].left, 143);
    EXPECT_TRUE(w.clouds[0].visible);
    EXPECT_EQ(w.clouds[1].left, 150);
    EXPECT_EQ(w.clouds[1].top, 20);
    EXPECT_EQ(w.clouds[2].left, 300);
    EXPECT_EQ(w.clouds[2].top, 30);
    EXPECT_EQ(w.clouds[3].left, 200);
    EXPECT_EQ(w.clouds[3].top, 40);
    EXPECT_EQ(w.clouds[4].left, 250);
    EXPECT_EQ(w.clouds[4].top, 50);
    EXPECT_EQ(w.clouds[5].left, 312) << "a cloud that drew 3 stays";
    EXPECT_FALSE(w.clouds[5].visible);

    const auto& d = game.random.draws();
    EXPECT_EQ(d[0].low, 1);
    EXPECT_EQ(d[0].count, 4);
    EXPECT_EQ(d[2].low, 100);
    EXPECT_EQ(d[2].count, 700);
    EXPECT_EQ(d[3].low, 10);
    EXPECT_EQ(d[3].count, 550);
    EXPECT_EQ(d[6].low, 400);
    EXPECT_EQ(d[6].count, 550);
    EXPECT_EQ(d[8].low, 10);
    EXPECT_EQ(d[8].count, 50);
}

// Every cloud moves 5 pixels against the step: facing 0 adds 5 to left, 1 adds 5 to top, 2
// subtracts 5 from left, 3 subtracts 5 from top, and facing 4 moves nothing.
TEST(MapWeather, StepShiftsEveryCloudTheOtherWay) {
    const struct { int facing, dx, dy; } steps[] = {{0, 5, 0}, {1, 0, 5}, {2, -5, 0}, {3, 0, -5}, {4, 0, 0}};
    for (const auto& step : steps) {
        Weather w;
        ShiftClouds(w, step.facing);
        for (std::size_t k = 0; k < 15; ++k) {
            EXPECT_EQ(w.clouds[k].left, kCloudStarts[k].left + step.dx);
            EXPECT_EQ(w.clouds[k].top, kCloudStarts[k].top + step.dy);
        }
    }
}

// Where the mask is dark, MaskedSpriteImage makes the sprite pixel opaque, unless that pixel is
// pure black, which becomes transparent. The near-black (0,0,1) therefore stays.
TEST(MaskedSprites, TheSharedChickenMasksLeaveNoBlackAroundAnyType) {
    // A 2 x 1 figure whose shared mask is dark over 3 pixels: the third, pure black, is not the figure.
    QImage sprite(3, 1, QImage::Format_RGB32);
    sprite.setPixel(0, 0, qRgb(200, 40, 40));
    sprite.setPixel(1, 0, qRgb(0, 0, 1));
    sprite.setPixel(2, 0, qRgb(0, 0, 0));
    QImage mask(3, 1, QImage::Format_RGB32);
    mask.fill(qRgb(0, 0, 0));
    const QImage drawn = MaskedSpriteImage(sprite, mask);
    EXPECT_EQ(drawn.pixel(0, 0), qRgba(200, 40, 40, 255));
    EXPECT_EQ(qAlpha(drawn.pixel(1, 0)), 255) << "near-black outlines stay";
    EXPECT_EQ(qAlpha(drawn.pixel(2, 0)), 0);

    // Every wild chicken step of the game's own art, with the mask the map gives it.
    const PictureLibrary library;
    // Every type, facing and step of the shipped art must keep more than 100 opaque pixels and
    // none that are opaque pure black.
    for (int type = 1; type <= 6; ++type) {
        for (int facing = 0; facing < 4; ++facing) {
            for (int step = 0; step < 2; ++step) {
                const SpritePair pair = *WildChickenSprite(type, facing, step);
                const QImage image = MaskedSpriteImage(library.image(PicGroup::Tiles, pair.sprite),
                                                       library.image(PicGroup::Tiles, pair.mask));
                int figure = 0;
                int blackOpaque = 0;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb p = image.pixel(x, y);
                        figure += qAlpha(p) == 255 ? 1 : 0;
                        blackOpaque += qAlpha(p) == 255 && (p & 0xffffff) == 0 ? 1 : 0;
                    }
                }
                EXPECT_GT(figure, 100) << type << " " << facing << " " << step;
                EXPECT_EQ(blackOpaque, 0) << type << " " << facing << " " << step;
            }
        }
    }
}
