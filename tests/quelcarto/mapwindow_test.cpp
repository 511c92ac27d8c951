// The main window of the map editor: the file commands and the drawing.
#include "quelcarto/mapwindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QScreen>

#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelcarto/editorstate.h"
#include "tests/quelcarto/editor_fixture.h"

namespace {

using quel::test::EditorTest;
using quel::test::kGrass;
using quel::test::kHouse;
using quel::test::kWall;
using namespace quelcarto;

formats::TMapRecord ReadMap(const std::string& path) {
    static formats::TMapRecord map;
    std::memset(static_cast<void*>(&map), 0, sizeof map);
    formats::LoadMapFile(path, map);
    return map;
}

TEST_F(EditorTest, StartsBlankWithTheDesignTexts) {
    EXPECT_EQ(Form1->Caption(), "Quelmarch Map Editor:");
    EXPECT_EQ(Form1->size(), QSize(800, 553));
    EXPECT_EQ(programfolder, folder.path());
    EXPECT_TRUE(Form1->KeyPreview());
    EXPECT_EQ(Form1->worldobjectlist->geometry(), QRect(664, 24, 121, 313));
    EXPECT_EQ(Form1->Edit5->geometry(), QRect(592, 488, 161, 21));
    for (auto [edit, text] : {std::pair{Form1->Edit2, "Edit2"},
                              {Form1->Edit5, "Edit5"},
                              {Form1->Edit7, "Edit7"},
                              {Form1->Edit8, "Edit8"}}) {
        EXPECT_EQ(edit->Text(), text);
    }
    EXPECT_EQ(Form1->worldobjectlist->Count(), 0);
    EXPECT_FALSE(Form1->crosshair->picture().IsEmpty());

    // Drawing the all-zero map paints nothing: every square names object 0.
    Form1->FormPaint();
    EXPECT_EQ(Form1->Canvas().pixelColor(15, 15), Form1->Color());
    EXPECT_EQ(Form1->Edit6->Text(), folder.path());

    // Saved before any New Map: zeros, the typed name, no object file.
    platform::DialogScript boxes;
    Form1->Edit1->SetText("Typed name");
    boxes.Choose(folder.Sub("zero.QVX"));
    SaveMapCommand();
    const formats::TMapRecord saved = ReadMap(folder.Sub("zero.QVX"));
    EXPECT_EQ(saved.tiles[3][4].tileobject, 0);
    EXPECT_EQ(saved.defaulttile, 0);
    EXPECT_EQ(saved.defaultx, 0);
    EXPECT_EQ(saved.mapname.Get(), "Typed name");
    EXPECT_EQ(saved.objectfile.Get(), "");
    EXPECT_EQ(Form1->Caption(), "Quelmarch map editor: " + folder.Sub("zero.QVX"));
}

TEST_F(EditorTest, NewMapKeepsTheScriptTheObjectsAndTheList) {
    LoadObjects();
    mapdata.startscript[1] = "MSG hello";
    editor2frm->script->SetLines({"MSG hello"});
    mapdata.tiles[4][4].x = 9;
    Form1->newmapbtnClick();
    EXPECT_EQ(mapdata.tiles[4][4].x, 0);
    EXPECT_EQ(mapdata.tiles[20][16].tileobject, 1);
    EXPECT_EQ(mapdata.tiles[20][16].data.Get(), "NO DATA");
    EXPECT_EQ(mapdata.objectfile.Get(), "NONE");
    EXPECT_EQ(mapdata.mapname.Get(), "Untitled");
    EXPECT_EQ(mapdata.defaulttile, 1);
    EXPECT_EQ(mapdata.defaultx, -1);
    EXPECT_EQ(mapdata.defaulty, -1);
    EXPECT_EQ(mapdata.startscript[1].Get(), "MSG hello");
    EXPECT_EQ(editor2frm->script->Lines(), std::vector<std::string>{"MSG hello"});
    EXPECT_EQ(Form1->worldobjectlist->Count(), 3);
    EXPECT_EQ(objectfilename, folder.Sub("test.wof"));
    EXPECT_EQ(Form1->Caption(), "Quelmarch map editor");
    EXPECT_EQ(Form1->Edit1->Text(), "Untitled");
    EXPECT_EQ(cursorx, 1);
    EXPECT_EQ(lastcursory, 1);
    EXPECT_EQ(Form1->Edit6->Text(), folder.Sub("grass.bmp"));
    EXPECT_EQ(PixelOf(2, 2), kGrass);
}

// What a save stores as the object file: the path opened last in this run,
// cut to 50 characters, whatever the map held before.
TEST_F(EditorTest, SaveStoresTheObjectFileOfThisRun) {
    platform::DialogScript boxes;
    // Loaded from a file that named one, with none opened in this run.
    formats::TMapRecord named{};
    named.objectfile = "C:\\worlds\\named.wof";
    platform::WriteBlock(folder.Sub("named.QVX"), &named, sizeof named);
    LoadMapFile(folder.Sub("named.QVX"));
    boxes.Choose(folder.Sub("a.QVX"));
    SaveMapCommand();
    EXPECT_EQ(ReadMap(folder.Sub("a.QVX")).objectfile.Get(), "");

    // After New Map its "NONE" is replaced too.
    Form1->newmapbtnClick();
    boxes.Choose(folder.Sub("b.QVX"));
    SaveMapCommand();
    EXPECT_EQ(ReadMap(folder.Sub("b.QVX")).objectfile.Get(), "");

    // A long path is cut to its first 50 characters.
    const std::string deep = folder.MakeDir("a-folder-with-a-rather-long-name-for-worlds");
    platform::WriteBlock(deep + "/long.wof", &quel::test::FixtureObjects(), 79200);
    LoadWorldObjectFile(deep + "/long.wof");
    ASSERT_GT(objectfilename.size(), 50u);
    boxes.Choose(folder.Sub("c.QVX"));
    SaveMapCommand();
    EXPECT_EQ(ReadMap(folder.Sub("c.QVX")).objectfile.Get(), objectfilename.substr(0, 50));
    EXPECT_EQ(quel::test::FileSize(folder.Sub("c.QVX")), 33324);
}

TEST_F(EditorTest, CancelledSaveWritesNothingButKeepsTheTypedName) {
    StartMap();
    platform::DialogScript boxes;
    Form1->Edit1->SetText("Harbour");
    boxes.Cancel();
    SaveMapCommand();
    EXPECT_EQ(mapdata.mapname.Get(), "Harbour");
    EXPECT_EQ(mapdata.objectfile.Get(), "\\test.wof");  // it lies in the program folder
    EXPECT_EQ(Form1->Caption(), "Quelmarch map editor");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Quelmarch Map File (*.QVX)|*.QVX");
}

// A save that fails says why, keeps the caption and leaves the old file whole.
TEST_F(EditorTest, FailedSaveLeavesTheOldMapWhole) {
    StartMap();
    platform::DialogScript boxes;
    boxes.Choose(folder.Sub("old.QVX"));
    Form1->savemapbtnClick();
    const std::vector<char> before = quel::test::ReadBytes(folder.Sub("old.QVX"));
    const std::string caption = Form1->Caption();

    mapdata.tiles[1][1].tileobject = 2;
    ASSERT_EQ(::chmod(folder.Sub("old.QVX").c_str(), 0444), 0);
    boxes.Choose(folder.Sub("old.QVX"));
    platform::Guarded([] { Form1->savemapbtnClick(); });
    ASSERT_EQ(boxes.Errors().size(), 1u);
    EXPECT_EQ(quel::test::ReadBytes(folder.Sub("old.QVX")), before);
    boxes.Choose(folder.Sub("no-such-folder/new.QVX"));
    platform::Guarded([] { Form1->savemapbtnClick(); });
    EXPECT_EQ(boxes.Errors().size(), 2u);
    EXPECT_EQ(Form1->Caption(), caption);
}

// Load map asks for the map, then for its world object file, and draws.
TEST_F(EditorTest, LoadMapAsksForTheMapThenItsObjects) {
    formats::TMapRecord map{};
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) map.tiles[x][y].tileobject = x == 1 ? 2 : 1;
    }
    map.mapname = "Loaded";
    map.objectfile = "elsewhere.wof";  // never opened by the editor
    map.startscript[1] = "FIRST";
    map.startscript[3] = "THIRD";
    platform::WriteBlock(folder.Sub("m.QVX"), &map, sizeof map);

    platform::DialogScript boxes;
    boxes.Choose(folder.Sub("m.QVX")).Choose(folder.Sub("test.wof"));
    Form1->loadmapbtnClick();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].caption, "Load a Map file");
    EXPECT_EQ(boxes.shown()[1].caption, "Load a World Object file");
    EXPECT_EQ(boxes.shown()[1].text, "World Object Files (*.wof)|*.WOF");
    EXPECT_EQ(Form1->Caption(), "Quelmarch map editor: " + folder.Sub("m.QVX"));
    EXPECT_EQ(Form1->worldobjectlist->Items(),
              (std::vector<std::string>{"Grass", "Wall", "House"}));
    EXPECT_EQ(Form1->Edit1->Text(), "Loaded");
    EXPECT_EQ(PixelOf(1, 5), kWall);
    EXPECT_EQ(PixelOf(2, 5), kGrass);
    EXPECT_EQ(cursorx, 1);
    EXPECT_EQ(cursory, 1);
    const std::vector<std::string> lines = editor2frm->script->Lines();
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "FIRST");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "THIRD");
}

