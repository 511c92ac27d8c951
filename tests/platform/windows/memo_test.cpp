#include <gtest/gtest.h>

#include <QScrollBar>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/windows/controls.h"
#include "platform/windows/dialogs.h"
#include "tests/common/control_events.h"

namespace {

using platform::DialogScript;
using quel::test::Press;
using quel::test::TestForm;
using quel::test::Type;

TEST(Memo, LinesRoundTripWithoutWrapping) {
    TestForm form;
    platform::Memo memo(&form, 0, 0, 50, 50);
    const std::vector<std::string> lines = {"IF GOLD > 10", "", "a long line that wraps on screen"};
    memo.SetLines(lines);
    EXPECT_EQ(memo.Lines(), lines);
    memo.Clear();
    EXPECT_TRUE(memo.Lines().empty());
    memo.AddLine("one");
    memo.AddLine("two");
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\n");
    memo.SetLines({"", ""});
    EXPECT_EQ(memo.LineCount(), 2);
}

// The lines of a memo are its lines of text: a final line break ends the last
// line and starts no empty one.
TEST(Memo, TypedLinesEndingWithEnterHaveNoEmptyLastLine) {
    TestForm form;
    platform::Memo memo(&form, 0, 0, 100, 50);
    memo.setFocus();
    Type(&memo, "a");
    Press(&memo, Qt::Key_Return, "\r");
    Type(&memo, "b");
    Press(&memo, Qt::Key_Return, "\r");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(memo.LineCount(), 2);
    Press(&memo, Qt::Key_Return, "\r");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b", ""}));
    memo.SetText("x\r\ny");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"x", "y"}));
}

TEST(Memo, LineAccessAndChanges) {
    DialogScript script;
    TestForm form;
    platform::Memo memo(&form, 0, 0, 100, 50);
    int changes = 0;
    memo.OnChange = [&] { ++changes; };
    memo.SetLines({"GIVE GOLD 5", "END"});
    EXPECT_EQ(changes, 1);
    memo.SetLines({"GIVE GOLD 5", "END"});  // no change, no event
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo.LineCount(), 2);
    EXPECT_EQ(memo.Line(1), "END");
    EXPECT_THROW(memo.Line(2), platform::ListIndexError);
    EXPECT_THROW(memo.Line(-1), platform::ListIndexError);
    memo.SetLine(0, "TAKE GOLD 5");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"TAKE GOLD 5", "END"}));
    EXPECT_THROW(memo.SetLine(2, "x"), platform::ListIndexError);
    memo.AddLine("X");
    memo.Clear();
    memo.Clear();
    EXPECT_EQ(changes, 4);
    // Typed changes run guarded; the program's own reach the caller.
    memo.OnChange = [] { throw std::runtime_error("bad"); };
    EXPECT_THROW(memo.AddLine("y"), std::runtime_error);
    memo.setFocus();
    Type(&memo, "z");
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
}

// Lines added one by one give exactly the text that setting them all at once
// gives, from each state a text can be in; the reader still sees its top.
TEST(Memo, AddedLinesGiveTheTextSetWhole) {
    struct Case {
        const char* name;
        const char* start;  // typed or set before the lines are added
        std::vector<std::string> before;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"ends with a break", "first\r\n", {"first"}},
        {"last line open", "first\r\nsecond", {"first", "second"}},
        {"only a break", "\r\n", {""}},
    };
    std::vector<std::string> added;
    for (int i = 0; i < 3000; ++i) added.push_back(i % 7 == 0 ? "" : "line " + std::to_string(i));
    // Added one by one, and all in one step.
    for (const bool together : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (together ? ", together" : ", one by one"));
            TestForm form;
            platform::Memo memo(&form, 0, 0, 100, 50);
            platform::Memo whole(&form, 0, 0, 100, 50);
            form.show();
            memo.SetText(c.start);
            int changes = 0;
            memo.OnChange = [&] { ++changes; };
            if (together) {
                memo.AddLines(added);
            } else {
                for (const std::string& line : added) memo.AddLine(line);
            }
            std::vector<std::string> expected = c.before;
            expected.insert(expected.end(), added.begin(), added.end());
            whole.SetLines(expected);
            EXPECT_EQ(memo.Lines(), expected);
            EXPECT_EQ(memo.toPlainText(), whole.toPlainText());
            EXPECT_EQ(changes, together ? 1 : static_cast<int>(added.size()));
            EXPECT_EQ(memo.textCursor().position(), 0);
            EXPECT_EQ(memo.verticalScrollBar()->value(), 0);
            EXPECT_FALSE(memo.document()->isUndoAvailable());
            // Nothing to add is no change.
            memo.AddLines({});
            EXPECT_EQ(changes, together ? 1 : static_cast<int>(added.size()));
        }
    }
}

}  // namespace
