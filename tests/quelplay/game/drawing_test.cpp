#include "quelplay/game/drawing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

#include "platform/windows/application.h"

#include "platform/core/errors.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/monsters.h"
#include "quelplay/game/squares.h"
#include "quelplay/loading.h"
#include "quelplay/picturecache.h"
#include "tests/quelplay/screen_fixture.h"

namespace {

using quel::test::FillMap;
using quel::test::SetObject;
using quel::test::WritePicture;

enum Obj { kGrass = 1, kHouse, kTree, kArch, kRock, kBroken, kBrokenTree, kNoPicture };

const QColor kGreen(0, 160, 0);
const QColor kBrown(120, 60, 20);
const QColor kTreeColour(0, 80, 0);
const QColor kKey(255, 0, 255);  // the trees' see-through colour
const QColor kGrey(128, 128, 128);
const QColor kPlayer(200, 30, 30);

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        quel::test::UsePlayerSlot();
        WritePicture(folder.Sub("grass.bmp"), 30, 30, kGreen);
        WritePicture(folder.Sub("house.bmp"), 120, 120, kBrown);
        WritePicture(folder.Sub("tree.bmp"), 30, 30, kTreeColour, kKey);
        WritePicture(folder.Sub("rock.bmp"), 30, 30, kGrey);
        WritePicture(folder.Sub("player.bmp"), 30, 30, kPlayer, kKey);
        quel::test::WriteText(folder.Sub("broken.bmp"), "not a bitmap");
        SetObject(kGrass, "grass", {.passable = true}, "grass.bmp");
        SetObject(kHouse, "house", {.largetile = true}, "\\house.bmp");
        SetObject(kTree, "tree", {.transparent = true}, "tree.bmp");
        SetObject(kArch, "arch", {.passable = true, .underneath = true}, "rock.bmp");
        SetObject(kRock, "rock", {}, "rock.bmp");
        SetObject(kBroken, "broken", {}, "broken.bmp");
        SetObject(kBrokenTree, "broken tree", {.transparent = true}, "broken.bmp");
        SetObject(kNoPicture, "ghost", {}, "nothing.bmp");
        FillMap(kGrass);
        // The screens' load times count from the first screen of each test.
        loadcount = lastloadtime = averageloadtime = totalloadtime = 0;
        gamefrm = new Tgamefrm;
        gamefrm->playerimg->LoadFromFile(folder.Sub("player.bmp"));
    }
    void TearDown() override {
        delete gamefrm;
        gamefrm = nullptr;
    }
    // Colour of a pixel inside square (x, y), offset (dx, dy) from its corner.
    static QColor Pixel(int x, int y, int dx = 15, int dy = 15) {
        return gamefrm->renderimg->Canvas().pixelColor((x - 1) * 30 + dx, (y - 1) * 30 + dy);
    }
    static void DrawAll() {
        for (int x = 1; x <= 20; ++x)
            for (int y = 1; y <= 16; ++y) DrawTile(x, y);
    }
    quel::test::GameFolder folder;
};

TEST_F(DrawingTest, LargeObjectCoversItsBlockAndMarksFifteenSquares) {
    mapdata.tiles[5][3].tileobject = kHouse;
    DrawAll();
    int marked = 0;
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            const bool inblock = x >= 5 && x <= 8 && y >= 3 && y <= 6;
            EXPECT_EQ(Pixel(x, y), inblock ? kBrown : kGreen) << x << "," << y;
            const formats::TMapTile& t = mapdata.tiles[x][y];
            if (t.data == "LARGE") {
                ++marked;
                EXPECT_TRUE(inblock && !(x == 5 && y == 3));
                EXPECT_EQ(t.x, 5);
                EXPECT_EQ(t.y, 3);
            }
        }
    }
    EXPECT_EQ(marked, 15);
    // A covered square is not enterable: the house is not passable.
    EXPECT_FALSE(CanEnter(7, 5));
}

