// The tool windows: the start-up script, Copy Data and Join Map.
#include <gtest/gtest.h>

#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "tests/quelcarto/editor_fixture.h"

namespace {

using quel::test::EditorTest;
using namespace quelcarto;

// Drives the three tool windows by calling their click handlers or sending keys, then reads the
// global mapdata to see what was stored. StartMap makes a map and puts the cursor on a square, and
// the c and j keys open Copy Data and Join Map. The parameterised groups type one case into a
// window, apply it, and compare squares as the text that Fields builds. The last test skips
// StartMap and the keys, so that the cursor names no square.
TEST_F(EditorTest, ToolWindowsStartHiddenWithTheirCaptions) {
    EXPECT_EQ(editor2frm->Caption(), "Edit Startup Script");
    EXPECT_EQ(copydata->Caption(), "Copy Data");
    EXPECT_EQ(joinmap->Caption(), "Join Map");
    EXPECT_EQ(copydata->overwrite->Caption(), "Overwirte Existing Values ");
    // The casts give the braced list one element type; three pointers to different form classes
    // could not be deduced as one list.
    for (platform::Form* w :
         {static_cast<platform::Form*>(editor2frm), static_cast<platform::Form*>(copydata),
          static_cast<platform::Form*>(joinmap)}) {
        EXPECT_FALSE(w->Visible());
    }
    Form1->Button2Click();
    EXPECT_TRUE(editor2frm->Visible());
    EXPECT_EQ(editor2frm->pos(), QPoint(175, 139));
}

TEST_F(EditorTest, ScriptSaveReplacesOnlyTheMemoLines) {
    // Ten lines get old text, so that a line the save wrote can be told from one it left alone.
    for (int i = 1; i <= 10; ++i) mapdata.startscript[i] = "OLD " + std::to_string(i);
    editor2frm->Show();
    // Three memo lines reach entries 1 to 3 only. The empty second line does overwrite OLD 2, the
    // 120 letters are cut to the 100 an entry holds, and entries 4 to 10 keep their text.
    editor2frm->script->SetLines({"ONE", "", std::string(120, 'x')});
    editor2frm->Button1Click();
    EXPECT_FALSE(editor2frm->Visible());
    EXPECT_EQ(mapdata.startscript[1].Get(), "ONE");
    EXPECT_EQ(mapdata.startscript[2].Get(), "");
    EXPECT_EQ(mapdata.startscript[3].Get(), std::string(100, 'x'));
    EXPECT_EQ(mapdata.startscript[4].Get(), "OLD 4");
    EXPECT_EQ(mapdata.startscript[10].Get(), "OLD 10");

    // An emptied memo keeps every stored line.
    editor2frm->script->Clear();
    // With no lines to copy, the save has nothing to write. Emptying a stored line therefore takes
    // an empty line in the memo, as the second line did above.
    editor2frm->Button1Click();
    EXPECT_EQ(mapdata.startscript[1].Get(), "ONE");
}

TEST_F(EditorTest, ScriptOfMoreThanFiftyLinesIsRefused) {
    std::vector<std::string> lines(50, "LINE");
    lines.push_back("");  // empty lines past the 50th carry nothing
    lines.push_back("");
    editor2frm->Show();
    editor2frm->script->SetLines(lines);
    // Declared before the first save, so its message list covers both: none after the accepted
    // script, one after the refused one.
    platform::DialogScript boxes;
    editor2frm->Button1Click();
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(mapdata.startscript[50].Get(), "LINE");

    lines.push_back("LINE 53");
    // A changed first line shows whether the refusal comes before any storing: entry 1 must still
    // read LINE, so the length has to be checked before the first line is written.
    lines[0] = "CHANGED";
    // An accepted save hides the window. It is shown again so that the last check proves the
    // refusal left it open.
    editor2frm->Show();
    editor2frm->script->SetLines(lines);
    editor2frm->Button1Click();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Messages()[0].find("holds 50 lines"), std::string::npos);
    EXPECT_EQ(mapdata.startscript[1].Get(), "LINE");
    EXPECT_TRUE(editor2frm->Visible());
}

// Button1Click is what stores the memo; closing the window by its box must not, yet the typed text
// has to survive in the memo.
TEST_F(EditorTest, CloseBoxStoresNothingAndTheMemoKeepsItsLines) {
    editor2frm->Show();
    editor2frm->script->SetLines({"TYPED"});
    editor2frm->Close();
    EXPECT_EQ(mapdata.startscript[1].Get(), "");
    EXPECT_EQ(editor2frm->script->Lines(), std::vector<std::string>{"TYPED"});
}

