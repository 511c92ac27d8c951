#include "world/world.h"

namespace world {

namespace {

void Floor(formats::TMapRecord& map, int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) Put(map, x, y, "Forest Floor");
    }
}

}  // namespace

// South of the village: paths between the trees, and one grass glade. The
// glade is the screen's only ground square, so the monster that the start
// script places always waits there, across the path from the village.
std::unique_ptr<formats::TMapRecord> ForestMap() {
    auto map = NewMap("The Whispering Wood");
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y) Put(*map, x, y, "Oak Tree");
    }
    Floor(*map, 8, 1, 13, 4);   // the way in from the village
    Put(*map, 10, 5, "Grass");  // the glade
    Floor(*map, 8, 6, 12, 7);   // beyond it
    Floor(*map, 10, 8, 20, 8);  // east to the coast
    Floor(*map, 17, 7, 20, 9);
    Floor(*map, 10, 9, 10, 11);  // south to a clearing
    Floor(*map, 3, 12, 10, 14);
    Put(*map, 4, 13, "Gold");
    Put(*map, 9, 12, "Signpost", "MSG \"East: the coast. North: the village.\" 14");

    for (int x = 9; x <= 12; ++x) JoinBorder(*map, x, 1, "main", x, formats::kMapRows);
    for (int y = 7; y <= 9; ++y) JoinBorder(*map, formats::kMapColumns, y, "coast", 1, y);

    SetLine(map->startscript[1], "MONSTERS 1");
    SetLine(map->startscript[2], "MSG \"Something stirs in the glade ahead.\" 12");
    return map;
}

}  // namespace world
