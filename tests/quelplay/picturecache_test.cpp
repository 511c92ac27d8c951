/*
 * Checks how 16 picture slots are filled, shared and reused as pictures are asked for by path. A
 * request looks for the path among the slots; on a miss it takes the least used slot and loads the
 * file there. Requests raise a slot's hit count, and the ageing timer later sets it back to 0. The
 * slots and the form holding their images are globals shared with the cache code, so the fixture
 * makes a new form for each test, and several tests set hit counts directly to decide which slot
 * is taken next.
 */
#include "quelplay/picturecache.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "tests/quelplay/screen_fixture.h"

namespace {

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override { cachefrm = new Tcachefrm; }
    void TearDown() override {
        delete cachefrm;
        cachefrm = nullptr;
    }
    // A picture file whose single colour tells it apart: red = n.
    std::string Picture(int n) {
        // The same n gives the same path again, so a second Picture(n) stands for a repeated
        // request for one file.
        const std::string path = folder.Sub("p" + std::to_string(n) + ".bmp");
        quel::test::WritePicture(path, 30, 30, QColor(n, 0, 0));
        return path;
    }
    static int RedOf(platform::ImageControl* image) {
        return qRed(image->picture().Image().pixel(0, 0));
    }
    quel::test::GameFolder folder;
};

TEST_F(CacheTest, CaseOfLettersDoesNotMatter) {
    const std::string path = Picture(1);
    const std::string upper = folder.path() + "/P1.BMP";
    platform::ImageControl* a = GetCachedPicture(path);
    platform::ImageControl* b = GetCachedPicture(upper);
    EXPECT_EQ(a, b);
    EXPECT_EQ(FindCachedPicture(upper), 1);
    // The two requests make the count 2; FindCachedPicture only looks and adds no hit.
    EXPECT_EQ(cacheslots[1].hits, 2);
    EXPECT_EQ(cacheslots[2].picturepath, "");
}

// A drawing pass hands over paths it resolved already; they fill and share
// the slots as names resolved again do, and a missing one loads nothing.
TEST_F(CacheTest, ResolvedPathsShareTheSlots) {
    const std::string path = Picture(7);
    platform::ImageControl* image = GetResolvedPicture(path);
    EXPECT_EQ(image, cachefrm->SlotImage(1));
    EXPECT_EQ(RedOf(image), 7);
    EXPECT_EQ(GetCachedPicture(path), image);
    EXPECT_EQ(GetResolvedPicture(path), image);
    EXPECT_EQ(cacheslots[1].hits, 3);
    EXPECT_EQ(GetResolvedPicture(folder.Sub("missing.bmp")), cachefrm->SlotImage(2));
    EXPECT_EQ(cacheslots[2].picturepath, "");
}

TEST_F(CacheTest, EmptySlotsFillInOrderAndTheSeventeenthEvictsTheLeastUsed) {
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(GetCachedPicture(Picture(n)), cachefrm->SlotImage(n));
        EXPECT_EQ(cacheslots[n].hits, 1);
    }
    // Use every slot but 9 once more.
    for (int n = 1; n <= 16; ++n)
        if (n != 9) GetCachedPicture(Picture(n));
    platform::ImageControl* image = GetCachedPicture(Picture(17));
    EXPECT_EQ(image, cachefrm->SlotImage(9));
    EXPECT_EQ(RedOf(image), 17);
    EXPECT_EQ(cacheslots[9].hits, 2);  // the old count goes on
    EXPECT_EQ(FindCachedPicture(Picture(9)), -1);
}

TEST_F(CacheTest, MissingFileHandsOutTheOldPictureEveryTime) {
    const std::string missing = folder.Sub("missing.bmp");
    // An empty slot is handed out as it is.
    EXPECT_EQ(GetCachedPicture(missing), cachefrm->SlotImage(1));
    // A request that loads nothing still counts as a hit. That is why the next picture goes to
    // slot 2, with count 0, although slot 1 has no path.
    EXPECT_EQ(cacheslots[1].hits, 1);
    EXPECT_EQ(cacheslots[1].picturepath, "");

    GetCachedPicture(Picture(5));  // slot 2
    cacheslots[1].hits = 10;
    for (int i = 3; i <= 16; ++i) cacheslots[i].hits = 10;
    // Slot 2 is the least used: its picture of another square comes back, and
    // a second request for the missing file does the same again.
    for (int round = 1; round <= 2; ++round) {
        platform::ImageControl* image = GetCachedPicture(missing);
        EXPECT_EQ(image, cachefrm->SlotImage(2));
        EXPECT_EQ(RedOf(image), 5);
        EXPECT_EQ(cacheslots[2].hits, 1 + round);
        EXPECT_EQ(cacheslots[2].picturepath, Picture(5));
    }
}

