/*
 * Checks how PlaceMonsters fills monstergrid from the kinds in monsterdb: on which squares, for
 * which player levels, from which random draws, and when it stops. A test names some kinds with
 * SetKind, may change single tiles of the grass map, places a count and then reads the grid, where
 * a non-empty name marks a monster. Map, grid, database, player and random generator are shared
 * globals, so kinds and tiles must be set before the placing.
 */
#include "quelplay/game/monsters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include "platform/core/random.h"
#include "quelplay/game/squares.h"
#include "tests/quelplay/screen_fixture.h"

namespace {

using quel::test::FillMap;
using quel::test::SetObject;

enum Obj { kGrass = 1, kRoad, kWall };

class MonstersTest : public ::testing::Test {
protected:
    void SetUp() override {
        quel::test::UsePlayerSlot();
        SetObject(kGrass, "grass", {.passable = true});
        SetObject(kRoad, "road", {.passable = true});
        SetObject(kWall, "wall", {});
        FillMap(kGrass);
    }
    static void SetKind(int k, const char* name, int minlevel, int maxlevel) {
        monsterdb[k].monstername = name;
        monsterdb[k].tilefile = "rat.bmp";
        monsterdb[k].minlevel = minlevel;
        monsterdb[k].maxlevel = maxlevel;
        // An arbitrary value that a placed monster has to show again, which proves that hit points
        // come from the kind.
        monsterdb[k].hp = 7;
    }
    // Walks all 20 columns and 16 rows, one more each way than the draws reach, so a monster
    // outside 1..19 by 1..15 would be counted too.
    static int CountMonsters() {
        int n = 0;
        for (int x = 1; x <= 20; ++x)
            for (int y = 1; y <= 16; ++y) n += !monstergrid[x][y].monstername.Empty();
        return n;
    }
};

TEST_F(MonstersTest, PlacedOnlyOnGroundSquaresInRange) {
    SetKind(17, "Rat", 1, 20);
    // Half of the screen is road: passable, but not the ground object.
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 16; ++y) mapdata.tiles[x][y].tileobject = kRoad;
    PlaceMonsters(200);
    EXPECT_GT(CountMonsters(), 0);
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            if (monstergrid[x][y].monstername.Empty()) continue;
            EXPECT_EQ(mapdata.tiles[x][y].tileobject, kGrass) << x << "," << y;
            EXPECT_LE(x, 19);
            EXPECT_LE(y, 15);
            EXPECT_EQ(monstergrid[x][y].monstername.Get(), "Rat");
            EXPECT_EQ(monstergrid[x][y].hp, 7);
        }
    }
}

struct LevelCase {
    const char* name;
    int level;
    bool placed;
    friend std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << c.name; }
};

class LevelFit : public MonstersTest, public ::testing::WithParamInterface<LevelCase> {};

