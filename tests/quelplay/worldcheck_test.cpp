// The world check over the game folder that the build writes, and over small
// worlds that each break one of its rules.
#include "tests/quelplay/worldcheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/windows/dialogs.h"
#include "quelplay/title.h"

namespace {

namespace fs = std::filesystem;
using quel::test::CheckWorld;

// Puts a line break after each fault, so a text searched for in the result must lie within a
// single fault.
std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const auto& fault : faults) text += fault + "\n";
    return text;
}

// Both steps of SetUp must come before CheckWorld: a command word without an installed routine is
// reported as no command.
class WorldCheck : public ::testing::Test {
protected:
    void SetUp() override {
        CreateGameWindows();
        InstallCommandRoutines();
    }
    quel::test::GameFolder game;
    platform::DialogScript dialogs;
};

TEST_F(WorldCheck, TheSampleWorldIsWholeAndEveryPlaceInItIsReached) {
    quel::test::CopyBuiltGame(game);
    const auto faults = CheckWorld();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    // The check loads, draws and runs lines through the game's own code, so a dialog raised on the
    // way counts as a failure even when the fault list is empty.
    EXPECT_TRUE(dialogs.Errors().empty());
    EXPECT_TRUE(dialogs.Messages().empty());
}

// A tiny world: a walled yard with a signpost and a door to a hall. Each case
// spoils it in one way and names a word of the fault the check must give.
class SpoiltWorld : public WorldCheck {
protected:
    // The values are indexes into the object table and also what a tile's tileobject holds. Reset
    // names entries 1 to 6, so a new kind needs that loop extended.
    enum Object { kGround = 1, kWall, kSign, kWater, kJetty, kHouse };

    // Builds a map of 20 by 16 squares whose outer ring is wall, leaving ground at x 2..19 and y
    // 2..15. The arrival square (5,5) lies on that ground.
    static std::unique_ptr<formats::TMapRecord> Map(const char* name) {
        auto map = std::make_unique<formats::TMapRecord>();
        std::memset(static_cast<void*>(map.get()), 0, sizeof(formats::TMapRecord));
        for (int x = 1; x <= 20; ++x) {
            for (int y = 1; y <= 16; ++y) {
                const bool edge = x == 1 || x == 20 || y == 1 || y == 16;
                map->tiles[x][y].tileobject = edge ? kWall : kGround;
                map->tiles[x][y].data = "NO DATA";
            }
        }
        map->objectfile = "\\Quelplay.wof";
        map->mapname = name;
        map->defaulttile = kGround;
        map->defaultx = 5;
        map->defaulty = 5;
        return map;
    }

    void SetUp() override {
        WorldCheck::SetUp();
        Reset();
    }

    // The unspoilt world, and no player stored yet.
    void Reset() {
        // Cases of one test share the game folder, and each check makes a player in it; clearing
        // DATA keeps one case's player from reaching the next.
        fs::remove_all(game.Sub("DATA"));
        game.MakeDir("DATA");
        auto objects = std::make_unique<formats::TWorldObjectTable>();
        // Zeroed objects cannot be entered, on foot or by boat, until a flag below says so. Wall,
        // sign and house get neither flag, so the sign is only ever bumped into, which the check
        // counts as reached.
        std::memset(static_cast<void*>(objects->Data()), 0, formats::TWorldObjectTable::Bytes());
        for (formats::TWorldObject& o : *objects) {
            o.objectdata = "NO DATA";
            o.picturefile = "\\t.bmp";
        }
        (*objects)[kGround].passable = true;
        (*objects)[kSign].objectdata = "MSG \"A sign.\" 14";
        (*objects)[kWater].passableonboat = true;
        (*objects)[kJetty].passable = true;
        (*objects)[kJetty].passableonboat = true;
        (*objects)[kJetty].objectdata = "SET BOAT TRUE";
        (*objects)[kHouse].largetile = true;
        for (int i = 1; i <= 6; ++i) (*objects)[i].objectname = "object " + std::to_string(i);
        objects_ = std::move(objects);
        yard = Map("Yard");
        hall = Map("Hall");
        // The sign's tile keeps "NO DATA", so its line comes from the object table. The door names
        // no square and therefore leads to the hall's arrival square.
        yard->tiles[8][8].tileobject = kSign;
        yard->tiles[10][10].data = "SCREEN hall";
        hall->tiles[6][6].data = "RETURN";
    }

