// The monster editor's routines over the database: defaults, lookups by name
// and free slot, and reading and writing mondb.dat in the program folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "quelbeast/monsterwindow.h"

using namespace quelbeast;
using quel::test::FileSize;
using quel::test::GameFolder;
using quel::test::ReadBytes;
using quel::test::WriteBytes;

namespace {

// The tests share the global table monsterdb, and this fixture adds no clearing of its own. The
// free-slot test needs a table without names when it begins.
class Database : public testing::Test {};

TEST_F(Database, ResetEverySlotTakesTheDefaults) {
    monsterdb[7].monstername.Set("Orc");
    monsterdb[7].commands[3].Set("GOLD 5");
    monsterdb[1000].hasspecial = 1;
    ResetMonsters();
    // Slots 1 and 1000 are the ends of the table. Slots 7 and 1000 were changed above, so old
    // values there would show.
    for (int slot : {1, 7, 1000}) {
        const formats::TMonster& m = monsterdb[slot];
        EXPECT_TRUE(m.monstername.Empty());
        EXPECT_EQ(m.tilefile.Get(), "default.bmp");
        EXPECT_EQ(m.str, 1);
        EXPECT_EQ(m.defence, 1);
        EXPECT_EQ(m.minlevel, 1);
        EXPECT_EQ(m.maxlevel, 20);
        EXPECT_EQ(m.hasspecial, 0);
        EXPECT_TRUE(m.specialattackname.Empty());
        EXPECT_EQ(m.specialattackpoints, 1);
        EXPECT_EQ(m.hp, 5);
        EXPECT_EQ(m.canstealinv, 0);
        EXPECT_EQ(m.canstealwep, 0);
        for (int i = 1; i <= 50; ++i) EXPECT_TRUE(m.commands[i].Empty()) << slot << ":" << i;
    }
}

TEST_F(Database, FindMonsterTakesTheLastSlotOfANameWhateverItsCase) {
    monsterdb[3].monstername.Set("Goblin");
    monsterdb[900].monstername.Set("GOBLIN");
    monsterdb[10].monstername.Set("Goblin King");
    monsterdb[11].monstername.Set("\xC9lan");  // only a to z are folded
    // "goblin" matches slots 3 and 900, and the higher one wins. "Goblin Kin" finds nothing
    // because a partial name is no match. In "\xC9LAN" the letters LAN fold to lan, but the byte
    // \xE9 does not match \xC9.
    struct Case {
        const char* name;
        int32_t slot;
    } cases[] = {
        {"goblin", 900}, {"Goblin", 900}, {"GOBLIN KING", 10}, {"Goblin Kin", -1},
        {"\xC9LAN", 11}, {"\xE9lan", -1}, {"Troll", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindMonster(c.name), c.slot) << c.name;
}

TEST_F(Database, FreeSlotGivesTheLastFreeSlotAndNoneWhenFull) {
    // The search prefers the highest slot without a name, so an empty table gives 1000 and naming
    // that slot gives 999.
    EXPECT_EQ(FindFreeMonsterSlot(), 1000);
    monsterdb[1000].monstername.Set("A");
    EXPECT_EQ(FindFreeMonsterSlot(), 999);
    for (int slot = 1; slot <= 1000; ++slot) monsterdb[slot].monstername.Set("M");
    EXPECT_EQ(FindFreeMonsterSlot(), -1);
    // Slot 1 is now the one free slot, so the search has to reach the very start of the table.
    monsterdb[1].monstername.Clear();
    EXPECT_EQ(FindFreeMonsterSlot(), 1);
}

TEST_F(Database, SavedDatabaseIsTheWholeTableInSlotOrder) {
    GameFolder game;
    ResetMonsters();
    monsterdb[1].monstername.Set("First");
    monsterdb[1000].monstername.Set("Last");
    monsterdb[1000].commands[50].Set("NEWS Last fell");
    SaveMonsterFile();
    const std::vector<char> bytes = ReadBytes(game.Sub("mondb.dat"));
    // 1000 records of 12700 bytes, with no header or trailer.
    ASSERT_EQ(bytes.size(), 12700000u);
    formats::TMonster m;
    std::memcpy(&m, bytes.data(), sizeof m);
    EXPECT_EQ(m.monstername.Get(), "First");
    // Slots count from 1 but records in the file from 0, so slot 1000 starts at byte 999 * 12700 =
    // 12687300.
    std::memcpy(&m, bytes.data() + 999 * 12700, sizeof m);
    EXPECT_EQ(m.monstername.Get(), "Last");
    EXPECT_EQ(m.commands[50].Get(), "NEWS Last fell");
}

TEST_F(Database, MissingFileLeavesTheTableAsItWas) {
    GameFolder game;
    monsterdb[5].monstername.Set("Kept");
    LoadMonsterFile();
    EXPECT_EQ(monsterdb[5].monstername.Get(), "Kept");
    // A missing file is a normal start and not a failed read, so the flag that guards against
    // overwriting stays down.
    EXPECT_FALSE(monsterfileunread);
}

TEST_F(Database, FileOfAnyLetterCaseIsRead) {
    GameFolder game;
    monsterdb[2].monstername.Set("Bat");
    SaveMonsterFile();
    ASSERT_EQ(std::rename(game.Sub("mondb.dat").c_str(), game.Sub("MONDB.DAT").c_str()), 0);
    // Clearing the name in memory proves that the one found below came from the file.
    monsterdb[2].monstername.Clear();
    LoadMonsterFile();
    EXPECT_EQ(monsterdb[2].monstername.Get(), "Bat");
    // A save replaces that file rather than adding a second database beside it.
    SaveMonsterFile();
    EXPECT_EQ(FileSize(game.Sub("mondb.dat")), -1);
    EXPECT_EQ(FileSize(game.Sub("MONDB.DAT")), 12700000);
}

TEST_F(Database, ShortFileFillsWhatItReachesFailsAndIsMarkedUnread) {
    GameFolder game;
    // One whole record and nothing more.
    formats::TMonster first{};
    // This name marks slot 1, the one slot that the file's 12700 bytes can fill.
    first.monstername.Set("Only");
    std::vector<char> bytes(sizeof first);
    std::memcpy(bytes.data(), &first, sizeof first);
    WriteBytes(game.Sub("mondb.dat"), bytes);
    monsterdb[2].monstername.Set("Before");
    try {
        LoadMonsterFile();
        FAIL() << "a short database must fail";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(e.code(), platform::IoError::ReadBeyondEnd);
    }
    // The read fills the table in place: slot 1 has already changed when the file ends, while slot
    // 2 keeps its earlier name.
    EXPECT_EQ(monsterdb[1].monstername.Get(), "Only");
    EXPECT_EQ(monsterdb[2].monstername.Get(), "Before");
    EXPECT_TRUE(monsterfileunread);
    // Writing it whole again makes the file what the table holds.
    SaveMonsterFile();
    EXPECT_FALSE(monsterfileunread);
}

TEST_F(Database, FolderInPlaceOfTheFileIsUnreadableNotMissing) {
    GameFolder game;
    // Something exists under the name but cannot be read. That has to throw and raise the flag,
    // where a missing file does neither.
    game.MakeDir("mondb.dat");
    EXPECT_THROW(LoadMonsterFile(), platform::IoError);
    EXPECT_TRUE(monsterfileunread);
}

TEST_F(Database, LongerFileGivesItsFirst12700000Bytes) {
    GameFolder game;
    monsterdb[1000].monstername.Set("Tail");
    SaveMonsterFile();
    std::vector<char> bytes = ReadBytes(game.Sub("mondb.dat"));
    // 100 bytes beyond the table's size are ignored. Slot 1000 is the last record before them, so
    // its name shows that the table was read to its end.
    bytes.resize(bytes.size() + 100, 'x');
    WriteBytes(game.Sub("mondb.dat"), bytes);
    monsterdb[1000].monstername.Clear();
    LoadMonsterFile();
    EXPECT_EQ(monsterdb[1000].monstername.Get(), "Tail");
    EXPECT_FALSE(monsterfileunread);
}

}  // namespace
