/*
 * Runs the script commands for maps, squares, gold, weapons and variables one line at a time and
 * checks what they leave in the player's record, the loaded map and the message line. Each test
 * starts from the fixture's player 1 on square (3, 4) of the map main, with 50 gold and strength
 * 5. Failures take different forms: squares off the grid and unknown object names are ignored, a
 * text that is no number throws ConvertError out of the line, and SET and a failed map entry show
 * a message box instead.
 */
#include "quelplay/script/worldcommands.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/errors.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/script/script_world.h"
#include "quelplay/script/variables.h"

namespace {

using quel::test::kGrass;
using quel::test::kSword;
using quel::test::kWall;
using quel::test::ScriptWorld;

using WorldCommands = ScriptWorld;

// --- Going between maps ---------------------------------------------------------

TEST_F(WorldCommands, EnterMapToAMissingOrOutsideMapChangesNothing) {
    // The file really exists one level above the game folder, so WARP ../outside is refused for
    // where it points and not because nothing is there.
    quel::test::WriteText(game.Sub("../outside.QVX"), std::string(33324, '\0'));
    for (const char* line : {"ENTERMAP nowhere 5 5", "WARP ../outside 5 5", "ENTERMAP /etc/x 2 2",
                             "ENTERMAP \"\" 4 4"}) {
        RunScriptLine(line);
        EXPECT_EQ(Me().currentmap.Get(), "main") << line;
        EXPECT_EQ(Me().posx, 3) << line;
        EXPECT_EQ(Me().posy, 4) << line;
        EXPECT_EQ(mapdata.mapname.Get(), "The Green") << line;
    }
}

TEST_F(WorldCommands, EnterMapLoadsTheMapAndSetsThePosition) {
    // The fixture has already loaded a map, so loads are counted from here and not from zero.
    const int32_t loads = loadcount;
    Run({"ENTERMAP inn"});
    EXPECT_EQ(Me().currentmap.Get(), "inn");
    EXPECT_EQ(Me().returnmap.Get(), "main");
    EXPECT_EQ(mapdata.mapname.Get(), "The Inn");
    EXPECT_EQ(loadcount, loads + 1);
    EXPECT_EQ(Me().posx, 5);  // the arrival square
    EXPECT_EQ(Me().posy, 6);
    // The map shown, in another case: no reload, only the position.
    Run({"WARP INN 7 8"});
    EXPECT_EQ(loadcount, loads + 1);
    EXPECT_EQ(Me().posx, 7);
    EXPECT_EQ(Me().posy, 8);
    // Moving within the map shown leaves the way back alone; otherwise returnmap would now be inn.
    EXPECT_EQ(Me().returnmap.Get(), "main");
}

TEST_F(WorldCommands, EnterMapKeepsPositionsOnTheGrid) {
    // Column 25 is past 20 and row 0 is below 1. The map is still entered; only the position is
    // refused.
    Run({"ENTERMAP inn 25 0"});
    EXPECT_EQ(Me().posx, -1);  // placed on a free square by the next drawing
    EXPECT_EQ(Me().posy, -1);
    // A bad row: the column is already set, the row stays.
    Me().posy = 9;
    EXPECT_THROW(RunScriptLine("ENTERMAP inn 4 x"), platform::ConvertError);
    EXPECT_EQ(Me().posx, 4);
    EXPECT_EQ(Me().posy, 9);
}

TEST_F(WorldCommands, ScreenReloadsTheMapShownAndReturnGoesBack) {
    // Changes the loaded map only, not its file, which is what makes the reload by SCREEN visible.
    Run({"REPLACETILE 2 2 Wall"});
    ASSERT_EQ(mapdata.tiles[2][2].tileobject, kWall);
    Me().lastx = 6;
    Me().lasty = 7;
    // Unlike ENTERMAP, SCREEN reads the file again even for the map already shown. It puts the
    // player on the arrival square (10, 12) and keeps the last square, (6, 7), as the one to
    // return to.
    Run({"SCREEN main"});
    EXPECT_EQ(mapdata.tiles[2][2].tileobject, kGrass);  // as stored
    EXPECT_EQ(Me().posx, 10);
    EXPECT_EQ(Me().posy, 12);
    EXPECT_EQ(Me().returnx, 6);
    EXPECT_EQ(Me().returny, 7);

    // RETURN after ENTERMAP: the map left by ENTERMAP, the square of SCREEN.
    Run({"ENTERMAP inn 2 2", "RETURN"});
    EXPECT_EQ(Me().currentmap.Get(), "main");
    EXPECT_EQ(mapdata.mapname.Get(), "The Green");
    EXPECT_EQ(Me().posx, 6);
    EXPECT_EQ(Me().posy, 7);
}

// The cut comes before the file is looked for, so longnameXYZ opens longname.QVX, and the record
// keeps the short name too.
TEST_F(WorldCommands, MapNamesAreCutToEightCharacters) {
    WriteMap("longname", "Long", 2, 3, {});
    Run({"SCREEN longnameXYZ"});
    EXPECT_EQ(Me().currentmap.Get(), "longname");
    EXPECT_EQ(mapdata.mapname.Get(), "Long");
}

TEST_F(WorldCommands, AStartScriptThatEntersAMapEndsThere) {
    // The inn's script counts its own runs; main's script enters the inn and
    // would go on with the inn's lines after that line.
    WriteMap("inn", "The Inn", 5, 6, {"INC 1 1"});
    WriteMap("main", "The Green", 10, 12, {"ENTERMAP inn", "INC 2 1"});
    // INC adds to the number a variable already holds, so both counters need a numeric start.
    numberedvars[0] = "0";  // variable "1"
    numberedvars[1] = "0";  // variable "2"
    // The fixture already shows main as it was before the new script was written. SCREEN reads the
    // file again; ENTERMAP would see the same map name and skip the load.
    Run({"SCREEN main"});
    EXPECT_EQ(mapdata.mapname.Get(), "The Inn");
    // One run of the inn's script gives 1. Variable 2 stays 0 because main's second line is not
    // reached after the entry.
    EXPECT_EQ(GetVar("1"), "1");
    EXPECT_EQ(GetVar("2"), "0");
}

// A failed entry shows the map the script came from again: that map's script
// does not run again (it would ask for the same entry, box after box), and the
// script that asked ends with its line.
TEST_F(WorldCommands, AStartScriptWhoseEntryFailsEndsThereWithOneBox) {
    WriteMap("main", "The Green", 10, 12, {"SCREEN gone", "INC 2 1"});
    numberedvars[1] = "0";  // variable "2"
    Run({"SCREEN main"});
    EXPECT_EQ(mapdata.mapname.Get(), "The Green");
    EXPECT_EQ(GetVar("2"), "0");
    // A second run of main's script would ask for the missing map again and add another box.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].find("gone.QVX not found"), std::string::npos);
}

// --- Squares ----------------------------------------------------------------------

TEST_F(WorldCommands, SquareCommandsChangeOnlySquaresOfTheGrid) {
    // The wall gives way to grass, the map's default tile, and the square's data is emptied along
    // with it.
    Run({"REMOVETILE 1 1"});
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, kGrass);
    EXPECT_TRUE(mapdata.tiles[1][1].data.Empty());