TEST_F(EditorTest, LoadMapWithTheObjectDialogCancelledDrawsWithTheObjectsInMemory) {
    LoadObjects();
    formats::TMapRecord map{};
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) map.tiles[x][y].tileobject = 2;
    }
    platform::WriteBlock(folder.Sub("m.QVX"), &map, sizeof map);
    platform::DialogScript boxes;
    boxes.Choose(folder.Sub("m.QVX")).Cancel();
    Form1->loadmapbtnClick();
    EXPECT_EQ(objectfilename, folder.Sub("test.wof"));
    EXPECT_EQ(Form1->worldobjectlist->Count(), 3);
    EXPECT_EQ(PixelOf(7, 7), kWall);
}

TEST_F(EditorTest, MapThatCannotBeOpenedChangesNothing) {
    StartMap();
    mapdata.tiles[2][2].x = 5;
    platform::DialogScript boxes;
    boxes.Choose(folder.Sub("missing.QVX"));
    platform::Guarded([] { Form1->loadmapbtnClick(); });
    EXPECT_EQ(boxes.Errors().size(), 1u);
    EXPECT_EQ(boxes.pending(), 0u);
    EXPECT_EQ(boxes.shown().size(), 2u);  // the dialog and the error: no object dialog
    EXPECT_EQ(mapdata.tiles[2][2].x, 5);
    EXPECT_EQ(Form1->Caption(), "Quelmarch map editor");
}