// A screen is drawn in one pass, which leaves out a large object's strokes
// where they repeat the ones it just made; drawn square by square, each in a
// pass of its own, nothing is left out. Both give the same pixels and the
// same picture requests, whatever lies around the block.
TEST_F(DrawingTest, OneScreenGivesThePixelsOfItsSquaresDrawnOneByOne) {
    // A house with see-through windows, and a wide picture that reaches into
    // the squares to its right and below.
    QImage house(120, 120, QImage::Format_RGB32);
    house.fill(kBrown);
    for (int i = 20; i < 100; i += 30)
        for (int j = 10; j < 40; ++j) house.setPixelColor(i + j % 7, j + i / 2, kKey);
    house.setPixelColor(0, 119, kKey);
    quel::test::SaveBitmap(house, folder.Sub("window.bmp"));
    WritePicture(folder.Sub("wide.bmp"), 90, 90, kGrey);
    enum { kSeeThroughHouse = 20, kWide, kGrassTree };
    SetObject(kSeeThroughHouse, "cottage", {.largetile = true, .transparent = true}, "window.bmp");
    SetObject(kWide, "wide rock", {}, "wide.bmp");
    // The ground's own picture, drawn see-through: its image is then marked
    // see-through for the ground strokes that follow.
    SetObject(kGrassTree, "grass tree", {.transparent = true}, "grass.bmp");

    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int>> objects;  // x, y, object
        // x, y, and the square it refers to, drawn before what it covers
        std::vector<std::tuple<int, int, int, int>> referrals = {};
    };
    const Case cases[] = {
        {"an opaque house", {{5, 3, kHouse}}},
        {"a see-through house", {{5, 3, kSeeThroughHouse}}},
        {"two houses sharing columns", {{5, 3, kSeeThroughHouse}, {6, 9, kHouse}}},
        {"two houses alike sharing columns", {{5, 3, kSeeThroughHouse}, {6, 9, kSeeThroughHouse}}},
        {"two houses, one block over the other", {{5, 3, kHouse}, {7, 5, kSeeThroughHouse}}},
        {"a wide picture over the block between its squares",
         {{5, 3, kSeeThroughHouse}, {6, 1, kWide}}},
        {"a wide picture over the block before it", {{5, 3, kSeeThroughHouse}, {4, 2, kWide}}},
        {"the ground turned see-through between its squares",
         {{5, 3, kSeeThroughHouse}, {6, 1, kGrassTree}}},
        {"the ground see-through for the house, then not",
         {{5, 3, kSeeThroughHouse}, {5, 2, kGrassTree}}},
        {"a house at the grid's corner", {{19, 15, kSeeThroughHouse}}},
        {"a house whose squares refer on", {{5, 3, kHouse}, {9, 9, kRock}}, {{6, 4, 9, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillMap(kGrass);
        for (auto [x, y, object] : c.objects) mapdata.tiles[x][y].tileobject = object;
        for (auto [x, y, tox, toy] : c.referrals) {
            // A square of the block referring elsewhere until the house
            // marks it as its own.
            mapdata.tiles[x][y].data = "! elsewhere";
            mapdata.tiles[x][y].x = tox;
            mapdata.tiles[x][y].y = toy;
        }
        const formats::TMapRecord before = mapdata;
        auto draw = [&](const std::function<void()>& how) {
            mapdata = before;
            cacheslots = {};
            gamefrm->renderimg->Canvas().fill(Qt::black);
            how();
            std::vector<int> hits;
            for (int i = 1; i <= 16; ++i) hits.push_back(cacheslots[i].hits);
            return std::pair{gamefrm->renderimg->Canvas().copy(), hits};
        };
        const auto [screen, screenhits] = draw([] { RenderScreen(); });
        const auto [squares, squarehits] = draw([] { DrawAll(); });
        EXPECT_TRUE(screen == squares);
        EXPECT_EQ(screenhits, squarehits);
    }
}

TEST_F(DrawingTest, LargeObjectAtTheEdgeIsClippedToTheGrid) {
    mapdata.tiles[19][15].tileobject = kHouse;
    DrawAll();
    EXPECT_EQ(mapdata.tiles[20][16].data.Get(), "LARGE");
    EXPECT_EQ(Pixel(20, 16), kBrown);
    EXPECT_EQ(Pixel(18, 16), kGreen);
}

TEST_F(DrawingTest, TransparentObjectLetsTheGroundShowThroughItsCornerColour) {
    WritePicture(folder.Sub("tree.bmp"), 30, 30, kTreeColour, kKey);
    QImage tree(30, 30, QImage::Format_RGB32);
    tree.fill(kKey);
    for (int i = 10; i < 20; ++i)
        for (int j = 0; j < 30; ++j) tree.setPixelColor(i, j, kTreeColour);
    quel::test::SaveBitmap(tree, folder.Sub("tree.bmp"));
    gamefrm->renderimg->Canvas().fill(Qt::black);
    mapdata.tiles[3][4].tileobject = kTree;
    DrawTile(3, 4);
    EXPECT_EQ(Pixel(3, 4, 15, 5), kTreeColour);
    EXPECT_EQ(Pixel(3, 4, 2, 5), kGreen);
    EXPECT_EQ(Pixel(3, 4, 25, 29), kGreen);
}

TEST_F(DrawingTest, MissingPictureLeavesThePixelsOfBefore) {
    DrawAll();
    mapdata.tiles[6][6].tileobject = kNoPicture;
    mapdata.tiles[7][7].tileobject = 0;
    mapdata.tiles[8][8].tileobject = 301;
    DrawTile(6, 6);
    DrawTile(7, 7);
    DrawTile(8, 8);
    EXPECT_EQ(Pixel(6, 6), kGreen);
    EXPECT_EQ(Pixel(7, 7), kGreen);
    EXPECT_EQ(Pixel(8, 8), kGreen);
}

TEST_F(DrawingTest, ReferralsOutsideTheGridOrInALoopEnd) {
    gamefrm->renderimg->Canvas().fill(Qt::black);
    auto refer = [](int x, int y, const char* data, int tx, int ty) {
        mapdata.tiles[x][y].data = data;
        mapdata.tiles[x][y].x = tx;
        mapdata.tiles[x][y].y = ty;
    };
    refer(2, 2, "! REFER TO X=0 Y=0", 0, 0);
    refer(3, 3, "LARGE", 21, 17);
    refer(4, 4, "LARGE", 5, 5);
    refer(5, 5, "! loop", 4, 4);
    refer(6, 6, "LARGE", 6, 6);
    for (auto [x, y] : {std::pair{2, 2}, {3, 3}, {4, 4}, {6, 6}}) {
        DrawTile(x, y);
        EXPECT_EQ(Pixel(x, y), QColor(Qt::black)) << x << "," << y;
    }
    // A referral inside the grid draws the square it names.
    refer(9, 9, "! REFER TO X=1 Y=1", 1, 1);
    DrawTile(9, 9);
    EXPECT_EQ(Pixel(1, 1), kGreen);
    EXPECT_EQ(Pixel(9, 9), QColor(Qt::black));
}

TEST_F(DrawingTest, SquaresOutsideTheGridDrawNothing) {
    gamefrm->renderimg->Canvas().fill(Qt::black);
    for (auto [x, y] : {std::pair{0, 1}, {21, 1}, {1, 0}, {1, 17}, {-3, -3}}) DrawTile(x, y);
    const QImage& canvas = gamefrm->renderimg->Canvas();
    for (int px = 0; px < 600; px += 29)
        for (int py = 0; py < 480; py += 29) ASSERT_EQ(canvas.pixelColor(px, py), Qt::black);
}

// Every picture of a square goes through the cache, so its counts tell how
// many requests each kind of square makes.
TEST_F(DrawingTest, EachKindOfSquareMakesItsOwnPictureRequests) {
    struct Case {
        const char* name;
        int object;
        const char* data;
        int requests;
    };
    const Case cases[] = {
        {"opaque", kRock, "NO DATA", 1},
        {"transparent: ground, then the object", kTree, "NO DATA", 2},
        {"large: ground once for its block, then the object", kHouse, "NO DATA", 2},
        {"covered square: draws its anchor again", kGrass, "LARGE", 2},
        {"missing picture: no request", kNoPicture, "NO DATA", 0},
    };
    mapdata.tiles[5][3].tileobject = kHouse;
    for (const Case& c : cases) {
        formats::TMapTile& t = mapdata.tiles[6][4];
        t.tileobject = c.object;
        t.data = c.data;
        t.x = 5;
        t.y = 3;
        cacheslots = {};
        DrawTile(6, 4);
        int hits = 0;
        for (int i = 1; i <= 16; ++i) hits += cacheslots[i].hits;
        EXPECT_EQ(hits, c.requests) << c.name;
    }
}

TEST_F(DrawingTest, PictureFileIsLookedForAtEveryDrawing) {
    mapdata.tiles[2][2].tileobject = kRock;
    DrawTile(2, 2);
    ASSERT_EQ(Pixel(2, 2), kGrey);
    // The cache still holds the rock, but a file gone from disk draws nothing.
    ASSERT_TRUE(platform::DeleteFile(folder.Sub("rock.bmp")));
    gamefrm->renderimg->Canvas().fill(Qt::black);
    DrawTile(2, 2);
    EXPECT_EQ(Pixel(2, 2), QColor(Qt::black));
    // Back again under other letter case: found, and drawn from the cache.
    WritePicture(folder.Sub("ROCK.BMP"), 30, 30, kBrown);
    DrawTile(2, 2);
    EXPECT_EQ(Pixel(2, 2), kGrey);
    // A new program folder gives a new path, loaded afresh.
    quel::test::GameFolder other;
    WritePicture(other.Sub("rock.bmp"), 30, 30, kTreeColour);
    DrawTile(2, 2);
    EXPECT_EQ(Pixel(2, 2), kTreeColour);
}

TEST_F(DrawingTest, EveryScreenLooksForItsPicturesAgain) {
    mapdata.tiles[2][2].tileobject = kRock;
    mapdata.tiles[3][3].tileobject = kRock;
    RenderScreen();
    ASSERT_EQ(Pixel(2, 2), kGrey);
    ASSERT_TRUE(platform::DeleteFile(folder.Sub("rock.bmp")));
    gamefrm->renderimg->Canvas().fill(Qt::black);
    RenderScreen();
    EXPECT_EQ(Pixel(2, 2), QColor(Qt::black));
    EXPECT_EQ(Pixel(3, 3), QColor(Qt::black));
    EXPECT_EQ(Pixel(4, 4), kGreen);
    // Between screens, a single square looks for itself.
    WritePicture(folder.Sub("rock.bmp"), 30, 30, kGrey);
    DrawTile(2, 2);
    EXPECT_EQ(Pixel(2, 2), kGrey);
    RenderScreen();
    EXPECT_EQ(Pixel(3, 3), kGrey);
}

TEST_F(DrawingTest, RenamedObjectPictureIsDrawnAtOnce) {
    mapdata.tiles[2][2].tileobject = kRock;
    DrawTile(2, 2);
    ASSERT_EQ(Pixel(2, 2), kGrey);
    worldobjects[kRock].picturefile = "house.bmp";
    DrawTile(2, 2);
    EXPECT_EQ(Pixel(2, 2), kBrown);
}

TEST_F(DrawingTest, PictureThatCannotBeLoaded) {
    platform::DialogScript boxes;
    mapdata.tiles[4][5].tileobject = kBrokenTree;
    DrawTile(4, 5);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0], "4 5 " + ObjectPicturePath(kGrass));

    mapdata.tiles[4][6].tileobject = kBroken;
    EXPECT_THROW(DrawTile(4, 6), platform::PictureError);
}

