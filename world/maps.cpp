#include <cstring>
#include <string>
#include <utility>

#include "formats/defaults.h"
#include "world/world.h"

namespace world {

std::unique_ptr<formats::TMapRecord> NewMap(const std::string& mapname) {
    auto map = std::make_unique<formats::TMapRecord>();
    std::memset(static_cast<void*>(map.get()), 0, sizeof(formats::TMapRecord));
    formats::ClearMap(*map);
    map->objectfile = "Quelplay.wof";
    map->mapname = mapname;
    return map;
}

void Put(formats::TMapRecord& map, int x, int y, const std::string& object,
         const std::string& data) {
    formats::TMapTile& t = map.tiles[x][y];
    t.tileobject = ObjectNumber(object);
    SetLine(t.data, data);
}

void JoinBorder(formats::TMapRecord& map, int x, int y, const std::string& file, int tox, int toy) {
    formats::TMapTile& t = map.tiles[x][y];
    t.map = file;
    t.x = tox;
    t.y = toy;
}

namespace {

// Marks the squares that a large object at (x, y) covers as the map editor
// does, so the editor shows the object whole instead of painting the covered
// squares over it. The anchor keeps its own data.
void CoverBlock(formats::TMapRecord& map, int x, int y) {
    const std::string marker = formats::LargeBlockMarker(x, y);
    for (int cx = x; cx <= x + 3 && cx <= formats::kMapColumns; ++cx) {
        for (int cy = y; cy <= y + 3 && cy <= formats::kMapRows; ++cy) {
            if (cx != x || cy != y) map.tiles[cx][cy].data = marker;
        }
    }
}

// The first screen every new player enters: a walled green with a pond, and a
// gap in the south wall.
std::unique_ptr<formats::TMapRecord> MainMap() {
    auto map = NewMap("The Village Green");
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        Put(*map, x, 1, "Stone Wall");
        if (x < 9 || x > 12) Put(*map, x, formats::kMapRows, "Stone Wall");
    }
    for (int y = 1; y <= formats::kMapRows; ++y) {
        Put(*map, 1, y, "Stone Wall");
        Put(*map, formats::kMapColumns, y, "Stone Wall");
    }
    // A pond in the north-east.
    for (int x = 13; x <= 17; ++x) {
        for (int y = 3; y <= 6; ++y) {
            if ((x == 13 || x == 17) && (y == 3 || y == 6)) continue;  // rounded corners
            Put(*map, x, y, "Water");
        }
    }
    // A ruined wall inside the green.
    for (int y = 4; y <= 9; ++y) Put(*map, 6, y, "Stone Wall");
    for (int x = 6; x <= 9; ++x) Put(*map, x, 9, "Stone Wall");
    // A cottage in the south-west, fenced by oaks, with an archway in the
    // garden wall that the player walks under.
    Put(*map, 2, 11, "Cottage");
    CoverBlock(*map, 2, 11);
    for (int x = 2; x <= 5; ++x) Put(*map, x, 10, "Oak Tree");
    for (int y = 11; y <= 15; ++y) Put(*map, 7, y, "Stone Wall");
    Put(*map, 7, 13, "Archway");
    for (auto [x, y] : {std::pair{9, 3}, {11, 4}, {3, 3}, {4, 6}, {18, 9}, {16, 12}, {18, 13}}) {
        Put(*map, x, y, "Oak Tree");
    }
    Put(*map, 15, 8, "Gold");
    Put(*map, 9, 13, "Gold");
    Put(*map, 11, 11, "Signpost");
    // The gap in the south wall leads into the wood.
    for (int x = 9; x <= 12; ++x) JoinBorder(*map, x, formats::kMapRows, "forest", x, 1);
    // The inn is the cottage: its door below it, reached along the garden
    // wall from the archway, and its sign beside it, clear of that way.
    Put(*map, 4, 15, "Door", "SCREEN inn");
    // Oaks fill the corner beyond the door, which only the door would lead from.
    Put(*map, 2, 15, "Oak Tree");
    Put(*map, 3, 15, "Oak Tree");
    Put(*map, 6, 11, "Inn Sign");
    map->defaultx = 10;
    map->defaulty = 12;
    SetLine(map->startscript[1], "MUSIC green");
    return map;
}

}  // namespace

const std::vector<MapSpec>& Maps() {
    static const std::vector<MapSpec> maps = {
        {"main", MainMap},
        {"forest", ForestMap},
        {"coast", CoastMap},
        {"inn", InnMap},
    };
    return maps;
}

}  // namespace world
