// The record types that the four programs share. Each is the exact byte image
// of its place in a file (little-endian, no padding), so a file is read and
// written by moving the whole table in one block. Every size and offset is
// checked below.
//
// Booleans are one byte (Bool8): written as 0 or 1, read as true when not 0.
// Lists inside records and the game's tables are RangeArrays numbered as the
// game counts them: samedayvars[1..40], tiles[x][y] with x 1..20 and y 1..16,
// startscript[1..50], commands[1..50].
//
// The structs are packed: read and assign fields freely, but do not bind a
// reference or pointer to an int32/uint16 field (copy the value instead).
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/rangearray.h"
#include "formats/shortstring.h"

namespace formats {

using Bool8 = uint8_t;

#pragma pack(push, 1)

// One entry of a player's same-day or every-day flag list.
struct TDayVar {
    ShortString<10> varname;  // upper case; length 0 = free entry
    Bool8 varvalue;
};

// One player: one slot of the player store.
struct TPlayerRecord {
    ShortString<8> currentmap;
    ShortString<8> returnmap;
    ShortString<20> name;  // "[NONE]" marks a free slot
    ShortString<8> password;
    ShortString<1> gender;
    ShortString<20> picture;
    uint8_t filler1[1];
    int32_t hitpoints;
    uint16_t maxhitpoints;
    uint8_t filler2[2];
    int32_t alignment;
    int32_t goldinhand;
    int32_t goldinbank;
    uint8_t crystals;
    uint8_t charm;
    uint8_t magicskills;
    uint8_t theivingskills;
    uint8_t intelligence;
    uint8_t armournum;  // world object number; 255 = none
    uint8_t weaponnum;  // world object number; 255 = none
    ShortString<8> ownsscreen;
    Bool8 alive;
    Bool8 newday;
    uint16_t marriedto;
    uint16_t strength;
    uint16_t defence;
    uint8_t quests;
    uint8_t completedgame;
    uint8_t level;
    Bool8 seentheevilone;
    ShortString<9> worldname;
    uint16_t playerkills;
    uint16_t playerlays;
    uint8_t filler3[2];
    int32_t reserved1[10];
    uint8_t reserved2[40];
    RangeArray<TDayVar, 1, 40> samedayvars;
    RangeArray<TDayVar, 1, 40> everydayvars;
    Bool8 cursed;
    uint8_t boots;
    uint8_t necklace;
    uint8_t ring;
    Bool8 boat;
    Bool8 fairy;
    uint8_t filler4[2];
    int32_t experience;
    uint8_t children;
    Bool8 messages;
    uint8_t ally;
    uint8_t reserved3;
    int32_t posx;
    int32_t posy;
    int32_t lastx;
    int32_t lasty;
    int32_t returnx;
    int32_t returny;
};

// One world object: a kind of square content.
struct TWorldObject {
    Bool8 passable;
    Bool8 gold;
    Bool8 trap;
    Bool8 largetile;
    Bool8 underneath;
    Bool8 lifelost;
    Bool8 warp;
    Bool8 passableonboat;
    Bool8 sign;
    Bool8 armour;
    Bool8 weapon;
    Bool8 transparent;
    Bool8 visible;
    ShortString<80> objectdata;
    uint8_t filler1[2];
    int32_t amount;
    ShortString<80> objectname;
    ShortString<80> picturefile;
    uint8_t filler2[2];
};

// One square of a map.
struct TMapTile {
    int32_t tileobject;
    ShortString<50> data;
    uint8_t filler1[1];
    int32_t x;
    int32_t y;
    ShortString<20> map;
    uint8_t filler2[3];
};

// One map file: the squares column by column, then the screen's own fields.
struct TMapRecord {
    RangeArray<RangeArray<TMapTile, 1, 16>, 1, 20> tiles;  // tiles[x][y]
    ShortString<50> objectfile;
    ShortString<50> mapname;
    RangeArray<ShortString<100>, 1, 50> startscript;
    int32_t defaulttile;
    int32_t defaultx;
    int32_t defaulty;
};

// One monster kind.
struct TMonster {
    ShortString<50> monstername;  // length 0 = free slot
    ShortString<20> tilefile;
    int32_t str;
    int32_t defence;
    int32_t minlevel;
    int32_t maxlevel;
    Bool8 hasspecial;
    ShortString<50> specialattackname;
    int32_t specialattackpoints;
    int32_t hp;
    Bool8 canstealinv;
    Bool8 canstealwep;
    RangeArray<ShortString<250>, 1, 50> commands;
};

#pragma pack(pop)

// Table sizes and file sizes.
constexpr int kPlayerSlots = 200;
constexpr int kWorldObjects = 300;
constexpr int kMonsterKinds = 1000;
constexpr int kMapColumns = 20;
constexpr int kMapRows = 16;
constexpr int kMapSquares = kMapColumns * kMapRows;
constexpr size_t kPlayerStoreBytes = 243200;
constexpr size_t kWorldObjectFileBytes = 79200;
constexpr size_t kMapFileBytes = 33324;
constexpr size_t kMonsterFileBytes = 12700000;

// ---- Layout checks ---------------------------------------------------------
#define QUEL_CHECK_FIELD(type, field, offset) \
    static_assert(offsetof(type, field) == (offset), #type "." #field " offset")

static_assert(sizeof(TDayVar) == 12);
QUEL_CHECK_FIELD(TDayVar, varname, 0);
QUEL_CHECK_FIELD(TDayVar, varvalue, 11);

static_assert(sizeof(TPlayerRecord) == 1216);
QUEL_CHECK_FIELD(TPlayerRecord, currentmap, 0);
QUEL_CHECK_FIELD(TPlayerRecord, returnmap, 9);
QUEL_CHECK_FIELD(TPlayerRecord, name, 18);
QUEL_CHECK_FIELD(TPlayerRecord, password, 39);
QUEL_CHECK_FIELD(TPlayerRecord, gender, 48);
QUEL_CHECK_FIELD(TPlayerRecord, picture, 50);
QUEL_CHECK_FIELD(TPlayerRecord, filler1, 71);
QUEL_CHECK_FIELD(TPlayerRecord, hitpoints, 72);
QUEL_CHECK_FIELD(TPlayerRecord, maxhitpoints, 76);
QUEL_CHECK_FIELD(TPlayerRecord, filler2, 78);
QUEL_CHECK_FIELD(TPlayerRecord, alignment, 80);
QUEL_CHECK_FIELD(TPlayerRecord, goldinhand, 84);
QUEL_CHECK_FIELD(TPlayerRecord, goldinbank, 88);
QUEL_CHECK_FIELD(TPlayerRecord, crystals, 92);
QUEL_CHECK_FIELD(TPlayerRecord, charm, 93);
QUEL_CHECK_FIELD(TPlayerRecord, magicskills, 94);
QUEL_CHECK_FIELD(TPlayerRecord, theivingskills, 95);
QUEL_CHECK_FIELD(TPlayerRecord, intelligence, 96);
QUEL_CHECK_FIELD(TPlayerRecord, armournum, 97);
QUEL_CHECK_FIELD(TPlayerRecord, weaponnum, 98);
QUEL_CHECK_FIELD(TPlayerRecord, ownsscreen, 99);
QUEL_CHECK_FIELD(TPlayerRecord, alive, 108);
QUEL_CHECK_FIELD(TPlayerRecord, newday, 109);
QUEL_CHECK_FIELD(TPlayerRecord, marriedto, 110);
QUEL_CHECK_FIELD(TPlayerRecord, strength, 112);
QUEL_CHECK_FIELD(TPlayerRecord, defence, 114);
QUEL_CHECK_FIELD(TPlayerRecord, quests, 116);
QUEL_CHECK_FIELD(TPlayerRecord, completedgame, 117);
QUEL_CHECK_FIELD(TPlayerRecord, level, 118);
QUEL_CHECK_FIELD(TPlayerRecord, seentheevilone, 119);
QUEL_CHECK_FIELD(TPlayerRecord, worldname, 120);
QUEL_CHECK_FIELD(TPlayerRecord, playerkills, 130);
QUEL_CHECK_FIELD(TPlayerRecord, playerlays, 132);
QUEL_CHECK_FIELD(TPlayerRecord, filler3, 134);
QUEL_CHECK_FIELD(TPlayerRecord, reserved1, 136);
QUEL_CHECK_FIELD(TPlayerRecord, reserved2, 176);
QUEL_CHECK_FIELD(TPlayerRecord, samedayvars, 216);
QUEL_CHECK_FIELD(TPlayerRecord, everydayvars, 696);
QUEL_CHECK_FIELD(TPlayerRecord, cursed, 1176);
QUEL_CHECK_FIELD(TPlayerRecord, boots, 1177);
QUEL_CHECK_FIELD(TPlayerRecord, necklace, 1178);
QUEL_CHECK_FIELD(TPlayerRecord, ring, 1179);
QUEL_CHECK_FIELD(TPlayerRecord, boat, 1180);
QUEL_CHECK_FIELD(TPlayerRecord, fairy, 1181);
QUEL_CHECK_FIELD(TPlayerRecord, filler4, 1182);
QUEL_CHECK_FIELD(TPlayerRecord, experience, 1184);
QUEL_CHECK_FIELD(TPlayerRecord, children, 1188);
QUEL_CHECK_FIELD(TPlayerRecord, messages, 1189);
QUEL_CHECK_FIELD(TPlayerRecord, ally, 1190);
QUEL_CHECK_FIELD(TPlayerRecord, reserved3, 1191);
QUEL_CHECK_FIELD(TPlayerRecord, posx, 1192);
QUEL_CHECK_FIELD(TPlayerRecord, posy, 1196);
QUEL_CHECK_FIELD(TPlayerRecord, lastx, 1200);
QUEL_CHECK_FIELD(TPlayerRecord, lasty, 1204);
QUEL_CHECK_FIELD(TPlayerRecord, returnx, 1208);
QUEL_CHECK_FIELD(TPlayerRecord, returny, 1212);

static_assert(sizeof(TWorldObject) == 264);
QUEL_CHECK_FIELD(TWorldObject, passable, 0);
QUEL_CHECK_FIELD(TWorldObject, gold, 1);
QUEL_CHECK_FIELD(TWorldObject, trap, 2);
QUEL_CHECK_FIELD(TWorldObject, largetile, 3);
QUEL_CHECK_FIELD(TWorldObject, underneath, 4);
QUEL_CHECK_FIELD(TWorldObject, lifelost, 5);
QUEL_CHECK_FIELD(TWorldObject, warp, 6);
QUEL_CHECK_FIELD(TWorldObject, passableonboat, 7);
QUEL_CHECK_FIELD(TWorldObject, sign, 8);
QUEL_CHECK_FIELD(TWorldObject, armour, 9);
QUEL_CHECK_FIELD(TWorldObject, weapon, 10);
QUEL_CHECK_FIELD(TWorldObject, transparent, 11);
QUEL_CHECK_FIELD(TWorldObject, visible, 12);
QUEL_CHECK_FIELD(TWorldObject, objectdata, 13);
QUEL_CHECK_FIELD(TWorldObject, filler1, 94);
QUEL_CHECK_FIELD(TWorldObject, amount, 96);
QUEL_CHECK_FIELD(TWorldObject, objectname, 100);
QUEL_CHECK_FIELD(TWorldObject, picturefile, 181);
QUEL_CHECK_FIELD(TWorldObject, filler2, 262);

static_assert(sizeof(TMapTile) == 88);
QUEL_CHECK_FIELD(TMapTile, tileobject, 0);
QUEL_CHECK_FIELD(TMapTile, data, 4);
QUEL_CHECK_FIELD(TMapTile, filler1, 55);
QUEL_CHECK_FIELD(TMapTile, x, 56);
QUEL_CHECK_FIELD(TMapTile, y, 60);
QUEL_CHECK_FIELD(TMapTile, map, 64);
QUEL_CHECK_FIELD(TMapTile, filler2, 85);

static_assert(sizeof(TMapRecord) == 33324);
static_assert(sizeof(TMapRecord::tiles) == 28160);
static_assert(sizeof(TMapRecord::startscript) == 5050);
QUEL_CHECK_FIELD(TMapRecord, tiles, 0);
QUEL_CHECK_FIELD(TMapRecord, objectfile, 28160);
QUEL_CHECK_FIELD(TMapRecord, mapname, 28211);
QUEL_CHECK_FIELD(TMapRecord, startscript, 28262);
QUEL_CHECK_FIELD(TMapRecord, defaulttile, 33312);
QUEL_CHECK_FIELD(TMapRecord, defaultx, 33316);
QUEL_CHECK_FIELD(TMapRecord, defaulty, 33320);

static_assert(sizeof(TMonster) == 12700);
static_assert(sizeof(TMonster::commands) == 12550);
QUEL_CHECK_FIELD(TMonster, monstername, 0);
QUEL_CHECK_FIELD(TMonster, tilefile, 51);
QUEL_CHECK_FIELD(TMonster, str, 72);
QUEL_CHECK_FIELD(TMonster, defence, 76);
QUEL_CHECK_FIELD(TMonster, minlevel, 80);
QUEL_CHECK_FIELD(TMonster, maxlevel, 84);
QUEL_CHECK_FIELD(TMonster, hasspecial, 88);
QUEL_CHECK_FIELD(TMonster, specialattackname, 89);
QUEL_CHECK_FIELD(TMonster, specialattackpoints, 140);
QUEL_CHECK_FIELD(TMonster, hp, 144);
QUEL_CHECK_FIELD(TMonster, canstealinv, 148);
QUEL_CHECK_FIELD(TMonster, canstealwep, 149);
QUEL_CHECK_FIELD(TMonster, commands, 150);

static_assert(sizeof(TPlayerRecord) * kPlayerSlots == kPlayerStoreBytes);
static_assert(sizeof(TWorldObject) * kWorldObjects == kWorldObjectFileBytes);
static_assert(sizeof(TMapRecord) == kMapFileBytes);
static_assert(sizeof(TMonster) * kMonsterKinds == kMonsterFileBytes);

#undef QUEL_CHECK_FIELD

}  // namespace formats