TEST_F(DrawingTest, RenderScreenTitleAndAverages) {
    mapdata.mapname = "Untitled";
    RenderScreen();
    EXPECT_EQ(LoadingWindow()->title->Caption(), "Quelmarch");
    EXPECT_FALSE(LoadingWindow()->isVisible());
    EXPECT_EQ(LoadingWindow()->loadbar->Position(), 320);
    EXPECT_EQ(loadcount, 1);
    EXPECT_EQ(averageloadtime, lastloadtime);
    EXPECT_EQ(cachefrm->LASTLDTIME->Caption(),
              "Last Load Time: " + std::to_string(lastloadtime) + " Msec");
    mapdata.mapname = "untitled";
    RenderScreen();
    EXPECT_EQ(LoadingWindow()->title->Caption(), "untitled");
    EXPECT_EQ(loadcount, 2);
    EXPECT_EQ(Pixel(20, 16), kGreen);
}

// A fast screen leaves the bar unpainted between its steps; the next time the
// window shows, the bar paints again, and so does a step after a slow one.
TEST_F(DrawingTest, LoadingBarPaintsWhenShownAgainAndAfterASlowStep) {
    RenderScreen();
    Tloading* window = LoadingWindow();
    window->loadbar->SetPosition(1);
    window->ShowLoading();
    EXPECT_TRUE(window->loadbar->updatesEnabled());
    window->AdvanceTo(17);
    window->AdvanceTo(33);
    EXPECT_EQ(window->loadbar->Position(), 33);
    QThread::msleep(Tloading::kBarPaintMs + 5);
    window->AdvanceTo(49);
    EXPECT_TRUE(window->loadbar->updatesEnabled());
    EXPECT_EQ(window->loadbar->Position(), 49);
    window->hide();
}

