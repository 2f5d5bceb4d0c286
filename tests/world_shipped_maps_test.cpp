/*
 * Checks the town map and the two floor maps from the build output by reading them once per suite
 * and exploring them breadth-first from the town start with StepHero, the step rule that play
 * uses. The exploration records every reached spot in reached_ and every move in steps_, and marks
 * moves that changed area or jumped. Later tests read these records instead of stepping again.
 * Other checks read tiles directly through tile(), walkable() and room(), where room() flood-fills
 * one map without ever switching maps. Every helper reads the static maps_, so SetUpTestSuite has
 * to fill it before any test runs.
 */
#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <queue>
#include <set>
#include <tuple>

#include "rules/world/map_file.h"
#include "rules/world/map_tables.h"
#include "rules/world/map_walk.h"
#include "support/test_game.h"

// The town (0.map) and the two building floors (7.map, 8.map) as the build ships them, checked by walking
// them with the game's own step rule.
namespace {
// Map files are read from the directory named by VORLUND_OUT_DIR at compile time, so the tests see
// the files the build produced.
const QString kProgramDir = QStringLiteral(VORLUND_OUT_DIR "/");

// A position within one area. The defaulted <=> orders spots by area, then x, then y, which
// std::set and std::map need. It also provides the == that the jump test uses to compare steps.
struct Spot {
    int area, x, y;
    auto operator<=>(const Spot&) const = default;
};

class ShippedMaps : public testing::Test {
protected:
    // Runs once for the whole suite. An ASSERT that fails here returns from this function, so a
    // missing map also skips explore().
    static void SetUpTestSuite() {
        for (int area : {0, 7, 8}) {
            QString error;
            const auto map = ReadMapFile(MapFilePath(kProgramDir, area), &error);
            ASSERT_TRUE(map.has_value()) << error.toStdString();
            maps_[area] = *map;
        }
        // Exploration has to wait until all three maps are loaded, because a door or stair step
        // can land on any of them.
        explore();
    }

    // maps_.at throws for any area other than 0, 7 or 8, so these helpers only work on the loaded
    // maps.
    static int tile(int area, int x, int y) { return TileAt(maps_.at(area), x, y); }
    static bool walkable(int area, int x, int y) { return !IsImpassable(tile(area, x, y)); }
    static bool transition(int t) {
        return t == TileId::Door || t == TileId::StairsUp || t == TileId::StairsDown;
    }
    // Looks the position up through PlaceAt and does not consult the tile at all.
    static bool isPlace(int area, int x, int y) { return PlaceAt(area, x, y).has_value(); }

    // Every spot the hero can reach from the start, stepping with the game's rule, and every step taken.
    static void explore() {
        ScriptedRandom random; // the three file maps never draw
        std::queue<Spot> todo;
        const Spot start{0, kTownStartX, kTownStartY};
        reached_.insert(start);
        todo.push(start);
        while (!todo.empty()) {
            const Spot from = todo.front();
            todo.pop();
            // Tries all four facings. The wrapping cases in the walk tests show that 0 lowers x, 1
            // lowers y, 2 raises x and 3 raises y.
            for (int facing = 0; facing < 4; ++facing) {
                // Each direction gets a fresh state because StepHero writes the area, tiles and
                // position back into it. Every other field keeps GameState's defaults.
                GameState s;
                s.AreaId = static_cast<byte_t>(from.area);
                s.MapTiles = maps_.at(from.area);
                s.HeroX = static_cast<byte_t>(from.x);
                s.HeroY = static_cast<byte_t>(from.y);
                // Any failure stops the search, such as a map file that StepHero cannot load when
                // it crosses a door.
                const StepResult r = StepHero(s, facing, kProgramDir, random);
                ASSERT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
                if (!r.moved) {
                    continue;
                }
                // The landing is read from s because StepHero leaves the new area and position
                // there.
                const Spot to{s.AreaId, s.HeroX, s.HeroY};
                // changedPlace lets later tests exempt door, stair and jump moves from the
                // one-cell-apart rule.
                steps_.push_back({from, to, r.areaChanged || r.jumped});
                // insert(...).second is true only for a new spot, so each spot is queued once and
                // the search ends.
                if (reached_.insert(to).second) {
                    todo.push(to);
                }
            }
        }
    }