    // Taken after the successful removal, so each line below is compared with the map as it stands
    // now.
    const formats::TMapRecord before = mapdata;
    for (const char* line :
         {"REMOVETILE 0 1", "REMOVETILE 21 16", "REPLACETILE 1 17 Wall", "REPLACETILE -1 -1 Wall",
          "REPLACETILE 2 2 NoSuchThing", "FILL NoSuchThing 500", "REPLACETILE 20000000 3 Wall"}) {
        RunScriptLine(line);
        EXPECT_EQ(std::memcmp(&before, &mapdata, sizeof mapdata), 0) << line;
    }
    // Numbers are converted before anything changes.
    EXPECT_THROW(RunScriptLine("REMOVETILE 2 y"), platform::ConvertError);
    EXPECT_THROW(RunScriptLine("REPLACETILE x 2 Wall"), platform::ConvertError);
    // The missing amount arrives as an empty token, which is no number, so the line throws instead
    // of filling nothing.
    EXPECT_THROW(RunScriptLine("FILL Wall"), platform::ConvertError);
    EXPECT_EQ(std::memcmp(&before, &mapdata, sizeof mapdata), 0);
}

TEST_F(WorldCommands, ReplaceTileKeepsOrCutsTheData) {
    mapdata.tiles[4][5].data = "MSG old 14";
    // The object name is matched in any case. Without a fourth argument the square keeps its old
    // data, even though the object changes.
    Run({"REPLACETILE 4 5 wall"});
    EXPECT_EQ(mapdata.tiles[4][5].tileobject, kWall);
    EXPECT_EQ(mapdata.tiles[4][5].data.Get(), "MSG old 14");
    const std::string sixty(60, 'd');
    RunScriptLine("REPLACETILE 4 5 Grass " + sixty);
    // A square's data holds 50 characters; the other ten are dropped without an error.
    EXPECT_EQ(mapdata.tiles[4][5].data.Get(), std::string(50, 'd'));
}

