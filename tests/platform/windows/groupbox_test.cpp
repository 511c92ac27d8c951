#include <gtest/gtest.h>

#include "platform/windows/controls.h"
#include "tests/common/control_events.h"

namespace {

using quel::test::TestForm;

// The caption sits on the frame's top line, not above it.
TEST(GroupBox, CaptionSitsOnTheTopLine) {
    TestForm form;
    platform::GroupBox box(&form, "Properties", 10, 10, 150, 80);
    const QRect caption = box.CaptionRect();
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_EQ(caption.top(), 0);
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(form.Color());
    box.render(&image);
    const int line = caption.height() / 2;
    const int beyond = caption.right() + 10;
    EXPECT_NE(image.pixelColor(beyond, line), form.Color()) << "the top line";
    EXPECT_EQ(image.pixelColor(beyond, 1), form.Color()) << "nothing above it";
    EXPECT_EQ(image.pixelColor(caption.left() + 1, line), form.Color()) << "broken by the caption";
}

// A flat box (the game's statistics panel) keeps its caption but draws none:
// its contents start where the caption would lie.
TEST(GroupBox, AFlatBoxKeepsItsCaptionButDrawsNone) {
    TestForm form;
    platform::GroupBox box(&form, "GroupBox1", 10, 10, 150, 80);
    box.setFlat(true);
    EXPECT_EQ(box.Caption(), "GroupBox1");
    EXPECT_TRUE(box.CaptionRect().isEmpty());
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(form.Color());
    box.render(&image);
    for (int x = 0; x < box.width(); ++x) {
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(image.pixelColor(x, y), form.Color()) << x << "," << y;
    }
}

}  // namespace