// A short map file replaces only what it reaches; the memo still gets 50 lines.
TEST_F(EditorTest, ShortMapFileReplacesOnlyItsBytes) {
    StartMap();
    mapdata.startscript[2] = "KEPT";
    std::vector<char> bytes(1000, 0);
    bytes[0] = 2;  // square (1, 1): object 2
    quel::test::WriteBytes(folder.Sub("short.QVX"), bytes);
    LoadMapFile(folder.Sub("short.QVX"));
    EXPECT_EQ(mapdata.tiles[1][1].tileobject, 2);
    EXPECT_EQ(mapdata.tiles[1][12].tileobject, 0);   // bytes 968..1055, cut by the end
    EXPECT_EQ(mapdata.tiles[1][12].data.Get(), "");  // its length byte came from the file
    EXPECT_EQ(mapdata.tiles[1][13].tileobject, 1);   // beyond the file
    EXPECT_EQ(mapdata.tiles[1][13].data.Get(), "NO DATA");
    EXPECT_EQ(mapdata.mapname.Get(), "Untitled");
    const std::vector<std::string> lines = editor2frm->script->Lines();
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[1], "KEPT");
}

TEST_F(EditorTest, ObjectFileThatCannotBeOpenedIsRememberedAllTheSame) {
    LoadObjects();
    platform::DialogScript boxes;
    boxes.Choose(folder.Sub("gone.wof"));
    platform::Guarded([] { Form1->LoadWorldObjects1Click(); });
    EXPECT_EQ(boxes.Errors().size(), 1u);
    EXPECT_EQ(objectfilename, folder.Sub("gone.wof"));
    EXPECT_EQ(worldobjects[2].objectname.Get(), "Wall");
    EXPECT_EQ(Form1->worldobjectlist->Count(), 3);
}

