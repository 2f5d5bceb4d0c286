/*
 * Rebuilds a wild area's map from its row in kWildAreaRecipes: a ground fill, then scatter passes,
 * then an optional column of three tiles per map column.
 */
#include "rules/world/map_generator.h"

#include "platform/random.h"
#include "rules/world/map_tables.h"

void GenerateWildArea(MapTiles& map, int area, Random& random) {
    if (!IsWildArea(area)) {
        return;
    }
    const WildAreaRecipe& recipe = kWildAreaRecipes[static_cast<std::size_t>(area - 1)];
    map.fill(recipe.fill);
    // Each pass puts one scatter tile in every column on a random row, so two passes can hit the
    // same cell and one pass shows it.
    for (int pass = 0; pass < recipe.scatterPasses; ++pass) {
        for (int x = 1; x <= kMapWidth; ++x) {
            SetTile(map, x, random.Range(1, recipe.scatterRows), recipe.scatterTile);
        }
    }
    if (recipe.column[0] == 0) {
        return;
    }
    // Columns draw after the scatter and overwrite it; with kColumnTopRows 27 the bottom tile
    // reaches at most row 29.
    for (int x = 1; x <= kMapWidth; ++x) {
        const int top = random.Range(1, kColumnTopRows);
        for (int k = 0; k < 3; ++k) {
            SetTile(map, x, top + k, recipe.column[static_cast<std::size_t>(k)]);
        }
    }
}
