/*
 * Drives MovePlayer one key press at a time and checks where the player ends up, which script
 * lines ran and what the screen shows. A move first puts him on the new square, then that square's
 * line runs and a link is followed, and last the square is tested, so that the move stands or he
 * goes back to the position last drawn. A test builds its map, saves any map it links to, calls
 * EnterMain, which leaves him at (5, 5), and then may move him with PlaceAt. After EnterMain,
 * changes to the running map go through mapdata.
 */
#include "quelplay/game/movement.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/core/errors.h"
#include "quelplay/game/squares.h"
#include "tests/quelplay/play_fixture.h"

namespace {

using quel::test::kGrass;
using quel::test::kGrassColour;
using quel::test::kHouse;
using quel::test::kMonsterColour;
using quel::test::kPlayerColour;
using quel::test::kPortal;
using quel::test::kRock;
using quel::test::kWall;
using quel::test::kWallColour;
using quel::test::kWater;
using quel::test::PlayTest;

using Strings = std::vector<std::string>;

class MovementTest : public PlayTest {};

struct BumpCase {
    const char* name;
    int object;    // what stands right of the player at (6, 5)
    bool monster;  // a monster stands there as well
    bool boat;     // the player sits in a boat
    bool stands;   // the move stands
    Strings ran;   // lines run
    QColor seen;   // the colour of (6, 5) afterwards
};

class BumpingSquares : public MovementTest, public ::testing::WithParamInterface<BumpCase> {};

// The line runs in all cases, refused moves included, because the square is tested only after its
// line has run.
TEST_P(BumpingSquares, TheSquareActsFirstThenTheMoveStandsOrIsUndone) {
    const BumpCase& c = GetParam();
    auto map = NewMap("Main");
    map->tiles[6][5].tileobject = c.object;
    map->tiles[6][5].data = "MSG bumped";
    EnterMain(*map);
    Player().boat = c.boat;
    if (c.monster) {
        monstergrid[6][5].monstername = "Rat";
        // Gives the monster a picture of its own colour, so the pixel check can tell that it is
        // drawn over the grass.
        monstergrid[6][5].tilefile = "mon.bmp";
    }

    MovePlayer(1, 0);

    // The entries begin with "main", the player's current map, and not with the title "Main" given
    // to NewMap.
    EXPECT_EQ(ran(), c.ran);
    const int x = c.stands ? 6 : 5;
    EXPECT_EQ(Player().posx, x);
    EXPECT_EQ(Player().posy, 5);
    // The last position agrees with the current one in both outcomes: it catches up when the move
    // stands, and the player returns to it when the move is undone.
    EXPECT_EQ(Player().lastx, x);
    EXPECT_EQ(Player().lasty, 5);
    EXPECT_EQ(Pixel(6, 5), c.seen);
    // The square he came from shows its ground again after a move that stands, and the player
    // himself after one that is undone.
    EXPECT_EQ(Pixel(5, 5), c.stands ? kGrassColour : kPlayerColour);
}

void PrintTo(const BumpCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Squares, BumpingSquares,
    ::testing::Values(
        BumpCase{"Grass", kGrass, false, false, true, {"main bumped"}, kPlayerColour},
        BumpCase{"Wall", kWall, false, false, false, {"main bumped"}, kWallColour},
        BumpCase{"WaterOnFoot", kWater, false, false, false, {"main bumped"}, QColor(0, 0, 200)},
        BumpCase{"WaterInABoat", kWater, false, true, true, {"main bumped"}, kPlayerColour},
        BumpCase{
            "MonsterIsShownAndBars", kGrass, true, false, false, {"main bumped"}, kMonsterColour}),
    [](const auto& info) { return info.param.name; });

TEST_F(MovementTest, ASquareWithoutALineOfItsOwnRunsItsObjectsLine) {
    auto map = NewMap("Main");
    // This tile gets no data, so the line that runs belongs to the wall object. The wall then
    // refuses the step and he is back on row 5.
    map->tiles[5][4].tileobject = kWall;
    EnterMain(*map);
    MovePlayer(0, -1);
    EXPECT_EQ(ran(), Strings{"main wall"});
    EXPECT_EQ(Player().posy, 5);
}

TEST_F(MovementTest, PushingAgainstTheEdgeStepsOntoTheOwnSquareAgain) {
    auto map = NewMap("Main");
    map->tiles[1][5].data = "MSG edge";
    EnterMain(*map);
    PlaceAt(1, 5);
    // Column 0 is held to column 1, so each push lands on (1, 5) again and runs its line once
    // more, which gives two entries.
    MovePlayer(-1, 0);
    MovePlayer(-1, 0);
    EXPECT_EQ(ran(), (Strings{"main edge", "main edge"}));
    EXPECT_EQ(Player().posx, 1);
    EXPECT_EQ(Player().posy, 5);
}

struct LinkCase {
    const char* name;
    int fromx, fromy;  // where the player stands on main
    int dx, dy;        // the key
    int linkx, linky;  // the square of main that links to "second" (7, 8)
    const char* map;   // where he is afterwards
    int x, y;
    Strings ran;
};

// Whether a link is followed depends on how its square is reached, so the cases pair a start and a
// key with a link square.
class LinkSquares : public MovementTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkSquares, FollowedByTheRulesOfTheEdgeAndTheBorder) {
    const LinkCase& c = GetParam();
    auto second = NewMap("Second");
    // Shows in ran() that the map was really loaded, ahead of any line of its squares.
    second->startscript[1] = "MSG arrived";
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            // Gives each square a line naming its own coordinates, so ran() tells which square of
            // the new map was acted on. In the inner case that is "s6,5", the place stepped to on
            // the old map, although the player ends at (7, 8).
            second->tiles[x][y].data = ("MSG s" + std::to_string(x) + "," + std::to_string(y));
        }
    }
    SaveMap("second", *second);
    auto map = NewMap("Main");
    Link(*map, c.linkx, c.linky, "Second", 7, 8);
    // This line shows up only when the link is not followed, as in the border walk. Otherwise the
    // new map has replaced this one before a square's line is run.
    map->tiles[c.linkx][c.linky].data = "MSG link";
    EnterMain(*map);
    PlaceAt(c.fromx, c.fromy);

    MovePlayer(c.dx, c.dy);

    EXPECT_EQ(Player().currentmap.Get(), c.map);
    EXPECT_EQ(Player().posx, c.x);
    EXPECT_EQ(Player().posy, c.y);
    EXPECT_EQ(Player().lastx, c.x);
    EXPECT_EQ(Player().lasty, c.y);
    EXPECT_EQ(ran(), c.ran);
}

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Squares, LinkSquares,
    ::testing::Values(
        // Pushing outward from a border link square loads the map.
        LinkCase{
            "PushAtTheEdge", 1, 5, -1, 0, 1, 5, "Second", 7, 8, {"Second arrived", "Second s1,5"}},
        // At a corner the player keeps the corner on the new map.
        LinkCase{
            "PushAtACorner", 1, 1, 0, -1, 1, 1, "Second", 1, 1, {"Second arrived", "Second s1,1"}},
        // Walking along the border onto a link square only runs its line.
        LinkCase{"AlongTheBorder", 1, 6, 0, -1, 1, 5, "main", 1, 5, {"main link"}},
        // An inner link loads and then runs the new map's line at the old
        // coordinates.
        LinkCase{
            "InnerSquare", 5, 5, 1, 0, 6, 5, "Second", 7, 8, {"Second arrived", "Second s6,5"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MovementTest, ALinkToTheMapShownJumpsWithoutLoadingWhateverTheCase) {
    for (const char* name : {"MAIN", "main", "Main"}) {
        auto map = NewMap("Main");
        map->startscript[1] = "MSG start";
        Link(*map, 6, 5, name, 12, 9);
        EnterMain(*map);
        PlaceAt(5, 5);
        // Put into the live grid after entering, this monster shows whether the grid was left
        // alone by the jump.
        monstergrid[3][3].monstername = "Rat";
        MovePlayer(1, 0);
        EXPECT_EQ(Player().posx, 12) << name;
        EXPECT_EQ(Player().posy, 9) << name;
        EXPECT_EQ(ran(), Strings{}) << name;  // no start script again
        EXPECT_EQ(monstergrid[3][3].monstername.Get(), "Rat") << name;
        EXPECT_EQ(Pixel(12, 9), kPlayerColour) << name;
    }
}

TEST_F(MovementTest, ALongLinkNameIsCutToEightLetters) {
    SaveMap("longname", *NewMap("Long"));
    auto map = NewMap("Main");
    // The name has eleven letters and is cut to "longname", the name the target was saved under.
    // The title "Long" then proves that this very map was loaded.
    Link(*map, 6, 5, "longnamexyz", 3, 3);
    EnterMain(*map);
    MovePlayer(1, 0);
    EXPECT_EQ(Player().currentmap.Get(), "longname");
    EXPECT_EQ(mapdata.mapname.Get(), "Long");
    EXPECT_EQ(Player().posx, 3);
}

TEST_F(MovementTest, ARefusedArrivalSquareLeavesThePlayerWhereTheNewMapDrewHim) {
    auto second = NewMap("Second");
    // The rock refuses the arrival at (7, 8). Entering the map has already drawn him at (6, 5), so
    // that is the position he goes back to, not (5, 5) on the old map.
    second->tiles[7][8].tileobject = kRock;
    SaveMap("second", *second);
    auto map = NewMap("Main");
    Link(*map, 6, 5, "second", 7, 8);
    EnterMain(*map);
    MovePlayer(1, 0);
    EXPECT_EQ(Player().currentmap.Get(), "second");
    // Entering the map drew him at the coordinates he had moved to.
    EXPECT_EQ(Player().posx, 6);
    EXPECT_EQ(Player().posy, 5);
}

TEST_F(MovementTest, AMissingLinkedMapIsReportedAndThePlayerStaysOnTheOldScreen) {
    auto map = NewMap("Main");
    Link(*map, 6, 5, "nowhere", 7, 8);
    // The load fails, but the link's target is still taken as his position and is tested against
    // the map still in memory. The rock at (7, 8) refuses it, and as no new map drew him at (6,
    // 5), he returns to (5, 5).
    map->tiles[7][8].tileobject = kRock;
    EnterMain(*map);
    MovePlayer(1, 0);
    // Stops the test here when there is no message, as the next line reads the first one.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].find("Cannot go to linked map"), std::string::npos);
    EXPECT_EQ(mapdata.mapname.Get(), "Main");
    EXPECT_EQ(Player().currentmap.Get(), "nowhere");
    EXPECT_EQ(Player().posx, 5);  // (7, 8) is rock: the move is undone
}

// A command that draws the player where he stands, as collecting gold does.
void DrawHere(const std::string&, const std::string&, const std::string&, const std::string&) {
    DrawPlayer();
}

// Drawing the player records his position as the last one. When the rock then refuses the square,
// going back leads to (6, 5) itself, so he stays on it.
TEST_F(MovementTest, ALineThatDrawsThePlayerMakesTheMoveStandOnAnImpassableSquare) {
    SetCommandRoutine("GOLD", DrawHere);
    auto map = NewMap("Main");
    map->tiles[6][5].tileobject = kRock;
    map->tiles[6][5].data = "GOLD 10";
    EnterMain(*map);
    MovePlayer(1, 0);
    EXPECT_EQ(Player().posx, 6);
    EXPECT_EQ(Player().lastx, 6);
}

TEST_F(MovementTest, BumpingAnySquareOfALargeObjectActsThroughItsAnchor) {
    auto map = NewMap("Main");
    // Only the anchor, the top left square, is set here; bumping any other square of the house has
    // to find its way to it.
    map->tiles[8][3].tileobject = kHouse;  // covers 8..11, 3..6
    EnterMain(*map);
    // One approach from each side: the steps lead to (8, 4), (11, 6), (9, 6) and (10, 3), on the
    // left, right, bottom and top edges of the house.
    for (auto [fromx, fromy, dx, dy] :
         {std::array{7, 4, 1, 0}, {12, 6, -1, 0}, {9, 7, 0, -1}, {10, 2, 0, 1}}) {
        PlaceAt(fromx, fromy);
        // The entries of the earlier approaches would otherwise still be in the list.
        ran().clear();
        MovePlayer(dx, dy);
        EXPECT_EQ(ran(), Strings{"main house"}) << fromx << "," << fromy;
        EXPECT_EQ(Player().posx, fromx);
        EXPECT_EQ(Player().posy, fromy);
    }
}

TEST_F(MovementTest, ACoveredSquareFollowsTheAnchorsLink) {
    SaveMap("second", *NewMap("Second"));
    auto map = NewMap("Main");
    // REFERTO hands the square over to the one its x and y name, so the link followed is that of
    // (10, 10) although he steps on (6, 5).
    map->tiles[6][5].data = "REFERTO";
    map->tiles[6][5].x = 10;
    map->tiles[6][5].y = 10;
    Link(*map, 10, 10, "second", 4, 4);
    EnterMain(*map);
    MovePlayer(1, 0);
    EXPECT_EQ(Player().currentmap.Get(), "second");
    // The square tested is the one the arrival square names, an ordinary
    // square naming none: he stays where entering the map drew him.
    EXPECT_EQ(Player().posx, 6);
    EXPECT_EQ(Player().posy, 5);
}

TEST_F(MovementTest, ACoveredSquareWhoseAnchorIsOffTheScreenBarsTheWay) {
    auto map = NewMap("Main");
    // Columns run from 1 to 20 and rows from 1 to 16, so these anchors miss by the column, the row
    // or both. No line runs, since there is no square to take it from.
    for (auto [ax, ay] : {std::pair{0, 0}, {21, 5}, {6, 17}, {-5, 99}}) {
        map->tiles[6][5].data = "LARGE";
        map->tiles[6][5].x = ax;
        map->tiles[6][5].y = ay;
        EnterMain(*map);
        PlaceAt(5, 5);
        MovePlayer(1, 0);
        EXPECT_EQ(Player().posx, 5) << ax << "," << ay;
        EXPECT_TRUE(ran().empty());
    }
}

void MoveOffScreen(const std::string&, const std::string&, const std::string&, const std::string&) {
    players[currentplayer].posx = 40;
    players[currentplayer].posy = -3;
}

// The routine changes the position without drawing, so the last position stays where he stood. The
// position (40, -3) is off the grid and must be refused before it is used to read a tile.
TEST_F(MovementTest, ALinePuttingThePlayerOffTheScreenIsUndone) {
    SetCommandRoutine("GOLD", MoveOffScreen);
    auto map = NewMap("Main");
    map->tiles[6][5].data = "GOLD 1";
    map->tiles[8][3].tileobject = kHouse;
    map->tiles[7][5].data = "GOLD 1";
    EnterMain(*map);
    MovePlayer(1, 0);
    EXPECT_EQ(Player().posx, 5);
    EXPECT_EQ(Player().posy, 5);
    // Through a covered square, which is read again after the line ran.
    mapdata.tiles[8][5].data = "GOLD 1";
    PlaceAt(7, 5);
    MovePlayer(1, 0);
    EXPECT_EQ(Player().posx, 7);
    EXPECT_EQ(Player().posy, 5);
}

TEST_F(MovementTest, AnUnplacedPlayerEntersTheScreenAtItsEdge) {
    auto map = NewMap("Main");
    EnterMain(*map);
    Player().posx = -1;
    Player().posy = -1;
    Player().lastx = -1;
    Player().lasty = -1;
    // The step alone gives (-1, 0), still off the grid, so the position has to be brought inside
    // before a square is read.
    MovePlayer(0, 1);
    EXPECT_TRUE(InGrid(Player().posx, Player().posy));
    EXPECT_EQ(Player().lastx, Player().posx);
}

TEST_F(MovementTest, AWarpObjectLeadsAwayEvenOnTheBorder) {
    SaveMap("second", *NewMap("Second"));
    auto map = NewMap("Main");
    map->tiles[1][6].tileobject = kPortal;
    Link(*map, 1, 6, "second", 9, 9);
    EnterMain(*map);
    PlaceAt(1, 5);
    MovePlayer(0, 1);
    // Walking onto a border square never leads away, a portal's included.
    EXPECT_EQ(Player().currentmap.Get(), "main");
    EXPECT_EQ(Player().posy, 6);
    // Pushing left at column 1 keeps him on (1, 6), and this time the link of the border square is
    // followed.
    MovePlayer(-1, 0);
    EXPECT_EQ(Player().currentmap.Get(), "second");
    EXPECT_EQ(Player().posx, 9);
}

void Fails(const std::string&, const std::string&, const std::string&, const std::string&) {
    throw platform::Error("bad line");
}

TEST_F(MovementTest, AnErrorInTheLineEndsTheMoveBeforeTheTest) {
    SetCommandRoutine("GOLD", Fails);
    auto map = NewMap("Main");
    map->tiles[6][5].data = "GOLD x";
    EnterMain(*map);
    EXPECT_THROW(MovePlayer(1, 0), platform::Error);
    // The error leaves MovePlayer after the position was changed but before the square was tested,
    // so the current and last positions differ until something sets them again.
    EXPECT_EQ(Player().posx, 6);  // as the first steps left it
    EXPECT_EQ(Player().lastx, 5);
}

}  // namespace