    // The cells of one map the hero can walk to from (x, y) without leaving it.
    static std::set<std::pair<int, int>> room(int area, int x, int y) {
        // Breadth-first flood over a single map. The start cell counts even if it is not walkable,
        // and WrapColumn and WrapRow bring each neighbour back inside the map, so a room can run
        // across an edge.
        std::set<std::pair<int, int>> seen{{x, y}};
        std::queue<std::pair<int, int>> todo;
        todo.push({x, y});
        while (!todo.empty()) {
            const auto [cx, cy] = todo.front();
            todo.pop();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = WrapColumn(cx + dx);
                const int ny = WrapRow(cy + dy);
                // Doors and stairs count as walkable here, and the flood continues past them on
                // this same map.
                if (walkable(area, nx, ny) && seen.insert({nx, ny}).second) {
                    todo.push({nx, ny});
                }
            }
        }
        return seen;
    }

    // One move recorded by explore. When changedPlace is set, from and to may lie in different
    // areas.
    struct Step {
        Spot from, to;
        bool changedPlace; // door, stairs or jump
    };
    // Static inline members let every test in the suite share the results of the one-time setup.
    static inline std::map<int, MapTiles> maps_;
    static inline std::set<Spot> reached_;
    static inline std::vector<Step> steps_;
};

// Every cell the story needs, with the tile that must stand there (-1: any walkable tile but a door or
// stairs).
struct Required {
    int area, x, y, tile;
    const char* what;
};
// Each entry holds the area, the column, the row, the required tile id (or -1) and a label that
// appears only in failure messages.
const Required kRequired[] = {
    {0, 4, 22, -1, "start"},
    {0, 5, 13, 19, "Ken"},
    {0, 16, 15, 20, "Ray"},
    {0, 17, 15, 21, "Justin"},
    {0, 34, 24, 23, "Tommy"},
    {0, 22, 21, 10, "Tony"},
    {0, 14, 21, 11, "Clarissa"},
    {0, 8, 7, 12, "Craig"},
    {0, 21, 15, 60, "community board"},
    {0, 11, 22, -1, "tutorial: the store"},
    {0, 5, 7, -1, "tutorial: the inn"},
    {0, 19, 15, -1, "tutorial: the tournament building"},
    {7, 16, 10, 27, "Linda"},
    {7, 19, 10, 30, "Ron"},
    {7, 11, 19, 31, "snack shop counter"},
    {7, 6, 3, 31, "healing"},
    {7, 24, 19, 31, "slaughterhouse"},
    {8, 21, 13, 31, "tournament desk"},
    {8, 12, 3, 31, "attack training"},
    {8, 7, 4, 31, "defense training"},
    {8, 15, 12, 36, "jump"},
    {8, 5, 3, 36, "jump"},
};
} // namespace

// Re-serializing each loaded map must reproduce the file byte for byte, so the file holds exactly
// what SerializeMap writes. Every tile must also be a map tile no higher than kEditorLastTile.
TEST_F(ShippedMaps, FilesAreInTheEditorsFormWithPaletteTilesOnly) {
    for (const auto& [area, map] : maps_) {
        SCOPED_TRACE(testing::Message() << area << ".map");
        EXPECT_EQ(ReadFileBytes(MapFilePath(kProgramDir, area)), SerializeMap(map));
        for (byte_t t : map) {
            // ASSERT stops at the first bad tile of a map, so one bad file gives one message.
            ASSERT_TRUE(IsMapTile(t) && t <= kEditorLastTile) << "tile " << int(t);
        }
    }
}

TEST_F(ShippedMaps, EveryRequiredCellHoldsItsTileAndIsReached) {
    for (const Required& r : kRequired) {
        SCOPED_TRACE(testing::Message() << r.what << " at " << r.area << " (" << r.x << ", " << r.y << ")");
        // A non-negative entry pins the exact id. A -1 entry only demands a walkable cell that is
        // neither a door nor stairs.
        if (r.tile >= 0) {
            EXPECT_EQ(tile(r.area, r.x, r.y), r.tile);
        } else {
            EXPECT_TRUE(walkable(r.area, r.x, r.y));
            EXPECT_FALSE(transition(tile(r.area, r.x, r.y))) << "the town's speech runs only in the town";
        }
        // Reachability comes from the setup's search, so a cell walled off from the start fails
        // even when its tile is right.
        EXPECT_TRUE(reached_.count({r.area, r.x, r.y})) << "cannot be reached from the start";
    }
    // Every cell in kPlaceCells must also lie on ground reachable from the start.
    for (const PlaceCell& p : kPlaceCells) {
        EXPECT_TRUE(reached_.count({p.area, p.x, p.y}))
            << int(p.area) << " (" << int(p.x) << ", " << int(p.y) << ")";
    }
    // Counts the start's four neighbours without wrapping, and at least three of them must be
    // walkable.
    int open = 0;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        open += walkable(0, kTownStartX + dx, kTownStartY + dy) ? 1 : 0;
    }
    EXPECT_GE(open, 3) << "the start is in the open";
}

