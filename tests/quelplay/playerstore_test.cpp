// The player store in one program: creation, lookups, new players, the merge
// of a save with another copy's write, and the files it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/windows/dialogs.h"
#include "quelplay/playerstore.h"

using quel::test::FileSize;
using quel::test::GameFolder;
using quel::test::ReadBytes;
using quel::test::WriteBytes;

namespace {

// Drives the player store through its global functions and the in-memory players array, then
// compares the result with the bytes in DATA/crunch.dat. Another copy of the game is played inside
// the same process: a case reads the file's image, changes one slot and writes the image back
// behind the store's back. What a failure must do is judged by the return value, by the messages
// the dialog script collected, and by file and memory staying as they were. Slots are numbered
// from 1 throughout.
constexpr size_t kSlot = sizeof(formats::TPlayerRecord);

class Store : public testing::Test {
protected:
    // Declared before boxes, so the folder exists before the dialog script does and is destroyed
    // after it.
    GameFolder game;
    platform::DialogScript boxes;
    std::string StoreFile() const { return game.Sub("DATA/crunch.dat"); }

    // The store file as another copy would leave it.
    std::vector<char> FileImage() const { return ReadBytes(StoreFile()); }
    // Slot n starts at (n - 1) * kSlot, so slot 1 is at offset 0. Nothing here checks the range:
    // the image must hold at least slot * kSlot bytes, which is why cases check its size first or
    // build it at full length.
    static formats::TPlayerRecord SlotOf(const std::vector<char>& image, int slot) {
        formats::TPlayerRecord r;
        std::memcpy(&r, image.data() + (slot - 1) * kSlot, kSlot);
        return r;
    }
    // Changes one slot's bytes and leaves the others as read, as a write by another copy must. The
    // image must already reach the slot's end, because it is not grown here.
    static void PutSlot(std::vector<char>& image, int slot, const formats::TPlayerRecord& r) {
        std::memcpy(image.data() + (slot - 1) * kSlot, &r, kSlot);
    }
    // A world object file with the given names in objects 1, 2, ...
    void MakeWorld(const std::string& file, const std::vector<std::string>& names) {
        static formats::TWorldObjectTable table;
        // The table is static and outlives the call, so names from an earlier call would stay in
        // it without this clearing.
        std::memset(static_cast<void*>(&table), 0, sizeof table);
        // Object 0 stays empty: names[0] goes to object 1, so the second name in a list is object
        // 2.
        for (size_t i = 0; i < names.size(); ++i) table[int(i) + 1].objectname.Set(names[i]);
        SaveWorldObjectFile(game.Sub(file), table);
    }
};

TEST_F(Store, AFreshFolderGetsTwoHundredFreeSlots) {
    ASSERT_TRUE(RefreshPlayerStore());
    const std::vector<char> image = FileImage();
    ASSERT_EQ(image.size(), formats::kPlayerStoreBytes);
    // A string in the store begins with its length: the byte 6, then the six characters of [NONE].
    // That makes seven bytes, matching offsets 18 to 24 of a slot.
    const std::string mark = std::string("\x06") + "[NONE]";
    for (size_t at = 0; at < image.size(); ++at) {
        // The position within the slot, so one rule covers them all: the byte at kSlot + 18 is the
        // length byte of slot 2 and is compared with mark[0].
        const size_t in_slot = at % kSlot;
        if (in_slot >= 18 && in_slot <= 24) {
            ASSERT_EQ(image[at], mark[in_slot - 18]) << "byte " << at;
        } else {
            ASSERT_EQ(image[at], 0) << "byte " << at;
        }
    }
    EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(Store, FindPlayerIsExactAndTakesTheLowestSlot) {
    ClearPlayerStore();
    players[7].name.Set("Bob");
    players[3].name.Set("Bob");
    players[5].name.Set("bob");
    EXPECT_EQ(FindPlayer("Bob"), 3);
    EXPECT_EQ(FindPlayer("bob"), 5);
    EXPECT_EQ(FindPlayer("BOB"), -1);
    EXPECT_EQ(FindPlayer("Bo"), -1);
    // A free slot is one named [NONE], so looking up that marker gives the first free slot, here
    // 1.
    EXPECT_EQ(FindPlayer("[NONE]"), 1);
}

TEST_F(Store, FindFreePlayerSlotNeverGivesSlotTwoHundred) {
    ASSERT_TRUE(RefreshPlayerStore());
    for (int s = 1; s <= 199; ++s) players[s].name.Set("P" + std::to_string(s));
    // The names must be in the file as well, or a reload during the search could bring back the
    // free slots it held before.
    ASSERT_TRUE(SavePlayerStore());
    // Slot 200 is still [NONE] here, yet the answer is -1: the search ends at slot 199.
    EXPECT_EQ(FindFreePlayerSlot(), -1);
    players[42].name.Set("[NONE]");
    ASSERT_TRUE(SavePlayerStore());
    EXPECT_EQ(FindFreePlayerSlot(), 42);
}

TEST_F(Store, InitPlayerRecordFillsANewPlayerAndWritesTheStore) {
    MakeWorld("Quelplay.wof", {"GRASS", "Cloth", "Stick"});
    ASSERT_TRUE(RefreshPlayerStore());
    // The slot was used before: what creation does not write must stay.
    formats::TPlayerRecord& old = players[4];
    // These leftovers are of two kinds. returnx, returny and reserved2 must survive the creation,
    // while the same-day variable and the gold must be replaced.
    old.returnx = 11;
    old.returny = 12;
    std::memset(old.reserved2, 0xAB, sizeof old.reserved2);
    old.samedayvars[3].varname.Set("OLDFLAG");
    old.goldinhand = 999;
    currentplayer = 4;
    // Each text is longer than its field: 25 letters are cut to 20, ten digits to 8, and FM to F.
    // The empty picture gives male1.bmp, even for gender F.
    ASSERT_TRUE(InitPlayerRecord(4, "ABCDEFGHIJKLMNOPQRSTUVWXY", "0123456789", "FM", ""));

    // Read back from the file, not from players, so the checks below also prove that the creation
    // saved the record.
    const formats::TPlayerRecord p = SlotOf(FileImage(), 4);
    EXPECT_EQ(p.name.Get(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(p.password.Get(), "01234567");
    EXPECT_EQ(p.gender.Get(), "F");
    EXPECT_EQ(p.picture.Get(), "male1.bmp");
    EXPECT_EQ(p.worldname.Get(), "Quelplay");
    // Cloth is the second name given to MakeWorld and Stick the third. They are found here in
    // mixed case and in capitals in other cases, so the lookup ignores letter case.
    EXPECT_EQ(p.armournum, 2);
    EXPECT_EQ(p.weaponnum, 3);
    EXPECT_EQ(p.goldinhand, 5);
    EXPECT_EQ(p.hitpoints, 20);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.ownsscreen.Get(), "[NONE]");
    EXPECT_EQ(p.currentmap.Get(), "main");
    EXPECT_EQ(p.posx, -1);
    EXPECT_EQ(p.lasty, -1);
    EXPECT_EQ(p.samedayvars[3].varname.length, 0);
    EXPECT_EQ(p.returnx, 11);
    EXPECT_EQ(p.returny, 12);
    for (uint8_t b : p.reserved2) ASSERT_EQ(b, 0xAB);
}

TEST_F(Store, InitPlayerRecordInAWorldWithoutStickGivesNoWeapon) {
    // The world file's name is in another letter case than Quelplay.wof and must still be found.
    MakeWorld("quelplay.WOF", {"CLOTH"});
    ASSERT_TRUE(RefreshPlayerStore());
    currentplayer = 1;
    ASSERT_TRUE(InitPlayerRecord(1, "Ann", "pw", "F", "fem1.bmp"));
    // 255 is stored when the world has no STICK. A missing weapon does not make the creation fail,
    // unlike a missing world file.
    EXPECT_EQ(players[1].weaponnum, 255);
    EXPECT_EQ(players[1].armournum, 1);
    EXPECT_EQ(players[1].picture.Get(), "fem1.bmp");
}

TEST_F(Store, InitPlayerRecordWithoutItsWorldWritesNothing) {
    ASSERT_TRUE(RefreshPlayerStore());
    const std::vector<char> before = FileImage();
    currentplayer = 1;
    EXPECT_THROW(InitPlayerRecord(1, "Ann", "pw", "F", ""), platform::IoError);
    EXPECT_EQ(FileImage(), before);
}

TEST_F(Store, AFailedCreationLeavesTheSlotAsItWas) {
    ASSERT_TRUE(RefreshPlayerStore());
    // Tells a slot put back as it was from one merely cleared: after clearing, the gold would no
    // longer be 999.
    players[1].goldinhand = 999;
    const formats::TPlayerRecord before = players[1];
    currentplayer = 1;
    EXPECT_THROW(InitPlayerRecord(1, "Ann", "pw", "F", ""), platform::IoError);
    // Compares the whole record, so a single field left over from the failed creation would show.
    EXPECT_EQ(std::memcmp(&players[1], &before, kSlot), 0);
    EXPECT_EQ(FindPlayer("Ann"), -1);

    // Once the world is there, the same slot is offered again and no
    // half-made player reaches the file with a later save.
    MakeWorld("Quelplay.wof", {"CLOTH", "STICK"});
    EXPECT_EQ(FindFreePlayerSlot(), 1);
    currentplayer = 2;
    players[2].name.Set("Bea");
    // Slot 1 must still be free in the file afterwards: a name left in memory by the failed
    // creation must not travel along with the save of slot 2.
    ASSERT_TRUE(SavePlayer(2));
    EXPECT_EQ(SlotOf(FileImage(), 1).name.Get(), "[NONE]");
}

TEST_F(Store, SavePlayerKeepsAnotherCopysWriteOfAnotherSlot) {
    ASSERT_TRUE(RefreshPlayerStore());
    players[2].name.Set("Mine");
    ASSERT_TRUE(SavePlayer(2));
    // Another copy, within the same second, writes slot 9.
    std::vector<char> image = FileImage();
    formats::TPlayerRecord theirs = SlotOf(image, 9);
    theirs.name.Set("Theirs");
    theirs.goldinhand = 77;
    PutSlot(image, 9, theirs);
    WriteBytes(StoreFile(), image);

    players[2].goldinhand = 123;
    players[9].goldinhand = 1;  // this copy's stale view of slot 9
    // Only slot 2 may come from memory. Slot 9 has to come from the file as it is now, so 77 stays
    // and the stale 1 is dropped.
    ASSERT_TRUE(SavePlayer(2));
    const std::vector<char> after = FileImage();
    EXPECT_EQ(SlotOf(after, 9).name.Get(), "Theirs");
    EXPECT_EQ(SlotOf(after, 9).goldinhand, 77);
    EXPECT_EQ(SlotOf(after, 2).name.Get(), "Mine");
    EXPECT_EQ(SlotOf(after, 2).goldinhand, 123);
}

TEST_F(Store, ACreationNeverOverwritesAPlayerAnotherCopyJustStored) {
    MakeWorld("Quelplay.wof", {"CLOTH", "STICK"});
    // The folder is fresh, so this search also creates the store file, which the image read below
    // depends on.
    currentplayer = FindFreePlayerSlot();
    ASSERT_EQ(currentplayer, 1);
    // Another copy creates its player in slot 1 before this one writes.
    std::vector<char> image = FileImage();
    formats::TPlayerRecord theirs = SlotOf(image, 1);
    theirs.name.Set("Theirs");
    PutSlot(image, 1, theirs);
    WriteBytes(StoreFile(), image);

    // Slot 1 was free when chosen but is taken in the file by now, so the creation moves to slot 2
    // and sets currentplayer to match. Callers must go on with currentplayer, not with the slot
    // they passed.
    ASSERT_TRUE(InitPlayerRecord(1, "Mine", "pw", "M", ""));
    EXPECT_EQ(currentplayer, 2);
    const std::vector<char> after = FileImage();
    EXPECT_EQ(SlotOf(after, 1).name.Get(), "Theirs");
    EXPECT_EQ(SlotOf(after, 2).name.Get(), "Mine");
}

TEST_F(Store, ARefreshReadsOnlyWhenTheFileChanged) {
    ASSERT_TRUE(RefreshPlayerStore());
    // A probe that exists in memory alone: reading the file again would turn it back into [NONE].
    players[5].name.Set("OnlyInMemory");
    ASSERT_TRUE(RefreshPlayerStore());
    EXPECT_EQ(players[5].name.Get(), "OnlyInMemory");  // not read again
    // The same bytes go back, so the reload cannot depend on different content, only on the file
    // having been written.
    WriteBytes(StoreFile(), FileImage());              // any write counts
    ASSERT_TRUE(RefreshPlayerStore());
    EXPECT_EQ(players[5].name.Get(), "[NONE]");
}

TEST_F(Store, ALongerStoreIsReadAndWrittenBackAtItsSize) {
    // One byte too many is accepted, but the extra byte is not kept: the save below writes exactly
    // kPlayerStoreBytes.
    std::vector<char> image(formats::kPlayerStoreBytes + 1, 0);
    formats::TPlayerRecord r{};
    r.name.Set("Long");
    PutSlot(image, 1, r);
    WriteBytes(StoreFile(), image);
    ASSERT_TRUE(RefreshPlayerStore());
    EXPECT_EQ(players[1].name.Get(), "Long");
    ASSERT_TRUE(SavePlayer(1));
    EXPECT_EQ(FileSize(StoreFile()), static_cast<long>(formats::kPlayerStoreBytes));
}

TEST_F(Store, AShortStoreIsNeitherMergedNorWrittenOver) {
    // One byte too few is refused. The z filling would show in slot 2 if any of the short file
    // were merged into memory.
    std::vector<char> image(formats::kPlayerStoreBytes - 1, 'z');
    WriteBytes(StoreFile(), image);
    ClearPlayerStore();
    players[1].name.Set("Me");
    players[1].goldinhand = 50;
    EXPECT_FALSE(SavePlayer(1));
    EXPECT_EQ(FileImage(), image);
    EXPECT_EQ(players[1].name.Get(), "Me");
    EXPECT_EQ(players[1].goldinhand, 50);
    EXPECT_EQ(players[2].name.Get(), "[NONE]");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Messages()[0].find("crunch.dat"), std::string::npos);
    EXPECT_NE(boxes.Messages()[0].find("shorter"), std::string::npos);
}

TEST_F(Store, AStoreThatCannotBeReadOrReplacedIsReportedOnce) {
    // A folder of that name can be neither read as a store nor replaced by a file, so both kinds
    // of save must fail.
    game.MakeDir("DATA/crunch.dat");  // a folder where the file should be
    ClearPlayerStore();
    EXPECT_FALSE(SavePlayer(1));
    EXPECT_FALSE(SavePlayerStore());
    // One message for each failed call, two in all.
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_NE(boxes.Messages()[0].find("crunch.dat"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(StoreFile()));
}

TEST_F(Store, AReadOnlyStoreIsReportedAndNotReplaced) {
    ASSERT_TRUE(RefreshPlayerStore());
    const std::vector<char> before = FileImage();
    // Renaming a new file over an old one needs write permission on the folder, not on the file,
    // so a save that replaces the store has to heed the file's own mode to stop here.
    std::filesystem::permissions(StoreFile(), std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    players[1].name.Set("Me");
    EXPECT_FALSE(SavePlayer(1));
    EXPECT_EQ(FileImage(), before);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Messages()[0].find("crunch.dat"), std::string::npos);
    EXPECT_EQ(players[1].name.Get(), "Me");
}

TEST_F(Store, AMissingDataFolderIsReportedAtOnce) {
    std::filesystem::remove_all(game.Sub("DATA"));
    EXPECT_FALSE(RefreshPlayerStore());
    EXPECT_FALSE(SavePlayer(1));
    // The search tells a failed store by this value instead of returning a slot, so callers must
    // test for it before using the result as an index.
    EXPECT_EQ(FindFreePlayerSlot(), kPlayerStoreFailed);
    ASSERT_EQ(boxes.Messages().size(), 3u);
    EXPECT_NE(boxes.Messages()[0].find("DATA"), std::string::npos);
    EXPECT_NE(boxes.Messages()[0].find("missing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(game.Sub("DATA")));
}

TEST_F(Store, AVanishedStoreIsWrittenAnewWithTheSavedPlayer) {
    ASSERT_TRUE(RefreshPlayerStore());
    players[3].name.Set("Keep");
    // Still in memory when the file vanishes. The new file must start from free slots plus the
    // saved player, so slot 8 comes out as [NONE].
    players[8].name.Set("Lost");
    ASSERT_TRUE(SavePlayerStore());
    std::filesystem::remove(StoreFile());
    ASSERT_TRUE(SavePlayer(3));
    const std::vector<char> image = FileImage();
    ASSERT_EQ(image.size(), formats::kPlayerStoreBytes);
    EXPECT_EQ(SlotOf(image, 3).name.Get(), "Keep");
    EXPECT_EQ(SlotOf(image, 8).name.Get(), "[NONE]");
}

// Only a store that is truly not there is written anew with every slot free;
// one that is there but cannot be reached (a link to a share that is not
// mounted, a file the system fails to examine) is reported and left alone.
TEST_F(Store, AStoreThatCannotBeReachedIsNotWrittenAnew) {
    namespace fs = std::filesystem;
    // The first link leads to a folder that was never made. The second names itself, since a
    // relative target is resolved from the link's own folder, and following it never ends.
    for (const char* target : {"../share/crunch.dat", "crunch.dat"}) {
        fs::create_symlink(target, StoreFile());
        ClearPlayerStore();
        players[1].name.Set("Me");
        EXPECT_FALSE(RefreshPlayerStore()) << target;
        EXPECT_FALSE(SavePlayer(1)) << target;
        // symlink_status looks at the link itself, where a check that follows it would find no
        // file.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(StoreFile()))) << target;
        EXPECT_EQ(fs::read_symlink(StoreFile()), target);
        EXPECT_EQ(players[1].name.Get(), "Me");
        fs::remove(StoreFile());
    }
    // Two failed calls for each of the two links.
    ASSERT_EQ(boxes.Messages().size(), 4u);
    EXPECT_NE(boxes.Messages()[0].find("crunch.dat"), std::string::npos);
}

TEST_F(Store, AStoreOfAnotherLetterCaseIsUsedInPlace) {
    std::vector<char> image(formats::kPlayerStoreBytes, 0);
    formats::TPlayerRecord r{};
    r.name.Set("Upper");
    PutSlot(image, 1, r);
    WriteBytes(game.Sub("DATA/CRUNCH.DAT"), image);
    ASSERT_TRUE(RefreshPlayerStore());
    EXPECT_EQ(players[1].name.Get(), "Upper");
    players[1].goldinhand = 9;
    ASSERT_TRUE(SavePlayer(1));
    // On a file system that tells letter cases apart, this shows that the save made no second
    // store beside the one in capitals.
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));
    EXPECT_EQ(SlotOf(ReadBytes(game.Sub("DATA/CRUNCH.DAT")), 1).goldinhand, 9);
}

// A copy killed while replacing the store leaves its temporary file beside
// it; the next run removes such leftovers once they are old enough that no
// live copy can still be writing them, and nothing else.
TEST_F(Store, LeftoversOfAnInterruptedSaveAreRemoved) {
    struct Leftover {
        const char* file;
        int age_seconds;
        bool removed;
    };
    // The cases put the age limit somewhere between 5 and 120 seconds and do not fix it more
    // closely. The name must be the store's in any letter case, then hex digits, then .tmp.
    const Leftover leftovers[] = {
        {"crunch.dat.deadbeef.tmp", 120, true}, {"CRUNCH.DAT.0badf00d.tmp", 3600, true},
        {"crunch.dat.12345678.tmp", 5, false},  // may be a write in progress
        {"NEWS.TXT.deadbeef.tmp", 120, false},  // not the store's
        {"crunch.dat.not-hex.tmp", 120, false}, {"crunch.dat.bak", 120, false},
    };
    namespace fs = std::filesystem;
    for (const Leftover& l : leftovers) {
        WriteBytes(game.Sub(std::string("DATA/") + l.file), std::vector<char>(100, 'x'));
        // Set after the write, which would otherwise leave the current time on the file.
        fs::last_write_time(game.Sub(std::string("DATA/") + l.file),
                            fs::file_time_type::clock::now() - std::chrono::seconds(l.age_seconds));
    }
    ASSERT_TRUE(RefreshPlayerStore());
    for (const Leftover& l : leftovers) {
        EXPECT_EQ(fs::exists(game.Sub(std::string("DATA/") + l.file)), !l.removed) << l.file;
    }
    EXPECT_EQ(FileSize(StoreFile()), static_cast<long>(formats::kPlayerStoreBytes));
}

}  // namespace
