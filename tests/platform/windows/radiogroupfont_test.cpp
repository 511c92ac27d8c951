// A radio group lays its items out below its caption again whenever its font
// changes, however the font is set: the caption's height follows the font.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QRadioButton>

#include "platform/windows/controls.h"

namespace {

TEST(RadioGroupFont, ItemsMoveBelowACaptionOfTheNewFont) {
    QWidget window;
    auto* group = new platform::RadioGroup(&window, "Gender:", 8, 8, 145, 89);
    group->SetItems({"Male", "Female"});
    QFont large = group->font();
    large.setPixelSize(30);
    group->setFont(large);  // as a window's first show fits it
    const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->y(), QFontMetrics(large).height());
}

}  // namespace
