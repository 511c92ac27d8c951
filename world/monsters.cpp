/*
 * Builds the monster table in memory: every slot is zeroed and reset, then slots 1 to 3 are filled
 * with monsters. Resetting must come first, because filling a slot sets only some of its fields.
 */
#include <cstring>
#include <initializer_list>

#include "formats/defaults.h"
#include "world/world.h"

namespace world {

namespace {

void Monster(formats::TMonster& m, const char* name, const char* picture, int str, int defence,
             int hp, int minlevel, int maxlevel, std::initializer_list<const char*> deathscript) {
    m.monstername = name;
    m.tilefile = picture;
    m.str = str;
    m.defence = defence;
    m.hp = hp;
    m.minlevel = minlevel;
    m.maxlevel = maxlevel;
    int line = 1;
    // Script lines are stored from index 1, so the rat's four land in commands[1] to commands[4].
    // SetLine throws on a line too long for its field, and the whole table is then abandoned.
    for (const char* text : deathscript) SetLine(m.commands[line++], text);
}

}  // namespace

std::unique_ptr<MonsterTable> BuildMonsters() {
    auto table = std::make_unique<MonsterTable>();
    // Zeroes the raw storage so that any byte ResetMonster leaves unassigned is zero.
    std::memset(static_cast<void*>(table->Data()), 0, MonsterTable::Bytes());
    for (formats::TMonster& m : *table) formats::ResetMonster(m);
    // Killing gives nothing by itself: each monster's death script hands out
    // the experience and the gold, and tells the news.
    Monster((*table)[1], "Giant Rat", "rat.bmp", 2, 1, 4, 1, 3,
            {"INC EXPERIENCE 5", "GETGOLD RANDOM 6",
             "WRITENEWS \"%NAME% squashed a giant rat in the wood.\"",
             "MSG \"The rat squeaks its last.\" 14"});
    Monster((*table)[2], "Goblin", "goblin.bmp", 4, 3, 8, 1, 5,
            {"INC EXPERIENCE 10", "GETGOLD RANDOM 12", "WRITENEWS \"%NAME% slew a goblin.\"",
             "MSG \"The goblin's purse spills open.\" 14"});
    Monster((*table)[3], "Grey Wolf", "wolf.bmp", 6, 4, 12, 2, 8,
            {"INC EXPERIENCE 20", "GETGOLD 15", "WRITENEWS \"%NAME% killed a grey wolf.\"",
             "MSG \"The wolf's howl dies away.\" 14"});
    return table;
}

}  // namespace world