// A door or stairs keeps the hero's column and row when it changes area, as the walk tests show.
// So for every transition tile on the three maps, the matching tile must sit at the same (x, y) on
// the target map.
TEST_F(ShippedMaps, DoorsAndStairsPairUpAndLandWell) {
    int doors = 0;
    int stairs = 0;
    for (int area : {0, 7, 8}) {
        for (int x = 1; x <= kMapWidth; ++x) {
            for (int y = 1; y <= kMapHeight; ++y) {
                const int t = tile(area, x, y);
                if (!transition(t)) {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "tile " << t << " at " << area << " (" << x << ", " << y << ")");
                const bool door = t == TileId::Door;
                ASSERT_FALSE(area == 0 && !door) << "no stairs in the town";
                // Picks the target map with the walk rule: a town door leads to 7, a floor door
                // leads to 0, and stairs swap 7 and 8. For example, stairs at (20, 20) on map 7
                // must find stairs at (20, 20) on map 8, not a door.
                const int other = door ? (area == 0 ? 7 : 0) : (area == 7 ? 8 : 7);
                const int landing = tile(other, x, y);
                EXPECT_TRUE(door ? landing == TileId::Door : transition(landing) && landing != TileId::Door)
                    << "lands on tile " << landing << " in map " << other;
                // Checks the landing cell on the target map with PlaceAt.
                EXPECT_FALSE(isPlace(other, x, y)) << "a landing never fires a place at once";
                // The landing needs at least one wrapped neighbour that is walkable and not
                // another transition, so there is a plain step off it.
                bool wayOff = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = WrapColumn(x + dx);
                    const int ny = WrapRow(y + dy);
                    wayOff = wayOff || (walkable(other, nx, ny) && !transition(tile(other, nx, ny)));
                }
                EXPECT_TRUE(wayOff) << "the landing has a way off";
                EXPECT_TRUE(reached_.count({area, x, y})) << "can be reached";
                (door ? doors : stairs) += 1;
            }
        }
    }
    // Counts every door on every map, so four buildings with one door each in town and one
    // matching door on a floor give at least 8.
    EXPECT_GE(doors, 2 * 4) << "the inn, the hall, the shop and the slaughterhouse have doors";
    EXPECT_GE(stairs, 2 * 2) << "the inn and the hall have stairs";
}

// Both jump ends on map 8 must not be places. explore must also have recorded at least one
// ordinary step out of each, meaning a step that is not itself a door, stair or jump move.
TEST_F(ShippedMaps, JumpCellsEachHaveAWayOffAndFireNothing) {
    const Spot ends[] = {{8, kJumpPair.ax, kJumpPair.ay}, {8, kJumpPair.bx, kJumpPair.by}};
    for (const Spot& end : ends) {
        EXPECT_FALSE(isPlace(8, end.x, end.y));
        bool wayOff = false;
        for (const auto& step : steps_) {
            wayOff = wayOff || (step.from == end && !step.changedPlace);
        }
        EXPECT_TRUE(wayOff) << "(" << end.x << ", " << end.y << ")";
    }
}

