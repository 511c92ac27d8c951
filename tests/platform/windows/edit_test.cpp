#include <gtest/gtest.h>

#include <QFontMetrics>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/windows/controls.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "tests/common/control_events.h"

namespace {

using platform::DialogScript;
using quel::test::Press;
using quel::test::TestForm;
using quel::test::Type;

TEST(Edit, PasswordMaskIsThePerMilleSign) {
    TestForm form;
    platform::Edit pass(&form, 0, 0, 100, 20);
    pass.SetPasswordChar('\x89');
    pass.SetText("secret");
    EXPECT_EQ(pass.Text(), "secret");
    EXPECT_EQ(pass.displayText(), QString(6, QChar(0x2030)));
    pass.SetPasswordChar(0);
    EXPECT_EQ(pass.displayText(), "secret");
}

TEST(Edit, LengthLimitStopsTyping) {
    TestForm form;
    platform::Edit login(&form, 0, 0, 100, 20);
    login.SetMaxLength(12);
    Type(&login, "abcdefghijklmnop");
    EXPECT_EQ(login.Text(), "abcdefghijkl");
    login.SetMaxLength(0);  // no limit
    Type(&login, "mnop");
    EXPECT_EQ(login.Text(), "abcdefghijklmnop");
}

TEST(Edit, KeyPressSeesTypedCharactersAndMayDropOrChangeThem) {
    TestForm form;
    platform::Edit edit(&form, 0, 0, 100, 20);
    std::string seen;
    edit.OnKeyPress = [&](char& key) {
        seen += key;
        if (key == 'x') key = 0;
        if (key == 'a') key = 'A';
    };
    Type(&edit, "axb");
    Press(&edit, Qt::Key_Return, "\r");
    EXPECT_EQ(seen, "axb\r");
    EXPECT_EQ(edit.Text(), "Ab");
}

// Like the check box: a change of the text by the program runs OnChange
// directly, so its error reaches the caller; a typed change runs it guarded.
TEST(Edit, ChangesRunOnChangeProgrammaticErrorsReachTheCaller) {
    DialogScript script;
    TestForm form;
    platform::Edit edit(&form, 0, 0, 100, 20);
    std::vector<std::string> seen;
    edit.OnChange = [&] { seen.push_back(edit.Text()); };
    edit.SetText("abc");
    edit.SetText("abc");  // no change, no event
    Type(&edit, "d");
    EXPECT_EQ(seen, (std::vector<std::string>{"abc", "abcd"}));
    edit.OnChange = [] { throw std::runtime_error("bad"); };
    EXPECT_THROW(edit.SetText("x"), std::runtime_error);
    EXPECT_EQ(edit.Text(), "x");
    EXPECT_TRUE(script.Errors().empty());
    Type(&edit, "y");
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
}

TEST(Edit, TextKeepsWindows1252Bytes) {
    TestForm form;
    platform::Edit edit(&form, 0, 0, 100, 20);
    edit.SetText("caf\xe9 \x80");
    EXPECT_EQ(edit.text(), QString::fromUtf8("café €"));
    EXPECT_EQ(edit.Text(), "caf\xe9 \x80");
}

// A caption that sizes itself does so again for a font set after it, and a
// caption on the left of its box follows it, its middle level with the box's.
TEST(LabeledEdit, CaptionOnTheLeftFollowsItsFont) {
    TestForm form;
    form.show();
    platform::LabeledEdit edit(&form, "To:", 60, 40, 100, 29);
    edit.show();
    edit.SetLabelPosition(platform::LabeledEdit::LabelPosition::Left);
    platform::Label& label = edit.EditLabel();
    label.setFont(platform::WindowsFont("Lucida Calligraphy", 24));
    const QFontMetrics metrics(label.font());
    EXPECT_GE(label.height(), metrics.ascent() + metrics.descent());
    EXPECT_GE(label.width(), metrics.horizontalAdvance("To:"));
    EXPECT_LT(label.geometry().right(), edit.x());
    EXPECT_NEAR(label.geometry().center().y(), edit.geometry().center().y(), 1);
    edit.move(80, 100);
    EXPECT_LT(label.geometry().right(), 80);
    EXPECT_NEAR(label.geometry().center().y(), edit.geometry().center().y(), 1);
}

// The caption label belongs to the window like every other control: the
// window frees both whatever order raise() and lower() gave its children.
TEST(LabeledEdit, TheWindowFreesItAndItsLabelInAnyOrder) {
    for (int order = 0; order < 3; ++order) {
        auto* form = new TestForm;
        auto* edit = new platform::LabeledEdit(form, "Name:", 10, 30, 100, 21);
        EXPECT_EQ(edit->EditLabel().Caption(), "Name:");
        EXPECT_EQ(edit->EditLabel().parentWidget(), form);
        if (order == 1) edit->raise();
        if (order == 2) edit->EditLabel().lower();
        delete form;
    }
    TestForm form;
    auto* edit = new platform::LabeledEdit(&form, "Alone", 10, 30, 100, 21);
    delete edit;  // its label goes with it
    EXPECT_TRUE(form.findChildren<platform::Label*>().isEmpty());
}

}  // namespace