// Both bounds belong to the range: with 3 to 5, levels 3 and 5 get monsters while 2 and 6 get
// none. The check asks for more than zero and not for three, because fewer monsters than the count
// may end up on the screen.
TEST_P(LevelFit, KindThreeToFive) {
    SetKind(500, "Troll", 3, 5);
    SetKind(501, "", 1, 20);  // a free slot never comes, whatever its levels
    players[currentplayer].level = static_cast<uint8_t>(GetParam().level);
    PlaceMonsters(3);
    EXPECT_EQ(CountMonsters() > 0, GetParam().placed);
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            if (!monstergrid[x][y].monstername.Empty()) {
                EXPECT_EQ(monstergrid[x][y].monstername.Get(), "Troll");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Monsters, LevelFit,
                         ::testing::Values(LevelCase{"Level2", 2, false},
                                           LevelCase{"Level3", 3, true},
                                           LevelCase{"Level4", 4, true},
                                           LevelCase{"Level5", 5, true},
                                           LevelCase{"Level6", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Column, then row, then the kind: with every kind fitting, a twin of the
// program's generator with the same seed names the square and the kind.
TEST_F(MonstersTest, DrawsTheColumnThenTheRowThenTheKind) {
    for (int k = 1; k <= 1000; ++k) {
        SetKind(k, "Kind", 1, 1);
        monsterdb[k].hp = k;  // tells the kinds apart
    }
    // The last seed is larger than INT32_MAX, so it has to be carried as an unsigned value.
    for (uint32_t seed : {5u, 98765u, 3000000001u}) {
        platform::ProgramRandom().set_seed(seed);
        platform::RandomGenerator twin(seed);
        PlaceMonsters(1);
        // With grass everywhere and every kind fitting, the first try succeeds, so these three
        // draws are all it takes. They stay separate statements because their order is what is
        // being tested.
        const int32_t x = twin.Random(19) + 1;
        const int32_t y = twin.Random(15) + 1;
        const int32_t kind = twin.Random(1000) + 1;
        // A monster left over on another square from the seed before would make this two, so
        // placing has to start from an empty grid.
        ASSERT_EQ(CountMonsters(), 1) << seed;
        EXPECT_FALSE(monstergrid[x][y].monstername.Empty()) << seed;
        EXPECT_EQ(monstergrid[x][y].hp, kind) << seed;
    }
}

TEST_F(MonstersTest, ZeroEmptiesTheGridAndMonstersBlock) {
    SetKind(1, "Rat", 1, 1);
    PlaceMonsters(1);
    int mx = 0, my = 0;
    for (int x = 1; x <= 20; ++x)
        for (int y = 1; y <= 16; ++y)
            if (!monstergrid[x][y].monstername.Empty()) mx = x, my = y;
    // Without a monster found, (0, 0) would go on to CanEnter, which refuses squares off the grid,
    // and the next check would pass for the wrong reason.
    ASSERT_NE(mx, 0);
    // The square itself is passable grass, so the refusal comes from the monster alone; once the
    // grid is emptied the same square admits the player.
    EXPECT_FALSE(CanEnter(mx, my));
    PlaceMonsters(0);
    EXPECT_EQ(CountMonsters(), 0);
    EXPECT_TRUE(CanEnter(mx, my));
}

TEST_F(MonstersTest, OneGroundSquareHoldsOneMonsterWhateverTheCount) {
    FillMap(kGrass);
    for (int x = 1; x <= 20; ++x)
        for (int y = 1; y <= 16; ++y) mapdata.tiles[x][y].tileobject = kWall;
    mapdata.tiles[7][9].tileobject = kGrass;
    SetKind(3, "Bat", 1, 9);
    // The second monster finds the one ground square taken, so the count is an upper limit and not
    // a promise.
    PlaceMonsters(2);
    EXPECT_EQ(CountMonsters(), 1);
    EXPECT_EQ(monstergrid[7][9].monstername.Get(), "Bat");
}

TEST_F(MonstersTest, NoGroundOrNoFittingKindReturnsWithNone) {
    SetKind(3, "Bat", 1, 9);
    // The ground object shows only in column 20 and row 16.
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 15; ++y) mapdata.tiles[x][y].tileobject = kWall;
    PlaceMonsters(4);
    EXPECT_EQ(CountMonsters(), 0);

    FillMap(kGrass);
    // Now the ground is plentiful but level 50 is above the kind's maximum of 9. Coming back at
    // all is part of the check, since no draw could succeed.
    players[currentplayer].level = 50;
    PlaceMonsters(4);
    EXPECT_EQ(CountMonsters(), 0);
}

// A count far beyond the screen: once every ground square holds a monster the
// screen cannot change any more, and placing ends there.
TEST_F(MonstersTest, AHugeCountEndsWithEveryGroundSquareTaken) {
    SetKind(777, "Rare", 1, 1);  // one kind in a thousand fits
    mapdata.tiles[4][4].tileobject = kWall;
    // INT32_MAX is the largest count the type holds, where a counter stepping past it would
    // overflow.
    for (int32_t count : {2000000000, INT32_MAX}) {
        alarm(20);  // a placing that runs on ends the test program
        PlaceMonsters(count);
        alarm(0);
        // The draws reach 19 * 15 = 285 squares, and the wall at (4, 4) takes one away, leaving
        // 284.
        EXPECT_EQ(CountMonsters(), 19 * 15 - 1) << count;
        EXPECT_TRUE(monstergrid[4][4].monstername.Empty());
        EXPECT_TRUE(monstergrid[20][16].monstername.Empty());
    }
}

// No kind is named here, so all ten monsters asked for lack a candidate and the call must still
// return.
TEST_F(MonstersTest, EmptyDatabaseReturnsWithNone) {
    PlaceMonsters(10);
    EXPECT_EQ(CountMonsters(), 0);
}

}  // namespace
