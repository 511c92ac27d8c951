#include <cstring>
#include <stdexcept>

#include "formats/defaults.h"
#include "world/world.h"

namespace world {

namespace {

ObjectSpec Ground(const char* name, const char* picture) {
    ObjectSpec s{name, picture};
    s.passable = true;
    return s;
}
ObjectSpec Wall(const char* name, const char* picture) {
    return ObjectSpec{name, picture};
}
ObjectSpec Water(const char* name, const char* picture) {
    ObjectSpec s{name, picture};
    s.passableonboat = true;
    return s;
}
// Items lie on the ground and are drawn over it.
ObjectSpec Item(const char* name, const char* picture, bool weapon, int strength) {
    ObjectSpec s{name, picture};
    s.passable = true;
    s.transparent = true;
    s.weapon = weapon;
    s.armour = !weapon;
    s.amount = strength;
    return s;
}

// Scenery drawn over the grass, whose see-through colour lets it show.
ObjectSpec Scenery(const char* name, const char* picture, bool passable) {
    ObjectSpec s{name, picture};
    s.passable = passable;
    s.transparent = true;
    return s;
}

}  // namespace

const std::vector<ObjectSpec>& Objects() {
    static const std::vector<ObjectSpec> objects = {
        Ground("Grass", "\\tiles\\grass.bmp"),          // 1: the ground of every map
        Wall("Stone Wall", "\\tiles\\wall.bmp"),        // 2
        Water("Water", "\\tiles\\water.bmp"),           // 3
        Item("CLOTH", "\\tiles\\cloth.bmp", false, 1),  // 4: a new player's armour
        Item("STICK", "\\tiles\\stick.bmp", true, 1),   // 5: a new player's weapon
        [] {                                            // 6: a cottage of 4 by 4 squares
            ObjectSpec s = Scenery("Cottage", "\\tiles\\house.bmp", false);
            s.largetile = true;
            return s;
        }(),
        Scenery("Oak Tree", "\\tiles\\tree.bmp", false),  // 7
        [] {                                              // 8: the player passes underneath
            ObjectSpec s = Scenery("Archway", "\\tiles\\arch.bmp", true);
            s.underneath = true;
            return s;
        }(),
        [] {  // 9
            ObjectSpec s = Scenery("Gold", "\\tiles\\gold.bmp", true);
            s.gold = true;
            s.amount = 25;
            s.data = "GOLD 25";
            return s;
        }(),
        [] {  // 10
            ObjectSpec s = Scenery("Signpost", "\\tiles\\sign.bmp", false);
            s.sign = true;
            s.data = "MSG \"North: the pond. South: the road out.\" 14";
            return s;
        }(),
        // 11: the forest's paths; not the ground of its map, so monsters wait
        // only in its grass clearings.
        Ground("Forest Floor", "\\tiles\\path.bmp"),
        Ground("Sand", "\\tiles\\sand.bmp"),  // 12
        [] {                                  // 13: boards the boat; taken on foot or afloat alike
            ObjectSpec s = Ground("Jetty", "\\tiles\\jetty.bmp");
            s.passableonboat = true;
            s.data = "SET BOAT TRUE";
            return s;
        }(),
        Ground("Floor", "\\tiles\\floor.bmp"),         // 14: the inn's ground
        Item("SWORD", "\\tiles\\sword.bmp", true, 4),  // 15: sold at the inn
        [] {                                           // 16: bumping it calls the keeper
            ObjectSpec s = Wall("Counter", "\\tiles\\counter.bmp");
            s.data = "EXTERNAL innkeeper.txt";
            return s;
        }(),
        Ground("Door", "\\tiles\\door.bmp"),  // 17: its squares say where it leads
        [] {                                  // 18
            ObjectSpec s = Scenery("Inn Sign", "\\tiles\\sign.bmp", false);
            s.sign = true;
            s.data = "TALK \"The Boar and Lantern: ale, beds and blades\"";
            return s;
        }(),
    };
    return objects;
}

int ObjectNumber(const std::string& name) {
    const auto& objects = Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (name == objects[i].name) return int(i) + 1;
    }
    throw std::runtime_error("no world object named " + name);
}

std::unique_ptr<WorldObjectTable> BuildObjects() {
    auto table = std::make_unique<WorldObjectTable>();
    std::memset(static_cast<void*>(table->Data()), 0, WorldObjectTable::Bytes());
    const auto& objects = Objects();
    for (int i = 1; i <= formats::kWorldObjects; ++i) {
        formats::TWorldObject& o = (*table)[i];
        if (size_t(i) > objects.size()) {
            formats::ClearWorldObject(o);
            continue;
        }
        const ObjectSpec& s = objects[size_t(i) - 1];
        o.passable = s.passable;
        o.transparent = s.transparent;
        o.passableonboat = s.passableonboat;
        o.weapon = s.weapon;
        o.armour = s.armour;
        o.amount = s.amount;
        o.largetile = s.largetile;
        o.underneath = s.underneath;
        o.gold = s.gold;
        o.sign = s.sign;
        SetLine(o.objectdata, s.data);
        o.objectname = s.name;
        o.picturefile = s.picture;
    }
    return table;
}

}  // namespace world
