// Everyone in the game, described once by their looks and drawn by one set
// of routines, so a person matches in portrait, figure, standing picture,
// map sprite and town tile.
#pragma once

#include "raster.h"
#include "tiles.h"

#include <vector>

namespace art {

enum class Hair : uint8_t {
    Short,
    Spiky,
    Long,
    Ponytail,
    Pigtails,
    Bun,
    Bald,
    Mohawk,
    Curly,
    Bob,
    Slick,
    Buzz
};
enum class Hat : uint8_t { None, Cap, Officer, Headband, Ranger, Tiara, Beanie, Bandana, Bow };
enum class Beard : uint8_t { None, Mustache, Full, Stubble, Goatee };
enum class Specs : uint8_t { None, Round, Shades };
enum class Wear : uint8_t { Shirt, Jacket, Dress, Robe, Apron, Uniform, Vest, Hoodie };

struct Person {
    int pic;
    const char* name;
    const char* role;
    bool female;
    bool young;
    bool old;
    bool stout;
    Ramp skin;
    Hair hair;
    Ramp hairColour;
    Hat hat;
    Ramp hatColour;
    Beard beard;
    Specs specs;
    Wear wear;
    Ramp top;
    Ramp under; // shirt under a jacket or vest, apron, dress trim
    Ramp legs;
    Ramp shoes;
    uint8_t eyes;
    bool cape;
    bool sword;
    Ramp backdrop; // portrait background
};

const std::vector<Person>& people();
const Person* person(int pic);

QImage portrait(const Person& p);                    // 72 x 72, opaque
QImage catPortrait();                                // Myst's cat Kitty, 72 x 72
QImage figure(const Person& p, bool secondForm);     // 21 x 30, transparent
QImage standing(const Person& p);                    // 41 x 65, transparent
QImage walking(const Person& p, Facing f, int step); // 36 x 36, transparent

} // namespace art