    // Writes the world as it stands in the members, then checks it, so any spoiling must be done
    // before this call. Faults name maps by file, hence "main" and not "Yard".
    std::vector<std::string> Check() {
        quel::test::WriteBytes(game.Sub("t.bmp"), quel::test::ReadBytes(std::string(QUEL_GAME_DIR) +
                                                                        "/tiles/grass.bmp"));
        // Check runs once per case in the same folder, so the copy has to replace the one already
        // there.
        fs::copy_file(std::string(QUEL_GAME_DIR) + "/male1.bmp", game.Sub("male1.bmp"),
                      fs::copy_options::overwrite_existing);
        SaveWorldObjectFile(game.Sub("Quelplay.wof"), *objects_);
        SaveMapFile(game.Sub("main.QVX"), *yard);
        SaveMapFile(game.Sub("hall.QVX"), *hall);
        return CheckWorld();
    }

    std::unique_ptr<formats::TWorldObjectTable> objects_;
    std::unique_ptr<formats::TMapRecord> yard, hall;
};

TEST_F(SpoiltWorld, TheUnspoiltWorldPasses) {
    const auto faults = Check();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Each case looks for its own fault only and tolerates others, since one spoiling can cause
// several. TheUnspoiltWorldPasses shows that the fault does not come from the base world.
TEST_F(SpoiltWorld, EachSpoilingIsFound) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so a spoiling can reach
        // nothing but the two maps handed to it.
        void (*spoil)(formats::TMapRecord& yard, formats::TMapRecord& hall);
        const char* fault;
    };
    const Case cases[] = {
        {"a sign fenced in by walls",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             // Walking goes in four directions, so the walls at (8,7), (8,9), (7,8) and (9,8) are
             // what shut the sign off; the corners only complete the ring.
             for (int x = 7; x <= 9; ++x) {
                 y.tiles[x][7].tileobject = kWall;
                 y.tiles[x][9].tileobject = kWall;
             }
             y.tiles[7][8].tileobject = kWall;
             y.tiles[9][8].tileobject = kWall;
         },
         "main (8,8) 'MSG \"A sign.\" 14' is not reached"},
        {"a door behind a large house",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             y.tiles[15][2].tileobject = kHouse;  // covers 15..18, 2..5
             // Rows 3 to 5 refer to the anchor over their full width. In row 2 only 16 to 18 do,
             // because (15,2) is the anchor itself.
             for (int x = 15; x <= 18; ++x) {
                 for (int r = 3; r <= 5; ++r) y.tiles[x][r].data = "! REFER TO X=15 Y=2";
             }
             y.tiles[16][2].data = "! REFER TO X=15 Y=2";
             y.tiles[17][2].data = "! REFER TO X=15 Y=2";
             y.tiles[18][2].data = "! REFER TO X=15 Y=2";
             y.tiles[19][2].tileobject = kGround;
             // Closes the last side of (19,2): the house is to its west and the edge wall to its
             // north and east. A new player may still land there, so it is missed from the other
             // ways in, not from all.
             y.tiles[19][3].tileobject = kWall;
             y.tiles[19][2].data = "MSG \"Behind.\" 14";
         },
         "main (19,2) 'MSG \"Behind.\" 14' is not reached"},
        {"a line cut inside its quotes",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             // The closing quote is the 51st character and falls beyond the field, so the stored
             // line has one quote. The check sees the line already cut, so the odd count reveals
             // it, not the length.
             y.tiles[3][3].data = "MSG \"Take the boat at the jetty to reach the isle.\" 14";
         },
         "leaves a double quote open"},
        {"a line that is no command",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             y.tiles[3][3].data = "MESSAGE hello 14";
         },
         "'MESSAGE', which is no command"},
        {"a start-up line that is no command",
         [](formats::TMapRecord&, formats::TMapRecord& h) { h.startscript[1] = "MUSIK hall"; },
         "hall start-up line 1: 'MUSIK hall' starts with 'MUSIK'"},
        {"a link to a missing map",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             // The missing map is reported before the target square is looked at, so (2,2) plays
             // no part in the fault.
             y.tiles[3][3].map = "cellar";
             y.tiles[3][3].x = 2;
             y.tiles[3][3].y = 2;
         },
         "'cellar', which does not exist"},
        {"a door to a missing map",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             y.tiles[10][10].data = "SCREEN attic";
         },
         "'attic', which does not exist"},
        {"a link that arrives in a wall",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             // Square (1,1) is inside the grid, so the link is recorded as a way in; the fault
             // comes later, when the hall is walked and its corner wall cannot be entered.
             y.tiles[3][3].map = "hall";
             y.tiles[3][3].x = 1;
             y.tiles[3][3].y = 1;
         },
         "hall (1,1) arrives on a square that cannot be entered"},
        {"a map that the door leads to has no arrival square",
         [](formats::TMapRecord&, formats::TMapRecord& h) {
             // With no way in, the hall is not walked at all and its RETURN square raises no
             // fault. The yard's SCREEN line is what reports the lost arrival square.
             h.defaultx = -1;
             h.defaulty = -1;
         },
         "which has no arrival square"},
        {"an isle whose jetty gives no boat",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             // Water over the full height of column 14 parts the yard. The jetty's own line
             // replaces the object's "SET BOAT TRUE", so nobody from the west gets across to
             // (16,4).
             for (int r = 2; r <= 15; ++r) y.tiles[14][r].tileobject = kWater;
             y.tiles[13][4].tileobject = kJetty;
             y.tiles[13][4].data = "SET BOAT FALSE";
             y.tiles[16][4].data = "GOLD 5";
         },
         "main (16,4) 'GOLD 5' is not reached"},
        {"a new player put down in a pocket",
         [](formats::TMapRecord& y, formats::TMapRecord&) {
             // With the edge walls at (1,2) and (2,1), these two walls enclose (2,2). Ways in are
             // sorted by x, then y, so this one comes first and is the example the fault quotes.
             y.tiles[2][3].tileobject = kWall;
             y.tiles[3][2].tileobject = kWall;
         },
         "such as main (2,2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spoilings change the maps in place, so each case needs fresh ones before its own change.
        Reset();
        c.spoil(*yard, *hall);
        const std::string faults = Joined(Check());
        EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
    }
}

