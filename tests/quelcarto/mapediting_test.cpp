// Editing the map from the main window: keys, placing, the square fields and
// the map's defaults.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <fstream>

#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "tests/quelcarto/editor_fixture.h"

namespace {

using quel::test::EditorTest;
using namespace quelcarto;

// One key press: the square the cursor starts on, the key, and the square it must end on. Squares
// count from 1 to 20 across and from 1 to 16 down; 0, 0 is a cursor that is on no square yet.
struct KeyCase {
    const char* name;
    int fromx, fromy;
    char key;
    int tox, toy;
};

class CursorKeys : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};

// Sets the cursor directly, without StartMap, so the cases from 0, 0 keep their starting state
// until the key arrives.
TEST_P(CursorKeys, MoveAndWrap) {
    const KeyCase& c = GetParam();
    cursorx = c.fromx;
    cursory = c.fromy;
    Press(c.key);
    EXPECT_EQ(cursorx, c.tox);
    EXPECT_EQ(cursory, c.toy);
    EXPECT_EQ(lastcursorx, c.tox);
    EXPECT_EQ(Form1->Edit7->Text(), std::to_string(c.tox));
    EXPECT_EQ(Form1->Edit8->Text(), std::to_string(c.toy));
}

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// From 0, 0 a coordinate that the key leaves at 0 wraps to the far edge: '6' makes the column 0 +
// 1 = 1 and the row 16, '2' gives column 20 and row 1, and 'q', which moves nothing, gives 20, 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, CursorKeys,
    ::testing::Values(
        KeyCase{"RightFromStart", 0, 0, '6', 1, 16}, KeyCase{"DownFromStart", 0, 0, '2', 20, 1},
        KeyCase{"OtherKeyFromStart", 0, 0, 'q', 20, 16}, KeyCase{"Down", 4, 5, '2', 4, 6},
        KeyCase{"Up", 4, 5, '8', 4, 4}, KeyCase{"Right", 4, 5, '6', 5, 5},
        KeyCase{"Left", 4, 5, '4', 3, 5}, KeyCase{"LeftWraps", 1, 5, '4', 20, 5},
        KeyCase{"RightWraps", 20, 5, '6', 1, 5}, KeyCase{"DownWraps", 3, 16, '2', 3, 1},
        KeyCase{"UpWraps", 3, 1, '8', 3, 16}, KeyCase{"KeypadKeysOnly", 4, 5, '9', 4, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The values are put into square (2, 4), one below the cursor, so the fields can show them only if
// the key moves the cursor first and refreshes the fields afterwards.
TEST_F(EditorTest, KeysRefreshTheSquareFields) {
    StartMap(2, 3);
    mapdata.tiles[2][4].x = 7;
    mapdata.tiles[2][4].y = -2;
    mapdata.tiles[2][4].map = "north";
    mapdata.tiles[2][4].data = "MSG hi";
    Press('2');
    EXPECT_EQ(Form1->Edit2->Text(), "7");
    EXPECT_EQ(Form1->Edit3->Text(), "-2");
    EXPECT_EQ(Form1->Edit4->Text(), "north");
    EXPECT_EQ(Form1->Edit5->Text(), "MSG hi");
}

TEST_F(EditorTest, PlacingAPlainObjectSetsOnlyItsNumber) {
    StartMap(3, 4, 2);
    mapdata.tiles[3][4].data = "MSG here";
    Press('Z');  // capital: nothing
    EXPECT_EQ(mapdata.tiles[3][4].tileobject, 1);
    Press('z');
    EXPECT_EQ(mapdata.tiles[3][4].tileobject, 2);
    EXPECT_EQ(mapdata.tiles[3][4].data.Get(), "MSG here");
    EXPECT_EQ(PixelOf(3, 4), quel::test::kWall);

    // No selection: nothing.
    Form1->worldobjectlist->SetItemIndex(-1);
    // Moves from (3, 4) to (2, 4), which still holds the new map's object 1, so a placing without
    // a selection would show there.
    Press('4');
    Press('z');
    EXPECT_EQ(mapdata.tiles[2][4].tileobject, 1);

    // A double-click places at the cursor.
    Form1->worldobjectlist->SetItemIndex(1);
    // List index 1 is object 2, since the list counts from 0 and the object table from 1.
    Form1->worldobjectlistDblClick();
    EXPECT_EQ(mapdata.tiles[2][4].tileobject, 2);
}

// A large object's top left square and the last square its block reaches. The block runs three
// squares on from the start: 18, 14 would end at 21, 17 and is cut to 20, 16.
struct LargeCase {
    const char* name;
    int x, y;
    int lastx, lasty;  // the block as placed, cut at the map's edge
};

class LargeObjects : public EditorTest, public ::testing::WithParamInterface<LargeCase> {};

// Compares the map with a copy taken just before the key, square by square, in three groups: the
// object's own square, the rest of its block, and the squares outside it.
TEST_P(LargeObjects, CoverAFourByFourBlockInsideTheMap) {
    const LargeCase& c = GetParam();
    StartMap(c.x, c.y, 3);
    static formats::TMapRecord before;
    before = mapdata;
    Press('z');
    const std::string marker = "! REFER TO X=" + std::to_string(c.x) + " Y=" + std::to_string(c.y);
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            const formats::TMapTile& t = mapdata.tiles[x][y];
            const bool inblock = x >= c.x && x <= c.lastx && y >= c.y && y <= c.lasty;
            // Only this square holds the object's number. The rest of the block keeps object 1 and
            // gets a text naming this square, such as "! REFER TO X=18 Y=14".
            if (x == c.x && y == c.y) {
                EXPECT_EQ(t.tileobject, 3);
                EXPECT_EQ(t.data.Get(), "");
            } else if (inblock) {
                EXPECT_EQ(t.tileobject, 1) << x << "," << y;
                EXPECT_EQ(t.data.Get(), marker) << x << "," << y;
            } else {
                // Compares the whole record of the square, so a change to its target position or
                // map name counts too.
                EXPECT_EQ(std::memcmp(&t, &before.tiles[x][y], sizeof t), 0) << x << "," << y;
            }
        }
    }
    // The length is the record without its tiles, counted from objectfile. This covers the
    // remaining fields exactly only while tiles is the first member and objectfile follows it.
    EXPECT_EQ(
        std::memcmp(&mapdata.objectfile, &before.objectfile, sizeof mapdata - sizeof mapdata.tiles),
        0);
    // The house picture is 120 pixels wide and high, four squares of 30, so its colour must reach
    // the last square of the block.
    EXPECT_EQ(PixelOf(c.lastx, c.lasty), quel::test::kHouse);
}

