// The sample world as built into the game folder: its screens join at their
// borders both ways, and its monsters' death scripts are lines of the language.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "formats/worldfiles.h"
#include "platform/core/text.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/tokenizer.h"

namespace {

// The folder comes from the build as a macro, so the tests read the world files as they were put
// into the game folder.
const std::string kGame = QUEL_GAME_DIR;

class SampleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        LoadWorldObjectFile(kGame + "/Quelplay.wof", objects);
        // The lower-case names become the keys of maps. The link test uses them both to look up a
        // target and to compare the name a square leads back to.
        for (const char* name : {"main", "forest", "coast"}) {
            auto map = std::make_unique<formats::TMapRecord>();
            LoadMapFile(kGame + "/" + name + ".QVX", *map);
            maps[name] = std::move(map);
        }
    }
    // A square the player can only cross by boat counts as passable too, so borders over water
    // pass the link test. The tile's object number is the index into the object table.
    bool Passable(const formats::TMapRecord& map, int x, int y) const {
        const formats::TWorldObject& o = objects[map.tiles[x][y].tileobject];
        return o.passable || o.passableonboat;
    }
    formats::TWorldObjectTable objects;
    std::map<std::string, std::unique_ptr<formats::TMapRecord>> maps;
};

TEST_F(SampleWorld, EveryBorderLinkLeadsToAPassableSquareThatLeadsBack) {
    int links = 0;
    for (const auto& [name, map] : maps) {
        for (int x = 1; x <= 20; ++x) {
            for (int y = 1; y <= 16; ++y) {
                const formats::TMapTile& t = map->tiles[x][y];
                // An empty map name marks a square without a link.
                if (t.map.Empty()) continue;
                // Both ends of a join are counted, so the 14 asked for below are reached by seven
                // two-way joins.
                ++links;
                const std::string where = name + " " + std::to_string(x) + "," + std::to_string(y);
                EXPECT_TRUE(Passable(*map, x, y)) << where;
                // MAIN is accepted in any case and becomes the key "main"; every other name must
                // match a key exactly.
                const std::string target = platform::UpperCase(t.map.View()) == "MAIN"
                                               ? "main"
                                               : std::string(t.map.View());
                // This has to stop the test: indexing maps with an unknown name would insert a
                // null pointer, which the next line would dereference.
                ASSERT_TRUE(maps.count(target)) << where << " leads to " << target;
                const formats::TMapRecord& other = *maps[target];
                // The range is asserted before t.x and t.y are used as indexes into the other
                // map's tiles.
                ASSERT_TRUE(t.x >= 1 && t.x <= 20 && t.y >= 1 && t.y <= 16) << where;
                EXPECT_TRUE(Passable(other, t.x, t.y)) << where;
                // The link back must name the very square it came from: if main 20,5 leads to
                // forest 1,5, then forest 1,5 must lead to main 20,5.
                const formats::TMapTile& back = other.tiles[t.x][t.y];
                EXPECT_EQ(std::string(back.map.View()), name) << where;
                EXPECT_EQ(back.x, x) << where;
                EXPECT_EQ(back.y, y) << where;
            }
        }
    }
    EXPECT_GE(links, 14);
}

TEST_F(SampleWorld, TheWoodsMonsterHasOneSquareToStandOn) {
    const formats::TMapRecord& forest = *maps["forest"];
    int ground = 0;
    for (int x = 1; x < 20; ++x) {
        // Each comparison adds 1 when the square shows the default tile. Column 20 and row 16 are
        // not counted.
        for (int y = 1; y < 16; ++y) ground += forest.tiles[x][y].tileobject == forest.defaulttile;
    }
    EXPECT_EQ(ground, 1);
    // Together with the count of one, this fixes 10,5 as the only ground square in the counted
    // area.
    EXPECT_EQ(forest.tiles[10][5].tileobject, forest.defaulttile);
    EXPECT_EQ(Tokenize(forest.startscript[1].View())[0], "MONSTERS");
}

TEST(SampleMonsters, DeathScriptsGiveExperienceInLinesOfTheLanguage) {
    auto db = std::make_unique<formats::TMonsterTable>();
    LoadMonsterFile(kGame + "/mondb.dat", *db);
    currentplayer = 1;  // %NAME% in a line reads the signed-in player
    int monsters = 0;
    for (const formats::TMonster& m : *db) {
        // Entries without a name are unused places in the table and are not counted as monsters.
        if (m.monstername.Empty()) continue;
        ++monsters;
        bool experience = false;
        for (const auto& line : m.commands) {
            if (line.Empty()) continue;
            // The line is only split into tokens and never run, so no player's experience changes
            // here.
            const ScriptTokens t = Tokenize(line.View());
            // Only a keyword of the table can be given a routine.
            EXPECT_TRUE(SetCommandRoutine(t[0], GetCommandRoutine(t[0])))
                << m.monstername.Get() << ": " << line.Get();
            // The last INC EXPERIENCE line decides, and its amount must be above zero. An amount
            // that is not a number raises an error, which fails the test.
            if (t[0] == "INC" && t[1] == "EXPERIENCE") experience = platform::StrToInt(t[2]) > 0;
        }
        // Checked after all the lines, so a monster with no commands at all fails as well.
        EXPECT_TRUE(experience) << m.monstername.Get();
    }
    EXPECT_GE(monsters, 3);
}

}  // namespace
