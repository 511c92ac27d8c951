// The object editor's window: start state, moving between objects, the check
// boxes, the edits, the picture, and reading and writing the file.
#include "quelforge/objectwindow.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <ostream>

#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "tests/quelforge/editor_fixture.h"

namespace {

using quel::test::EditorTest;
using quel::test::FileSize;
using quel::test::ReadBytes;
using quel::test::ReadTable;
using quel::test::WriteBitmap;
using quel::test::WriteBytes;
using quelforge::curobject;
using quelforge::Form1;
using quelforge::TForm1;
using quelforge::worldobjects;

// Works the object editor through its buttons, boxes and edits, and checks three places against
// each other: the screen, the global table worldobjects, and the file on disk. The fixture gives
// each test a fresh program folder and a form already activated on object 1. The tests share the
// globals curobject and boxesarmed with the editor; the second tells whether a change of a check
// box is stored. Dialog answers are scripted beforehand and used up in order, and errors and
// messages are counted apart. Many tests change a record directly and then click Button2, which
// shows the current object again.
const QColor kRed(200, 0, 0);
// Corner colour for test bitmaps. It differs from the fill, so a transparent picture has a
// see-through colour of its own.
const QColor kKey(255, 0, 255);

// Covers the thirteen flags of a record. A flag added to TWorldObject has to be added here too, or
// IsCleared and the check box tests will not notice it.
bool AnyFlag(const formats::TWorldObject& o) {
    return o.passable || o.gold || o.trap || o.largetile || o.underneath || o.lifelost || o.warp ||
           o.passableonboat || o.sign || o.armour || o.weapon || o.transparent || o.visible;
}

// A cleared record is not an all-zero one: it carries three default texts, so a table that was
// merely zeroed fails this.
bool IsCleared(const formats::TWorldObject& o) {
    return !AnyFlag(o) && o.objectdata == "NO DATA" && o.amount == 0 &&
           o.objectname == "Untitled World Object" && o.picturefile == "default.bmp";
}

// --- Start ------------------------------------------------------------------------

TEST_F(EditorTest, StartsOnObjectOneOfAClearedTable) {
    // Edit1 holds the object number, Edit2 the name, Edit3 the data and Edit4 the amount; the
    // later tests rely on this.
    EXPECT_EQ(F().Edit1->Text(), "1");
    EXPECT_EQ(F().Edit2->Text(), "Untitled World Object");
    EXPECT_EQ(F().Edit3->Text(), "NO DATA");
    EXPECT_EQ(F().Edit4->Text(), "0");
    for (auto* box :
         {F().PassableBox, F().GoldBox, F().TrapBox, F().LargeTileBox, F().UnderneathBox,
          F().LooselifeBox, F().WarpBox, F().LoadScreenbox, F().SignBox, F().ArmourBox,
          F().WeaponBox, F().TransparentBox, F().VisibleBox}) {
        EXPECT_FALSE(box->Checked()) << box->Caption();
    }
    // The fixture wrote this picture, 20 by 10, before it created the form. Later tests use other
    // widths to tell a new picture from this one.
    EXPECT_EQ(F().Image1->picture().Width(), 20);  // default.bmp of the program folder
    EXPECT_FALSE(F().Image1->transparent);
    // The table counts from 1 to 300.
    for (int i = 1; i <= 300; ++i) EXPECT_TRUE(IsCleared(worldobjects[i])) << i;
    EXPECT_EQ(quelforge::programpath, folder.path() + "/");
    // No file is remembered yet, so the first Save has to ask for a name.
    EXPECT_TRUE(F().savebox.file_name.empty());
    EXPECT_TRUE(script.Errors().empty());
}

// The system activates the window again after every dialog: that must not
// discard the author's work.
TEST_F(EditorTest, ALaterActivationKeepsTheTable) {
    F().NextBtn->click();
    F().Edit2->setText("Rock");
    // SetUp has already run this once. If the start-up work ran again, the editor would be back on
    // object 1 and Rock would be gone.
    F().FormActivate();
    EXPECT_EQ(curobject, 2);
    EXPECT_EQ(worldobjects[2].objectname, "Rock");
}

// A plain TEST, because the fixture would write default.bmp. The failing picture must cost only
// the picture: the texts appear, one error names the file, and the boxes end up armed.
TEST(EditorStart, AMissingDefaultPictureStillShowsTheObject) {
    quel::test::GameFolder folder;
    platform::DialogScript script;
    Form1 = new TForm1();
    Form1->Show();  // the start-up work runs at the first showing at the latest
    EXPECT_EQ(Form1->Edit2->Text(), "Untitled World Object");
    EXPECT_EQ(Form1->Edit4->Text(), "0");
    EXPECT_TRUE(Form1->Image1->picture().IsEmpty());
    ASSERT_EQ(script.Errors().size(), 1u);
    EXPECT_NE(script.Errors()[0].find("default.bmp"), std::string::npos);
    // Showing an object disarms the boxes while it fills them. If a failed picture left them so,
    // later clicks would not reach the record.
    EXPECT_TRUE(quelforge::boxesarmed);
    delete Form1;
    // The form is a global; clearing the pointer keeps later code from using the deleted one.
    Form1 = nullptr;
}

// --- Moving between objects ---------------------------------------------------------

TEST_F(EditorTest, LastAndNextStopAtTheEndsWithoutRefreshing) {
    // A marker that a refresh would replace with the object number. It survives at object 1 and
    // again at object 300, so a button that cannot move does not redraw either.
    F().Edit1->SetText("typed");
    F().LastBtn->click();
    EXPECT_EQ(curobject, 1);
    EXPECT_EQ(F().Edit1->Text(), "typed");

    F().NextBtn->click();
    EXPECT_EQ(curobject, 2);
    EXPECT_EQ(F().Edit1->Text(), "2");

    // Set behind the editor's back to save 298 clicks; the screen does not follow until the next
    // showing.
    curobject = 300;
    F().Edit1->SetText("typed");
    F().NextBtn->click();
    EXPECT_EQ(curobject, 300);
    EXPECT_EQ(F().Edit1->Text(), "typed");
    F().LastBtn->click();
    EXPECT_EQ(curobject, 299);
}

struct GotoCase {
    const char* name;
    const char* text;
    int32_t object;  // where the editor stands afterwards
    // True where the text is no number: one error box is expected and the editor stays on object
    // 1, where it started.
    bool error;
    friend void PrintTo(const GotoCase& c, std::ostream* os) { *os << c.name; }
};

class GotoTest : public EditorTest, public testing::WithParamInterface<GotoCase> {};

TEST_P(GotoTest, StaysInsideTheTable) {
    worldobjects[7].objectname = "Seventh";
    F().Edit1->SetText(GetParam().text);
    F().GotoBtn->click();
    EXPECT_EQ(curobject, GetParam().object);
    EXPECT_EQ(script.Errors().size(), GetParam().error ? 1u : 0u);
    // After a good number the field shows the object reached and not the text typed: "301" turns
    // into "300" and "$12C" into "300".
    if (!GetParam().error) {
        EXPECT_EQ(F().Edit1->Text(), std::to_string(GetParam().object));
    }
}

// Numbers are read first and then brought into 1 to 300. $12C is hexadecimal, 256 + 32 + 12 = 300.
// 2147483647 still fits 32 bits and is cut to 300, while 99999999999 does not fit and is an error
// like letters or an empty field.
INSTANTIATE_TEST_SUITE_P(
    Editor, GotoTest,
    testing::Values(GotoCase{"Seven", "7", 7, false}, GotoCase{"Blanks", "  7", 7, false},
                    GotoCase{"Hex", "$12C", 300, false}, GotoCase{"Zero", "0", 1, false},
                    GotoCase{"Negative", "-5", 1, false}, GotoCase{"PastTheEnd", "301", 300, false},
                    GotoCase{"Huge", "2147483647", 300, false}, GotoCase{"Letters", "abc", 1, true},
                    GotoCase{"Empty", "", 1, true}, GotoCase{"TooBig", "99999999999", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A box click stores 1, so the 9 that survives here shows that ticking the box during a showing is
// not taken for a click.
TEST_F(EditorTest, GotoShowsTheObjectsOwnValues) {
    formats::TWorldObject& o = worldobjects[7];
    o.objectname = "Seventh";
    o.objectdata = "GOLD 5";
    o.amount = -3;
    o.gold = 9;  // any byte other than 0 is true
    F().Edit1->SetText("7");
    F().GotoBtn->click();
    EXPECT_EQ(F().Edit2->Text(), "Seventh");
    EXPECT_EQ(F().Edit3->Text(), "GOLD 5");
    EXPECT_EQ(F().Edit4->Text(), "-3");
    EXPECT_TRUE(F().GoldBox->Checked());
    EXPECT_FALSE(F().PassableBox->Checked());
    // Showing changes nothing of the object.
    EXPECT_EQ(o.gold, 9);
    EXPECT_EQ(o.objectname, "Seventh");
}

// --- Check boxes --------------------------------------------------------------------

struct BoxCase {
    const char* name;
    // A pointer to a member of the form, so that one test body can serve the thirteen boxes.
    platform::CheckBox* TForm1::*box;
    // The field of the record that this box must set.
    formats::Bool8 formats::TWorldObject::*flag;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class BoxTest : public EditorTest, public testing::WithParamInterface<BoxCase> {};

// Every click sets the flag to what the box shows; the others stay.
TEST_P(BoxTest, AClickSetsItsFlagOnly) {
    // Applies the case's member pointer to the live form; the flag is reached the same way on the
    // current record.
    platform::CheckBox* box = F().*GetParam().box;
    box->click();
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(Current().*GetParam().flag, 1);
    // A copy of the record in which the flag under test is taken away. If AnyFlag still finds one,
    // the click has set a second flag; the record itself is not touched.
    formats::TWorldObject other = Current();
    other.*GetParam().flag = 0;
    EXPECT_FALSE(AnyFlag(other));

    box->click();
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(Current().*GetParam().flag, 0);
    EXPECT_FALSE(AnyFlag(Current()));
    // Still armed after two clicks, so a third one would count as well.
    EXPECT_TRUE(quelforge::boxesarmed);
}

// Two boxes have names that do not match their flags: LoadScreenbox sets passableonboat and
// LooselifeBox sets lifelost.
INSTANTIATE_TEST_SUITE_P(
    Editor, BoxTest,
    testing::Values(
        BoxCase{"Passable", &TForm1::PassableBox, &formats::TWorldObject::passable},
        BoxCase{"Gold", &TForm1::GoldBox, &formats::TWorldObject::gold},
        BoxCase{"Trap", &TForm1::TrapBox, &formats::TWorldObject::trap},
        BoxCase{"LargeTile", &TForm1::LargeTileBox, &formats::TWorldObject::largetile},
        BoxCase{"Underneath", &TForm1::UnderneathBox, &formats::TWorldObject::underneath},
        BoxCase{"LooseLife", &TForm1::LooselifeBox, &formats::TWorldObject::lifelost},
        BoxCase{"Warp", &TForm1::WarpBox, &formats::TWorldObject::warp},
        BoxCase{"PassableOnBoat", &TForm1::LoadScreenbox, &formats::TWorldObject::passableonboat},
        BoxCase{"Sign", &TForm1::SignBox, &formats::TWorldObject::sign},
        BoxCase{"Armour", &TForm1::ArmourBox, &formats::TWorldObject::armour},
        BoxCase{"Weapon", &TForm1::WeaponBox, &formats::TWorldObject::weapon},
        BoxCase{"Transparent", &TForm1::TransparentBox, &formats::TWorldObject::transparent},
        BoxCase{"Visible", &TForm1::VisibleBox, &formats::TWorldObject::visible}),
    [](const auto& info) { return std::string(info.param.name); });

// Two clicks in a row must add up: the second may not reset the first. The flags are read back
// from the file, and object 1 is checked so that they are known to have landed on object 2.
TEST_F(EditorTest, TwoTickedBoxesAreBothSaved) {
    const std::string path = folder.Sub("two.wof");
    F().NextBtn->click();
    F().PassableBox->click();
    F().GoldBox->click();
    script.Choose(path);
    F().SaveBtn->click();
    auto saved = ReadTable(path);
    EXPECT_EQ((*saved)[2].passable, 1);
    EXPECT_EQ((*saved)[2].gold, 1);
    EXPECT_EQ((*saved)[2].trap, 0);
    EXPECT_FALSE(AnyFlag((*saved)[1]));
    // The boxes still show what was saved.
    F().Button2->click();
    EXPECT_TRUE(F().PassableBox->Checked());
    EXPECT_TRUE(F().GoldBox->Checked());
}

// Going back unticks Passable on screen. If that counted as a click, it would write into a record,
// so both records are checked after the move.
TEST_F(EditorTest, ShowingAnotherObjectDoesNotCarryTheBoxesOver) {
    worldobjects[2].passable = 1;
    worldobjects[2].weapon = 1;
    F().NextBtn->click();
    EXPECT_TRUE(F().PassableBox->Checked());
    F().LastBtn->click();
    EXPECT_FALSE(F().PassableBox->Checked());
    EXPECT_FALSE(AnyFlag(worldobjects[1]));
    EXPECT_EQ(worldobjects[2].passable, 1);
    EXPECT_EQ(worldobjects[2].weapon, 1);
}

// Clicking Transparent shows the object again, which disarms and arms the boxes in the middle of a
// click. The Gold click that follows proves they are armed afterwards.
TEST_F(EditorTest, TransparentRedrawsThePictureAndOtherBoxesStillCount) {
    WriteBitmap(folder.Sub("tree.bmp"), 30, 30, kRed, kKey);
    Current().picturefile = "\\tree.bmp";
    Current().objectname = "Tree";
    // The record was changed directly, so the picture has to be loaded by showing the object
    // again.
    F().Button2->click();
    ASSERT_FALSE(F().Image1->transparent);

    F().TransparentBox->click();
    EXPECT_EQ(Current().transparent, 1);
    EXPECT_TRUE(F().Image1->transparent);
    EXPECT_TRUE(F().TransparentBox->Checked());
    // The redraw fills the edits from the record, so the name must still be there.
    EXPECT_EQ(F().Edit2->Text(), "Tree");

    F().GoldBox->click();
    EXPECT_EQ(Current().gold, 1);

    // Taking the tick away redraws once more, and the gold flag stored in between must survive it.
    F().TransparentBox->click();
    EXPECT_EQ(Current().transparent, 0);
    EXPECT_FALSE(F().Image1->transparent);
    EXPECT_EQ(Current().gold, 1);
}

// --- Edits ---------------------------------------------------------------------------

TEST_F(EditorTest, NameAndDataAreStoredCutTo80AsTyped) {
    const std::string longtext(100, 'n');
    // Name and data reach the record with each change of the edit and need no button, unlike the
    // amount. Of the 100 letters the record keeps 80.
    F().Edit2->setText(QString::fromStdString(longtext));
    F().Edit3->setText("MSG \"Hi\" 1");
    EXPECT_EQ(Current().objectname.Get(), std::string(80, 'n'));
    EXPECT_EQ(Current().objectdata, "MSG \"Hi\" 1");
    EXPECT_EQ(F().Edit2->Text(), longtext);  // until the object is shown again
    // Showing the object copies the record to the screen, so the edit now loses the 20 letters
    // that were not stored.
    F().Button2->click();
    EXPECT_EQ(F().Edit2->Text(), std::string(80, 'n'));
}

TEST_F(EditorTest, TextsKeepTheirWindowsBytes) {
    // The literal is split because e is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    F().Edit2->setText(
        QString::fromUtf8("P\xC3\xA9"
                          "e"));  // "Pée"
    // Two bytes of UTF-8, C3 A9, become the single byte E9 of Windows-1252 in the record.
    EXPECT_EQ(Current().objectname,
              "P\xE9"
              "e");
}

struct AmountCase {
    const char* name;
    const char* text;
    // The record starts at 5, so a case that expects 5 expects nothing to be stored.
    int32_t amount;
    bool error;
    friend void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }
};

class AmountTest : public EditorTest, public testing::WithParamInterface<AmountCase> {};

// The amount waits for its Enter button, so a half-typed number never reaches the record.
TEST_P(AmountTest, EnterStoresTheNumber) {
    Current().amount = 5;
    F().Edit4->SetText(GetParam().text);
    EXPECT_EQ(Current().amount, 5);  // typing alone changes nothing
    F().AmountEnterBtn->click();
    EXPECT_EQ(Current().amount, GetParam().amount);
    EXPECT_EQ(script.Errors().size(), GetParam().error ? 1u : 0u);
}

// An empty field is passed over without a word, while a single blank is handed to the conversion
// and fails like letters do.
INSTANTIATE_TEST_SUITE_P(Editor, AmountTest,
                         testing::Values(AmountCase{"Twelve", "12", 12, false},
                                         AmountCase{"Negative", "-7", -7, false},
                                         AmountCase{"Empty", "", 5, false},
                                         AmountCase{"Letters", "abc", 5, true},
                                         AmountCase{"Blank", " ", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Picture ------------------------------------------------------------------------

struct PathCase {
    const char* name;
    const char* relative;  // below the program folder
    // As the record holds it: a leading backslash, then the path below the program folder with
    // backslashes in between.
    const char* stored;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class StripTest : public EditorTest, public testing::WithParamInterface<PathCase> {};

TEST_P(StripTest, GivesThePathBelowTheFolderWithBackslashes) {
    const std::string path = folder.Sub(GetParam().relative);
    // Stops the test when there is no result; the next line would otherwise read an empty
    // optional.
    ASSERT_TRUE(quelforge::StripProgramPath(path).has_value());
    EXPECT_EQ(*quelforge::StripProgramPath(path), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Editor, StripTest,
                         testing::Values(PathCase{"InTheFolder", "a.bmp", "\\a.bmp"},
                                         PathCase{"InASubfolder", "tiles/a.bmp", "\\tiles\\a.bmp"},
                                         PathCase{"TwoDeep", "tiles/old/a.bmp",
                                                  "\\tiles\\old\\a.bmp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, PathsOutsideTheFolderAreNotInIt) {
    const std::string base = folder.path();
    // Comparing the start of the text is not enough here: base with "x/a.bmp" is a neighbour with
    // a longer name, and the two paths with ".." begin inside the folder but lead out of it. The
    // folder itself is no file in it either.
    for (const std::string& path : {std::string("/tmp/a.bmp"), base, base + "/", base + "x/a.bmp",
                                    base + "/../a.bmp", base + "/tiles/../../a.bmp"}) {
        EXPECT_FALSE(quelforge::StripProgramPath(path).has_value()) << path;
    }
}

TEST_F(EditorTest, AChosenPictureIsStoredAndShown) {
    folder.MakeDir("tiles");
    WriteBitmap(folder.Sub("tiles/a.bmp"), 30, 20, kRed, kRed);
    script.Choose(folder.Sub("tiles/a.bmp"));
    F().PictureBtn->click();
    EXPECT_EQ(Current().picturefile, "\\tiles\\a.bmp");
    // The default picture is 20 wide, so 30 means that the chosen one is on screen.
    EXPECT_EQ(F().Image1->picture().Width(), 30);
    // One dialog and no message box after it; the text recorded for it is its file filter.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, platform::DialogScript::Kind::OpenPicture);
    EXPECT_EQ(script.shown()[0].text, "Bitmaps (*.bmp)|*.bmp");
}

// The screen is spoilt in three ways first: a typed number, boxes disarmed, and a tick the record
// does not have. Cancelling must put the three right from the record while the picture name stays
// as it was.
TEST_F(EditorTest, ACancelledPictureStillShowsTheObjectAgain) {
    F().Edit1->SetText("typed");
    // Keeps the tick of the next line out of the record, which a tick on an armed box could
    // change.
    quelforge::boxesarmed = false;
    F().PassableBox->SetChecked(true);  // on screen only: the boxes are not armed
    script.Cancel();
    F().PictureBtn->click();
    EXPECT_EQ(Current().picturefile, "default.bmp");
    EXPECT_EQ(F().Edit1->Text(), "1");
    EXPECT_FALSE(F().PassableBox->Checked());
    EXPECT_TRUE(quelforge::boxesarmed);
}

// A folder of the game reached through a link elsewhere is still the game's.
TEST_F(EditorTest, APictureChosenThroughALinkedFolderIsStoredAndShown) {
    folder.MakeDir("tiles");
    WriteBitmap(folder.Sub("tiles/a.bmp"), 30, 20, kRed, kRed);
    quel::test::TempDir elsewhere;
    // The chosen path runs through another folder, so by its text it lies outside. Only after the
    // link is followed does it turn out to be in tiles, and the stored name uses that real place.
    ASSERT_EQ(::symlink(folder.Sub("tiles").c_str(), elsewhere.Sub("shortcut").c_str()), 0);
    script.Choose(elsewhere.Sub("shortcut/a.bmp"));
    F().PictureBtn->click();
    EXPECT_EQ(Current().picturefile, "\\tiles\\a.bmp");
    EXPECT_EQ(F().Image1->picture().Width(), 30);
    EXPECT_TRUE(script.Messages().empty());
}

// The refusal is a message that names the chosen file, and both the record and the picture on
// screen stay the default.
TEST_F(EditorTest, APictureOutsideTheFolderIsRefused) {
    quel::test::TempDir elsewhere;
    WriteBitmap(elsewhere.Sub("a.bmp"), 30, 20, kRed, kRed);
    script.Choose(elsewhere.Sub("a.bmp"));
    F().PictureBtn->click();
    EXPECT_EQ(Current().picturefile, "default.bmp");
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_NE(script.Messages()[0].find(elsewhere.Sub("a.bmp")), std::string::npos);
    // Still the width of default.bmp and not the 30 of the refused picture.
    EXPECT_EQ(F().Image1->picture().Width(), 20);
}

struct BadPictureCase {
    const char* name;
    // The name as it stands in the record; the error must quote it in this form.
    const char* picturefile;
    friend void PrintTo(const BadPictureCase& c, std::ostream* os) { *os << c.name; }
};

class BadPictureTest : public EditorTest, public testing::WithParamInterface<BadPictureCase> {};

// The object's own values are shown, the picture area is empty, and one
// message names the picture.
TEST_P(BadPictureTest, ShowsTheObjectWithoutItsPicture) {
    // Three letters are no bitmap header, so this file exists but cannot be read as a picture.
    WriteBytes(folder.Sub("broken.bmp"), {'n', 'o', 't'});
    quel::test::TempDir outside;
    WriteBitmap(outside.Sub("secret.bmp"), 30, 20, kRed, kRed);
    // A name inside the program folder whose target lies outside it.
    ASSERT_EQ(::symlink(outside.Sub("secret.bmp").c_str(), folder.Sub("link.bmp").c_str()), 0);

    // A reference into the table, so the checks at the end see what the click has stored.
    formats::TWorldObject& o = worldobjects[2];
    o.picturefile = GetParam().picturefile;
    o.objectname = "Rock";
    o.objectdata = "GOLD 1";
    o.amount = 4;
    o.trap = 1;
    // Moves from object 1 to object 2, which is the first attempt to load the bad picture.
    F().NextBtn->click();
    EXPECT_EQ(F().Edit1->Text(), "2");
    EXPECT_EQ(F().Edit2->Text(), "Rock");
    EXPECT_EQ(F().Edit3->Text(), "GOLD 1");
    EXPECT_EQ(F().Edit4->Text(), "4");
    EXPECT_TRUE(F().TrapBox->Checked());
    EXPECT_TRUE(F().Image1->picture().IsEmpty());
    // One error per showing, although the object has several values to put on screen.
    ASSERT_EQ(script.Errors().size(), 1u);
    EXPECT_NE(script.Errors()[0].find(GetParam().picturefile), std::string::npos);
    // The boxes work as after any showing.
    EXPECT_TRUE(quelforge::boxesarmed);
    // A failed picture must not leave the boxes disarmed, so a click made right after it has to be
    // stored.
    F().PassableBox->click();
    EXPECT_EQ(o.passable, 1);
    EXPECT_EQ(o.objectname, "Rock");
}

// Three cases lead out of the program folder: by "..", by an absolute path, and by a link. They
// end like a missing file, with an empty picture and one error.
INSTANTIATE_TEST_SUITE_P(Editor, BadPictureTest,
                         testing::Values(BadPictureCase{"Missing", "\\missing.bmp"},
                                         BadPictureCase{"NotABitmap", "broken.bmp"},
                                         BadPictureCase{"UpAndOut", "..\\secret.bmp"},
                                         BadPictureCase{"Absolute", "/etc/passwd.bmp"},
                                         BadPictureCase{"LinkLeadingOut", "\\link.bmp"},
                                         BadPictureCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- New, Load, Save ---------------------------------------------------------------

// A file whose every object is named and flagged, so a reset shows.
void WriteFullTable(const std::string& path) {
    // Starts from zeroed memory, so the bytes after the end of each text are the same on every
    // run.
    auto table = quel::test::EmptyTable();
    for (int i = 1; i <= 300; ++i) {
        formats::TWorldObject& o = (*table)[i];
        // Sets the thirteen flags at once. This relies on them being one byte each and standing at
        // the front of the record.
        std::memset(&o, 1, 13);
        o.objectdata = "DATA " + std::to_string(i);
        o.amount = i;
        o.objectname = "Object " + std::to_string(i);
        // These pictures do not exist, so each showing of an object from this file adds one error
        // box. The tests that load it count that in.
        o.picturefile = "\\p" + std::to_string(i) + ".bmp";
    }
    SaveWorldObjectFile(path, *table);
}

TEST_F(EditorTest, LoadShowsObjectOneAndRemembersTheFile) {
    const std::string path = folder.Sub("world.wof");
    WriteFullTable(path);
    // Away from object 1, so that the load has to move the editor back.
    curobject = 9;
    script.Choose(path);
    F().LoadBtn->click();
    EXPECT_EQ(curobject, 1);
    EXPECT_EQ(F().Edit2->Text(), "Object 1");
    EXPECT_TRUE(F().VisibleBox->Checked());
    EXPECT_EQ(worldobjects[300].objectname, "Object 300");
    // Load hands its path to the save dialog, and Save then writes there without asking.
    EXPECT_EQ(F().savebox.file_name, path);
    ASSERT_EQ(script.shown()[0].kind, platform::DialogScript::Kind::OpenFile);
    EXPECT_EQ(script.shown()[0].text, "World Object Files|*.WOF");
    // \p1.bmp is missing: said once.
    EXPECT_EQ(script.Errors().size(), 1u);
}

// New resets the table and the screen but not the remembered name, so the next Save replaces the
// loaded file without a dialog.
TEST_F(EditorTest, NewAfterLoadResetsEveryRecordButKeepsTheFileName) {
    const std::string path = folder.Sub("world.wof");
    WriteFullTable(path);
    script.Choose(path);
    F().LoadBtn->click();
    // Leaves object 1, so that New has to return to it.
    F().NextBtn->click();
    F().NewBtn->click();
    EXPECT_EQ(curobject, 1);
    for (int i = 1; i <= 300; ++i) EXPECT_TRUE(IsCleared(worldobjects[i])) << i;
    EXPECT_EQ(F().savebox.file_name, path);
    EXPECT_FALSE(F().VisibleBox->Checked());
    EXPECT_EQ(F().Edit2->Text(), "Untitled World Object");

    // New then Save writes the cleared table over the remembered file.
    F().SaveBtn->click();
    auto saved = ReadTable(path);
    for (int i = 1; i <= 300; ++i) EXPECT_TRUE(IsCleared((*saved)[i])) << i;
}

// A record takes 264 bytes. The 100 bytes kept of object 2 include its data text but end before
// its name, which therefore stays at the cleared default, as object 3 does altogether.
TEST_F(EditorTest, AShortFileFillsOnlyWhatItReaches) {
    const std::string full = folder.Sub("full.wof");
    WriteFullTable(full);
    std::vector<char> bytes = ReadBytes(full);
    bytes.resize(264 + 100);  // object 1 and the first 100 bytes of object 2
    WriteBytes(folder.Sub("short.wof"), bytes);
    script.Choose(folder.Sub("short.wof"));
    F().LoadBtn->click();
    EXPECT_EQ(worldobjects[1].objectname, "Object 1");
    EXPECT_EQ(worldobjects[2].objectdata, "DATA 2");
    EXPECT_EQ(worldobjects[2].objectname, "Untitled World Object");
    EXPECT_TRUE(IsCleared(worldobjects[3]));
}

TEST_F(EditorTest, AMissingFileIsRefusedByTheDialogAndACancelChangesNothing) {
    F().NextBtn->click();
    F().Edit2->setText("Mine");
    // A folder whose name ends like a world object file: it exists, but the dialog must not accept
    // it.
    folder.MakeDir("folder.wof");
    // Three answers for one dialog: two refused names and then the cancel that ends it.
    script.Choose(folder.Sub("missing.wof")).Choose(folder.Sub("folder.wof")).Cancel();
    F().LoadBtn->click();
    EXPECT_EQ(script.Messages().size(), 2u);  // the dialog stays open after each
    // The refusals are messages of the dialog; an error here would mean that a load had been
    // tried.
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(curobject, 2);
    EXPECT_EQ(F().Edit2->Text(), "Mine");
    EXPECT_EQ(worldobjects[2].objectname, "Mine");
    EXPECT_TRUE(F().savebox.file_name.empty());
}

TEST_F(EditorTest, AnUnreadableFileEndsTheLoadAndChangesNothing) {
    // File permissions do not stop the superuser, so the read would succeed and there would be
    // nothing to test.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may read anything";
    const std::string path = folder.Sub("world.wof");
    WriteFullTable(path);
    // The file exists, so the dialog accepts it and the failure comes only when it is read.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    F().NextBtn->click();
    F().Edit2->setText("Mine");
    script.Choose(path);
    F().LoadBtn->click();
    EXPECT_EQ(script.Errors().size(), 1u);
    EXPECT_EQ(curobject, 2);
    EXPECT_EQ(F().Edit2->Text(), "Mine");
    EXPECT_EQ(worldobjects[2].objectname, "Mine");
    // The file's object 1 is named and flagged, so a cleared record shows that no part of the file
    // reached the table.
    EXPECT_TRUE(IsCleared(worldobjects[1]));
    // The name is remembered only after a good load; otherwise the next Save would aim at a file
    // that was never read.
    EXPECT_TRUE(F().savebox.file_name.empty());
}

TEST_F(EditorTest, SaveAsksForANameOnceAndThenWritesToIt) {
    F().Edit2->setText("First");
    script.Choose(folder.Sub("mine"));  // the default extension is added
    F().SaveBtn->click();
    const std::string path = folder.Sub("mine.wof");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, platform::DialogScript::Kind::SaveFile);
    EXPECT_EQ(script.shown()[0].text, "World Object Files|*.wof");
    EXPECT_EQ(F().savebox.file_name, path);
    // 300 records of 264 bytes each, with nothing before or after them.
    EXPECT_EQ(FileSize(path), 79200);
    EXPECT_EQ((*ReadTable(path))[1].objectname, "First");

    F().Edit2->setText("Second");
    F().SaveBtn->click();  // no dialog: nothing more is scripted
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ((*ReadTable(path))[1].objectname, "Second");
}

TEST_F(EditorTest, SaveAsOpensWithTheRememberedNameAndACancelKeepsIt) {
    const std::string path = folder.Sub("world.wof");
    WriteFullTable(path);
    // The answers are used in order: Choose for the load, Ok for the first Save As, Cancel for the
    // second.
    script.Choose(path).Ok().Cancel();
    F().LoadBtn->click();
    F().Edit2->setText("Changed");
    F().SaveasBtn->click();  // Ok takes the name the dialog opened with
    EXPECT_EQ((*ReadTable(path))[1].objectname, "Changed");
    // Reaches the table but not the file: after the cancel the file must still say Changed.
    F().Edit2->setText("Not saved");
    F().SaveasBtn->click();
    EXPECT_EQ((*ReadTable(path))[1].objectname, "Changed");
    EXPECT_EQ(F().savebox.file_name, path);
}

// Compares raw bytes and not fields, so loading and saving may not tidy flags, the bytes after a
// text or the gaps between fields.
TEST_F(EditorTest, ASavedTableReadsBackByteForByte) {
    const std::string path = folder.Sub("world.wof");
    WriteFullTable(path);
    script.Choose(path).Choose(folder.Sub("copy.wof"));
    F().LoadBtn->click();
    F().SaveasBtn->click();
    EXPECT_EQ(ReadBytes(folder.Sub("copy.wof")), ReadBytes(path));
}

struct RefusedSaveCase {
    const char* name;
    // Runs after the old file is written and read, and sets up the obstacle. It may also skip the
    // test.
    void (*prepare)(const quel::test::TempDir& folder);
    // Relative to the program folder; this is the name given to Save As.
    const char* target;
    long entries;  // in worlds/ afterwards
    friend void PrintTo(const RefusedSaveCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedSaveTest : public EditorTest, public testing::WithParamInterface<RefusedSaveCase> {};

// A save that cannot be made says so and leaves the old file whole.
TEST_P(RefusedSaveTest, ReportsItAndKeepsTheOldFile) {
    folder.MakeDir("worlds");
    const std::string old = folder.Sub("worlds/world.wof");
    WriteFullTable(old);
    const std::vector<char> before = ReadBytes(old);
    GetParam().prepare(folder);
    // GTEST_SKIP in a helper leaves only that helper, so the test has to look for the skip and
    // return by itself.
    if (IsSkipped()) return;
    F().Edit2->setText("Changed");
    script.Choose(folder.Sub(GetParam().target));
    F().SaveasBtn->click();
    ::chmod(folder.Sub("worlds").c_str(), 0755);
    ::chmod(old.c_str(), 0644);
    // By now the permissions are put back, so the checks do not depend on the modes that prepare
    // set.
    EXPECT_EQ(script.Errors().size(), 1u);
    // The edit made before the save would show in object 1 if the old file had been touched.
    EXPECT_EQ(ReadBytes(old), before);
    // Nothing new is left beside it, under another case or as a temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Sub("worlds")),
                            std::filesystem::directory_iterator()),
              GetParam().entries);
}

// The folder stays writable, so writing a new file and renaming it over the old one would be
// possible. The save still has to respect the mode of the file, and this case is not skipped for
// the superuser.
void ReadOnlyFile(const quel::test::TempDir& f) {
    ::chmod(f.Sub("worlds/world.wof").c_str(), 0444);
}
// Without write permission on the folder, no new name can be created in it.
void ReadOnlyFolder(const quel::test::TempDir& f) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write anywhere";
    ::chmod(f.Sub("worlds").c_str(), 0555);
}
// For a case in which the target alone makes the save fail.
void Nothing(const quel::test::TempDir&) {}
void FolderOfThatName(const quel::test::TempDir& f) {
    // The folder occupies the target name and is the second entry that the case expects.
    f.MakeDir("worlds/taken.wof");
}

// WORLD.WOF must be taken for the read-only world.wof and be refused; on a file system that tells
// case apart, a second file would otherwise appear and make two entries. The folder nowhere does
// not exist and must not be created in place of an error.
INSTANTIATE_TEST_SUITE_P(
    Editor, RefusedSaveTest,
    testing::Values(RefusedSaveCase{"ReadOnlyFile", ReadOnlyFile, "worlds/world.wof", 1},
                    RefusedSaveCase{"ReadOnlyFileOtherCase", ReadOnlyFile, "worlds/WORLD.WOF", 1},
                    RefusedSaveCase{"ReadOnlyFolder", ReadOnlyFolder, "worlds/new.wof", 1},
                    RefusedSaveCase{"MissingFolder", Nothing, "nowhere/world.wof", 1},
                    RefusedSaveCase{"AFolderOfThatName", FolderOfThatName, "worlds/taken.wof", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up in the middle of the write: the save fails instead of
// leaving a cut file behind.
TEST_F(EditorTest, AShortWriteIsReportedAndKeepsTheOldFile) {
    const std::string path = folder.Sub("world.wof");
    WriteFullTable(path);
    const std::vector<char> before = ReadBytes(path);
    script.Choose(path);
    // Remembers the path, so the Save below writes without a dialog.
    F().LoadBtn->click();
    F().Edit2->setText("Changed");

    // By default this signal ends the process when a file passes the size limit. Ignored, it lets
    // the write fail with an error that the editor can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Far below the 79200 bytes of a table, so the write breaks off partway. Only the soft limit
    // is lowered, which is why it can be raised again without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    F().SaveBtn->click();
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(script.Errors().size(), 2u);  // the missing \p1.bmp, then the save
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(EditorTest, CloseEndsWithoutSavingOrAsking) {
    const std::string path = folder.Sub("world.wof");
    WriteFullTable(path);
    const std::vector<char> before = ReadBytes(path);
    script.Choose(path);
    F().LoadBtn->click();
    // Shown first, since a window that was never visible would pass the check after the close.
    F().Show();
    F().Edit2->setText("Changed");
    F().Button1->click();
    EXPECT_FALSE(F().Visible());
    EXPECT_EQ(ReadBytes(path), before);
    // A question about the unsaved change would be a third box.
    EXPECT_EQ(script.shown().size(), 2u);  // the load and its picture message
}

}  // namespace