TEST(LoadTimeAverage, RoundsHalvesToEven) {
    struct Case {
        int64_t sum, count;
        int32_t expected;
    };
    for (const Case& c : {Case{41, 2, 20}, Case{43, 2, 22}, Case{10, 1, 10}, Case{7, 3, 2},
                          Case{8, 3, 3}, Case{0, 1, 0}, Case{5, 2, 2}, Case{7, 2, 4}}) {
        EXPECT_EQ(RoundedAverage(c.sum, c.count), c.expected) << c.sum << "/" << c.count;
    }
}

TEST_F(DrawingTest, PlayerIsDrawnHiddenUnderneathAndPlacedWhenUnplaced) {
    DrawAll();
    formats::TPlayerRecord& p = players[currentplayer];
    p.posx = 4;
    p.posy = 4;
    p.lastx = 4;
    p.lasty = 4;
    DrawPlayer();
    EXPECT_EQ(Pixel(4, 4, 15, 5), kPlayer);
    // Onto an arch: not drawn, and the square he left is clean.
    mapdata.tiles[5][4].tileobject = kArch;
    p.posx = 5;
    DrawPlayer();
    EXPECT_EQ(Pixel(4, 4, 15, 5), kGreen);
    EXPECT_EQ(Pixel(5, 4, 15, 5), kGrey);
    // Off again: drawn on the new square, the arch without him.
    p.posx = 6;
    DrawPlayer();
    EXPECT_EQ(Pixel(6, 4, 15, 5), kPlayer);
    EXPECT_EQ(Pixel(5, 4, 15, 5), kGrey);
    // Not yet placed: a random square of columns 1..19 and rows 1..15.
    p.posx = -1;
    DrawPlayer();
    EXPECT_GE(p.posx, 1);
    EXPECT_LE(p.posx, 19);
    EXPECT_LE(p.posy, 15);
    EXPECT_EQ(p.lastx, p.posx);
    EXPECT_EQ(Pixel(p.posx, p.posy, 15, 5), kPlayer);
    // Outside the grid: nothing is drawn and nothing breaks.
    p.posx = 25;
    DrawPlayer();
    EXPECT_EQ(p.lastx, 25);
    DrawPlayer();
}

