/*
 * Checks the game window's fixed layout and captions, the entry into a map that showing the window
 * starts, and the end of the program when the window closes. Players, map state and the counter of
 * loaded maps are globals, so the tests that enter a map first make a temporary game folder and
 * take a player slot. The full entry test writes pictures, an object file and a map file to disk,
 * fills in the player record in memory, shows the window, and reads the result back from canvas
 * pixels and captions. A DialogScript made before the window is shown catches the message and
 * error boxes.
 */
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/title.h"
#include "tests/quelplay/screen_fixture.h"

namespace {

using quel::test::WritePicture;

TEST(GameWindow, Layout) {
    Tgamefrm* form = GameWindow();
    EXPECT_EQ(form->Caption(), "Quelmarch");
    EXPECT_EQ(form->renderimg->geometry(), QRect(8, 8, 600, 480));
    // Room for 20 columns by 16 rows of squares, 30 pixels a side.
    EXPECT_EQ(form->renderimg->Canvas().size(), QSize(600, 480));
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(622, 0, 168, 564));
    EXPECT_EQ(form->s_defence->parentWidget(), form->GroupBox1);
    EXPECT_EQ(form->s_defence->pos(), QPoint(48, 200));
    EXPECT_EQ(form->dsa->Caption(), "Weapon");
    // Before a map entry the value labels still bear their own names; the entry puts the player's
    // values in their place.
    EXPECT_EQ(form->s_weapon->Caption(), "s_weapon");
    EXPECT_EQ(form->msgline5->geometry(), QRect(16, 552, 593, 12));
    // isVisibleTo asks whether the control would show if the form did, so the answer holds while
    // the form itself is hidden.
    EXPECT_FALSE(form->playerimg->isVisibleTo(form));
    EXPECT_FALSE(form->talklabel->isVisibleTo(form));
    EXPECT_TRUE(form->KeyPreview());
}

TEST(GameWindow, PlacesOfTheControlsAndTheStatisticsPanel) {
    Tgamefrm* form = GameWindow();
    EXPECT_EQ(form->size(), QSize(790, 564));
    const std::pair<QWidget*, QRect> fixed[] = {
        {form->Image3, QRect(8, -10, 600, 43)},     {form->Image4, QRect(584, -8, 43, 600)},
        {form->Image2, QRect(-8, -8, 43, 600)},     {form->Image1, QRect(34, 432, 105, 105)},
        {form->diedimg, QRect(128, 208, 300, 162)}, {form->msgline1, QRect(16, 488, 593, 12)},
        {form->msgline2, QRect(16, 504, 593, 12)},  {form->msgline3, QRect(16, 520, 593, 12)},
        {form->msgline4, QRect(16, 536, 593, 12)},
    };
    // The y coordinate tells which control failed; only Image4 and Image2 share one, -8.
    for (const auto& [control, place] : fixed) EXPECT_EQ(control->geometry(), place) << place.y();
    EXPECT_EQ(form->playerimg->pos(), QPoint(656, 416));
    EXPECT_EQ(form->monimage->pos(), QPoint(464, 200));
    EXPECT_EQ(form->talklabel->pos(), QPoint(120, 104));
    for (QWidget* hidden :
         {static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->monimage),
          static_cast<QWidget*>(form->diedimg)}) {
        EXPECT_FALSE(hidden->isVisibleTo(form));
    }
    EXPECT_EQ(form->GroupBox1->Caption(), "GroupBox1");

    // One line of the panel: a caption at the left edge and its value beside it. The height is not
    // stored, because it follows from the row's place in the list.
    struct Row {
        platform::Label* caption;
        const char* text;
        platform::Label* value;
        const char* valuename;
        int valueleft;
    };
    // The order matters: rows stand from top to bottom as on the panel, with dsa between Label7
    // and Label8.
    const Row rows[] = {
        {form->Label1, "Statistics of ", form->s_name, "s_name", 64},
        {form->Label2, "Remaining Hitpoints", form->s_hitpoints, "s_hitpoints", 112},
        {form->Label3, "Maximum Hitpoints", form->s_maxhitpoints, "s_maxhitpoints", 112},
        {form->Label4, "Alignment", form->s_alignment, "s_alignment", 56},
        {form->Label5, "Gold in hand", form->s_goldinhand, "s_goldinhand", 80},
        {form->Label6, "Crystals", form->s_crystals, "s_crystals", 48},
        {form->Label7, "Charm", form->s_charm, "s_charm", 40},
        {form->dsa, "Weapon", form->s_weapon, "s_weapon", 56},
        {form->Label8, "Armour", form->s_armour, "s_armour", 40},
        {form->Label9, "Level", form->s_level, "s_level", 32},
        {form->Label10, "Experience", form->s_experience, "s_experience", 64},
        {form->Label11, "Strength", form->s_strength, "s_strength", 48},
        {form->Label12, "Defence", form->s_defence, "s_defence", 48},
    };
    // Rows are 16 pixels apart from 8 on, so the thirteenth, Defence, lies at 8 + 12 * 16 = 200.
    int top = 8;
    for (const Row& row : rows) {
        EXPECT_EQ(row.caption->Caption(), row.text);
        EXPECT_EQ(row.caption->parentWidget(), form->GroupBox1) << row.text;
        EXPECT_EQ(row.caption->pos(), QPoint(0, top)) << row.text;
        EXPECT_EQ(row.value->Caption(), row.valuename);
        EXPECT_EQ(row.value->parentWidget(), form->GroupBox1) << row.valuename;
        EXPECT_EQ(row.value->pos(), QPoint(row.valueleft, top)) << row.valuename;
        top += 16;
    }
}

