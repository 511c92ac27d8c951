// The game's lists choose a row only when a person does: the list taking the
// focus (a window manager activating its window, Tab), being shown or being
// filled chooses nothing and runs no click; a click and an arrow key choose.
#include <gtest/gtest.h>

#include <ostream>

#include "common/listbox_person.h"
#include "common/pictures.h"
#include "quelplay/choicelist.h"
#include "quelplay/mailwriter.h"
#include "quelplay/newplayer.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerlist.h"
#include "startup_fixture.h"

namespace {

using quel::test::ClickListRow;
using quel::test::CountClicks;
using quel::test::GiveListTheFocus;
using quel::test::PressListKey;

struct ListCase {
    const char* name;
    // Shows the list's window as the game does and returns the list.
    platform::ListBox* (*open)();
    // The game fills the list again, as it does while the list is in use.
    void (*refill)();
    int chosen_at_start;  // what the window's own start chooses
    bool person_can_choose;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

const ListCase kLists[] = {
    // Shown with its first picture chosen; a gender choice refills it.
    {"NewPlayerPictures",
     [] {
         newplayer->Show();
         return newplayer->playertile;
     },
     [] { newplayer->Gender->SetItemIndex(1); }, 0, true},
    // ENDCHOICE fills the list, shows it, chooses the first entry and gives it
    // the focus.
    {"Choices",
     [] {
         for (const char* item : {"yes", "no", "maybe"}) choicefrm->choicebox->Add(item);
         choicefrm->Show();
         choicefrm->choicebox->SetItemIndex(0);
         choicefrm->choicebox->setFocus();
         return choicefrm->choicebox;
     },
     nullptr, 0, true},
    // The letter writer's list of players, filled each time it is shown.
    {"LetterRecipients",
     [] {
         postmsgfrm->Show();
         playersfrm->Show();
         return playersfrm->ListBox1;
     },
     [] { playersfrm->Show(); }, -1, true},
    // The cache window takes no input at all; its timer refills the list.
    {"PictureCache",
     [] {
         cachefrm->Show();
         return cachefrm->ListBox1;
     },
     [] { cachefrm->Timer1Timer(); }, -1, false},
};

class GameList : public StartedGame, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        UseSlots({1, 2, 3});
        for (const char* picture : {"male1", "male2", "male3", "female1", "female2", "female3"}) {
            quel::test::WritePicture(folder.Sub(std::string(picture) + ".bmp"), 30, 30, Qt::blue);
        }
    }
};

TEST_P(GameList, TakingTheFocusOrBeingFilledChoosesNothingAClickOrArrowKeyDoes) {
    const ListCase& c = GetParam();
    platform::ListBox* list = c.open();
    ASSERT_GE(list->Count(), 3);
    const auto clicks = CountClicks(*list);
    GiveListTheFocus(*list);
    EXPECT_EQ(list->ItemIndex(), c.chosen_at_start);
    EXPECT_EQ(*clicks, 0);
    if (c.refill) {
        c.refill();
        GiveListTheFocus(*list);
        EXPECT_EQ(list->ItemIndex(), c.chosen_at_start);
        EXPECT_EQ(*clicks, 0);
    }

    ClickListRow(*list, 1);
    PressListKey(*list, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), c.person_can_choose ? 2 : c.chosen_at_start);
    EXPECT_EQ(*clicks, c.person_can_choose ? 2 : 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, GameList, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.name); });

// OK with no name chosen leaves the recipient as it was, also after the list
// took the focus; a click on a name makes it the recipient.
TEST_F(StartedGame, PlayerListGivesARecipientOnlyWhenAPersonChoosesOne) {
    UseSlots({1, 2, 3});
    postmsgfrm->Show();
    postmsgfrm->Button2Click();
    GiveListTheFocus(*playersfrm->ListBox1);
    playersfrm->Button1->click();
    EXPECT_EQ(postmsgfrm->tobox->Text(), "");
    EXPECT_FALSE(playersfrm->Visible());

    postmsgfrm->Button2Click();
    GiveListTheFocus(*playersfrm->ListBox1);
    ClickListRow(*playersfrm->ListBox1, 1);
    playersfrm->Button1->click();
    EXPECT_EQ(postmsgfrm->tobox->Text(), "Player2");
}

}  // namespace