TEST_F(DrawingTest, PlayerUnderALargeObjectThatHidesHim) {
    SetObject(kHouse, "gate", {.passable = true, .largetile = true, .underneath = true},
              "house.bmp");
    mapdata.tiles[5][3].tileobject = kHouse;
    DrawAll();
    formats::TPlayerRecord& p = players[currentplayer];
    p.posx = p.lastx = 6;
    p.posy = p.lasty = 4;
    DrawPlayer();
    EXPECT_EQ(Pixel(6, 4, 15, 5), kBrown);
}

TEST_F(DrawingTest, MonsterIsDrawnTransparently) {
    QImage rat(30, 30, QImage::Format_RGB32);
    rat.fill(kKey);
    for (int i = 0; i < 30; ++i) rat.setPixelColor(i, 10, QColor(10, 10, 10));
    quel::test::SaveBitmap(rat, folder.Sub("rat.bmp"));
    DrawAll();
    monstergrid[3][3].monstername = "Rat";
    monstergrid[3][3].tilefile = "rat.bmp";
    DrawMonster(3, 3);
    EXPECT_EQ(Pixel(3, 3, 5, 10), QColor(10, 10, 10));
    EXPECT_EQ(Pixel(3, 3, 5, 20), kGreen);
    DrawMonster(0, 3);
    DrawMonster(3, 17);
    monstergrid[4][4].tilefile = "missing.bmp";
    EXPECT_THROW(DrawMonster(4, 4), platform::Error);
}

