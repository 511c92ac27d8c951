#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/fonts.h"

namespace {

using platform::DialogScript;

void Press(QWidget* target, int qt_key, const QString& text = QString(),
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, qt_key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

void Type(QWidget* target, const std::string& letters) {
    for (char c : letters) {
        Press(target, Qt::Key_A + (std::toupper(static_cast<unsigned char>(c)) - 'A'),
              QString(QChar(c)));
    }
}

// A window that counts what its handlers saw.
class TestForm : public platform::Form {
public:
    TestForm() : Form("Test", 200, 100) {}
    int shows = 0, hides = 0, closes = 0;
    bool closing_during_close = false;
    std::vector<int> keys_down;
    std::string keys_typed;
    int swallow_key = -1;
    char swallow_char = 0;

protected:
    void FormShow() override { ++shows; }
    void FormHide() override { ++hides; }
    void FormClose() override {
        ++closes;
        closing_during_close = platform::ProgramClosing();
    }
    void FormKeyDown(int& key, platform::Shift) override {
        keys_down.push_back(key);
        if (key == swallow_key) key = 0;
    }
    void FormKeyPress(char& key) override {
        keys_typed += key;
        if (key == swallow_char) key = 0;
    }
};

// --- Form -------------------------------------------------------------------------

TEST(Form, IsCreatedHiddenWithItsClientSizeAndCaption) {
    TestForm form;
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.size(), QSize(200, 100));
    EXPECT_EQ(form.Caption(), "Test");
    EXPECT_EQ(form.shows, 0);
}

TEST(Form, ShowHideAndCloseRunTheirHandlers) {
    TestForm form;
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.shows, 1);
    form.Hide();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.hides, 1);
    form.Show();
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.closes, 1);
    EXPECT_FALSE(platform::ProgramClosing());  // not the main window
}

