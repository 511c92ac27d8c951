// The monster list chooses a monster only when the author does: the list
// taking the focus at start (a window manager activating the window, Tab) or
// being filled again shows no monster, and Delete Monster then deletes
// nothing; a click or an arrow key shows one.
#include <memory>
#include <string>
#include <vector>

#include "common/listbox_person.h"
#include "editor_fixture.h"

using namespace quelbeast;
using quel::test::ClickListRow;
using quel::test::CountClicks;
using quel::test::GiveListTheFocus;
using quel::test::PressListKey;
using quel::test::ReadBytes;

namespace {

class NameList : public quel::test::EditorTest {
public:
    void SetUp() override {
        WritePicture(game.Sub("default.bmp"), Qt::red);
        WritePicture(game.Sub("rat.bmp"), Qt::gray);
        WriteDatabase([](formats::TMonsterTable& t) {
            t[1].monstername.Set("Giant Rat");
            t[1].tilefile.Set("rat.bmp");
            t[2].monstername.Set("Bat");
            t[5].monstername.Set("Wolf");
        });
    }
};

TEST_F(NameList, TakingTheFocusShowsNoMonsterAndDeleteThenChangesNothing) {
    Open();
    const std::vector<char> file = ReadBytes(DatabasePath());
    const auto clicks = CountClicks(*w->namelist);
    GiveListTheFocus(*w->namelist);
    EXPECT_EQ(w->namelist->ItemIndex(), -1);
    EXPECT_EQ(*clicks, 0);
    EXPECT_EQ(w->namebox->Text(), "namebox");
    EXPECT_EQ(w->tilefile->Text(), "tilefile");

    // Delete Monster before any choice, answered Yes were it asked.
    boxes.Ok();
    w->Button2->click();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ReadBytes(DatabasePath()), file);
    EXPECT_EQ(w->namelist->Items(), (std::vector<std::string>{"Giant Rat", "Bat", "Wolf"}));
    EXPECT_EQ(monsterdb[1].monstername.Get(), "Giant Rat");

    // Update Monster refills the list while it has the focus: still no choice.
    w->Button5->click();
    GiveListTheFocus(*w->namelist);
    EXPECT_EQ(w->namelist->ItemIndex(), -1);
    EXPECT_EQ(*clicks, 0);
    EXPECT_EQ(w->namebox->Text(), "namebox");
}

TEST_F(NameList, AnArrowKeyOrAClickShowsTheMonster) {
    Open();
    const auto clicks = CountClicks(*w->namelist);
    GiveListTheFocus(*w->namelist);
    PressListKey(*w->namelist, Qt::Key_Down);
    EXPECT_EQ(*clicks, 1);
    EXPECT_EQ(w->namebox->Text(), "Giant Rat");
    EXPECT_EQ(w->tilefile->Text(), "rat.bmp");
    PressListKey(*w->namelist, Qt::Key_Down);
    EXPECT_EQ(w->namebox->Text(), "Bat");
    ClickListRow(*w->namelist, 2);
    EXPECT_EQ(*clicks, 3);
    EXPECT_EQ(w->namebox->Text(), "Wolf");
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