TEST_F(DrawingTest, StatisticsShowTheRecordAndObjectNames) {
    formats::TPlayerRecord& p = players[currentplayer];
    p.hitpoints = -3;
    p.maxhitpoints = 65535;
    p.charm = 200;
    p.experience = 1234;
    p.weaponnum = 255;
    p.armournum = 0;
    SetObject(255, "Object 255", {});
    UpdateStats();
    EXPECT_EQ(gamefrm->s_name->Caption(), "Tester");
    EXPECT_EQ(gamefrm->s_hitpoints->Caption(), "-3");
    EXPECT_EQ(gamefrm->s_maxhitpoints->Caption(), "65535");
    EXPECT_EQ(gamefrm->s_charm->Caption(), "200");
    EXPECT_EQ(gamefrm->s_experience->Caption(), "1234");
    EXPECT_EQ(gamefrm->s_weapon->Caption(), "Object 255");
    EXPECT_EQ(gamefrm->s_armour->Caption(), "");
}

// --- Huge pictures ---------------------------------------------------------------

// This process's resident memory figures, in KiB.
long StatusKiB(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toLong();
    }
    return -1;
}

// Starts the peak resident memory afresh from what is resident now.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed blocks (up to 256 MB) resident before reusing them,
// and runs several times slower. The watchdog is there for a drawing that
// hangs; a quiet machine draws these screens in a few seconds.
constexpr long kPeakBoundKiB = (256 + 384) * 1024;
constexpr unsigned kWatchdogSeconds = 600;
#else
constexpr long kPeakBoundKiB = 256 * 1024;
constexpr unsigned kWatchdogSeconds = 180;
#endif

// JPEG pictures come back within a few steps of each colour.
bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
           std::abs(a.blue() - b.blue()) <= 24;
}

constexpr int kHugeSide = 5600;
const QColor kHugeTopLeft(200, 40, 40);
const QColor kHugeRest(40, 40, 200);

// A picture of kHugeSide pixels a side whose top-left 60 x 60 pixels are
// kHugeTopLeft and the rest kHugeRest.
QImage HugeImage(QImage::Format format) {
    QImage image(kHugeSide, kHugeSide, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorCount(2);
        image.setColor(0, kHugeRest.rgb());
        image.setColor(1, kHugeTopLeft.rgb());
        image.fill(0);
        for (int y = 0; y < 60; ++y) std::memset(image.scanLine(y), 1, 60);
    } else {
        image.fill(kHugeRest);
        QPainter(&image).fillRect(0, 0, 60, 60, kHugeTopLeft);
    }
    return image;
}

void SaveHuge(const std::string& path, const char* format, QImage::Format pixels,
              bool progressive = false) {
    QImageWriter writer(QString::fromStdString(path), format);
    writer.setProgressiveScanWrite(progressive);
    ASSERT_TRUE(writer.write(HugeImage(pixels))) << path;
}

