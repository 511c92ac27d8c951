/*
 * Puts records the caller owns back to their starting values, in place and field by field, without
 * reading or saving a file. A field that is not assigned here keeps what it held, so a field added
 * to a record needs its own line. Clearing a map goes square by square through the tile reset
 * before the map's own fields are set.
 */
#include "formats/defaults.h"

namespace formats {

// For 3 and 4 this gives "! REFER TO X=3 Y=4"; the editor's repaint benchmark leaves out squares
// whose data starts with that "!".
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
    // Object 1, not 0, matching the defaulttile that ClearMap sets.
    t.tileobject = 1;
    t.data = kNoData;
    t.x = 0;
    t.y = 0;
    t.map.Clear();
}

void ClearMap(TMapRecord& map) {
    // Squares count from 1 up to and including both limits; index 0 is never written.
    for (int x = 1; x <= kMapColumns; ++x) {
        for (int y = 1; y <= kMapRows; ++y) ClearMapTile(map.tiles[x][y]);
    }
    map.objectfile = kNoObjectFile;
    map.mapname = kUntitledMapName;
    map.defaulttile = 1;
    map.defaultx = -1;
    map.defaulty = -1;
}

void NewPlayerRecord(TPlayerRecord& p, std::string_view name, std::string_view password,
                     std::string_view gender, std::string_view picture) {
    p.name.Set(name);
    p.password.Set(password);
    p.gender.Set(gender);
    // An empty picture name falls back to the stock one; the other texts are stored as given, even
    // when empty.
    p.picture.Set(picture.empty() ? kNewPlayerPicture : picture);
    p.worldname.Set(kNewPlayerWorld);
    p.hitpoints = 20;
    p.maxhitpoints = 20;
    p.alignment = 0;
    p.goldinhand = 5;
    p.goldinbank = 0;
    p.crystals = 0;
    p.charm = 0;
    p.magicskills = 0;
    p.theivingskills = 0;
    p.intelligence = 0;
    p.ownsscreen.Set(kNoScreenOwned);
    p.currentmap.Set("main");
    p.returnmap.Set("main");
    p.alive = 1;
    p.newday = 1;
    p.marriedto = 0;
    p.strength = 5;
    p.defence = 5;
    p.quests = 0;
    p.completedgame = 0;
    p.level = 1;
    p.seentheevilone = 0;
    p.playerkills = 0;
    p.playerlays = 0;
    for (int i = 0; i < 10; ++i) p.reserved1[i] = 0;
    p.cursed = 0;
    p.boots = 0;
    p.necklace = 0;
    p.ring = 0;
    p.boat = 0;
    p.fairy = 0;
    p.experience = 0;
    p.children = 0;
    p.messages = 0;
    p.posx = -1;
    p.posy = -1;
    // Copied from the position, so these must come after it; both pairs start at -1.
    p.lastx = p.posx;
    p.lasty = p.posy;
    p.ally = 0;
    p.reserved3 = 0;
    for (formats::TDayVar& entry : p.samedayvars) {
        entry.varname.Clear();
        entry.varvalue = 0;
    }
    for (formats::TDayVar& entry : p.everydayvars) {
        entry.varname.Clear();
        entry.varvalue = 0;
    }
}

}  // namespace formats