// ---- Copy Data ----------------------------------------------------------------

void SetSquare(int x, int y, int32_t fx, int32_t fy, const std::string& data,
               const std::string& map) {
    // Writes straight into the global map and leaves tileobject alone, so the copy tests can still
    // check the object number of a square set here.
    formats::TMapTile& t = mapdata.tiles[x][y];
    t.x = fx;
    t.y = fy;
    t.data = data;
    t.map = map;
}

// The range is kept as text because it is typed into edits. Rows are y and columns are x: rows 2
// to 3 with columns 3 to 5 take in (3, 2), (4, 2) and (5, 3), but not the source at (10, 10).
struct CopyCase {
    const char* name;
    const char *frow, *trow, *fcol, *tcol;
    bool overwrite, incx, incy;
    // Expected fields of three squares after the copy: (3, 2) fresh from New
    // Map, (4, 2) with all four fields set, (5, 3) fresh.
    const char* fresh32;
    // This square starts as "1,1,MSG old,old". It shows what a copy does to fields that already
    // hold something, where the fresh squares show what it does to unset ones.
    const char* set42;
    const char* fresh53;
};

// Joins x, y, data and map with commas, so one comparison covers four fields. A fresh square gives
// "0,0,NO DATA," with nothing after the last comma, since its map name is empty.
std::string Fields(int x, int y) {
    const formats::TMapTile& t = mapdata.tiles[x][y];
    return std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.data.Get() + "," + t.map.Get();
}

class CopyData : public EditorTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyData, CopiesTheCursorSquareOverTheRange) {
    const CopyCase& c = GetParam();
    // The source stands at (10, 10), outside the range of each case, so the check near the end can
    // show that copying leaves it unchanged.
    StartMap(10, 10);
    SetSquare(10, 10, 7, 8, "MSG src", "west");
    SetSquare(4, 2, 1, 1, "MSG old", "old");
    // The key takes the cursor square as the source and writes its column and row into the range
    // fields, which the case then replaces.
    Press('c');
    EXPECT_TRUE(copydata->Visible());
    EXPECT_EQ(copydata->frow->Text(), "10");
    EXPECT_EQ(copydata->tcol->Text(), "10");
    copydata->frow->SetText(c.frow);
    copydata->trow->SetText(c.trow);
    copydata->fcol->SetText(c.fcol);
    copydata->tcol->SetText(c.tcol);
    copydata->overwrite->SetChecked(c.overwrite);
    copydata->incx->SetChecked(c.incx);
    copydata->incy->SetChecked(c.incy);
    copydata->Button1Click();
    EXPECT_FALSE(copydata->Visible());
    EXPECT_EQ(Fields(3, 2), c.fresh32);
    EXPECT_EQ(Fields(4, 2), c.set42);
    EXPECT_EQ(Fields(5, 3), c.fresh53);
    EXPECT_EQ(Fields(10, 10), "7,8,MSG src,west");
    // The copy carries the link and the data but not the picture: the object number here must not
    // change.
    EXPECT_EQ(mapdata.tiles[4][2].tileobject, 1);
}

// GoogleTest finds this by the argument's type and prints the case name in a failure, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

// Without the overwrite tick, a field is replaced only where it already holds something; 0, NO
// DATA and an empty map name count as unset. Increment writes the target's own column or row: incx
// alone turns (4, 2) into x 4 but keeps y 8 from the source. Rows -5 to 2 are cut to 1 to 2 and
// columns 4 to 99 to 4 to 20, so of the three squares only (4, 2) is reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyData,
    ::testing::Values(CopyCase{"OnlySetFieldsWithoutTheTick", "2", "3", "3", "5", false, false,
                               false, "0,0,NO DATA,", "7,8,MSG src,west", "0,0,NO DATA,"},
                      CopyCase{"EverythingWithTheTick", "2", "3", "3", "5", true, false, false,
                               "7,8,MSG src,west", "7,8,MSG src,west", "7,8,MSG src,west"},
                      CopyCase{"IncrementTakesColumnAndRow", "2", "3", "3", "5", true, true, true,
                               "3,2,MSG src,west", "4,2,MSG src,west", "5,3,MSG src,west"},
                      CopyCase{"IncrementWithoutTheTick", "2", "3", "3", "5", false, true, false,
                               "0,0,NO DATA,", "4,8,MSG src,west", "0,0,NO DATA,"},
                      CopyCase{"ReversedRowsCopyNothing", "5", "3", "1", "20", true, false, false,
                               "0,0,NO DATA,", "1,1,MSG old,old", "0,0,NO DATA,"},
                      CopyCase{"ReversedColumnsCopyNothing", "1", "16", "5", "3", true, false,
                               false, "0,0,NO DATA,", "1,1,MSG old,old", "0,0,NO DATA,"},
                      CopyCase{"RangeOutsideTheMapIsCut", "-5", "2", "4", "99", true, false, false,
                               "0,0,NO DATA,", "7,8,MSG src,west", "0,0,NO DATA,"}),
    [](const auto& info) { return std::string(info.param.name); });

