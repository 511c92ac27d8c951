/*
 * Checks that a label keeps the size and text it is given, or sizes itself when given none, and
 * that a mouse click runs its handler.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <string>

#include "platform/windows/controls.h"
#include "tests/common/control_events.h"

namespace {

using quel::test::TestForm;

TEST(Label, AFixedWidthLabelKeepsItsWidthAndWholeText) {
    TestForm form;
    const std::string text = "A caption far wider than its label";
    platform::Label label(&form, text, 0, 0, 40, 13);
    EXPECT_EQ(label.width(), 40);
    EXPECT_EQ(label.Caption(), text);
    // Plain text keeps Qt from reading markup into a caption.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // Without a width the label takes one from its text.
    platform::Label sized(&form, "Player Picture", 0, 0);
    EXPECT_GT(sized.width(), 40);
}

TEST(Label, ClickRunsItsHandler) {
    TestForm form;
    platform::Label label(&form, "Play Nick Name:", 0, 0, 75, 40);
    int clicks = 0;
    label.OnClick = [&] { ++clicks; };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // A click needs both events; the release lists no button as still down.
    QApplication::sendEvent(&label, &press);
    QApplication::sendEvent(&label, &release);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