// A bitmap header claiming 60000 x 60000 pixels of 24 bits (compression 0) or
// run lengths of 8 bits (1), followed by a few bytes.
void SaveHugeHeader(const std::string& path, int compression) {
    std::vector<char> b = {'B', 'M'};
    auto put = [&b](int64_t v, int size) {
        for (int i = 0; i < size; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const int colours = compression == 1 ? 256 : 0;
    const int offset = 14 + 40 + colours * 4;
    put(offset + 64, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(60000, 4);
    put(60000, 4);
    put(1, 2);
    put(compression == 1 ? 8 : 24, 2);
    put(compression, 4);
    put(64, 4);
    for (int i = 0; i < 4; ++i) put(0, 4);  // resolution and colour counts
    for (int i = 0; i < colours; ++i) put(0x00808080, 4);
    for (int i = 0; i < 31; ++i) put(0x0100 | 0x02, 2);  // run lengths of colour 2
    put(0x0100, 2);                                      // end of the picture
    quel::test::WriteBytes(path, b);
}

struct HugeCase {
    friend std::ostream& operator<<(std::ostream& out, const HugeCase& c) { return out << c.name; }
    const char* name;
    const char* extension;
    std::function<void(const std::string&)> write;
    bool drawn;  // else refused as damaged: one error box
};

class HugePictures : public DrawingTest, public ::testing::WithParamInterface<HugeCase> {};

// Twenty distinct huge pictures, one on each square of the bottom row: the
// screen is drawn within seconds and a bounded memory, and looks as it would
// with every picture decoded whole.
TEST_P(HugePictures, ScreenIsDrawnInBoundedTimeAndMemory) {
    const HugeCase& c = GetParam();
    const std::string first = folder.Sub(std::string("huge0.") + c.extension);
    c.write(first);
    for (int i = 0; i < 20; ++i) {
        const std::string name = "huge" + std::to_string(i) + "." + c.extension;
        // Another name for the same file is another picture to the cache.
        if (i > 0) std::filesystem::create_hard_link(first, folder.Sub(name));
        SetObject(100 + i, "huge", {}, name);
        mapdata.tiles[i + 1][16].tileobject = 100 + i;
    }
    platform::DialogScript boxes;
    alarm(kWatchdogSeconds);  // drawing that hangs fails the test
    const long before = StatusKiB("VmRSS:");
    ResetPeakMemory();
    QElapsedTimer clock;
    clock.start();
    platform::Guarded([] { RenderScreen(); });
    const long peak = StatusKiB("VmHWM:");
    alarm(0);
    RecordProperty("screen_ms", static_cast<int>(clock.elapsed()));
    RecordProperty("peak_over_kib", static_cast<int>(peak - before));
    EXPECT_LE(peak - before, kPeakBoundKiB) << "KiB over the resident memory before";
    EXPECT_LE(CachedPictureBytes(), kCacheBytes);
    if (c.drawn) {
        EXPECT_TRUE(boxes.shown().empty());
        for (int x = 1; x <= 20; ++x) {
            EXPECT_TRUE(Near(Pixel(x, 16, 2, 2), kHugeTopLeft)) << x;
            EXPECT_TRUE(Near(Pixel(x, 16, 29, 29), kHugeTopLeft)) << x;
        }
        EXPECT_EQ(Pixel(20, 15), kGreen);
    } else {
        EXPECT_EQ(boxes.Errors().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HugePictures,
    ::testing::Values(
        HugeCase{"Jpeg", "jpg", [](auto& p) { SaveHuge(p, "JPG", QImage::Format_RGB32); }, true},
        HugeCase{"ProgressiveJpeg", "jpg",
                 [](auto& p) { SaveHuge(p, "JPG", QImage::Format_RGB32, true); }, true},
        HugeCase{"Bitmap8", "bmp", [](auto& p) { SaveHuge(p, "BMP", QImage::Format_Indexed8); },
                 true},
        HugeCase{"BitmapHeaderClaiming60000", "bmp", [](auto& p) { SaveHugeHeader(p, 0); }, false},
        HugeCase{"RunLengthBitmapClaiming60000", "bmp", [](auto& p) { SaveHugeHeader(p, 1); },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