// The range opens as the cursor square itself. A plain copy changes nothing; with incx the set x
// of 2 becomes column 6, while y stays 3 because incy is off.
TEST_F(EditorTest, CopyOntoItselfChangesOnlyWhatIncrementSets) {
    StartMap(6, 9);
    SetSquare(6, 9, 2, 3, "MSG me", "");
    Press('c');
    copydata->Button1Click();
    EXPECT_EQ(Fields(6, 9), "2,3,MSG me,");
    Press('c');
    copydata->incx->SetChecked(true);
    copydata->Button1Click();
    EXPECT_EQ(Fields(6, 9), "6,3,MSG me,");
}

// The range grows from row 2 to rows 2 to 3, so (5, 3) under the large object is a target.
// Overwrite is not ticked: the square is written because the object's marker already fills its
// data.
TEST_F(EditorTest, CopyOverALargeObjectReplacesItsMarkers) {
    StartMap(5, 2, 3);
    Press('z');
    SetSquare(5, 2, 1, 1, "MSG house", "");
    Press('c');
    copydata->trow->SetText("3");
    copydata->Button1Click();
    EXPECT_EQ(mapdata.tiles[5][3].data.Get(), "MSG house");
}

// Row 10 is a good number and only the last column is not. Square (6, 10) must stay fresh, so the
// four numbers have to be read before the first square is written. Guarded turns the failed
// conversion into the one error box.
TEST_F(EditorTest, CopyRangeThatIsNoNumberCopiesNothingAndStaysOpen) {
    StartMap(6, 9);
    SetSquare(6, 9, 2, 3, "MSG me", "x");
    Press('c');
    copydata->overwrite->SetChecked(true);
    copydata->trow->SetText("10");
    copydata->tcol->SetText("ten");
    platform::DialogScript boxes;
    platform::Guarded([] { copydata->Button1Click(); });
    EXPECT_EQ(boxes.Errors().size(), 1u);
    EXPECT_TRUE(copydata->Visible());
    EXPECT_EQ(Fields(6, 10), "0,0,NO DATA,");
}

TEST_F(EditorTest, CopyDataKeysUntickAllButIncrement) {
    StartMap(2, 3);
    Press('c');
    for (platform::CheckBox* box : {copydata->rx, copydata->ry, copydata->rmap, copydata->rdata,
                                    copydata->overwrite, copydata->incx, copydata->incy}) {
        box->SetChecked(true);
    }
    // Moves the cursor from column 2 to 3. The second c comes without closing the window, and
    // still refreshes the range and clears five of the seven ticks.
    Press('6');
    Press('c');
    EXPECT_EQ(copydata->fcol->Text(), "3");
    EXPECT_EQ(copydata->frow->Text(), "3");
    for (platform::CheckBox* box :
         {copydata->rx, copydata->ry, copydata->rmap, copydata->rdata, copydata->overwrite}) {
        EXPECT_FALSE(box->Checked()) << box->Caption();
    }
    EXPECT_TRUE(copydata->incx->Checked());
    EXPECT_TRUE(copydata->incy->Checked());
}

// ---- Join Map -----------------------------------------------------------------

struct JoinCase {
    const char* name;
    // Names of the neighbouring maps; an edge whose name is left empty gets no link.
    const char *top, *left, *right, *bottom;
    // Lies on both the top and the left edge, so it shows which of the two wins.
    const char* corner11;    // square (1, 1)
    // Lies on both the right and the bottom edge.
    const char* corner2016;  // square (20, 16)
    const char* side;        // square (1, 8)
    // Lies on no edge, so it must stay fresh in each case.
    const char* middle;      // square (10, 8)
};