TEST(Form, ClosingTheMainWindowEndsTheProgramAfterItsHandler) {
    TestForm main;
    platform::SetMainWindow(&main);
    main.Show();
    main.Close();
    EXPECT_EQ(main.closes, 1);
    EXPECT_FALSE(main.closing_during_close);
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST(Form, ClosingAHiddenMainWindowEndsTheProgramToo) {
    TestForm main, other;
    platform::SetMainWindow(&main);
    main.Show();
    main.Hide();
    other.Show();
    main.Close();
    EXPECT_EQ(main.closes, 1);
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST(Form, ClosingTheMainWindowEndsTheRunLoop) {
    TestForm main;
    platform::SetMainWindow(&main);
    QTimer::singleShot(10, [&] { main.Close(); });
    EXPECT_EQ(platform::Run(), 0);
    EXPECT_EQ(main.shows, 1);
    EXPECT_EQ(main.closes, 1);
}

TEST(Form, DisablingAWindowDisablesItsControls) {
    TestForm form;
    platform::Button button(&form, "OK", 8, 8, 75, 25);
    form.SetEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    form.SetEnabled(true);
    EXPECT_TRUE(button.isEnabled());
}

TEST(Form, ColourFillsTheBackground) {
    platform::Form form("C", 10, 10, platform::BorderStyle::DialogNoSysMenu, QColor(86, 52, 18));
    EXPECT_TRUE(form.autoFillBackground());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(86, 52, 18));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(Form, KeysReachItsHandlersWhenItHasNoFocusedControl) {
    TestForm form;
    Press(&form, Qt::Key_Left);
    Press(&form, Qt::Key_A, "a");
    EXPECT_EQ(form.keys_down, (std::vector<int>{37, 65}));
    EXPECT_EQ(form.keys_typed, "a");
}

TEST(Form, KeyPreviewSeesKeysBeforeTheControlAndMayKeepThem) {
    TestForm form;
    form.SetKeyPreview(true);
    platform::Edit edit(&form, 0, 0, 100, 20);
    form.swallow_char = 'b';
    Type(&edit, "abc");
    EXPECT_EQ(form.keys_typed, "abc");
    EXPECT_EQ(form.keys_down, (std::vector<int>{65, 66, 67}));
    EXPECT_EQ(edit.Text(), "ac");
}

TEST(Form, KeyPreviewSeesAKeyOnceWhenTheControlHandsItOn) {
    TestForm form;
    form.SetKeyPreview(true);
    platform::Edit edit(&form, 0, 0, 100, 20);
    Press(&edit, Qt::Key_F5);  // the edit ignores it; it goes on to the window
    Press(&edit, Qt::Key_F5);
    EXPECT_EQ(form.keys_down, (std::vector<int>{116, 116}));
}

TEST(Form, EnterPressesTheDefaultButton) {
    TestForm form;
    platform::Edit edit(&form, 0, 0, 100, 20);
    platform::Button ok(&form, "OK", 0, 30, 75, 25);
    int clicks = 0;
    ok.OnClick = [&] { ++clicks; };
    form.Show();
    Press(&edit, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 0);  // no default button yet
    ok.SetDefault(true);
    Press(&edit, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 1);
}

// --- Check box, radio group ----------------------------------------------------

TEST(CheckBox, ProgrammaticChangeRaisesItsClick) {
    TestForm form;
    platform::CheckBox box(&form, "Passable", 0, 0, 100, 20);
    std::vector<bool> seen;
    box.OnClick = [&] { seen.push_back(box.Checked()); };
    box.SetChecked(true);
    box.SetChecked(true);  // no change, no click
    box.SetChecked(false);
    box.click();  // as a person clicks
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(CheckBox, AnErrorInAProgrammaticClickReachesTheCaller) {
    TestForm form;
    platform::CheckBox box(&form, "Gold", 0, 0, 100, 20);
    box.OnClick = [] { throw std::runtime_error("bad"); };
    EXPECT_THROW(box.SetChecked(true), std::runtime_error);
    DialogScript script;
    box.click();  // a person's click: the guard shows the box
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
}

TEST(RadioGroup, ItemIndexAndClicks) {
    TestForm form;
    platform::RadioGroup gender(&form, "Gender:", 0, 0, 145, 89);
    gender.SetItems({"Male", "Female"});
    int clicks = 0;
    gender.OnClick = [&] { ++clicks; };
    EXPECT_EQ(gender.ItemIndex(), -1);
    gender.SetItemIndex(0);
    EXPECT_EQ(gender.ItemIndex(), 0);
    gender.SetItemIndex(0);
    EXPECT_EQ(clicks, 1);
    gender.SetItemIndex(1);
    EXPECT_EQ(gender.ItemIndex(), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(gender.Items(), (std::vector<std::string>{"Male", "Female"}));
}

// --- Edit -----------------------------------------------------------------------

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

// --- Label ----------------------------------------------------------------------

TEST(Label, AFixedWidthLabelKeepsItsWidthAndWholeText) {
    TestForm form;
    const std::string text = "A caption far wider than its label";
    platform::Label label(&form, text, 0, 0, 40, 13);
    EXPECT_EQ(label.width(), 40);
    EXPECT_EQ(label.Caption(), text);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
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
    QApplication::sendEvent(&label, &press);
    QApplication::sendEvent(&label, &release);
    EXPECT_EQ(clicks, 1);
}

// --- List box, grid, memo ----------------------------------------------------------

TEST(ListBox, SortedListsIgnoreCase) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetSorted(true);
    list.SetItems({"male3", "Male1", "female", "male2"});
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"female", "Male1", "male2", "male3"}));
    EXPECT_THROW(list.Item(4), platform::ListIndexError);
    EXPECT_THROW(list.Item(-1), platform::ListIndexError);
}

