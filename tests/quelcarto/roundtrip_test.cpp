// A map made in the editor and saved is entered by the game: its squares, its
// large object, its link and its start-up line arrive as the editor left them.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/mapentry.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "tests/quelcarto/editor_fixture.h"

namespace {

std::vector<std::string> ran;

void RecordLine(const std::string& text, const std::string&, const std::string&,
                const std::string&) {
    ran.push_back(text);
}

class RoundTrip : public quel::test::EditorTest {};

TEST_F(RoundTrip, GameEntersAMapMadeInTheEditor) {
    using quelcarto::Form1;
    StartMap(1, 1, 2);
    ASSERT_LE(quelcarto::objectfilename.size(), 50u);
    // A wall along the top row, typed with the keys.
    for (int x = 1; x <= 20; ++x) {
        Press('z');
        Press('6');
    }
    // The house at (5, 2).
    Press('2');
    for (int i = 0; i < 4; ++i) Press('6');
    Form1->worldobjectlist->SetItemIndex(2);
    Press('z');
    // A link square to "main" at (10, 16).
    quelcarto::cursorx = 10;
    quelcarto::cursory = 16;
    Form1->Edit4->SetText("main");
    Form1->enterbtnmapClick();
    Form1->Edit2->SetText("3");
    Form1->xenterbtnClick();
    Form1->Edit3->SetText("4");
    Form1->enterbtnyClick();
    // A start-up line, a name and the arrival square.
    Form1->Button2Click();
    quelcarto::editor2frm->script->SetLines({"MSG \"Welcome to the meadow\" 14"});
    quelcarto::editor2frm->Button1Click();
    Form1->Edit1->SetText("Meadow");
    platform::DialogScript boxes;
    boxes.Type("7").Type("8");
    Form1->Button4Click();
    Form1->Button5Click();
    boxes.Choose(folder.Sub("edited"));  // the default extension is added
    Form1->savemapbtnClick();
    ASSERT_TRUE(platform::FileExists(folder.Sub("edited.QVX")));
    EXPECT_EQ(Form1->Caption(), "Quelmarch map editor: " + folder.Sub("edited.QVX"));

    // The game enters it.
    quel::test::WritePicture(folder.Sub("male1.bmp"), 30, 30, QColor(250, 250, 0));
    currentplayer = 1;
    formats::TPlayerRecord& p = players[currentplayer];
    p.name = "Tester";
    p.level = 1;
    p.currentmap = "edited";
    p.picture = "male1.bmp";
    p.posx = 10;
    p.posy = 10;
    p.lastx = 10;
    p.lasty = 10;
    SetCommandRoutine("MSG", RecordLine);
    EnterMap();
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_TRUE(boxes.Errors().empty());
    EXPECT_EQ(ran, std::vector<std::string>{"Welcome to the meadow"});

    EXPECT_EQ(::mapdata.mapname.Get(), "Meadow");
    EXPECT_EQ(::mapdata.defaultx, 7);
    EXPECT_EQ(::mapdata.defaulty, 8);
    EXPECT_EQ(::worldobjects[3].objectname.Get(), "House");
    EXPECT_EQ(::mapdata.tiles[7][1].tileobject, 2);
    EXPECT_EQ(::mapdata.tiles[7][2].tileobject, 1);
    EXPECT_EQ(::mapdata.tiles[5][2].tileobject, 3);
    EXPECT_EQ(::mapdata.tiles[10][16].map.Get(), "main");
    EXPECT_EQ(::mapdata.tiles[10][16].x, 3);
    EXPECT_EQ(::mapdata.tiles[10][16].y, 4);
    // Drawing the house marked its block as the game's own.
    EXPECT_EQ(::mapdata.tiles[8][5].data.Get(), "LARGE");
    EXPECT_EQ(::mapdata.tiles[8][5].x, 5);

    const QImage& canvas = GameWindow()->renderimg->Canvas();
    auto pixel = [&](int x, int y) {
        return canvas.pixelColor((x - 1) * 30 + 15, (y - 1) * 30 + 15);
    };
    EXPECT_EQ(pixel(7, 1), quel::test::kWall);
    EXPECT_EQ(pixel(7, 7), quel::test::kGrass);
    EXPECT_EQ(pixel(6, 3), quel::test::kHouse);
}

// A game folder whose path is 90 characters long, as an installed game's
// folder often is: the map saved there still names a world object file that
// the game finds, since the game looks for it by name in its own folder.
TEST_F(RoundTrip, MapSavedInAFolderWithALongPathIsEnteredByTheGame) {
    using quelcarto::Form1;
    const std::string base = folder.path() + "/";
    ASSERT_LT(base.size(), 90u);
    const std::string deep = folder.MakeDir(std::string(90 - base.size(), 'g'));
    ASSERT_EQ(deep.size(), 90u);
    quel::test::WritePicture(deep + "/grass.bmp", 30, 30, quel::test::kGrass);
    quel::test::WritePicture(deep + "/house.bmp", 120, 120, quel::test::kHouse);
    platform::WriteBlock(deep + "/Quelplay.wof", &quel::test::FixtureObjects(),
                         sizeof(formats::TWorldObjectTable));
    platform::SetProgramFile(deep + "/quelplay");
    Form1->FormCreate();
    ASSERT_EQ(quelcarto::programfolder, deep);

    platform::DialogScript boxes;
    boxes.Choose(deep + "/Quelplay.wof");
    quelcarto::LoadWorldObjectCommand();
    Form1->newmapbtnClick();
    quelcarto::cursorx = 3;
    quelcarto::cursory = 3;
    Form1->worldobjectlist->SetItemIndex(2);
    Press('z');
    boxes.Choose(deep + "/far.QVX");
    Form1->savemapbtnClick();

    // The game's own load of the map finds its objects.
    std::memset(static_cast<void*>(::worldobjects.Data()), 0, ::worldobjects.Bytes());
    LoadMap(deep + "/far.QVX");
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_TRUE(boxes.Errors().empty());
    EXPECT_EQ(::mapdata.objectfile.Get(), "\\Quelplay.wof");
    EXPECT_EQ(::worldobjects[3].objectname.Get(), "House");
    EXPECT_EQ(::mapdata.tiles[3][3].tileobject, 3);
}

}  // namespace