void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LargeObjects,
                         ::testing::Values(LargeCase{"Inside", 5, 2, 8, 5},
                                           LargeCase{"CutAtTheCorner", 18, 14, 20, 16},
                                           LargeCase{"CutAtTheRightEdge", 20, 1, 20, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wall goes on (5, 3), inside the block of the house at (5, 2). Its number is stored, yet the
// house still covers it after a full redraw, which rules out a pixel merely left over from before.
TEST_F(EditorTest, PlainObjectOnACoveredSquareStaysUnpainted) {
    StartMap(5, 2, 3);
    Press('z');
    Press('2');
    Form1->worldobjectlist->SetItemIndex(1);
    Press('z');
    EXPECT_EQ(mapdata.tiles[5][3].tileobject, 2);
    DrawMap();
    EXPECT_EQ(PixelOf(5, 3), quel::test::kHouse);
}

int CountObject(int n) {
    int count = 0;
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) count += mapdata.tiles[x][y].tileobject == n;
    }
    return count;
}

// The object goes where a draw of 0..N gives N. With N = 0 the draw can only give 0, so all 20 x
// 16 = 320 squares are hit.
TEST_F(EditorTest, ScatterWithZeroFillsEverySquare) {
    StartMap(1, 1, 2);
    platform::DialogScript boxes;
    boxes.Type("0");
    Press('r');
    EXPECT_EQ(CountObject(2), 320);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Integer Entry");
    EXPECT_EQ(boxes.shown()[0].text, "Enter a Number Greater than 0");
    EXPECT_EQ(PixelOf(20, 16), quel::test::kWall);
    // A negative number places nothing.
    Form1->worldobjectlist->SetItemIndex(0);
    // Object 1 is selected now, so each square this answer filled would lower the count of object
    // 2 below 320.
    boxes.Type("-3");
    Press('r');
    EXPECT_EQ(CountObject(2), 320);
}

