/*
 * Drives check boxes and a radio group on a TestForm and records what their OnClick handlers see.
 * A state set by the program raises a click only when it changes something, and the handler runs
 * inside the setter, so its exception comes out there. A click made on the widget itself is
 * guarded instead: the error ends in an error box, which a DialogScript records.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/windows/controls.h"
#include "platform/windows/dialogs.h"
#include "tests/common/control_events.h"

namespace {

using platform::DialogScript;
using quel::test::TestForm;

TEST(CheckBox, ProgrammaticChangeRaisesItsClick) {
    TestForm form;
    platform::CheckBox box(&form, "Passable", 0, 0, 100, 20);
    // Stores the state read inside the handler, which proves that Checked() already gives the new
    // value when OnClick runs.
    std::vector<bool> seen;
    box.OnClick = [&] { seen.push_back(box.Checked()); };
    box.SetChecked(true);
    box.SetChecked(true);  // no change, no click
    box.SetChecked(false);
    box.click();  // as a person clicks
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(CheckBox, SetWithoutClickRaisesNothing) {
    TestForm form;
    platform::CheckBox box(&form, "Visible", 0, 0, 100, 20);
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    box.SetCheckedWithoutClick(true);
    EXPECT_TRUE(box.Checked());
    box.SetCheckedWithoutClick(false);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 0);
}

TEST(CheckBox, AnErrorInAProgrammaticClickReachesTheCaller) {
    TestForm form;
    platform::CheckBox box(&form, "Gold", 0, 0, 100, 20);
    box.OnClick = [] { throw std::runtime_error("bad"); };
    EXPECT_THROW(box.SetChecked(true), std::runtime_error);
    // The script has to exist before the click, or the real error box would open and wait for a
    // person.
    DialogScript script;
    box.click();  // a person's click: the guard shows the box
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
}

TEST(RadioGroup, ItemIndexAndClicks) {
    TestForm form;
    platform::RadioGroup gender(&form, "Gender:", 0, 0, 145, 89);
    gender.SetItems({"Male", "Female"});
    int clicks = 0;
    gender.OnClick = [&] { ++clicks; };
    EXPECT_EQ(gender.ItemIndex(), -1);
    gender.SetItemIndex(-1);  // none chosen already: no click
    // Index 5 is past the last item, 1, and raises no click either.
    gender.SetItemIndex(5);
    EXPECT_EQ(clicks, 0);
    gender.SetItemIndex(0);
    EXPECT_EQ(gender.ItemIndex(), 0);
    // Choosing item 0 again changes nothing, so the count stays at 1.
    gender.SetItemIndex(0);
    EXPECT_EQ(clicks, 1);
    gender.SetItemIndex(1);
    EXPECT_EQ(gender.ItemIndex(), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(gender.Items(), (std::vector<std::string>{"Male", "Female"}));
}

}  // namespace
