// What a person sees of the object editor before touching anything: every
// text whole, none under another control.
#include <gtest/gtest.h>

#include "common/label_fit.h"
#include "tests/quelforge/editor_fixture.h"

namespace {

using quel::test::EditorTest;

TEST_F(EditorTest, NoTextIsCutOrCovered) {
    F().ensurePolished();
    for (QWidget* child : F().findChildren<QWidget*>()) child->ensurePolished();
    EXPECT_TRUE(quel::test::LabelsCuttingTheirText(F()).empty())
        << ::testing::PrintToString(quel::test::LabelsCuttingTheirText(F()));
    const std::vector<std::string> unreadable = quel::test::UnreadableTexts(F());
    EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
}

}  // namespace