// Cancel answers 5: each square gets the object when a draw of 0..5 gives 5,
// from a generator in its unseeded state.
TEST_F(EditorTest, CancelledScatterUsesFive) {
    StartMap(1, 1, 2);
    platform::DialogScript boxes;
    boxes.Cancel();
    Press('r');
    // Replays the scatter's draws. The replay fits only if both generators begin in the same state
    // and the loops run in the scatter's order, one draw per square, down each column before the
    // next.
    platform::RandomGenerator fresh;
    for (int x = 1; x <= 20; ++x) {
        for (int y = 1; y <= 16; ++y) {
            EXPECT_EQ(mapdata.tiles[x][y].tileobject, fresh.Random(6) == 5 ? 2 : 1) << x << y;
        }
    }
    // Rules out a run that hits no square or every square; one chance in six gives about 53 of
    // 320.
    EXPECT_GT(CountObject(2), 0);
    EXPECT_LT(CountObject(2), 320);
}

TEST_F(EditorTest, ScatterWithoutASelectionStillDrawsEveryNumber) {
    StartMap(1, 1, 0);
    platform::DialogScript boxes;
    boxes.Type("0");
    Press('r');
    EXPECT_EQ(CountObject(1), 320);
    // With nothing placed, the seed is the only trace of the draws. It must equal that of a new
    // generator after 320 draws; the bound of 1 serves because the bound does not affect how the
    // seed advances.
    EXPECT_EQ(scatterrandom.seed(), [] {
        platform::RandomGenerator g;
        for (int i = 0; i < 320; ++i) g.Random(1);
        return g.seed();
    }());
}

// The extreme answers: the chance 1 in N + 1 is as good as none, all 320
// draws are still made, and the bound is never computed past int (the
// sanitizer build stops at such an overflow).
TEST_F(EditorTest, ScatterWithTheLargestAndSmallestNumbersPlacesNothing) {
    // 2147483647 + 1 does not fit an int, 2147483646 + 1 is the largest value that does, and the
    // last answer is the smallest int.
    for (const char* answer : {"2147483647", "2147483646", "-2147483648"}) {
        SCOPED_TRACE(answer);
        StartMap(1, 1, 2);
        platform::DialogScript boxes;
        // Read on each pass, because the generator runs on from one answer to the next and
        // StartMap is not relied on to reset it.
        const uint32_t before = scatterrandom.seed();
        boxes.Type(answer);
        Press('r');
        EXPECT_EQ(CountObject(2), 0);
        EXPECT_TRUE(boxes.Errors().empty());
        platform::RandomGenerator g(before);
        for (int i = 0; i < 320; ++i) g.Random(1);
        EXPECT_EQ(scatterrandom.seed(), g.seed());
    }
}

TEST_F(EditorTest, ScatterWithANonNumberPlacesNothing) {
    StartMap(4, 4, 2);
    platform::DialogScript boxes;
    boxes.Type("many");
    // Press calls the key handler directly, so the conversion error reaches the test as an
    // exception instead of an error box.
    EXPECT_THROW(Press('r'), platform::ConvertError);
    EXPECT_EQ(CountObject(2), 0);
}

// The scatter's generator is never seeded: two runs of the program with the
// same answers give the same pattern.
int ScatterChild(const std::vector<std::string>& args) {
    // Must come before the QApplication is built, which picks its platform from this variable.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    quel::test::GameFolder folder;
    CreateEditorWindows();
    worldobjects[1].objectname = "A";
    worldobjects[2].objectname = "B";
    FillObjectList();
    NewMap();
    Form1->worldobjectlist->SetItemIndex(1);
    platform::DialogScript boxes;
    // Two answers for two scatters; the second goes on from the generator state the first one
    // left.
    boxes.Type("3").Type("2");
    ScatterObject();
    ScatterObject();
    std::ofstream out(args.at(0));
    for (int x = 1; x <= 20; ++x) {
        // With only objects 1 and 2 in use each square is one digit, which gives the 320
        // characters the test expects.
        for (int y = 1; y <= 16; ++y) out << mapdata.tiles[x][y].tileobject;
    }
    return 0;
}
// Registers the function under the name that StartChild is given below; the two must stay the
// same.
quel::test::ChildRole scatter_role("carto-scatter", ScatterChild);