struct ListCase {
    const char* name;
    int untitled;  // the first object named "Untitled World Object"; 0: none
    const char* spelling;
    int listed;
};

class ObjectList : public EditorTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ObjectList, EndsAtTheFirstUntitledObject) {
    static formats::TWorldObjectTable objects{};
    for (int i = 1; i <= 300; ++i) objects[i].objectname = "Object " + std::to_string(i);
    if (GetParam().untitled > 0) objects[GetParam().untitled].objectname = GetParam().spelling;
    platform::WriteBlock(folder.Sub("list.wof"), &objects, sizeof objects);
    LoadWorldObjectFile(folder.Sub("list.wof"));
    FillObjectList();
    EXPECT_EQ(Form1->worldobjectlist->Count(), GetParam().listed);
    if (GetParam().listed > 0) {
        EXPECT_EQ(Form1->worldobjectlist->Item(0), "Object 1");
    }
}

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectList,
    ::testing::Values(ListCase{"First", 1, "Untitled World Object", 0},
                      ListCase{"Middle", 7, "Untitled World Object", 6},
                      ListCase{"NoneUntitled", 0, "", 300},
                      ListCase{"OtherCaseDoesNotEnd", 7, "untitled world object", 300},
                      ListCase{"TrailingBlankDoesNotEnd", 7, "Untitled World Object ", 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, EmptyTableListsThreeHundredEmptyNames) {
    FillObjectList();
    EXPECT_EQ(Form1->worldobjectlist->Count(), 300);
    EXPECT_EQ(Form1->worldobjectlist->Item(299), "");
}

// Squares are painted from their object's picture, large ones from their
// anchor; covered squares, missing pictures and names leading out of the
// folder paint nothing.
TEST_F(EditorTest, DrawMapPaintsEachSquareFromItsPicture) {
    StartMap(5, 2, 3);
    Press('z');  // the house covers (5..8, 2..5)
    mapdata.tiles[10][10].tileobject = 2;
    mapdata.tiles[11][10].tileobject = 0;
    mapdata.tiles[12][10].tileobject = 301;
    worldobjects[4].picturefile = "..\\outside.bmp";
    mapdata.tiles[13][10].tileobject = 4;
    quel::test::WritePicture(folder.path() + "/../outside.bmp", 30, 30, QColor(1, 2, 3));
    Form1->Canvas().fill(Qt::white);
    DrawMap();
    EXPECT_EQ(PixelOf(5, 2), kHouse);
    EXPECT_EQ(PixelOf(8, 5), kHouse);  // covered squares keep the anchor's picture
    EXPECT_EQ(PixelOf(9, 5), kGrass);
    EXPECT_EQ(PixelOf(10, 10), kWall);
    for (int x : {11, 12, 13}) EXPECT_EQ(PixelOf(x, 10), QColor(Qt::white)) << x;
    ::unlink((folder.path() + "/../outside.bmp").c_str());

    // Every repaint reads the files again: a replaced picture shows, a deleted
    // one leaves its old pixels.
    quel::test::WritePicture(folder.Sub("tiles/wall.bmp"), 30, 30, QColor(0, 0, 200));
    ::unlink(folder.Sub("grass.bmp").c_str());
    Form1->FormPaint();
    EXPECT_EQ(PixelOf(10, 10), QColor(0, 0, 200));
    EXPECT_EQ(PixelOf(9, 5), kGrass);
}

TEST_F(EditorTest, BadPictureIsToldOnceAndStopsNoOtherSquare) {
    StartMap();
    quel::test::WriteText(folder.Sub("grass.bmp"), "not a picture");
    mapdata.tiles[3][3].tileobject = 2;
    platform::DialogScript boxes;
    Form1->Canvas().fill(Qt::white);
    Form1->FormPaint();
    Form1->FormPaint();
    platform::ProcessMessages();
    EXPECT_EQ(PixelOf(3, 3), kWall);
    EXPECT_EQ(PixelOf(4, 4), QColor(Qt::white));
    ASSERT_EQ(boxes.Errors().size(), 1u);
    EXPECT_NE(boxes.Errors()[0].find(folder.Sub("grass.bmp")), std::string::npos);
    EXPECT_TRUE(boxes.Messages().empty());
}

// A bad picture noted as the editor goes, before it was told, is not left
// waiting: the editor started again tells its own bad picture.
TEST_F(EditorTest, ABadPictureUntoldWhenTheEditorWentLeavesNothingWaiting) {
    StartMap();
    quel::test::WriteText(folder.Sub("grass.bmp"), "not a picture");
    platform::DialogScript boxes;
    Form1->FormPaint();
    quelcarto::ResetEditorState();
    quelcarto::CreateEditorWindows();
    StartMap();
    Form1->FormPaint();
    platform::ProcessMessages();
    ASSERT_EQ(boxes.Errors().size(), 1u);
    EXPECT_NE(boxes.Errors()[0].find(folder.Sub("grass.bmp")), std::string::npos);
}

TEST_F(EditorTest, CursorIsPaintedTransparentlyAndLeavesItsSquare) {
    StartMap(3, 3);
    const QImage& canvas = Form1->Canvas();
    const QImage cross = Form1->crosshair->picture().Image();
    // A pixel of the crosshair's own colour and one of its see-through black.
    QPoint ink(-1, -1);
    for (int i = 0; i < 30 * 30 && ink.x() < 0; ++i) {
        if (cross.pixel(i % 30, i / 30) != cross.pixel(0, 29)) ink = QPoint(i % 30, i / 30);
    }
    ASSERT_GE(ink.x(), 0);
    DrawCursor();
    EXPECT_EQ(canvas.pixel(60 + ink.x(), 60 + ink.y()), cross.pixel(ink));
    EXPECT_EQ(canvas.pixelColor(60, 89), kGrass);
    Press('6');
    EXPECT_EQ(canvas.pixelColor(60 + ink.x(), 60 + ink.y()), kGrass);
    EXPECT_EQ(canvas.pixel(90 + ink.x(), 60 + ink.y()), cross.pixel(ink));
    EXPECT_EQ(Form1->Edit6->Text(), folder.Sub("grass.bmp"));
}

// A yellow diagonal cross with a short vertical stroke through its middle on
// black; its bottom-left pixel, the colour left out, is that black.
TEST_F(EditorTest, CursorPictureIsAYellowCrossOnBlack) {
    const QImage cross = Form1->crosshair->picture().Image();
    ASSERT_EQ(cross.size(), QSize(30, 30));
    EXPECT_EQ(cross.pixelColor(0, 29), QColor(Qt::black));
    const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 180 && c.blue() < 80; };
    struct Spot {
        const char* where;
        QPoint at;
        bool ink;
    };
    const Spot spots[] = {
        {"middle", {15, 15}, true},
        {"down-right arm", {8, 8}, true},
        {"down-right arm end", {22, 22}, true},
        {"up-right arm", {22, 8}, true},
        {"down-left arm", {8, 22}, true},
        {"stroke above", {15, 11}, true},
        {"stroke below", {15, 19}, true},
        {"above the stroke", {15, 2}, false},
        {"left of middle", {2, 15}, false},
        {"right of middle", {28, 15}, false},
        {"corner", {0, 0}, false},
    };
    for (const Spot& s : spots) {
        const QColor c = cross.pixelColor(s.at);
        if (s.ink) {
            EXPECT_TRUE(yellow(c)) << s.where << " " << c.name().toStdString();
        } else {
            EXPECT_EQ(c, QColor(Qt::black)) << s.where;
        }
    }
    for (int i = 0; i < 30 * 30; ++i) {
        const QColor c = cross.pixelColor(i % 30, i / 30);
        EXPECT_TRUE(c == QColor(Qt::black) || yellow(c)) << i % 30 << "," << i / 30;
    }
}

