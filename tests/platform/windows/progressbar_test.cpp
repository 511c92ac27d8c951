/*
 * Moves a bar through the range 1 to 321 and checks that its text stays empty until made visible.
 */
#include <gtest/gtest.h>

#include "platform/windows/controls.h"
#include "tests/common/control_events.h"

namespace {

TEST(ProgressBar, MovesWithItsTextHiddenAndShowsItOnlyWhenAsked) {
    platform::ProgressBar bar(nullptr, 0, 0, 100, 17);
    bar.SetMin(1);
    bar.SetMax(321);
    for (int at : {1, 17, 161, 321}) {
        bar.SetPosition(at);
        EXPECT_EQ(bar.Position(), at);
        EXPECT_EQ(bar.text(), QString());
    }
    bar.SetPosition(161);
    bar.setTextVisible(true);
    // 161 is 160 steps into a range of 320, hence 50%.
    EXPECT_EQ(bar.text(), QString("50%"));
}

}  // namespace