TEST(Scatter, SameAnswersGiveTheSamePatternInEveryRun) {
    quel::test::TempDir dir;
    std::vector<std::string> patterns;
    for (const char* name : {"one", "two"}) {
        const int pid = quel::test::StartChild("carto-scatter", {dir.Sub(name)});
        // The child must have ended before its file is read, or the pattern could be incomplete.
        ASSERT_EQ(quel::test::WaitChild(pid), 0);
        std::ifstream in(dir.Sub(name));
        patterns.emplace_back((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(patterns[0].size(), 320u);
    EXPECT_EQ(patterns[0], patterns[1]);
    // Two equal patterns prove little if they are uniform, so both objects must occur.
    EXPECT_NE(patterns[0].find('2'), std::string::npos);
    EXPECT_NE(patterns[0].find('1'), std::string::npos);
}

// One square field: its edit box and its enter handler as pointers to members of TForm1, the text
// typed, and the text expected back from the map. The part of the name before the underscore
// selects the stored field to read.
struct FieldCase {
    const char* name;
    platform::Edit* TForm1::*edit;
    void (TForm1::*enter)();
    const char* typed;
    const char* stored;
};

class SquareFields : public EditorTest, public ::testing::WithParamInterface<FieldCase> {};

// Turns numbers into decimal text so that one expected string serves all fields; a name other than
// X, Y or Map reads the data text.
std::string FieldText(const formats::TMapTile& t, const std::string& which) {
    if (which == "X") return std::to_string(t.x);
    if (which == "Y") return std::to_string(t.y);
    if (which == "Map") return t.map.Get();
    return t.data.Get();
}

TEST_P(SquareFields, StoreIntoTheCursorSquareAndTurnKeysBackOn) {
    const FieldCase& c = GetParam();
    StartMap(6, 7);
    // Turned off first, so that finding it on at the end is the work of the enter handler.
    Form1->SetKeyPreview(false);
    (Form1->*c.edit)->SetText(c.typed);
    (Form1->*c.enter)();
    // "X_OutOfMap" gives "X" and "Data_Cut" gives "Data".
    const std::string which = std::string(c.name).substr(0, std::string(c.name).find('_'));
    EXPECT_EQ(FieldText(mapdata.tiles[6][7], which), c.stored);
    EXPECT_TRUE(Form1->KeyPreview());
}

// Lives at namespace scope because a FieldCase keeps only the pointer from c_str(), which must
// stay valid while the tests run.
const std::string kLong(60, 'd');

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

// A leading space and a position off the map are accepted, "$10" is read as hexadecimal 16, and a
// map name of 25 letters is cut to its first 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SquareFields,
    ::testing::Values(
        FieldCase{"X_Number", &TForm1::Edit2, &TForm1::xenterbtnClick, "12", "12"},
        FieldCase{"X_OutOfMap", &TForm1::Edit2, &TForm1::xenterbtnClick, " -40", "-40"},
        FieldCase{"Y_Hex", &TForm1::Edit3, &TForm1::enterbtnyClick, "$10", "16"},
        FieldCase{"Map_Cut", &TForm1::Edit4, &TForm1::enterbtnmapClick, "abcdefghijklmnopqrstuvwxy",
                  "abcdefghijklmnopqrst"},
        FieldCase{"Data_Cut", &TForm1::Edit5, &TForm1::enterbuttondataClick, kLong.c_str(),
                  "dddddddddddddddddddddddddddddddddddddddddddddddddd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, NonNumberInXOrYStoresNothingAndLeavesKeysOff) {
    StartMap(6, 7);
    for (auto [edit, enter] : {std::pair{Form1->Edit2, &TForm1::xenterbtnClick},
                               std::pair{Form1->Edit3, &TForm1::enterbtnyClick}}) {
        Form1->SetKeyPreview(false);
        edit->SetText("north");
        // A new script for each pass, so the error count starts from zero and one box is expected
        // each time.
        platform::DialogScript boxes;
        // Guarded turns the conversion error into an error box, which the script records.
        platform::Guarded([enter] { (Form1->*enter)(); });
        EXPECT_EQ(boxes.Errors().size(), 1u);
        EXPECT_FALSE(Form1->KeyPreview());
    }
    EXPECT_EQ(mapdata.tiles[6][7].x, 0);
    EXPECT_EQ(mapdata.tiles[6][7].y, 0);
}

// A click into a field turns the key commands off, so what is typed there
// goes to the field alone.
TEST_F(EditorTest, ClickIntoAFieldTurnsTheKeysOff) {
    StartMap(6, 7);
    Form1->Show();
    QApplication::processEvents();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1->Edit4, &click);
    EXPECT_FALSE(Form1->KeyPreview());
    Form1->Edit4->setFocus();
    Form1->Edit4->SetText("");
    QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6");
    QApplication::sendEvent(Form1->Edit4, &six);
    // The cursor is still in column 6, where StartMap put it, while the field has received the
    // character.
    EXPECT_EQ(cursorx, 6);
    EXPECT_EQ(Form1->Edit4->Text(), "6");

    // Keys back on: the same key moves the cursor and still reaches the field.
    Form1->NameEnterBtnClick();
    QApplication::sendEvent(Form1->Edit4, &six);
    EXPECT_EQ(cursorx, 7);
}

TEST_F(EditorTest, DefaultTileAsksAndTakesTheSelection) {
    StartMap(1, 1, 2);
    platform::DialogScript boxes;
    boxes.Ok();
    Form1->Button3Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, platform::DialogScript::Kind::YesNo);
    EXPECT_EQ(boxes.shown()[0].caption, "Question");
    EXPECT_EQ(boxes.shown()[0].text, "Default Tile is currently Grass replace?");
    EXPECT_EQ(mapdata.defaulttile, 2);

    // Object 1 is selected before the refusal, so a replacement made in spite of it would change
    // the stored 2 to 1.
    boxes.Cancel();
    Form1->worldobjectlist->SetItemIndex(0);
    Form1->Button3Click();
    EXPECT_EQ(mapdata.defaulttile, 2);

    // No selection gives 0; a number outside the table shows an empty name.
    Form1->worldobjectlist->SetItemIndex(-1);
    // Two answers for two clicks: the first stores 0, and only the second question can show the
    // name that belongs to 0.
    boxes.Ok().Ok();
    Form1->Button3Click();
    EXPECT_EQ(mapdata.defaulttile, 0);
    Form1->Button3Click();
    EXPECT_EQ(boxes.shown().back().text, "Default Tile is currently  replace?");
}

TEST_F(EditorTest, DefaultXAndYTakeAnyNumber) {
    StartMap();
    platform::DialogScript boxes;
    // The answers are used in this order: 99 is stored although the map has 20 columns, Cancel
    // keeps it, and 3 goes to Y.
    boxes.Type("99").Cancel().Type("3");
    Form1->Button4Click();
    EXPECT_EQ(mapdata.defaultx, 99);
    EXPECT_EQ(boxes.shown().back().text, "Default X, enter -1 for none");
    Form1->Button4Click();
    EXPECT_EQ(mapdata.defaultx, 99);
    Form1->Button5Click();
    EXPECT_EQ(mapdata.defaulty, 3);
    EXPECT_EQ(boxes.shown().back().caption, "Default");
    boxes.Type("west");
    platform::Guarded([] { Form1->Button5Click(); });
    EXPECT_EQ(mapdata.defaulty, 3);
    EXPECT_EQ(boxes.Errors().size(), 1u);
}

}  // namespace

namespace {

TEST_F(EditorTest, ObjectListOffersLoadingAndPlacesOnDoubleClick) {
    StartMap(3, 3, 2);
    ASSERT_EQ(Form1->WorldObjectsMenu->actions().size(), 1);
    EXPECT_EQ(Form1->LoadWorldObjects1->text(), "Load WorldObjects");
    platform::DialogScript boxes;
    // Queued before the menu entry is triggered, since the file dialog takes its answer as it
    // opens.
    boxes.Cancel();
    Form1->LoadWorldObjects1->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, "Load a World Object file");
    // An ASSERT, so that a missing handler ends the test here instead of being called on the next
    // line.
    ASSERT_TRUE(Form1->worldobjectlist->OnDblClick);
    Form1->worldobjectlist->OnDblClick();
    EXPECT_EQ(mapdata.tiles[3][3].tileobject, 2);
}

}  // namespace