// Shown, the window fills the screen; its controls keep their places.
TEST_F(EditorTest, StartsMaximized) {
    EXPECT_TRUE(Form1->windowState().testFlag(Qt::WindowMaximized));
    Form1->Show();
    QApplication::processEvents();
    EXPECT_TRUE(Form1->isMaximized());
    EXPECT_EQ(Form1->frameGeometry(), Form1->screen()->availableGeometry());
    EXPECT_GT(Form1->height(), 553);
    EXPECT_EQ(Form1->Edit5->geometry(), QRect(592, 488, 161, 21));
}

TEST_F(EditorTest, PicturePathsJoinWithOneSeparator) {
    LoadObjects();
    EXPECT_EQ(PicturePath(1), folder.Sub("grass.bmp"));
    EXPECT_EQ(PicturePath(2), folder.Sub("tiles/wall.bmp"));
    EXPECT_EQ(PicturePath(0), folder.path());
    EXPECT_EQ(PicturePath(301), folder.path());
    EXPECT_EQ(PictureFile(2), folder.Sub("tiles/wall.bmp"));
    EXPECT_EQ(PictureFile(4), "");  // default.bmp is not in this folder
}

TEST_F(EditorTest, CloseEditorEndsTheProgram) {
    Form1->Button1Click();
    EXPECT_TRUE(platform::ProgramClosing());
}

// The window system's repaint of the map area draws the map anew from the
// files; the repaint that a key's own drawing asks for only shows it.
TEST_F(EditorTest, OnlyTheWindowSystemsRepaintRereadsThePictures) {
    StartMap(1, 1);
    Form1->Show();
    QApplication::processEvents();
    mapdata.tiles[5][5].tileobject = 2;
    quel::test::WritePicture(folder.Sub("tiles/wall.bmp"), 30, 30, QColor(0, 0, 200));
    Form1->repaint();
    EXPECT_EQ(PixelOf(5, 5), QColor(0, 0, 200));

    quel::test::WritePicture(folder.Sub("tiles/wall.bmp"), 30, 30, QColor(200, 0, 200));
    Press('6');
    QApplication::processEvents();
    EXPECT_EQ(PixelOf(5, 5), QColor(0, 0, 200));
    Form1->repaint(QRect(700, 520, 50, 20));  // a control's place only
    EXPECT_EQ(PixelOf(5, 5), QColor(0, 0, 200));
    Form1->repaint(QRect(100, 100, 50, 50));
    EXPECT_EQ(PixelOf(5, 5), QColor(200, 0, 200));
}

}  // namespace