class JoinMaps : public EditorTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinMaps, LinkTheEdges) {
    const JoinCase& c = GetParam();
    StartMap();
    Press('j');
    ASSERT_TRUE(joinmap->Visible());
    joinmap->top->SetText(c.top);
    joinmap->left->SetText(c.left);
    joinmap->right->SetText(c.right);
    joinmap->bottom->SetText(c.bottom);
    joinmap->Button1Click();
    EXPECT_FALSE(joinmap->Visible());
    EXPECT_EQ(Fields(1, 1), c.corner11);
    EXPECT_EQ(Fields(20, 16), c.corner2016);
    EXPECT_EQ(Fields(1, 8), c.side);
    EXPECT_EQ(Fields(10, 8), c.middle);
}

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

// A link leads to the opposite edge of the neighbour: (1, 8) goes to (20, 8) in the west map, and
// (1, 1) to (1, 16) in the north map. Top and bottom win the corners over left and right, so with
// four names (20, 16) leads to (20, 1) in the bottom map. A name of 25 letters is cut to 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinMaps,
    ::testing::Values(JoinCase{"LeftOnly", "", "west", "", "", "20,1,NO DATA,west", "0,0,NO DATA,",
                               "20,8,NO DATA,west", "0,0,NO DATA,"},
                      JoinCase{"TopWinsTheCorner", "north", "west", "", "", "1,16,NO DATA,north",
                               "0,0,NO DATA,", "20,8,NO DATA,west", "0,0,NO DATA,"},
                      JoinCase{"AllFour", "n", "w", "e", "s", "1,16,NO DATA,n", "20,1,NO DATA,s",
                               "20,8,NO DATA,w", "0,0,NO DATA,"},
                      JoinCase{"LongNameIsCut", "", "abcdefghijklmnopqrstuvwxy", "", "",
                               "20,1,NO DATA,abcdefghijklmnopqrst", "0,0,NO DATA,",
                               "20,8,NO DATA,abcdefghijklmnopqrst", "0,0,NO DATA,"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, JoinMapEmptiesItsFieldsWhenShownAgain) {
    Press('j');
    joinmap->top->SetText("north");
    Press('j');  // already open: kept
    EXPECT_EQ(joinmap->top->Text(), "north");
    // Leaves the window without linking: square (1, 1) would carry north if the names had been
    // applied.
    joinmap->Button2Click();
    EXPECT_EQ(mapdata.tiles[1][1].map.Get(), "");
    Press('j');
    EXPECT_EQ(joinmap->top->Text(), "");
}

}  // namespace

namespace {

// Before New Map, a load or the first key the cursor names no square: the
// tools and fields that act on the cursor square write nothing.
using quel::test::EditorTest;

TEST_F(EditorTest, CursorOutsideTheMapWritesNothing) {
    // A whole copy of the map record, static because it would take much room on the stack.
    static formats::TMapRecord before;
    before = quelcarto::mapdata;
    // Shown directly, not with the c key, because a key press would already give the cursor a
    // square.
    quelcarto::copydata->Show();
    for (platform::Edit* e : {quelcarto::copydata->frow, quelcarto::copydata->fcol}) {
        e->SetText("1");
    }
    quelcarto::copydata->trow->SetText("16");
    quelcarto::copydata->tcol->SetText("20");
    // With the full range and the overwrite tick, a copy that went ahead would change squares
    // across the map.
    quelcarto::copydata->overwrite->SetChecked(true);
    quelcarto::copydata->Button1Click();
    // The window closes as it does after a real copy, with no error raised.
    EXPECT_FALSE(quelcarto::copydata->Visible());
    quelcarto::Form1->Edit2->SetText("5");
    quelcarto::Form1->xenterbtnClick();
    quelcarto::Form1->Edit5->SetText("MSG x");
    quelcarto::Form1->enterbuttondataClick();
    EXPECT_TRUE(quelcarto::Form1->KeyPreview());
    // Compares the records as raw bytes, so a stray write to a field that no check names is caught
    // too.
    EXPECT_EQ(std::memcmp(&before, &quelcarto::mapdata, sizeof before), 0);
}

}  // namespace
