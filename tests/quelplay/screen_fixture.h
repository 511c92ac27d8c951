// A small world in memory and on disk for the screen tests: objects, a map,
// pictures of solid colours, and the game windows on the offscreen platform.
#pragma once

#include <QColor>
#include <QImage>
#include <string>

#include "common/test_support.h"
#include "formats/records.h"
#include "platform/files/files.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "tests/common/pictures.h"

namespace quel::test {

struct ObjectFlags {
    bool passable = false;
    bool passableonboat = false;
    bool warp = false;
    bool largetile = false;
    bool transparent = false;
    bool underneath = false;
};

inline void SetObject(int number, const std::string& name, ObjectFlags flags,
                      const std::string& picture = "", const std::string& data = "NO DATA") {
    formats::TWorldObject& o = worldobjects[number];
    o.passable = flags.passable;
    o.passableonboat = flags.passableonboat;
    o.warp = flags.warp;
    o.largetile = flags.largetile;
    o.transparent = flags.transparent;
    o.underneath = flags.underneath;
    o.objectname = name;
    o.picturefile = picture;
    o.objectdata = data;
}

// Every square shows object and carries "NO DATA"; the ground is object.
inline void FillMap(int object) {
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            formats::TMapTile& t = mapdata.tiles[x][y];
            t.tileobject = object;
            t.data = "NO DATA";
            t.x = 0;
            t.y = 0;
            t.map.Clear();
        }
    }
    mapdata.defaulttile = object;
}

inline void UsePlayerSlot(int slot = 1) {
    currentplayer = slot;
    players[slot].name = "Tester";
    players[slot].level = 1;
}

}  // namespace quel::test