TEST_F(CacheTest, UnloadablePictureThrowsAndLeavesTheSlot) {
    GetCachedPicture(Picture(3));
    // A count of 0 against 5 makes slot 1 the one to replace. The failed load must leave its path,
    // picture and count as they were, so the old picture can still be found.
    cacheslots[1].hits = 0;
    for (int i = 2; i <= 16; ++i) cacheslots[i].hits = 5;
    const std::string broken = folder.Sub("broken.bmp");
    quel::test::WriteText(broken, "not a picture");
    EXPECT_THROW(GetCachedPicture(broken), platform::PictureError);
    EXPECT_EQ(cacheslots[1].picturepath, Picture(3));
    EXPECT_EQ(cacheslots[1].hits, 0);
    EXPECT_EQ(RedOf(cachefrm->SlotImage(1)), 3);
}

TEST_F(CacheTest, AgeingResetsHitsAfterTwentyOneTicks) {
    GetCachedPicture(Picture(1));
    GetCachedPicture(Picture(1));
    // The tick is called directly, since 21 ticks of 3000 ms would take 63 seconds.
    for (int tick = 1; tick <= 20; ++tick) cachefrm->Timer1Timer();
    EXPECT_EQ(cacheslots[1].hits, 2);
    EXPECT_EQ(cacheslots[1].age, 20);
    cachefrm->Timer1Timer();
    EXPECT_EQ(cacheslots[1].hits, 0);
    EXPECT_EQ(cacheslots[1].age, 21);
    cachefrm->Timer1Timer();
    ASSERT_EQ(cachefrm->ListBox1->Count(), 16);
    // The row shows age 21 while the slot already holds 22, so a tick writes the list before it
    // raises the age. Slots never used age too, as row 16 shows.
    EXPECT_EQ(cachefrm->ListBox1->Item(0), "1 , 0 , 21");
    EXPECT_EQ(cachefrm->ListBox1->Item(15), "16 , 0 , 21");
    EXPECT_EQ(cacheslots[1].age, 22);
    // A use makes it young again.
    GetCachedPicture(Picture(1));
    EXPECT_EQ(cacheslots[1].age, 0);
    EXPECT_EQ(cacheslots[1].hits, 1);
}

TEST_F(CacheTest, OverlongPathIsStoredCutAndMissesAgain) {
    std::string dir = "d";
    while ((folder.path() + "/" + dir).size() < 250) dir += "d";
    folder.MakeDir(dir);
    // The folder's path was grown to 250 characters and "/long_picture_name.bmp" adds 22, which
    // makes 272.
    const std::string path = folder.Sub(dir + "/long_picture_name.bmp");
    quel::test::WritePicture(path, 30, 30, QColor(9, 0, 0));
    ASSERT_GT(path.size(), 255u);
    GetCachedPicture(path);
    EXPECT_EQ(cacheslots[1].picturepath.size(), 255u);
    // The slot keeps 255 characters and the search compares the whole path, so the two never match
    // and the next request loads the file into a second slot.
    EXPECT_EQ(FindCachedPicture(path), -1);
    GetCachedPicture(path);
    EXPECT_EQ(cacheslots[2].picturepath.size(), 255u);
}

TEST_F(CacheTest, EverySlotAtTheCeilingStillYieldsTheLeastUsed) {
    // The counts run from 1000016 in slot 1 down to 1000001 in slot 16. A search that took 1000000
    // as its starting minimum would find no slot here.
    for (int i = 1; i <= 16; ++i) cacheslots[i].hits = 1000000 + 17 - i;
    EXPECT_EQ(LeastUsedCacheSlot(), 16);
    cacheslots[3].hits = 1000000;
    EXPECT_EQ(LeastUsedCacheSlot(), 3);
    cacheslots[3].hits = 999999;
    EXPECT_EQ(LeastUsedCacheSlot(), 3);
    cacheslots[16].hits = std::numeric_limits<int32_t>::max();
    // One more hit would overflow int32_t, so the count has to stay at its largest value.
    TakeCachedPicture(16);
    EXPECT_EQ(cacheslots[16].hits, std::numeric_limits<int32_t>::max());
}

TEST_F(CacheTest, WindowLayout) {
    EXPECT_EQ(cachefrm->Caption(), "Cache Manager");
    EXPECT_EQ(cachefrm->Image6->geometry(), QRect(80, 72, 57, 57));
    EXPECT_EQ(cachefrm->Image16->geometry(), QRect(208, 200, 57, 57));
    EXPECT_EQ(cachefrm->ListBox1->Count(), 16);
    EXPECT_EQ(cachefrm->LASTLDTIME->Caption(), "LASTLDTIME");
    EXPECT_EQ(cachefrm->Timer1->Interval(), 3000);
    EXPECT_TRUE(cachefrm->Timer1->Enabled());
    EXPECT_FALSE(cachefrm->Enabled());
}

}  // namespace
