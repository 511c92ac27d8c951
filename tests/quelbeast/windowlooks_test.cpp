// What a person sees of the monster editor before touching anything: every
// text whole, none under another control.
#include <gtest/gtest.h>

#include "common/label_fit.h"
#include "editor_fixture.h"

namespace {

using quel::test::EditorTest;

TEST_F(EditorTest, NoTextIsCutOrCovered) {
    quelbeast::CreateMonsterWindow();
    QWidget& w = *quelbeast::monedfrm;
    w.ensurePolished();
    for (QWidget* child : w.findChildren<QWidget*>()) child->ensurePolished();
    EXPECT_TRUE(quel::test::LabelsCuttingTheirText(w).empty())
        << ::testing::PrintToString(quel::test::LabelsCuttingTheirText(w));
    const std::vector<std::string> unreadable = quel::test::UnreadableTexts(w);
    EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
}

}  // namespace
