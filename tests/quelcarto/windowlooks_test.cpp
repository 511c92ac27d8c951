// What a person sees of the map editor's windows before touching anything:
// every text whole, none under another control.
#include <gtest/gtest.h>

#include <ostream>

#include "common/label_fit.h"
#include "quelcarto/copydata.h"
#include "quelcarto/joinmap.h"
#include "quelcarto/mapwindow.h"
#include "quelcarto/startupscript.h"
#include "tests/quelcarto/editor_fixture.h"

namespace {

// Opens no window; it takes the forms the fixture has made and measures their texts as laid out.
// One table row per window feeds one test, which polishes the widgets and then asks two helpers
// for cut labels and unreadable texts.
struct WindowCase {
    const char* name;
    // A function and not a pointer, since the table is built before the fixture creates the forms.
    platform::Form* (*window)();
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

const WindowCase kWindows[] = {
    {"Form1", []() -> platform::Form* { return quelcarto::Form1; }},
    {"editor2frm", []() -> platform::Form* { return quelcarto::editor2frm; }},
    {"copydata", []() -> platform::Form* { return quelcarto::copydata; }},
    {"joinmap", []() -> platform::Form* { return quelcarto::joinmap; }},
};

class EveryWindow : public quel::test::EditorTest,
                    public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EveryWindow, NoTextIsCutOrCovered) {
    platform::Form* window = GetParam().window();
    ASSERT_NE(window, nullptr);
    // Qt settles style and font on polishing, normally at the first showing; measuring earlier
    // could use the wrong font.
    window->ensurePolished();
    for (QWidget* child : window->findChildren<QWidget*>()) child->ensurePolished();
    EXPECT_TRUE(quel::test::LabelsCuttingTheirText(*window).empty())
        << ::testing::PrintToString(quel::test::LabelsCuttingTheirText(*window));
    const std::vector<std::string> unreadable = quel::test::UnreadableTexts(*window);
    EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
}

INSTANTIATE_TEST_SUITE_P(MapEditor, EveryWindow, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             // Becomes part of the test name, so it may hold only letters, digits
                             // and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