TEST(ListBox, SelectionClicksAndKeys) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    int clicks = 0;
    std::vector<int> keys;
    list.OnClick = [&] { ++clicks; };
    list.OnKeyDown = [&](int& key, platform::Shift) {
        keys.push_back(key);
        if (key == platform::vk::Return) key = 0;
    };
    list.SetItemIndex(0);
    EXPECT_EQ(clicks, 0);  // the program's choice is no click
    Press(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    Press(&list, Qt::Key_Return, "\r");
    EXPECT_EQ(keys, (std::vector<int>{40, 13}));
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(StringGrid, CellsWithAFixedHeadingRow) {
    TestForm form;
    platform::StringGrid grid(&form, 0, 0, 688, 409);
    grid.SetColCount(5);
    grid.SetFixedRows(1);
    grid.SetRowCount(1);
    grid.SetCell(0, 0, "Name");
    grid.SetRowCount(3);
    grid.SetCell(0, 2, "Kiv");
    grid.SetCell(9, 9, "ignored");
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 0), "Name");
    EXPECT_EQ(grid.Cell(0, 2), "Kiv");
    EXPECT_EQ(grid.Cell(0, 1), "");
    EXPECT_EQ(grid.Cell(9, 9), "");
}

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
}

// --- Timer, fonts --------------------------------------------------------------------

TEST(Timer, TicksInsideAWaitAndGuardsItsHandler) {
    DialogScript script;
    platform::Timer timer(nullptr, 5);
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 2) throw std::runtime_error("tick");
    };
    platform::WaitUntil([&] { return ticks >= 3; });
    timer.SetEnabled(false);
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"tick."}));
}

TEST(Fonts, EveryWindowsFontMapsToAnInstalledFamily) {
    for (const char* name :
         {"MS Sans Serif", "Terminal", "Century Gothic", "Book Antiqua", "Bookman Old Style",
          "Lucida Calligraphy", "Lucida Handwriting", "Arial", "Courier New", "Times New Roman"}) {
        // The family actually used for the font, not a fallback.
        const QFontInfo used(platform::WindowsFont(name, 16));
        // (It may carry its foundry: "URW Bookman [urw]".)
        EXPECT_TRUE(used.family().startsWith(platform::FamilyFor(name)))
            << name << " -> " << used.family().toStdString();
    }
    EXPECT_EQ(platform::FamilyFor("bookman old style"), "URW Bookman");
    const QFont font = platform::WindowsFont("Book Antiqua", 16, true, true);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(platform::WindowsFontPt("MS Sans Serif", 8).pointSize(), 8);
}

// A stand-in keeps the size asked for unless its lines (ascent and descent)
// are taller than the original's; then it is the largest size that fits.
struct FontLineCase {
    const char* name;
    int pixels;
    bool bold;
    int line;  // the original's line height at that size
};

class FontLine : public ::testing::TestWithParam<FontLineCase> {};

TEST_P(FontLine, FitsTheOriginalsLineAndIsAsLargeAsFits) {
    const FontLineCase& c = GetParam();
    QFont font = platform::WindowsFont(c.name, c.pixels, c.bold);
    ASSERT_LE(font.pixelSize(), c.pixels);
    const QFontMetrics metrics(font);
    EXPECT_LE(metrics.ascent() + metrics.descent(), c.line) << font.pixelSize() << " px";
    if (font.pixelSize() < c.pixels) {
        font.setPixelSize(font.pixelSize() + 1);
        const QFontMetrics larger(font);
        EXPECT_GT(larger.ascent() + larger.descent(), c.line) << "could be larger";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Originals, FontLine,
    ::testing::Values(FontLineCase{"Terminal", 13, true, 12},         // the 8 x 12 cell
                      FontLineCase{"Terminal", 8, false, 8},          // the 8 x 8 cell
                      FontLineCase{"MS Sans Serif", 11, false, 13},   // 8 point
                      FontLineCase{"Book Antiqua", 16, true, 19},     // two lines in 40
                      FontLineCase{"Century Gothic", 11, false, 14},  // statistics panel
                      FontLineCase{"Lucida Calligraphy", 16, false, 21}),
    [](const ::testing::TestParamInfo<FontLineCase>& info) {
        std::string name = std::string(info.param.name) + std::to_string(info.param.pixels);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

}  // namespace
