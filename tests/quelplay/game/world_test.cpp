// The game's world tables: entering a map with its world object file, the
// monster database, and the lookup by name.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"

using quel::test::GameFolder;
using quel::test::WriteBytes;

namespace {

// The tests work on the game's global tables, which LoadMap and LoadMonsterFile fill: they dirty
// what a load must change, call it, and read the same globals afterwards.
class World : public testing::Test {
protected:
    GameFolder game;
    platform::DialogScript boxes;

    void SetUp() override {
        currentplayer = 1;
        // The position (5,6) differs from the last one (2,3) in both coordinates, so PlayerPutBack
        // can tell a player who was put back from one who stayed.
        players[1].posx = 5;
        players[1].posy = 6;
        players[1].lastx = 2;
        players[1].lasty = 3;
    }
    // A world object file whose object 1 has the given name.
    void MakeWorld(const std::string& file, const std::string& first_name) {
        static formats::TWorldObjectTable table;
        // The table is static and still holds what the previous call put in it, so it is cleared
        // before each use.
        std::memset(static_cast<void*>(&table), 0, sizeof table);
        table[1].objectname.Set(first_name);
        SaveWorldObjectFile(game.Sub(file), table);
    }
    // A map file whose square (1,1) shows object `object` and names its world.
    void MakeMap(const std::string& file, int object, const std::string& objectfile,
                 const std::string& name = "Map") {
        static formats::TMapRecord map;
        std::memset(&map, 0, sizeof map);
        map.tiles[1][1].tileobject = object;
        map.objectfile.Set(objectfile);
        map.mapname.Set(name);
        map.defaulttile = 1;
        SaveMapFile(game.Sub(file), map);
    }
    // Fills the grid so that a later GridEmpty proves the load cleared it; an untouched grid could
    // be empty anyway.
    void PlaceMonsterEverywhere() {
        for (int x = 1; x <= formats::kMapColumns; ++x) {
            for (int y = 1; y <= formats::kMapRows; ++y) monstergrid[x][y].monstername.Set("Orc");
        }
    }
    bool GridEmpty() const {
        for (int x = 1; x <= formats::kMapColumns; ++x) {
            for (int y = 1; y <= formats::kMapRows; ++y) {
                if (!monstergrid[x][y].monstername.Empty()) return false;
            }
        }
        return true;
    }
    bool PlayerPutBack() const { return players[1].posx == 2 && players[1].posy == 3; }
};

TEST_F(World, EnteringAMapLoadsItAndItsWorld) {
    MakeWorld("town.wof", "Road");
    MakeMap("town.QVX", 7, "town.wof");
    PlaceMonsterEverywhere();
    attackmode = true;
    EXPECT_EQ(LoadMap(game.Sub("town.QVX")), MapEntry::Entered);
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, 7);
    EXPECT_EQ(worldobjects[1].objectname.Get(), "Road");
    EXPECT_TRUE(GridEmpty());
    EXPECT_FALSE(attackmode);
    EXPECT_EQ(players[1].posx, 5);
    EXPECT_TRUE(boxes.Messages().empty());

    // The same map again empties the grid again.
    PlaceMonsterEverywhere();
    LoadMap(game.Sub("town.QVX"));
    EXPECT_TRUE(GridEmpty());
}

TEST_F(World, AMissingMapIsToldAndChangesNothingButTheGrid) {
    MakeWorld("town.wof", "Road");
    MakeMap("town.QVX", 7, "town.wof");
    LoadMap(game.Sub("town.QVX"));
    PlaceMonsterEverywhere();
    attackmode = true;
    const std::string path = game.Sub("nowhere.QVX");
    EXPECT_EQ(LoadMap(path), MapEntry::Failed);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0], "Map " + path + " not found. Cannot go to linked map");
    EXPECT_TRUE(PlayerPutBack());
    // The grid and attackmode are cleared even though no map came in, while square (1,1) still
    // shows object 7 from the first, successful entry.
    EXPECT_TRUE(GridEmpty());
    EXPECT_FALSE(attackmode);
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, 7);
}

TEST_F(World, AMapFoundWhateverTheCaseOfItsName) {
    MakeWorld("town.wof", "Road");
    // Written as TOWN.qvx but asked for as town.QVX, so on a case-sensitive file system the load
    // itself has to match the name without regard to case.
    MakeMap("TOWN.qvx", 7, "town.wof");
    LoadMap(game.Sub("town.QVX"));
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, 7);
    EXPECT_TRUE(boxes.Messages().empty());
}

// The world object file named by the map: only its file-name part counts, and
// it must lie in the game folder.
struct ObjectFileCase {
    const char* name;
    std::string objectfile;
    bool loads;
    friend void PrintTo(const ObjectFileCase& c, std::ostream* os) { *os << c.name; }
};

class MapWorld : public World, public testing::WithParamInterface<ObjectFileCase> {};