// The boat: an isle is reached when its jetty's line gives one, and lost when
// the sand takes the player out of it before the water.
TEST_F(SpoiltWorld, AJettyCarriesThePlayerOverTheWater) {
    // A new player may land on either side of the water, so each bank needs a jetty: the gold must
    // be reached from the west, and the sign and door from the east.
    for (int r = 2; r <= 15; ++r) yard->tiles[14][r].tileobject = kWater;
    yard->tiles[13][4].tileobject = kJetty;
    yard->tiles[15][4].tileobject = kJetty;
    yard->tiles[16][4].data = "GOLD 5";
    const auto faults = Check();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// No map is copied in, so the check also reports missing maps, but it still goes on to the death
// scripts. The picture is there for the new player, without whom the check would stop early.
TEST(WorldCheckDeathScripts, ALongLineOrAnUnknownCommandInADeathScriptIsFound) {
    CreateGameWindows();
    InstallCommandRoutines();
    quel::test::GameFolder game;
    platform::DialogScript dialogs;
    for (const char* file : {"male1.bmp", "Quelplay.wof"}) {
        fs::copy_file(std::string(QUEL_GAME_DIR) + "/" + file, game.Sub(file));
    }
    auto db = std::make_unique<formats::TMonsterTable>();
    // Zeroed monsters have empty names and are skipped, which leaves the Bat as the only one
    // checked.
    std::memset(static_cast<void*>(db->Data()), 0, formats::TMonsterTable::Bytes());
    (*db)[1].monstername = "Bat";
    (*db)[1].commands[1] = "INC EXPERIENCE 5";
    (*db)[1].commands[2] = "MSG \"The bat is gone. 14";
    (*db)[1].commands[3] = "SHOUT hello";
    SaveMonsterFile(game.Sub("mondb.dat"), *db);
    const std::string faults = Joined(CheckWorld());
    EXPECT_NE(faults.find("the monster Bat line 2"), std::string::npos) << faults;
    EXPECT_NE(faults.find("'SHOUT', which is no command"), std::string::npos) << faults;
    EXPECT_EQ(faults.find("line 1"), std::string::npos) << faults;
}

}  // namespace