// Reverses the recorded steps and floods them from the start. A spot ends up in home only if some
// chain of steps leads from it back to the start. Every reached spot must be in home, so no door,
// stair or jump is one-way into a dead end.
TEST_F(ShippedMaps, EveryReachedCellLeadsBackToTheStartAndNoWalkCrossesAnEdge) {
    std::map<Spot, std::vector<Spot>> back;
    for (const auto& step : steps_) {
        back[step.to].push_back(step.from);
        if (!step.changedPlace) {
            // Wrapping would break this: a walk from (1, 5) to (40, 5) gives a distance of 39, not
            // 1.
            EXPECT_EQ(std::abs(step.from.x - step.to.x) + std::abs(step.from.y - step.to.y), 1)
                << "a walk from " << step.from.area << " (" << step.from.x << ", " << step.from.y
                << ") runs off the edge";
        }
    }
    std::set<Spot> home{{0, kTownStartX, kTownStartY}};
    std::queue<Spot> todo;
    todo.push(*home.begin());
    while (!todo.empty()) {
        const Spot s = todo.front();
        todo.pop();
        // back[s] inserts an empty list for a spot with no incoming steps, which leaves the search
        // unchanged.
        for (const Spot& prev : back[s]) {
            if (home.insert(prev).second) {
                todo.push(prev);
            }
        }
    }
    for (const Spot& s : reached_) {
        ASSERT_TRUE(home.count(s)) << "stuck at " << s.area << " (" << s.x << ", " << s.y << ")";
    }
    // A count above 600 catches a search that stopped early, for example at a walled-in start.
    EXPECT_GT(reached_.size(), 600u);
}

// On both floors, the last row and the first and last columns must hold tile 78, and the first row
// must be impassable.
TEST_F(ShippedMaps, FloorsAreDarkOutsideTheirRooms) {
    for (int area : {7, 8}) {
        for (int x = 1; x <= kMapWidth; ++x) {
            EXPECT_EQ(tile(area, x, kMapHeight), 78) << area << " column " << x;
            EXPECT_TRUE(IsImpassable(tile(area, x, 1)));
        }
        for (int y = 1; y <= kMapHeight; ++y) {
            EXPECT_EQ(tile(area, 1, y), 78) << area << " row " << y;
            EXPECT_EQ(tile(area, kMapWidth, y), 78) << area << " row " << y;
        }
    }
}

TEST_F(ShippedMaps, TheStoryReadsRightOnTheMap) {
    // True when wanted lies within two columns on the same row. x + dx is passed without wrapping,
    // and the doors checked here sit at columns 11 and 19.
    const auto near = [](int area, int x, int y, int wanted) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (tile(area, x + dx, y) == wanted) {
                return true;
            }
        }
        return false;
    };
    // The store east of the start, its door beside the tutorial's spot, with the SHOP sign on it.
    EXPECT_EQ(tile(0, 11, 21), TileId::Door);
    EXPECT_TRUE(near(0, 11, 21, 75));
    // The flood on map 7 starts at the door's own coordinates, where a town door lands, and must
    // reach the snack counter at (11, 19).
    EXPECT_TRUE(room(7, 11, 21).count({11, 19})) << "the shop door opens onto the snack counter's room";
    // The tournament building: sword signs by its door, Linda and Ron inside, the desk upstairs.
    EXPECT_EQ(tile(0, 19, 14), TileId::Door);
    EXPECT_TRUE(near(0, 19, 14, 76));
    const auto hall = room(7, 19, 14);
    EXPECT_TRUE(hall.count({16, 10}) && hall.count({19, 10}));
    // The inn: healing downstairs, both trainings upstairs, Craig outside.
    EXPECT_EQ(tile(0, 5, 6), TileId::Door);
    const auto inn = room(7, 5, 6);
    EXPECT_TRUE(inn.count({6, 3}));
    // Takes the first StairsUp cell of a ground-floor room, in set order (lowest x, then y). It
    // floods map 8 from those coordinates, where the stairs land, and returns an empty set if the
    // room has no stairs.
    const auto upstairs = [](const std::set<std::pair<int, int>>& ground) {
        for (auto [x, y] : ground) {
            if (tile(7, x, y) == TileId::StairsUp) {
                return room(8, x, y);
            }
        }
        return std::set<std::pair<int, int>>{};
    };
    const auto innUp = upstairs(inn);
    EXPECT_TRUE(innUp.count({12, 3}) && innUp.count({7, 4})) << "the inn's stairs lead to the training";
    // The two upstairs rooms must be separate, so each building's stairs reach only that
    // building's services.
    EXPECT_FALSE(innUp.count({21, 13}));
    const auto hallUp = upstairs(hall);
    EXPECT_TRUE(hallUp.count({21, 13})) << "the hall's stairs lead to the tournament desk";
    EXPECT_FALSE(hallUp.count({12, 3}));
    // The slaughterhouse door is a few steps from Tony.
    EXPECT_TRUE(room(7, 26, 20).count({24, 19}));
    EXPECT_EQ(tile(0, 26, 20), TileId::Door);
}
