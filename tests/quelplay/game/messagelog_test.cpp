/*
 * Checks the message area of the game window: which colour a colour number gives, and how new
 * texts push the older ones up through five labels. The second test reads a label's starting
 * caption before it sends anything, so it needs a window that no earlier message has reached.
 */
#include "quelplay/game/messagelog.h"

#include <gtest/gtest.h>

#include "quelplay/game/gamewindow.h"

namespace {

// The last two rows lie outside 0 to 15: 16 and -1 give the same light grey as 7, so a number out
// of range still yields a colour.
TEST(MessageLog, ColourTable) {
    const std::pair<int, QColor> table[] = {
        {0, QColor(0, 0, 0)},        {1, QColor(0, 128, 0)},      {2, QColor(0, 0, 128)},
        {3, QColor(0, 128, 128)},    {4, QColor(128, 0, 0)},      {5, QColor(128, 128, 0)},
        {6, QColor(128, 0, 128)},    {7, QColor(192, 192, 192)},  {8, QColor(128, 128, 128)},
        {9, QColor(0, 255, 0)},      {10, QColor(0, 0, 255)},     {11, QColor(0, 255, 255)},
        {12, QColor(255, 0, 0)},     {13, QColor(255, 0, 255)},   {14, QColor(255, 255, 0)},
        {15, QColor(255, 255, 255)}, {16, QColor(192, 192, 192)}, {-1, QColor(192, 192, 192)},
    };
    for (const auto& [number, colour] : table) EXPECT_EQ(ColourOf(number), colour) << number;
}

TEST(MessageLog, SixMessagesLeaveTheLastFiveWithTheirColours) {
    Tgamefrm* form = GameWindow();
    platform::Label* lines[] = {form->msgline1, form->msgline2, form->msgline3, form->msgline4,
                                form->msgline5};
    EXPECT_EQ(lines[0]->Caption(), "You enter the Quelmarch, ");
    EXPECT_EQ(FontColour(*lines[0]), QColor(192, 192, 192));
    // The top line takes the (empty) text of the line below it at once.
    ShowMessageLine(ColourOf(1), "m1");
    EXPECT_EQ(lines[0]->Caption(), "");
    EXPECT_EQ(lines[4]->Caption(), "m1");
    // Four more texts lift m1 from the fifth label to the first. The empty sixth one then pushes
    // it out.
    for (int i = 2; i <= 5; ++i) ShowMessageLine(ColourOf(i), "m" + std::to_string(i));
    EXPECT_EQ(lines[0]->Caption(), "m1");
    ShowMessageLine(ColourOf(0), "");  // an empty text in black still takes a line
    const char* texts[] = {"m2", "m3", "m4", "m5", ""};
    const int colours[] = {2, 3, 4, 5, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i]->Caption(), texts[i]) << i;
        EXPECT_EQ(FontColour(*lines[i]), ColourOf(colours[i])) << i;
    }
}

}  // namespace
