/*
 * Drives the game window as a whole and reads the outcome from its labels, its canvas pixels, the
 * recorded boxes and globals such as loadcount. Showing the window sets off the map entry, which
 * reads the map, its world objects and the pictures from the game folder, so the files and the
 * player's record must be in place before Show. EnterMap repeats the entry on a window that is
 * already up.
 */
#include "quelplay/gamefrmu/gamefrm.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "quelplay/gamefrmu/drawing.h"
#include "quelplay/gamefrmu/interpreter.h"
#include "quelplay/gamefrmu/messagelog.h"
#include "quelplay/gameunt1.h"
#include "screen_fixture.h"

namespace {

using quel::test::WritePicture;

TEST(GameWindow, Layout) {
    Tgamefrm* form = GameWindow();
    EXPECT_EQ(form->Caption(), "Quelmarch");
    EXPECT_EQ(form->renderimg->geometry(), QRect(8, 8, 600, 480));
    EXPECT_EQ(form->renderimg->Canvas().size(), QSize(600, 480));
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(622, 0, 168, 564));
    EXPECT_EQ(form->s_defence->parentWidget(), form->GroupBox1);
    EXPECT_EQ(form->s_defence->pos(), QPoint(48, 200));
    EXPECT_EQ(form->dsa->Caption(), "Weapon");
    // The label still carries its own name as caption; entering a map replaces it with the
    // weapon's name.
    EXPECT_EQ(form->s_weapon->Caption(), "s_weapon");
    EXPECT_EQ(form->msgline5->geometry(), QRect(16, 552, 593, 12));
    // The form may not be on screen here, so the check is whether the widget would show along with
    // it; plain isVisible would be false for a widget of any hidden form.
    EXPECT_FALSE(form->playerimg->isVisibleTo(form));
    EXPECT_FALSE(form->talklabel->isVisibleTo(form));
    EXPECT_TRUE(form->KeyPreview());
}

// Showing the game window enters the player's map: a fixture world of one
// map and one object file in a temporary game folder.
TEST(GameWindow, ShowEntersTheMapAndFillsTheStatistics) {
    quel::test::GameFolder folder;
    quel::test::UsePlayerSlot();
    WritePicture(folder.Sub("grass.bmp"), 30, 30, QColor(0, 160, 0));
    WritePicture(folder.Sub("wall.bmp"), 30, 30, QColor(90, 90, 90));
    WritePicture(folder.Sub("male1.bmp"), 30, 30, QColor(200, 30, 30), QColor(255, 0, 255));

    static TWorldObjectTable objects{};
    objects[1].passable = 1;
    objects[1].objectname = "grass";
    objects[1].picturefile = "grass.bmp";
    objects[2].objectname = "wall";
    // The leading backslash must not matter: the wall's pixels are expected on the canvas, so
    // wall.bmp is found in the game folder.
    objects[2].picturefile = "\\wall.bmp";
    objects[3].objectname = "STICK";
    platform::WriteBlock(folder.Sub("test.wof"), &objects, sizeof objects);

    static TMapRecord map{};
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            map.tiles[x][y].tileobject = (x == 1 || y == 1) ? 2 : 1;
            map.tiles[x][y].data = "NO DATA";
        }
    }
    map.objectfile = "C:\\worlds\\test.wof";
    map.startscript[2] = "MSG never 12";  // line 1 is empty: the script does not run
    map.mapname = "Meadow";
    map.defaulttile = 1;
    map.defaultx = -1;
    map.defaulty = -1;
    platform::WriteBlock(folder.Sub("main.QVX"), &map, sizeof map);

    TPlayerRecord& p = players[currentplayer];
    p.currentmap = "main";
    p.picture = "male1.bmp";
    p.posx = 5;
    p.posy = 6;
    p.lastx = 5;
    p.lasty = 6;
    p.hitpoints = 20;
    // An index into the world objects: number 3 is STICK, which s_weapon must show.
    p.weaponnum = 3;

    // The log command is the dialogue module's; a stand-in shows the line.
    SetCommandRoutine("MSG", [](const std::string& text, const std::string&, const std::string&,
                                const std::string&) { ShowMessageLine(ColourOf(14), text); });
    platform::DialogScript boxes;
    Tgamefrm* form = GameWindow();
    // Set beforehand so that the check below proves the entry releases it.
    keybusy = true;
    form->Show();
    QApplication::processEvents();
    EXPECT_FALSE(keybusy);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_TRUE(boxes.Errors().empty());
    const QImage& canvas = form->renderimg->Canvas();
    EXPECT_EQ(canvas.pixelColor(15, 15), QColor(90, 90, 90));
    // Squares are 30 pixels wide and count from 1, so square (20,16) starts at (570,450) and its
    // middle is (585,465). The player on (5,6) starts at (120,150), and the next check reads 15
    // across and 5 down from there.
    EXPECT_EQ(canvas.pixelColor(19 * 30 + 15, 15 * 30 + 15), QColor(0, 160, 0));
    EXPECT_EQ(canvas.pixelColor(4 * 30 + 15, 5 * 30 + 5), QColor(200, 30, 30));
    EXPECT_EQ(form->s_name->Caption(), "Tester");
    EXPECT_EQ(form->s_hitpoints->Caption(), "20");
    EXPECT_EQ(form->s_weapon->Caption(), "STICK");
    // Stands at 1 after this entry and 2 after the next; in the test with the missing files it
    // stays 0.
    EXPECT_EQ(loadcount, 1);
    EXPECT_EQ(form->msgline5->Caption(), "");

    // With a first line the whole script runs after the screen is drawn.
    map.startscript[1] = "MSG \"Welcome home\" 14";
    platform::WriteBlock(folder.Sub("main.QVX"), &map, sizeof map);
    EnterMap();
    EXPECT_EQ(form->msgline4->Caption(), "Welcome home");
    EXPECT_EQ(form->msgline5->Caption(), "never");
    EXPECT_EQ(loadcount, 2);
}

TEST(GameWindow, MissingPlayerPictureEndsTheEntryInTheErrorBox) {
    quel::test::GameFolder folder;
    quel::test::UsePlayerSlot();
    // Neither the map nor the picture exists: the map is reported as an ordinary message, the
    // picture as an error.
    players[currentplayer].currentmap = "nowhere";
    players[currentplayer].picture = "nobody.bmp";
    platform::DialogScript boxes;
    GameWindow()->Show();
    QApplication::processEvents();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Messages()[0].find("not found. Cannot go to linked map"), std::string::npos);
    EXPECT_EQ(boxes.Errors().size(), 1u);
    EXPECT_EQ(loadcount, 0);
}

TEST(GameWindow, CloseClosesTheMainWindow) {
    quel::test::GameFolder folder;
    platform::DialogScript boxes;
    Form1 = new TForm1;
    platform::SetMainWindow(Form1);
    GameWindow()->Close();
    EXPECT_TRUE(platform::ProgramClosing());
    // The closing flag belongs to the whole process and would carry over into later tests.
    platform::ResetClosingForTests();
}

}  // namespace
