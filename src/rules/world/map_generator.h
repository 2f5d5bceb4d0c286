#pragma once

#include "rules/world/map_file.h"

class Random;

// Makes a new map for wild area 1..6 from its recipe; any other id leaves the map as it is.
void GenerateWildArea(MapTiles& map, int area, Random& random);