// Showing the game window enters the player's map: a fixture world of one
// map and one object file in a temporary game folder.
TEST(GameWindow, ShowEntersTheMapAndFillsTheStatistics) {
    quel::test::GameFolder folder;
    quel::test::UsePlayerSlot();
    // Plain colours, a different one for each picture, let a single pixel tell which picture was
    // drawn on a square.
    WritePicture(folder.Sub("grass.bmp"), 30, 30, QColor(0, 160, 0));
    WritePicture(folder.Sub("wall.bmp"), 30, 30, QColor(90, 90, 90));
    WritePicture(folder.Sub("male1.bmp"), 30, 30, QColor(200, 30, 30), QColor(255, 0, 255));

    // Static storage keeps the table off the stack, and the empty braces leave the entries not
    // filled in below at zero.
    static formats::TWorldObjectTable objects{};
    objects[1].passable = 1;
    objects[1].objectname = "grass";
    objects[1].picturefile = "grass.bmp";
    objects[2].objectname = "wall";
    // The leading backslash must not lead out of the game folder: the grey pixel checked below
    // appears only if wall.bmp is found there.
    objects[2].picturefile = "\\wall.bmp";
    // No picture is needed, as this object serves only as the player's weapon.
    objects[3].objectname = "STICK";
    platform::WriteBlock(folder.Sub("test.wof"), &objects, sizeof objects);

    static formats::TMapRecord map{};
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            // Walls fill the first column and the first row, grass the rest, so the corners (1, 1)
            // and (20, 16) differ.
            map.tiles[x][y].tileobject = (x == 1 || y == 1) ? 2 : 1;
            map.tiles[x][y].data = "NO DATA";
        }
    }
    // A full Windows path, though the file lies in the temporary folder: the entry has to find it
    // by its last part.
    map.objectfile = "C:\\worlds\\test.wof";
    map.startscript[2] = "MSG never 12";  // line 1 is empty: the script does not run
    map.mapname = "Meadow";
    map.defaulttile = 1;
    // With -1 in both, the player stays on the square of his own record, (5, 6).
    map.defaultx = -1;
    map.defaulty = -1;
    platform::WriteBlock(folder.Sub("main.QVX"), &map, sizeof map);

    formats::TPlayerRecord& p = players[currentplayer];
    p.currentmap = "main";
    p.picture = "male1.bmp";
    p.posx = 5;
    p.posy = 6;
    p.lastx = 5;
    p.lasty = 6;
    p.hitpoints = 20;
    // An index into the object table: entry 3 gives the caption STICK.
    p.weaponnum = 3;

    // The log command is the dialogue module's; a stand-in shows the line.
    SetCommandRoutine("MSG", [](const std::string& text, const std::string&, const std::string&,
                                const std::string&) { ShowMessageLine(ColourOf(14), text); });
    platform::DialogScript boxes;
    Tgamefrm* form = GameWindow();
    // Set by hand to show that the entry itself clears the flag.
    keybusy = true;
    form->Show();
    QApplication::processEvents();
    EXPECT_FALSE(keybusy);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_TRUE(boxes.Errors().empty());
    const QImage& canvas = form->renderimg->Canvas();
    // The middle of square (x, y) is at ((x - 1) * 30 + 15, (y - 1) * 30 + 15); this is the wall
    // at (1, 1), the next the grass at (20, 16).
    EXPECT_EQ(canvas.pixelColor(15, 15), QColor(90, 90, 90));
    EXPECT_EQ(canvas.pixelColor(19 * 30 + 15, 15 * 30 + 15), QColor(0, 160, 0));
    // Square (5, 6), near its upper edge: the player is drawn over the grass.
    EXPECT_EQ(canvas.pixelColor(4 * 30 + 15, 5 * 30 + 5), QColor(200, 30, 30));
    EXPECT_EQ(form->s_name->Caption(), "Tester");
    EXPECT_EQ(form->s_hitpoints->Caption(), "20");
    EXPECT_EQ(form->s_weapon->Caption(), "STICK");
    EXPECT_EQ(loadcount, 1);
    EXPECT_EQ(form->msgline5->Caption(), "");

    // With a first line the whole script runs after the screen is drawn.
    map.startscript[1] = "MSG \"Welcome home\" 14";
    // The entry reads the map from disk, so the changed record has to be written before EnterMap.
    platform::WriteBlock(folder.Sub("main.QVX"), &map, sizeof map);
    EnterMap();
    // New lines come in at the bottom: the second line of the script has pushed the first one up
    // to msgline4.
    EXPECT_EQ(form->msgline4->Caption(), "Welcome home");
    EXPECT_EQ(form->msgline5->Caption(), "never");
    EXPECT_EQ(loadcount, 2);
}

// Two things are missing here. The map costs a message box and the entry goes on; the player's
// picture then ends it in the error box, before the map counts as loaded.
TEST(GameWindow, MissingPlayerPictureEndsTheEntryInTheErrorBox) {
    quel::test::GameFolder folder;
    quel::test::UsePlayerSlot();
    players[currentplayer].currentmap = "nowhere";
    players[currentplayer].picture = "nobody.bmp";
    platform::DialogScript boxes;
    GameWindow()->Show();
    QApplication::processEvents();
    // Fatal on failure, because the next line reads the first message.
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Messages()[0].find("not found. Cannot go to linked map"), std::string::npos);
    EXPECT_EQ(boxes.Errors().size(), 1u);
    EXPECT_EQ(loadcount, 0);
}

TEST(GameWindow, CloseClosesTheMainWindow) {
    quel::test::GameFolder folder;
    platform::DialogScript boxes;
    Form1 = new TForm1;
    // The platform has to know the main window before the game window closes, since closing that
    // window is what ends the program.
    platform::SetMainWindow(Form1);
    GameWindow()->Close();
    EXPECT_TRUE(platform::ProgramClosing());
}

}  // namespace
