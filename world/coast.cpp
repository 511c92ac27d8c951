#include "world/world.h"

namespace world {

// East of the wood: a beach, the sea, and an island with gold that only a
// boat reaches. The jetties give the boat; stepping onto sand leaves it.
std::unique_ptr<formats::TMapRecord> CoastMap() {
    auto map = NewMap("The Salt Coast");
    map->defaulttile = ObjectNumber("Sand");
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y) Put(*map, x, y, x <= 7 ? "Sand" : "Water");
    }
    for (int x = 1; x <= 7; ++x) {
        Put(*map, x, 1, "Stone Wall");
        Put(*map, x, formats::kMapRows, "Stone Wall");
    }
    for (int y = 2; y <= 15; ++y) {
        if (y < 7 || y > 9) Put(*map, 1, y, "Oak Tree");
    }
    for (int x = 14; x <= 17; ++x) {
        for (int y = 6; y <= 10; ++y) Put(*map, x, y, "Sand");
    }
    Put(*map, 7, 8, "Jetty");
    Put(*map, 13, 8, "Jetty");
    Put(*map, 16, 8, "Gold");
    Put(*map, 15, 6, "Oak Tree");
    Put(*map, 4, 5, "Signpost", "MSG \"Take the boat at the jetty to the isle.\" 14");

    for (int y = 7; y <= 9; ++y) JoinBorder(*map, 1, y, "forest", formats::kMapColumns, y);

    SetLine(map->startscript[1], "MSG \"The salt wind blows off the sea.\" 11");
    return map;
}

}  // namespace world