TEST_F(WorldCommands, FillPutsTheObjectOnEnterableSquares) {
    // More swords are asked for than the 320 squares of the grid, which gives the command ample
    // chance to hit the wall at (1, 1). That wall is not passable and must survive. The test asks
    // for some swords and not for an exact count.
    Run({"FILL Sword 400"});
    int swords = 0;
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) swords += mapdata.tiles[x][y].tileobject == kSword;
    }
    EXPECT_GT(swords, 0);
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, kWall);
}

TEST_F(WorldCommands, GoldIsCollectedAndTheSquareTurnsToGround) {
    mapdata.tiles[3][4].tileobject = quel::test::kGoldPile;
    mapdata.tiles[3][4].data = "GOLD 10";
    // The amount paid is the one in the command: 50 + 10 = 60. The square cleared is the one under
    // the player.
    Run({"GOLD 10"});
    EXPECT_EQ(Me().goldinhand, 60);
    EXPECT_EQ(mapdata.tiles[3][4].tileobject, kGrass);
    EXPECT_TRUE(mapdata.tiles[3][4].data.Empty());
    EXPECT_EQ(GameWindow()->msgline5->Caption(), "You collect 10 gold pieces.");
    EXPECT_EQ(FontColour(*GameWindow()->msgline5), ColourOf(14));

    // Off the screen there is no square to clear, and nothing outside changes.
    const formats::TMapRecord before = mapdata;
    Me().posx = 40;
    Me().posy = 3;
    Me().lastx = 40;
    Run({"GOLD 5"});
    // The gold is paid even without a square, 60 + 5 = 65, while the map stays the same byte for
    // byte.
    EXPECT_EQ(Me().goldinhand, 65);
    EXPECT_EQ(std::memcmp(&before, &mapdata, sizeof mapdata), 0);
}

// --- Gold, weapons and variables ------------------------------------------------

struct GetGoldCase {
    const char* name;
    const char* line;
    // Any negative number selects the branch that expects an exception, so a row cannot ask for a
    // negative balance.
    int32_t gold;         // goldinhand afterwards; -1: a conversion error
    const char* message;  // the message line shown
};

class GetGold : public ScriptWorld, public ::testing::WithParamInterface<GetGoldCase> {};

TEST_P(GetGold, AddsAndTells) {
    const GetGoldCase& c = GetParam();
    if (c.gold < 0) {
        EXPECT_THROW(RunScriptLine(c.line), platform::ConvertError);
        EXPECT_EQ(Me().goldinhand, 50);
        return;
    }
    RunScriptLine(c.line);
    EXPECT_EQ(Me().goldinhand, c.gold);
    EXPECT_EQ(GameWindow()->msgline5->Caption(), c.message);
}

void PrintTo(const GetGoldCase& c, std::ostream* os) {
    *os << c.name;
}

