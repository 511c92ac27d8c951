// Through the files: an object that the editor changes and saves is read by
// the game's loader with its new picture and flags, and drawn by the game.
#include <gtest/gtest.h>

#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "quelforge/objectwindow.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "tests/quelforge/editor_fixture.h"
#include "tests/quelplay/screen_fixture.h"

namespace {

const QColor kGreen(0, 160, 0);
const QColor kGrey(128, 128, 128);
const QColor kRed(200, 0, 0);
const QColor kKey(255, 0, 255);

TEST(RoundTrip, AnObjectChangedInTheEditorIsDrawnByTheGame) {
    quel::test::GameFolder folder;
    platform::DialogScript script;
    using quel::test::WriteBitmap;
    WriteBitmap(folder.Sub("default.bmp"), 30, 30, kGrey, kGrey);
    WriteBitmap(folder.Sub("grass.bmp"), 30, 30, kGreen, kGreen);
    WriteBitmap(folder.Sub("rock.bmp"), 30, 30, kGrey, kGrey);
    folder.MakeDir("tiles");
    WriteBitmap(folder.Sub("tiles/barrel.bmp"), 30, 30, kRed, kKey);

    // A world as an author left it: grass, and a rock that bars the way.
    {
        quelforge::Form1 = new quelforge::TForm1();
        quelforge::Form1->FormActivate();
        formats::TWorldObject& grass = quelforge::worldobjects[1];
        grass.objectname = "Grass";
        grass.picturefile = "\\grass.bmp";
        grass.passable = 1;
        formats::TWorldObject& rock = quelforge::worldobjects[2];
        rock.objectname = "Rock";
        rock.picturefile = "\\rock.bmp";
        quelforge::SaveWorldObjectFile(folder.Sub("world.wof"));
        delete quelforge::Form1;
        quelforge::Form1 = nullptr;
    }
    formats::TMapRecord map{};
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            map.tiles[x][y].tileobject = 1;
            map.tiles[x][y].data = "NO DATA";
        }
    }
    map.tiles[3][3].tileobject = 2;
    map.objectfile = "C:\\worlds\\world.wof";
    map.mapname = "Test";
    map.defaulttile = 1;
    map.defaultx = -1;
    map.defaulty = -1;
    SaveMapFile(folder.Sub("test.QVX"), map);

    // The author turns the rock into a barrel that lies on the grass.
    quelforge::Form1 = new quelforge::TForm1();
    quelforge::TForm1& editor = *quelforge::Form1;
    editor.FormActivate();
    script.Choose(folder.Sub("world.wof")).Choose(folder.Sub("tiles/barrel.bmp"));
    editor.LoadBtn->click();
    editor.NextBtn->click();
    ASSERT_EQ(editor.Edit2->Text(), "Rock");
    editor.Edit2->setText("Barrel");
    editor.PictureBtn->click();
    editor.PassableBox->click();
    editor.TransparentBox->click();
    editor.WeaponBox->click();
    editor.Edit4->SetText("3");
    editor.AmountEnterBtn->click();
    editor.SaveBtn->click();
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(script.pending(), 0u);
    delete quelforge::Form1;
    quelforge::Form1 = nullptr;

    // The game enters the map and reads the world it names.
    quel::test::UsePlayerSlot();
    gamefrm = new Tgamefrm();
    LoadMap(folder.Sub("test.QVX"));
    EXPECT_TRUE(script.Messages().empty());
    const formats::TWorldObject& barrel = worldobjects[2];
    EXPECT_EQ(barrel.objectname, "Barrel");
    EXPECT_EQ(barrel.picturefile, "\\tiles\\barrel.bmp");
    EXPECT_EQ(barrel.passable, 1);
    EXPECT_EQ(barrel.transparent, 1);
    EXPECT_EQ(barrel.weapon, 1);
    EXPECT_EQ(barrel.gold, 0);
    EXPECT_EQ(barrel.amount, 3);
    EXPECT_EQ(FindWorldObject("BARREL"), 2);
    EXPECT_TRUE(CanEnter(3, 3));

    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) DrawTile(x, y);
    }
    const QImage& screen = gamefrm->renderimg->Canvas();
    const int left = 2 * 30;
    const int top = 2 * 30;
    EXPECT_EQ(screen.pixelColor(left + 15, top + 15), kRed);
    // The barrel's see-through colour lets the grass show.
    EXPECT_EQ(screen.pixelColor(left, top + 29), kGreen);
    EXPECT_EQ(screen.pixelColor(left + 45, top + 15), kGreen);
    delete gamefrm;
    gamefrm = nullptr;
}

}  // namespace
