/*
 * Checks the list box: its sorting, item access, selection, and which actions count as a click.
 * The rule behind most tests is that a choice made by a person, with mouse or arrow key, runs
 * OnClick, while changes made by the program and the arrival of the focus do not. Handlers are set
 * to count or record calls, events are sent to the list or its viewport, and the index and the
 * records are then compared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/windows/controls.h"
#include "tests/common/control_events.h"
#include "tests/common/listbox_person.h"

namespace {

using quel::test::Click;
using quel::test::Mouse;
using quel::test::Press;
using quel::test::TestForm;

TEST(ListBox, SortedListsIgnoreCase) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetSorted(true);
    list.SetItems({"male3", "Male1", "female", "male2"});
    // A plain byte order would put "Male1" first, since capitals sort before small letters.
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"female", "Male1", "male2", "male3"}));
    EXPECT_THROW(list.Item(4), platform::ListIndexError);
    EXPECT_THROW(list.Item(-1), platform::ListIndexError);
}

TEST(ListBox, SelectionClicksAndKeys) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    int clicks = 0;
    std::vector<int> keys;
    list.OnClick = [&] { ++clicks; };
    // The key comes by reference: setting it to 0 keeps Return from going further. It is recorded
    // first, so the list still shows 13 after 40 for Down.
    list.OnKeyDown = [&](int& key, platform::Shift) {
        keys.push_back(key);
        if (key == platform::vk::Return) key = 0;
    };
    list.SetItemIndex(0);
    EXPECT_EQ(clicks, 0);  // the program's choice is no click
    Press(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    Press(&list, Qt::Key_Return, "\r");
    EXPECT_EQ(keys, (std::vector<int>{40, 13}));
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(ListBox, InsertDeleteSetItemAndIndexOf) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    list.SetItems({"Orc", "Bat"});
    list.SetItemIndex(1);
    list.Insert(0, "Rat");
    // The list holds three items here, so index 3 is its end and appends. With four items, 5 is
    // one too far and throws.
    list.Insert(3, "Imp");
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Rat", "Orc", "Bat", "Imp"}));
    EXPECT_EQ(list.Item(list.ItemIndex()), "Bat");  // the chosen item stays chosen
    EXPECT_THROW(list.Insert(5, "x"), platform::ListIndexError);
    EXPECT_THROW(list.Insert(-1, "x"), platform::ListIndexError);

    list.SetItem(1, "Ogre");
    EXPECT_EQ(list.Item(1), "Ogre");
    EXPECT_THROW(list.SetItem(4, "x"), platform::ListIndexError);
    EXPECT_EQ(list.IndexOf("ogre"), 1);
    // Only a whole item matches, not its beginning.
    EXPECT_EQ(list.IndexOf("Og"), -1);
    // Asked before the item exists, so the match found after Add is known to come from it.
    EXPECT_EQ(list.IndexOf("caf\xc9"), -1);
    list.Add("caf\xe9");
    EXPECT_EQ(list.IndexOf("CAF\xc9"), 4);  // case ignored beyond a to z too

    // Removing "Rat" moves the chosen "Bat" from index 2 to 1; the choice follows the item, not
    // the number.
    list.Delete(0);
    EXPECT_EQ(list.Item(list.ItemIndex()), "Bat");
    list.Delete(list.ItemIndex());
    EXPECT_EQ(list.ItemIndex(), -1);  // deleting the chosen item chooses none
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Ogre", "Imp", "caf\xe9"}));
    EXPECT_THROW(list.Delete(3), platform::ListIndexError);
    EXPECT_EQ(clicks, 0);  // the program's changes are no clicks
}

TEST(ListBox, EveryClickOnAnItemAndDoubleClicksReachTheirHandlers) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    form.Show();
    std::vector<std::string> seen;
    list.OnClick = [&] { seen.push_back("click " + std::to_string(list.ItemIndex())); };
    list.OnDblClick = [&] { seen.push_back("double " + std::to_string(list.ItemIndex())); };
    // Qt delivers a list's mouse events to its viewport, and the item rectangles are in the
    // viewport's coordinates.
    QWidget* area = list.viewport();
    const QPoint b = list.visualItemRect(list.item(1)).center();
    Click(area, b);
    Click(area, b);  // the chosen item again: still a click
    // Sent alone, the double click adds only "double 1" and no further click.
    Mouse(area, QEvent::MouseButtonDblClick, b, Qt::LeftButton, Qt::LeftButton);
    Click(area, QPoint(b.x(), list.visualItemRect(list.item(2)).center().y()));
    Click(area, QPoint(5, 60));  // below the items: no item, no click
    EXPECT_EQ(seen, (std::vector<std::string>{"click 1", "click 1", "double 1", "click 2"}));
}

// Qt makes the first row current when a list without one takes the focus; a
// window manager gives it at start, so a list would choose by itself.
struct FocusCase {
    // Also used as the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    Qt::FocusReason reason;
};
// Lets GoogleTest print the case by name; it must stay in the namespace of FocusCase to be found.
void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class ListBoxFocus : public testing::TestWithParam<FocusCase> {};

TEST_P(ListBoxFocus, TakingTheFocusChoosesNothingAndKeepsTheProgramsChoice) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    form.show();
    // The focus events are sent directly, so the test does not depend on a window manager and can
    // give each reason exactly.
    QFocusEvent in(QEvent::FocusIn, GetParam().reason);
    QFocusEvent out(QEvent::FocusOut, GetParam().reason);
    QApplication::sendEvent(&list, &in);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(clicks, 0);

    list.SetItemIndex(2);
    // The focus has to leave before it can arrive again, now with a choice made by the program to
    // keep.
    QApplication::sendEvent(&list, &out);
    QApplication::sendEvent(&list, &in);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
}

// One case for each way the focus can arrive here, because Qt passes the reason along and a list
// may act differently on it.
INSTANTIATE_TEST_SUITE_P(Reasons, ListBoxFocus,
                         testing::Values(FocusCase{"WindowActivated", Qt::ActiveWindowFocusReason},
                                         FocusCase{"Tab", Qt::TabFocusReason},
                                         FocusCase{"ShiftTab", Qt::BacktabFocusReason},
                                         FocusCase{"Shortcut", Qt::ShortcutFocusReason},
                                         FocusCase{"PopupClosed", Qt::PopupFocusReason},
                                         FocusCase{"Program", Qt::OtherFocusReason}),
                         [](const auto& info) { return info.param.name; });

TEST(ListBox, AFocusedListIsChosenFromOnlyByAPerson) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    // The result is read through a pointer, so each check below sees the current count.
    const auto clicks = quel::test::CountClicks(list);
    quel::test::GiveListTheFocus(list);
    EXPECT_EQ(list.ItemIndex(), -1);
    // Filled again while it has the focus: still nothing chosen.
    list.SetItems({"d", "e", "f"});
    list.Add("g");
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(*clicks, 0);

    // The first arrow key chooses the first row, as on the original platform.
    quel::test::PressListKey(list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(*clicks, 1);
    quel::test::ClickListRow(list, 2);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(*clicks, 2);
    // The focus leaving and coming back keeps the person's choice.
    quel::test::GiveListTheFocus(list);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(*clicks, 2);
}

}  // namespace