// The message repeats the amount as the script wrote it: 007 is shown as such but adds 7. RANDOM
// picks from 0 up to but not including its bound, and the bounds 1 and -5 can give only 0, which
// keeps these rows repeatable. The word must be in capitals; random in small letters is taken for
// a number and throws.
INSTANTIATE_TEST_SUITE_P(
    Lines, GetGold,
    ::testing::Values(GetGoldCase{"AsWritten", "GETGOLD 007", 57, "Your get 007 gold pieces"},
                      GetGoldCase{"Negative", "GETGOLD -20", 30, "Your get -20 gold pieces"},
                      GetGoldCase{"RandomOne", "GETGOLD RANDOM 1", 50, "Your get 0 gold pieces"},
                      GetGoldCase{"RandomBelowZero", "GETGOLD RANDOM -5", 50,
                                  "Your get 0 gold pieces"},
                      GetGoldCase{"LowerCaseRandom", "GETGOLD random 5", -1, ""},
                      GetGoldCase{"NoAmount", "GETGOLD", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldCommands, WeaponsAddUpAndComeOff) {
    Run({"SETWEAPON sword", "SETWEAPON SWORD"});
    EXPECT_EQ(Me().weaponnum, kSword);
    // Taking up a weapon adds its amount without removing that of the one already held, so the
    // same sword counts twice.
    EXPECT_EQ(Me().strength, 5 + 7 + 7);
    Run({"REMOVEWEAPON"});
    EXPECT_EQ(Me().weaponnum, 255);
    // Only one weapon's amount comes off, 19 - 7 = 12, so the first sword's 7 stays in strength.
    EXPECT_EQ(Me().strength, 12);
    // With no weapon held the amount of object 255 comes off.
    Run({"REMOVEWEAPON"});
    EXPECT_EQ(Me().strength, 9);
    // Unknown names and objects from 255 up cannot be held.
    Run({"SETWEAPON Nothing", "SETWEAPON Anvil"});
    EXPECT_EQ(Me().weaponnum, 255);
    EXPECT_EQ(Me().strength, 9);
    // 16-bit arithmetic: 9 + 65535 wraps to 8; weapon 0 names no object.
    Run({"SETWEAPON Axe"});
    EXPECT_EQ(Me().strength, 8);
    Me().weaponnum = 0;
    Run({"REMOVEWEAPON"});
    EXPECT_EQ(Me().strength, 8);
    EXPECT_EQ(Me().weaponnum, 255);
}

struct VariableCase {
    const char* name;
    const char* line;
    const char* variable;
    const char* value;  // afterwards; the error cases keep it
    bool error;
};

class Variables : public ScriptWorld, public ::testing::WithParamInterface<VariableCase> {};

TEST_P(Variables, ComputeAndStore) {
    const VariableCase& c = GetParam();
    // Gives the rows a number to compute with, 10 in variable 1, and a day flag that is already
    // TRUE.
    Run({"SET 1 10", "SETSAMEDAYVAR door TRUE"});
    if (c.error) {
        EXPECT_THROW(RunScriptLine(c.line), platform::ConvertError);
    } else {
        RunScriptLine(c.line);
    }
    // Checked after errors as well, since a line that throws must leave its variable as it was.
    EXPECT_EQ(GetVar(c.variable), c.value);
}

void PrintTo(const VariableCase& c, std::ostream* os) {
    *os << c.name;
}

// $20 is hexadecimal 32, so DEC gives 10 - 32 = -22. Sums wrap in 32 bits: 50 + 2147483647 becomes
// -2147483599. A flag or an unknown name reads as a word, not a number, so INC throws on it and
// creates nothing. RANDOM with a bound of 1 or less gives 0. The day commands accept only TRUE in
// capitals, so True clears door, whereas SET on a flag key takes the word in any case.
INSTANTIATE_TEST_SUITE_P(
    Lines, Variables,
    ::testing::Values(
        VariableCase{"Inc", "INC 1 5", "1", "15", false},
        VariableCase{"DecBelowZero", "DEC 1 $20", "1", "-22", false},
        VariableCase{"IncWraps", "INC GOLDINHAND 2147483647", "GOLDINHAND", "-2147483599", false},
        VariableCase{"IncOnAFlag", "INC door 1", "door", "TRUE", true},
        VariableCase{"IncOnNoVariable", "INC nothing 1", "nothing", "FALSE", true},
        VariableCase{"IncWithoutAmount", "INC 1", "1", "10", true},
        VariableCase{"MultiplyIntoGold", "MULTIPLY 3 4 GOLDINHAND", "GOLDINHAND", "12", false},
        VariableCase{"MultiplyBadNumber", "MULTIPLY 3 x GOLDINHAND", "GOLDINHAND", "50", true},
        VariableCase{"RandomOfZero", "RANDOM 1 0", "1", "0", false},
        VariableCase{"RandomOfOne", "RANDOM 1 1", "1", "0", false},
        VariableCase{"RandomNegative", "RANDOM 1 -7", "1", "0", false},
        VariableCase{"SameDayTrue", "SETSAMEDAYVAR gate TRUE", "gate", "TRUE", false},
        VariableCase{"SameDayTitleCase", "SETSAMEDAYVAR door True", "door", "FALSE", false},
        VariableCase{"EveryDayOne", "SETEVERYDAYVAR quest 1", "quest", "FALSE", false},
        VariableCase{"EveryDayTrue", "SETEVERYDAYVAR quest TRUE", "quest", "TRUE", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldCommands, SetWithABadNumberTellsAndGoesOn) {
    // SET reports the bad number in a box and returns normally, so the second line still runs. An
    // exception, as INC would raise, would have left Run before it.
    Run({"SET GOLDINHAND lots", "SET 2 fine"});
    EXPECT_EQ(Me().goldinhand, 50);
    EXPECT_EQ(GetVar("2"), "fine");
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

}  // namespace
