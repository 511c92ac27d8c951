#include <gtest/gtest.h>

#include <QApplication>

#include "platform/windows/controls.h"
#include "tests/common/control_events.h"

namespace {

using quel::test::TestForm;

// Text boxes keep a frame in the system's colours on a window of their own
// colour: a black box on a black window still shows where it is.
TEST(TextBoxes, KeepAVisibleFrameInAnyColour) {
    TestForm form;
    form.SetColor(Qt::black);
    platform::Edit edit(&form, 0, 0, 100, 21);
    platform::Memo memo(&form, 0, 30, 100, 50);
    platform::Label label(&form, "x", 0, 90);
    for (QWidget* w : std::initializer_list<QWidget*>{&edit, &memo, &label}) {
        platform::SetBackgroundColor(*w, Qt::black);
    }
    for (QWidget* box : std::initializer_list<QWidget*>{&edit, &memo}) {
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_EQ(box->palette().color(QPalette::Window),
                  QApplication::palette().color(QPalette::Window));
    }
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(Qt::black));
}

}  // namespace
