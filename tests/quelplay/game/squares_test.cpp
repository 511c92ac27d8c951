/*
 * Checks the rules for single squares: whether the player can enter one, whether it leads to
 * another map and which script line it gives, and then the random picking and scattering that rest
 * on the first rule. The tests write tiles, player and monsters straight into the game's globals
 * and ask the functions afterwards. CanEnter is more than a question: it may take the player out
 * of his boat, so the order of probes matters and tests set the boat just before they probe.
 */
#include "quelplay/game/squares.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include "platform/core/random.h"
#include "tests/quelplay/screen_fixture.h"

namespace {

using quel::test::FillMap;
using quel::test::ObjectFlags;
using quel::test::SetObject;

// The numbers start at 1 because 0 names no object: a square showing 0 is treated as a wall.
enum Obj { kGrass = 1, kWall, kWater, kBridge, kHouse, kPortal, kRoad };

class SquaresTest : public ::testing::Test {
protected:
    void SetUp() override {
        quel::test::UsePlayerSlot();
        SetObject(kGrass, "grass", {.passable = true});
        SetObject(kWall, "wall", {});
        SetObject(kWater, "water", {.passableonboat = true});
        SetObject(kBridge, "bridge", {.passable = true, .passableonboat = true});
        SetObject(kHouse, "house", {.largetile = true});
        // The last argument is the object's own line, which a square without one falls back to.
        // The portal is not marked passable; its warp flag is what makes it lead away.
        SetObject(kPortal, "portal", {.warp = true}, "", "WARP");
        SetObject(kRoad, "road", {.passable = true}, "", "MSG road");
        FillMap(kGrass);
    }
    formats::TPlayerRecord& Player() { return players[currentplayer]; }
    formats::TMapTile& Tile(int x, int y) { return mapdata.tiles[x][y]; }
};

// A square off the grid is refused before the boat is looked at, whereas a refused wall inside the
// grid puts the player ashore.
TEST_F(SquaresTest, OutsideTheGridIsRefusedAndLeavesTheBoat) {
    Player().boat = true;
    for (auto [x, y] : {std::pair{0, 5}, {21, 5}, {5, 0}, {5, 17}, {-100, 3}}) {
        EXPECT_FALSE(CanEnter(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(Player().boat);
}

struct BoatCase {
    const char* name;
    int object;
    bool inboat;
    bool answer;
    bool boatafter;
    friend std::ostream& operator<<(std::ostream& os, const BoatCase& c) { return os << c.name; }
};

class BoatRule : public SquaresTest, public ::testing::WithParamInterface<BoatCase> {};

TEST_P(BoatRule, AnswersAndBoat) {
    const BoatCase& c = GetParam();
    Tile(4, 4).tileobject = c.object;
    Player().boat = c.inboat;
    // Probing comes first because the call itself changes the boat that the next line reads.
    EXPECT_EQ(CanEnter(4, 4), c.answer);
    EXPECT_EQ(Player().boat != 0, c.boatafter);
}

// An object passable by boat needs the boat even if it is marked passable as well, so the bridge
// refuses a player on foot. Anything else puts him ashore whatever the answer, and the numbers 0,
// 301 and -1 act as walls.
INSTANTIATE_TEST_SUITE_P(
    Squares, BoatRule,
    ::testing::Values(BoatCase{"WaterInBoat", kWater, true, true, true},
                      BoatCase{"WaterOnFoot", kWater, false, false, false},
                      BoatCase{"BridgeOnFootUsesBoatFlag", kBridge, false, false, false},
                      BoatCase{"BridgeInBoat", kBridge, true, true, true},
                      BoatCase{"WallLeavesBoat", kWall, true, false, false},
                      BoatCase{"GrassLeavesBoat", kGrass, true, true, false},
                      BoatCase{"ObjectZeroIsAWall", 0, true, false, false},
                      BoatCase{"Object301IsAWall", 301, false, false, false},
                      BoatCase{"NegativeObjectIsAWall", -1, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same water would admit him if it were probed first. The wall clears the boat, and the second
// probe then finds him on foot.
TEST_F(SquaresTest, WallTakesPlayerOutOfBoatSoWaterIsThenRefused) {
    Tile(2, 2).tileobject = kWater;
    Tile(3, 3).tileobject = kWall;
    Player().boat = true;
    EXPECT_FALSE(CanEnter(3, 3));
    EXPECT_FALSE(CanEnter(2, 2));
}

TEST_F(SquaresTest, LargeSquaresTakeTheAnchorsPassability) {
    // Passable ground covered by an impassable house.
    Tile(5, 3).tileobject = kHouse;
    // Marks (6, 4) as covered, with x and y naming the anchor (5, 3). Its own grass would admit
    // the player, so the refusal comes from the house.
    Tile(6, 4).data = "LARGE";
    Tile(6, 4).x = 5;
    Tile(6, 4).y = 3;
    EXPECT_FALSE(CanEnter(6, 4));
    // An impassable covered square of a passable large object.
    SetObject(kHouse, "arch", {.passable = true, .largetile = true});
    Tile(6, 4).tileobject = kWall;
    EXPECT_TRUE(CanEnter(6, 4));
    // A monster on the covered square still bars it.
    monstergrid[6][4].monstername = "Rat";
    EXPECT_FALSE(CanEnter(6, 4));
}

TEST_F(SquaresTest, LowerCaseLargeIsAnOrdinarySquare) {
    // Were the lower-case word taken as a marker, this wall would refuse the player. Being
    // admitted shows that the square's own grass decided.
    Tile(5, 3).tileobject = kWall;
    Tile(6, 4).data = "large";
    Tile(6, 4).x = 5;
    Tile(6, 4).y = 3;
    EXPECT_TRUE(CanEnter(6, 4));
}

TEST_F(SquaresTest, LargeWithAnchorOutsideTheGridIsRefused) {
    for (auto [ax, ay] : {std::pair{0, 0}, {21, 3}, {3, 17}, {-5, 2}}) {
        Tile(6, 4).data = "LARGE";
        Tile(6, 4).x = ax;
        Tile(6, 4).y = ay;
        EXPECT_FALSE(CanEnter(6, 4)) << ax << "," << ay;
    }
}

TEST_F(SquaresTest, MonsterBarsAPassableSquare) {
    monstergrid[7][7].monstername = "Goblin";
    EXPECT_FALSE(CanEnter(7, 7));
    EXPECT_TRUE(CanEnter(7, 8));
}

struct LinkCase {
    const char* name;
    int x, y;
    int object;
    const char* map;
    bool link;
    friend std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }
};

class Links : public SquaresTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Links, IsLink) {
    const LinkCase& c = GetParam();
    Tile(c.x, c.y).tileobject = c.object;
    Tile(c.x, c.y).map = c.map;
    EXPECT_EQ(IsLink(c.x, c.y), c.link);
}

// The table follows one rule: a warp object is a link even without a map name. Other squares need
// a name, and on the border also an object that is passable on foot or by boat. So a wall with a
// map is a link at (2, 5) but not at (1, 5), and an unknown object behaves like a wall.
INSTANTIATE_TEST_SUITE_P(
    Squares, Links,
    ::testing::Values(LinkCase{"BorderWallWithMap", 1, 5, kWall, "forest", false},
                      LinkCase{"InnerWallWithMap", 2, 5, kWall, "forest", true},
                      LinkCase{"BorderGrassWithMap", 20, 5, kGrass, "forest", true},
                      LinkCase{"BottomWaterWithMap", 5, 16, kWater, "sea", true},
                      LinkCase{"BorderGrassNoMap", 5, 1, kGrass, "", false},
                      LinkCase{"InnerGrassNoMap", 5, 5, kGrass, "", false},
                      LinkCase{"BorderPortalNoMap", 1, 1, kPortal, "", true},
                      LinkCase{"InnerPortalNoMap", 9, 9, kPortal, "", true},
                      LinkCase{"UnknownObjectWithMap", 9, 9, 999, "forest", true},
                      LinkCase{"UnknownObjectOnBorder", 1, 9, 999, "forest", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SquaresTest, GetLinkGivesTheStoredFields) {
    Tile(3, 4).map = "cave";
    // Both values are off the grid and come back unchanged, so a caller has to check the range
    // before using them as a square.
    Tile(3, 4).x = -1;
    Tile(3, 4).y = 99;
    std::string map;
    int32_t x = 0, y = 0;
    GetLink(3, 4, map, x, y);
    EXPECT_EQ(map, "cave");
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 99);
}

struct DataCase {
    const char* name;
    const char* squaredata;
    int object;
    const char* expected;
    friend std::ostream& operator<<(std::ostream& os, const DataCase& c) { return os << c.name; }
};

class TileData : public SquaresTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(TileData, GetTileData) {
    const DataCase& c = GetParam();
    Tile(8, 8).data = c.squaredata;
    Tile(8, 8).tileobject = c.object;
    EXPECT_EQ(GetTileData(8, 8), c.expected);
}

// An empty text and the exact words "NO DATA" both count as no line and lead to the object's. The
// object's text is passed on as it is, so "NO DATA" can still be the result, and an object number
// that names nothing gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Squares, TileData,
    ::testing::Values(DataCase{"OwnLine", "MSG hi", kRoad, "MSG hi"},
                      DataCase{"EmptyTakesObjects", "", kRoad, "MSG road"},
                      DataCase{"NoDataTakesObjects", "NO DATA", kRoad, "MSG road"},
                      DataCase{"ObjectsNoDataItself", "NO DATA", kGrass, "NO DATA"},
                      DataCase{"LowerCaseIsALine", "no data", kRoad, "no data"},
                      DataCase{"UnknownObjectGivesEmpty", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SquaresTest, RandomFreeTileNeverDrawsColumn20OrRow16) {
    // Were column 20 or row 16 ever drawn, 2000 rounds would almost surely show it, as all squares
    // are free and the first draw is taken.
    for (int i = 0; i < 2000; ++i) {
        int32_t x = 0, y = 0;
        RandomFreeTile(x, y);
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 19);
        ASSERT_GE(y, 1);
        ASSERT_LE(y, 15);
    }
}

// The column is drawn before the row, with bounds 19 and 15: a twin of the
// program's generator with the same seed names the square.
TEST_F(SquaresTest, RandomSquaresDrawTheColumnFirst) {
    for (uint32_t seed : {1u, 77u, 123456789u, 4000000000u}) {
        platform::ProgramRandom().set_seed(seed);
        platform::RandomGenerator twin(seed);
        int32_t x = 0, y = 0;
        RandomFreeTile(x, y);
        EXPECT_EQ(x, twin.Random(19) + 1) << seed;
        EXPECT_EQ(y, twin.Random(15) + 1) << seed;

        // Fresh grass and both generators set back to the seed let the same two draws be compared
        // again, this time for scattering.
        FillMap(kGrass);
        platform::ProgramRandom().set_seed(seed);
        twin.set_seed(seed);
        FillObject(kRoad, 1);
        const int32_t fx = twin.Random(19) + 1;
        const int32_t fy = twin.Random(15) + 1;
        EXPECT_EQ(Tile(fx, fy).tileobject, kRoad) << seed;
    }
}

TEST_F(SquaresTest, RandomFreeTileFindsTheOnlyFreeSquareAndGivesUpOnNone) {
    FillMap(kWall);
    Tile(19, 15).tileobject = kGrass;
    // This square is free as well but lies outside the draws, so (19, 15) is the one possible
    // answer.
    Tile(20, 16).tileobject = kGrass;
    int32_t x = 0, y = 0;
    RandomFreeTile(x, y);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 15);
    // Only column 20 and row 16 can be entered: it still returns, inside the
    // drawable range.
    Tile(19, 15).tileobject = kWall;
    RandomFreeTile(x, y);
    // (1, 1) is a wall here. When nothing can be entered the result is merely a square in range,
    // so a caller cannot take it as free.
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

// Picking asks CanEnter about grass, and that puts the player ashore even though he has not moved.
TEST_F(SquaresTest, RandomFreeTileProbesTakeThePlayerOutOfTheBoat) {
    Player().boat = true;
    int32_t x, y;
    RandomFreeTile(x, y);
    EXPECT_FALSE(Player().boat);
}

TEST_F(SquaresTest, FillObjectChangesOnlyEnterableSquaresInRange) {
    // Counts of zero and below must change nothing, which the tally of road squares confirms
    // before the real scattering.
    FillObject(kRoad, 0);
    FillObject(kRoad, -3);
    int changed = 0;
    for (int x = 1; x <= 20; ++x)
        for (int y = 1; y <= 16; ++y) changed += Tile(x, y).tileobject == kRoad;
    EXPECT_EQ(changed, 0);

    Tile(4, 4).tileobject = kWall;
    Tile(4, 4).data = "MSG keep";
    FillObject(kRoad, 500);
    changed = 0;
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            if (Tile(x, y).tileobject == kRoad) {
                ++changed;
                EXPECT_TRUE(x <= 19 && y <= 15) << x << "," << y;
                // A changed square loses its own line and so falls back to the line of the new
                // object.
                EXPECT_EQ(Tile(x, y).data.Get(), "NO DATA");
            }
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_LE(changed, 500);
    EXPECT_EQ(Tile(4, 4).tileobject, kWall);
}

// A count far beyond the screen: once no attempt can change a square or the
// boat, the screen stays as it is, and scattering ends there.
struct HugeFillCase {
    const char* name;
    int ground;  // the object every square shows at first
    bool inboat;
    int object;    // the object scattered
    int expected;  // squares of the range showing the object at the end; -1: any
    friend std::ostream& operator<<(std::ostream& os, const HugeFillCase& c) {
        return os << c.name;
    }
};

class HugeFill : public SquaresTest, public ::testing::WithParamInterface<HugeFillCase> {};

TEST_P(HugeFill, EndsWithTheScreenSettled) {
    const HugeFillCase& c = GetParam();
    FillMap(c.ground);
    Tile(4, 4).tileobject = kWall;
    Player().boat = c.inboat;
    alarm(20);  // scattering that runs on ends the test program
    FillObject(c.object, 2000000000);
    // The second call starts from a screen that is already settled and must also end, at the
    // largest count the type holds.
    FillObject(c.object, INT32_MAX);
    alarm(0);
    int shown = 0;
    for (int x = 1; x <= 19; ++x)
        for (int y = 1; y <= 15; ++y) shown += Tile(x, y).tileobject == c.object;
    if (c.expected >= 0) {
        EXPECT_EQ(shown, c.expected);
    }
    EXPECT_EQ(Tile(4, 4).tileobject, kWall);
    EXPECT_EQ(Tile(20, 16).tileobject, c.ground);
    // Any probe of a square that is not water takes the player out of the boat.
    EXPECT_FALSE(Player().boat);
}

// The range has 19 * 15 = 285 squares, one of them the wall at (4, 4), so road or grass ends at
// 284. Scattering walls counts that one too and reaches 285. On water the number depends on the
// draws: the first probe of the wall or of a new road square puts the player ashore, and the
// remaining water then refuses him.
INSTANTIATE_TEST_SUITE_P(
    Squares, HugeFill,
    ::testing::Values(HugeFillCase{"RoadOverGrass", kGrass, false, kRoad, 19 * 15 - 1},
                      HugeFillCase{"RockOverGrass", kGrass, false, kWall, 19 * 15},
                      HugeFillCase{"NothingCanBeEntered", kWall, false, kRoad, 0},
                      HugeFillCase{"OutOfTheBoatOnWater", kWater, true, kRoad, -1},
                      HugeFillCase{"GrassAlreadyShown", kGrass, true, kGrass, 19 * 15 - 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Road can be entered, so a later draw may hit a square already changed. Five attempts therefore
// make five changes or fewer, and fresh grass in each round keeps the counts apart.
TEST_F(SquaresTest, FillObjectMakesAtMostCountChanges) {
    for (int round = 0; round < 50; ++round) {
        FillMap(kGrass);
        FillObject(kRoad, 5);
        int changed = 0;
        for (int x = 1; x <= 20; ++x)
            for (int y = 1; y <= 16; ++y) changed += Tile(x, y).tileobject == kRoad;
        ASSERT_LE(changed, 5);
    }
}

}  // namespace
