#include <cstring>
#include <initializer_list>

#include "world/world.h"

namespace world {

namespace {

void Reset(TMonster& m) {
    m.monstername.Clear();
    m.tilefile = "default.bmp";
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
    for (int i = 1; i <= 50; ++i) m.commands[i].Clear();
}

void Monster(TMonster& m, const char* name, const char* picture, int str, int defence, int hp,
             int minlevel, int maxlevel) {
    m.monstername = name;
    m.tilefile = picture;
    m.str = str;
    m.defence = defence;
    m.hp = hp;
    m.minlevel = minlevel;
    m.maxlevel = maxlevel;
}

// The death script: what the player gets for the kill, and the news of it.
void DeathScript(TMonster& m, std::initializer_list<const char*> lines) {
    int i = 1;
    for (const char* line : lines) m.commands[i++] = line;
}

}  // namespace

std::unique_ptr<MonsterTable> BuildMonsters() {
    auto table = std::make_unique<MonsterTable>();
    std::memset(static_cast<void*>(table->Data()), 0, MonsterTable::Bytes());
    for (TMonster& m : *table) Reset(m);
    Monster((*table)[1], "Giant Rat", "rat.bmp", 2, 1, 4, 1, 3);
    Monster((*table)[2], "Goblin", "goblin.bmp", 4, 3, 8, 1, 5);
    Monster((*table)[3], "Grey Wolf", "wolf.bmp", 6, 4, 12, 2, 8);
    DeathScript((*table)[1], {"INC EXPERIENCE 2", "GETGOLD RANDOM 3"});
    DeathScript((*table)[2], {"INC EXPERIENCE 5", "GETGOLD RANDOM 10",
                              "WRITENEWS \"%NAME% drove a goblin from the fields\""});
    DeathScript((*table)[3], {"INC EXPERIENCE 8", "MSG \"The wolf's pelt is torn and worthless\" 7",
                              "WRITENEWS \"%NAME% slew a grey wolf\""});
    return table;
}

}  // namespace world
