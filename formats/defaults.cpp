#include "formats/defaults.h"

namespace formats {

std::string LargeBlockMarker(int32_t x, int32_t y) {
    return "! REFER TO X=" + std::to_string(x) + " Y=" + std::to_string(y);
}

void ClearWorldObject(TWorldObject& o) {
    o.passable = 0;
    o.gold = 0;
    o.trap = 0;
    o.largetile = 0;
    o.underneath = 0;
    o.lifelost = 0;
    o.warp = 0;
    o.passableonboat = 0;
    o.sign = 0;
    o.armour = 0;
    o.weapon = 0;
    o.transparent = 0;
    o.visible = 0;
    o.objectdata = kNoData;
    o.amount = 0;
    o.objectname = kUntitledObjectName;
    o.picturefile = kDefaultPicture;
}

void ResetMonster(TMonster& m) {
    m.monstername.Clear();
    m.tilefile = kDefaultPicture;
    m.str = 1;
    m.defence = 1;
    m.minlevel = 1;
    m.maxlevel = 20;
    m.hasspecial = 0;
    m.specialattackname.Clear();
    m.specialattackpoints = 1;
    m.hp = 5;
    m.canstealinv = 0;
    m.canstealwep = 0;
    for (auto& line : m.commands) line.Clear();
}

void ClearMapTile(TMapTile& t) {
    t.tileobject = 1;
    t.data = kNoData;
    t.x = 0;
    t.y = 0;
    t.map.Clear();
}

void ClearMap(TMapRecord& map) {
    for (int x = 1; x <= kMapColumns; ++x) {
        for (int y = 1; y <= kMapRows; ++y) ClearMapTile(map.tiles[x][y]);
    }
    map.objectfile = kNoObjectFile;
    map.mapname = kUntitledMapName;
    map.defaulttile = 1;
    map.defaultx = -1;
    map.defaulty = -1;
}

}  // namespace formats