// Runs once for each objectfile value; the only world file in the folder is forestworld.wof, with
// object 1 named Tree. A failure here comes after the squares are read: mapdata already shows the
// new map, yet the player is back at (2,3) and one box has been shown.
TEST_P(MapWorld, IsTakenFromTheGameFolderByItsFileName) {
    MakeWorld("forestworld.wof", "Tree");
    MakeMap("forest.QVX", 3, GetParam().objectfile);
    const std::string path = game.Sub("forest.QVX");
    const MapEntry entry = LoadMap(path);
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, 3);  // the squares load in any case
    EXPECT_EQ(entry, GetParam().loads ? MapEntry::Entered : MapEntry::Failed);
    if (GetParam().loads) {
        EXPECT_EQ(worldobjects[1].objectname.Get(), "Tree");
        EXPECT_TRUE(boxes.Messages().empty());
        EXPECT_EQ(players[1].posx, 5);
    } else {
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0], "Error occured loading " + path + " cannot goto linked map");
        EXPECT_TRUE(PlayerPutBack());
    }
}

// The first three values come down to forestworld.wof once the folder or drive is dropped. The
// CutAtFifty path has 54 characters, 39 up to the last backslash and 15 of file name, so the 50
// that are kept end in forestworld without .wof, and no such file exists.
INSTANTIATE_TEST_SUITE_P(
    Maps, MapWorld,
    testing::Values(ObjectFileCase{"Plain", "forestworld.wof", true},
                    ObjectFileCase{"OtherFolder", "C:\\worlds\\forestworld.wof", true},
                    ObjectFileCase{"DriveOnly", "D:forestworld.wof", true},
                    ObjectFileCase{"Empty", "", false},
                    // Stored path cut at 50 characters inside the file name.
                    ObjectFileCase{"CutAtFifty",
                                   "C:\\Program Files\\Quelmarch\\worlds\\deep\\forestworld.wof",
                                   false},
                    ObjectFileCase{"ParentFolder", "..", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(World, AShortMapKeepsThePreviousMapsOwnFields) {
    MakeWorld("first.wof", "First");
    MakeMap("first.QVX", 1, "first.wof", "First map");
    LoadMap(game.Sub("first.QVX"));
    // Set in memory only, after the load, so finding it later shows that the short file left this
    // field alone.
    mapdata.startscript[1].Set("SAY hello");
    // Only the squares: 28,160 bytes with object 9 on square (1,1).
    std::vector<char> squares(28160, 0);
    // Byte 0 is the low byte of tileobject for square (1,1) and the rest are zero, so the field
    // reads as 9.
    squares[0] = 9;
    WriteBytes(game.Sub("short.QVX"), squares);
    LoadMap(game.Sub("short.QVX"));
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, 9);
    EXPECT_EQ(mapdata.mapname.Get(), "First map");
    EXPECT_EQ(mapdata.startscript[1].Get(), "SAY hello");
    EXPECT_EQ(mapdata.objectfile.Get(), "first.wof");
    EXPECT_EQ(worldobjects[1].objectname.Get(), "First");
    EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(World, LoadMapWithNoPlayerSignedInStillReports) {
    // Slot 0 means nobody is signed in, so the failed entry has no player to put back; the box
    // must come up all the same.
    currentplayer = 0;
    LoadMap(game.Sub("nowhere.QVX"));
    EXPECT_EQ(boxes.Messages().size(), 1u);
}

TEST_F(World, AMissingMonsterDatabaseLeavesNoMonsters) {
    // No file is written here: a missing database counts as an empty one, while a file that is too
    // short is an error.
    ASSERT_NO_THROW(LoadMonsterFile());
    for (const formats::TMonster& m : monsterdb) ASSERT_TRUE(m.monstername.Empty());
}

TEST_F(World, AShortMonsterDatabaseFails) {
    // One byte under the full size is enough to fail. As a missing file does not throw, the
    // exception also shows that the upper-case name was found.
    WriteBytes(game.Sub("MONDB.DAT"), std::vector<char>(formats::kMonsterFileBytes - 1, 1));
    EXPECT_THROW(LoadMonsterFile(), platform::IoError);
}

TEST_F(World, TheMonsterDatabaseIsReadWhole) {
    static formats::TMonsterTable table;
    table[1000].monstername.Set("Dragon");
    table[1000].hp = 500;
    SaveMonsterFile(game.Sub("mondb.dat"), table);
    LoadMonsterFile();
    EXPECT_EQ(monsterdb[1000].monstername.Get(), "Dragon");
    EXPECT_EQ(monsterdb[1000].hp, 500);
}

TEST_F(World, FindWorldObjectSearchesTheCurrentWorld) {
    worldobjects[12].objectname.Set("Cloth");
    // The result is the index in worldobjects itself, or -1 when no name matches; Cloth is found
    // as CLOTH, so case does not count.
    EXPECT_EQ(FindWorldObject("CLOTH"), 12);
    EXPECT_EQ(FindWorldObject("STICK"), -1);
}

}  // namespace
