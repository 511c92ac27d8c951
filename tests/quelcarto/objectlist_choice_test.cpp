// The object list chooses an object only when the author does: the list has
// the focus from the start, and taking it again (a window manager activating
// the window, the popup menu closing after Load WorldObjects, Tab) or being
// filled chooses nothing, so "z" places nothing and Default Tile takes none; a
// click or an arrow key chooses the object that is then placed.
#include "common/listbox_person.h"
#include "editor_fixture.h"
#include "platform/windows/dialogs.h"

using namespace quelcarto;
using quel::test::ClickListRow;
using quel::test::CountClicks;
using quel::test::GiveListTheFocus;
using quel::test::PressListKey;

namespace {

using ObjectList = quel::test::EditorTest;

TEST_F(ObjectList, TakingTheFocusOrBeingFilledChoosesNoObjectToPlace) {
    StartMap(2, 3);
    const auto clicks = CountClicks(*Form1->worldobjectlist);
    Form1->Show();
    GiveListTheFocus(*Form1->worldobjectlist);
    EXPECT_EQ(Form1->worldobjectlist->ItemIndex(), -1);
    LoadObjects();  // filled again while it has the focus
    GiveListTheFocus(*Form1->worldobjectlist);
    EXPECT_EQ(Form1->worldobjectlist->ItemIndex(), -1);
    EXPECT_EQ(*clicks, 0);

    const int32_t before = mapdata.tiles[2][3].tileobject;
    Press('z');
    EXPECT_EQ(mapdata.tiles[2][3].tileobject, before);
    platform::DialogScript boxes;
    boxes.Ok();
    Form1->Button3Click();
    EXPECT_EQ(mapdata.defaulttile, 0);
}

TEST_F(ObjectList, AnArrowKeyOrAClickChoosesTheObjectToPlace) {
    StartMap(2, 3);
    const auto clicks = CountClicks(*Form1->worldobjectlist);
    Form1->Show();
    GiveListTheFocus(*Form1->worldobjectlist);
    PressListKey(*Form1->worldobjectlist, Qt::Key_Down);
    PressListKey(*Form1->worldobjectlist, Qt::Key_Down);
    EXPECT_EQ(*clicks, 2);
    Press('z');
    EXPECT_EQ(mapdata.tiles[2][3].tileobject, 2);
    ClickListRow(*Form1->worldobjectlist, 2);
    EXPECT_EQ(*clicks, 3);
    Press('z');
    EXPECT_EQ(mapdata.tiles[2][3].tileobject, 3);  // the house
}

}  // namespace
