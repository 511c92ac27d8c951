// The title-bar buttons and sizing a window gets from its border style and
// border icons, as the original platform shows them: a window manager reads
// them from these flags.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/windows/controls.h"

namespace {

using platform::BorderStyle;

struct BorderRow {
    const char* name;
    BorderStyle style;
    platform::BorderIcons icons;
    bool close;
    bool minimise;
    bool maximise;
    bool resizable;
};

void PrintTo(const BorderRow& row, std::ostream* os) {
    *os << row.name;
}

constexpr platform::BorderIcons kAll =
    platform::kSystemMenu | platform::kMinimize | platform::kMaximize;

const BorderRow kRows[] = {
    // A dialog border never shows minimise or maximise, whatever its icons.
    {"DialogWithEveryIcon", BorderStyle::Dialog, kAll, true, false, false, false},
    // The sign-in window's layout: minimise and maximise without the system
    // menu show no button at all.
    {"DialogWithoutSystemMenu", BorderStyle::Dialog, platform::kMinimize | platform::kMaximize,
     false, false, false, false},
    {"SingleWithCloseOnly", BorderStyle::Single, platform::kSystemMenu, true, false, false, false},
    {"SingleWithMinimise", BorderStyle::Single, platform::kSystemMenu | platform::kMinimize, true,
     true, false, false},
    {"SingleWithEveryIcon", BorderStyle::Single, kAll, true, true, true, false},
    {"SingleWithoutSystemMenu", BorderStyle::Single, platform::kMinimize | platform::kMaximize,
     false, false, false, false},
    {"SizeableWithEveryIcon", BorderStyle::Sizeable, kAll, true, true, true, true},
    {"ToolWindowWithEveryIcon", BorderStyle::ToolWindow, kAll, true, false, false, false},
};

class WindowBorders : public ::testing::TestWithParam<BorderRow> {};

TEST_P(WindowBorders, ShowTheButtonsAndSizingOfTheirStyleAndIcons) {
    const BorderRow& row = GetParam();
    platform::Form form("C", 120, 80, row.style);
    form.SetBorderIcons(row.icons);
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), row.close);
    // A window menu comes with the close box and only with it.
    EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), row.close);
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), row.minimise);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), row.maximise);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_EQ(form.minimumSize() != form.maximumSize(), row.resizable);
    EXPECT_EQ(form.size(), QSize(120, 80));
}

INSTANTIATE_TEST_SUITE_P(Form, WindowBorders, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<BorderRow>& info) {
                             return std::string(info.param.name);
                         });

// A window that takes no focus keeps that when its buttons change.
TEST(WindowBorders, NewIconsKeepAWindowFromTakingTheFocus) {
    platform::Form form("C", 120, 80, BorderStyle::Dialog);
    form.SetTakesNoFocus();
    form.SetBorderIcons(platform::kSystemMenu);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(form.TakesNoFocus());
}

}  // namespace
