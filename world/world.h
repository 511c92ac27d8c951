// The sample world in source form: its world objects, its maps and its
// monsters, built in memory and written into a game folder as the game's own
// files.
//
// To add content: append objects to kObjects in objects.cpp (their numbers are
// their places in that list, counted from 1, and must not move once maps use
// them), add a map as a function in maps.cpp and list it in Maps(), and add
// monsters to Monsters() in monsters.cpp.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/defaults.h"
#include "formats/records.h"

namespace world {

// One world object of the list, with the fields a world author sets.
struct ObjectSpec {
    const char* name;
    const char* picture;  // relative to the game folder, "\"-separated
    bool passable = false;
    bool transparent = false;
    bool passableonboat = false;
    bool weapon = false;
    bool armour = false;
    int amount = 0;
    const char* data = formats::kNoData.data();
    bool largetile = false;   // covers 4 by 4 squares from its top-left one
    bool underneath = false;  // the player walks under it, hidden
    bool gold = false;
    bool sign = false;
};

// The objects of "Quelplay.wof", object 1 first.
const std::vector<ObjectSpec>& Objects();
// The number of the object of that name in Objects(); throws when missing.
int ObjectNumber(const std::string& name);

using WorldObjectTable = formats::RangeArray<formats::TWorldObject, 1, formats::kWorldObjects>;
using MonsterTable = formats::RangeArray<formats::TMonster, 1, formats::kMonsterKinds>;

// The whole world object file: the list, then "Untitled World Object" with the
// default picture in every other slot.
std::unique_ptr<WorldObjectTable> BuildObjects();

// Stores a script line in a text field of the files. The field holds N
// characters and the file would keep a longer line cut, which then fails or
// misleads in the game: the world is not written at all instead.
template <size_t N>
void SetLine(formats::ShortString<N>& field, std::string_view line) {
    if (line.size() > N) {
        throw std::length_error("the line \"" + std::string(line) + "\" has " +
                                std::to_string(line.size()) + " characters; its field holds " +
                                std::to_string(N));
    }
    field = line;
}

// A new map as the map editor starts one: every square object 1 with "NO
// DATA", the start script empty, no arrival square.
std::unique_ptr<formats::TMapRecord> NewMap(const std::string& mapname);
// Sets one square (column 1..20, row 1..16) to an object by name.
void Put(formats::TMapRecord& map, int x, int y, const std::string& object,
         const std::string& data = std::string(formats::kNoData));

// Makes the border square (x, y) lead to square (tox, toy) of the map named
// file: a player pushing outward from it arrives there.
void JoinBorder(formats::TMapRecord& map, int x, int y, const std::string& file, int tox, int toy);

std::unique_ptr<formats::TMapRecord> ForestMap();
std::unique_ptr<formats::TMapRecord> CoastMap();

struct MapSpec {
    const char* file;  // base name, at most 8 characters: "<file>.QVX"
    std::function<std::unique_ptr<formats::TMapRecord>()> build;
};
const std::vector<MapSpec>& Maps();
// The inn, entered from the green.
std::unique_ptr<formats::TMapRecord> InnMap();

// Script files of SCRIPTS\, CR LF line ends included.
struct ScriptFile {
    const char* name;
    const char* text;
};
const std::vector<ScriptFile>& Scripts();

// The whole monster database: a few monsters, every other slot as the
// monster editor's Reset Database leaves it.
std::unique_ptr<MonsterTable> BuildMonsters();

}  // namespace world
