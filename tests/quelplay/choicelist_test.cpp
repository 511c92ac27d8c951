// The choice list's key handler.
#include <gtest/gtest.h>

#include "quelplay/choicelist.h"
#include "quelplay/game/gamewindow.h"
#include "tests/quelplay/startup_fixture.h"

namespace {

struct KeyCase {
    const char* name;
    int key;
    platform::Shift shift;
    // True when the key must close the choice, which the test sees as two effects at once: the
    // choice window is hidden and the game window is enabled again.
    bool ends;
};

class ChoiceKeys : public StartedGame, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ChoiceKeys, EnterEndsTheChoiceWhateverShiftKeysAreHeld) {
    choicefrm->choicebox->SetItems({"yes", "no"});
    // Starting from a disabled game window makes the check below tell something: for the Enter
    // cases it has to have been enabled again since this line, and for Down and Space it has to be
    // still disabled.
    gamefrm->SetEnabled(false);
    choicefrm->Show();
    int key = GetParam().key;
    choicefrm->choiceboxKeyDown(key, GetParam().shift);
    EXPECT_EQ(!choicefrm->Visible(), GetParam().ends);
    EXPECT_EQ(gamefrm->Enabled(), GetParam().ends);
}

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, ChoiceKeys,
                         ::testing::Values(KeyCase{"Enter", 13, {}, true},
                                           KeyCase{"ShiftEnter", 13, {true, false, false}, true},
                                           KeyCase{"CtrlEnter", 13, {false, true, false}, true},
                                           KeyCase{"Down", 40, {}, false},
                                           KeyCase{"Space", 32, {}, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
