/*
 * Drives the platform layer's windows and controls as a person or a program would, and checks the
 * texts, choices, pixels and handler calls that result. Small helpers send made-up Qt events
 * straight to a widget, and recording windows note what reached their handlers. One distinction
 * runs through the cases: a handler's error goes back to the caller when the program made the
 * change, but is caught and collected by a DialogScript when a person did. Cases with a main
 * window need the program's state reset beforehand, because closing it marks the program as
 * ending.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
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
#include "tests/common/listbox_person.h"

namespace {

using platform::DialogScript;

// The event is handled before `sendEvent` returns, and goes to `target` whether or not it has the
// focus. `text` is what the key types; without it the key is a key press and no character. No
// release is sent.
void Press(QWidget* target, int qt_key, const QString& text = QString(),
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, qt_key, modifiers, text);
    QApplication::sendEvent(target, &event);
}

// Takes letters only, since the key code is counted from A. For 'b' the key is B and the text "b";
// the text alone carries the case. The cast is needed because `toupper` does not accept negative
// values.
void Type(QWidget* target, const std::string& letters) {
    for (char c : letters) {
        Press(target, Qt::Key_A + (std::toupper(static_cast<unsigned char>(c)) - 'A'),
              QString(QChar(c)));
    }
}

// `button` is the one that caused the event and `held` those still down after it. A release
// therefore names its button but not as held, and a move has no button of its own.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

void Click(QWidget* target, QPoint at) {
    Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// A window that counts what its handlers saw.
class TestForm : public platform::Form {
public:
    TestForm() : Form("Test", 200, 100) {}
    int shows = 0, hides = 0, closes = 0;
    bool closing_during_close = false;
    std::vector<int> keys_down;
    std::string keys_typed;
    // The starting values swallow nothing: no key has code -1, and setting a character that is
    // already 0 to 0 changes nothing.
    int swallow_key = -1;
    char swallow_char = 0;

protected:
    void FormShow() override { ++shows; }
    void FormHide() override { ++hides; }
    void FormClose() override {
        ++closes;
        // Noted inside the handler because the answer may differ once Close has returned.
        closing_during_close = platform::ProgramClosing();
    }
    void FormKeyDown(int& key, platform::Shift) override {
        keys_down.push_back(key);
        // Recorded first, swallowed afterwards, so the lists show what arrived and not what was
        // let through. Setting the key to 0 keeps it from the control.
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

// Showing a window says nothing on the standard error: a window system with
// no stacking order (the offscreen one here) is not asked to raise it.
std::vector<std::string>* heard = nullptr;

// Qt takes a plain function as its message handler, which can carry no data of its own, so the
// list is reached through the global pointer.
void Hear(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (heard) heard->push_back(text.toStdString());
}

TEST(Form, ShowingItWarnsOfNothing) {
    std::vector<std::string> messages;
    heard = &messages;
    // Installed before the window is created and put back after the inner block has destroyed it,
    // so warnings from creation and destruction are caught too. The pointer is cleared because the
    // list it points to is local.
    const QtMessageHandler before = qInstallMessageHandler(Hear);
    {
        TestForm form;
        form.Show();
        form.Hide();
        form.Show();
        EXPECT_TRUE(form.Visible());
    }
    qInstallMessageHandler(before);
    heard = nullptr;
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// Inside FormClose the program does not yet count as closing; after Close returns it does. A close
// handler that asks ProgramClosing gets false.
TEST(Form, ClosingTheMainWindowEndsTheProgramAfterItsHandler) {
    TestForm main;
    platform::SetMainWindow(&main);
    main.Show();
    main.Close();
    EXPECT_EQ(main.closes, 1);
    EXPECT_FALSE(main.closing_during_close);
    EXPECT_TRUE(platform::ProgramClosing());
}

// Another window is still visible here, so the end cannot come from Qt's rule of quitting when the
// last visible window closes. It has to follow from closing the main window itself.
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
    // Set before Run so that it fires inside the loop. The test never shows the window, and the
    // count of one show below comes from Run.
    QTimer::singleShot(10, &main, [&] { main.Close(); });
    EXPECT_EQ(platform::Run(), 0);
    EXPECT_EQ(main.shows, 1);
    EXPECT_EQ(main.closes, 1);
}

// The program ends with its main window; the other windows are not closed
// first, so their close handlers do not run at the end.
TEST(Form, ClosingTheMainWindowRunsNoOtherWindowsClose) {
    TestForm main, tool;
    platform::SetMainWindow(&main);
    tool.Show();
    QTimer::singleShot(10, &main, [&] { main.Close(); });
    EXPECT_EQ(platform::Run(), 0);
    EXPECT_EQ(main.closes, 1);
    EXPECT_EQ(tool.closes, 0);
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
    // This border style must leave out the close button.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(Form, KeysReachItsHandlersWhenItHasNoFocusedControl) {
    TestForm form;
    // An arrow key carries no text, so it appears among the key codes and not among the typed
    // characters. The codes are Windows ones: 37 for Left and 65 for A, whatever the case.
    Press(&form, Qt::Key_Left);
    Press(&form, Qt::Key_A, "a");
    EXPECT_EQ(form.keys_down, (std::vector<int>{37, 65}));
    EXPECT_EQ(form.keys_typed, "a");
}

TEST(Form, KeyPreviewSeesKeysBeforeTheControlAndMayKeepThem) {
    TestForm form;
    form.SetKeyPreview(true);
    platform::Edit edit(&form, 0, 0, 100, 20);
    // The form notes all three letters, but the b is set to 0 before the edit gets it. The key
    // codes stay complete because swallowing a character does not touch the key press before it.
    form.swallow_char = 'b';
    Type(&edit, "abc");
    EXPECT_EQ(form.keys_typed, "abc");
    EXPECT_EQ(form.keys_down, (std::vector<int>{65, 66, 67}));
    EXPECT_EQ(edit.Text(), "ac");
}

TEST(Form, KeyPreviewSeesAKeyOnceWhenTheControlHandsItOn) {
    TestForm form;
    form.SetKeyPreview(true);
    // The plain panel between edit and form gives the ignored key a way up through the parents.
    // The form sees it first by preview and could count it again when it arrives there; two
    // presses must give two entries, not four.
    QWidget panel(&form);
    platform::Edit edit(&panel, 0, 0, 100, 20);
    form.Show();
    edit.setFocus();
    Press(&edit, Qt::Key_F5);  // the edit ignores it; it goes on to the panel and window
    Press(&edit, Qt::Key_F5);
    EXPECT_EQ(form.keys_down, (std::vector<int>{116, 116}));
}

// A key handler that waits lets other keys through meanwhile; a character
// that the window changes still goes to the control that got its key.
class WaitingForm : public platform::Form {
public:
    // The edits are members with the form as parent. They are destroyed before the Form part, and
    // leave their parent's list then, so the form does not delete them a second time.
    WaitingForm() : Form("Wait", 200, 100) { SetKeyPreview(true); }
    platform::Edit first{this, 0, 0, 100, 20};
    platform::Edit second{this, 0, 30, 100, 20};

protected:
    void FormKeyDown(int& key, platform::Shift) override {
        // Returning for other keys matters: the posted X comes through this same handler during
        // the wait and would otherwise start another one.
        if (key != platform::vk::LetterA) return;
        // Posted and not sent, so that it is delivered by the wait below. Qt owns a posted event
        // and deletes it, which is why it is created with new.
        QCoreApplication::postEvent(
            &second, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        platform::WaitUntil([&] { return !second.Text().empty(); });
    }
    void FormKeyPress(char& key) override {
        if (key == 'a') key = 'A';
    }
};

// While the A is still being handled, the X runs its whole course to `second`. A form that
// remembered only the latest target would then put the changed "A" there; it has to arrive in
// `first`.
TEST(Form, KeyPreviewSendsAChangedCharacterToItsOwnControlAfterAWait) {
    WaitingForm form;
    form.Show();
    form.first.setFocus();
    Press(&form.first, Qt::Key_A, "a");
    EXPECT_EQ(form.first.Text(), "A");
    EXPECT_EQ(form.second.Text(), "x");
}

// A window that paints on its canvas and records the mouse.
class PaintForm : public platform::Form {
public:
    PaintForm() : Form("Map", 120, 90) {}
    int paints = 0;
    std::vector<std::string> mouse;

protected:
    void FormPaint() override {
        ++paints;
        QPainter painter(&Canvas());
        painter.fillRect(0, 0, 30, 30, Qt::red);
        // A change noted while painting must not ask for another paint, or the window would go on
        // repainting itself.
        CanvasChanged();  // harmless inside FormPaint: no second repaint
    }
    void FormMouseDown(platform::MouseButton button, platform::Shift shift, int x, int y) override {
        Record("down", button == platform::MouseButton::Right ? "right" : "left", shift, x, y);
    }
    void FormMouseUp(platform::MouseButton button, platform::Shift shift, int x, int y) override {
        Record("up", button == platform::MouseButton::Right ? "right" : "left", shift, x, y);
    }
    void FormMouseMove(platform::Shift shift, int x, int y) override {
        Record("move", "", shift, x, y);
    }

private:
    // Joins the parts with spaces, so a move, which has no button name, shows two: "move  3,4".
    // "held" stands for the left button alone, so a right press is recorded without it.
    void Record(const char* what, const char* button, platform::Shift shift, int x, int y) {
        mouse.push_back(std::string(what) + " " + button + (shift.shift ? " shift" : "") +
                        (shift.left ? " held" : "") + " " + std::to_string(x) + "," +
                        std::to_string(y));
    }
};

TEST(Form, PaintDrawsOnTheCanvasThatTheWindowShows) {
    PaintForm form;
    platform::Button button(&form, "OK", 60, 60, 50, 20);
    // Grabbing makes the hidden window paint itself. How many paints that takes is up to Qt, hence
    // "at least one" below.
    const QImage shown = form.grab().toImage();
    EXPECT_GE(form.paints, 1);
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(40, 40), form.Color());  // the rest keeps the window colour
    // Drawing outside FormPaint stays until drawn over.
    QPainter(&form.Canvas()).fillRect(40, 40, 10, 10, Qt::blue);
    // The blue square at 40 to 49 lies outside the red one at 0 to 29, so it survives even if
    // FormPaint runs again for the next grab.
    form.CanvasChanged();
    EXPECT_EQ(form.grab().toImage().pixelColor(45, 45), QColor(Qt::blue));
}

TEST(Form, MouseReachesItsHandlersWithButtonShiftAndPosition) {
    PaintForm form;
    Mouse(&form, QEvent::MouseMove, QPoint(3, 4), Qt::NoButton, Qt::NoButton);
    Mouse(&form, QEvent::MouseButtonPress, QPoint(31, 62), Qt::RightButton, Qt::RightButton,
          Qt::ShiftModifier);
    Mouse(&form, QEvent::MouseButtonRelease, QPoint(31, 62), Qt::RightButton, Qt::NoButton);
    Mouse(&form, QEvent::MouseButtonPress, QPoint(10, 11), Qt::LeftButton, Qt::LeftButton);
    Mouse(&form, QEvent::MouseMove, QPoint(12, 13), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form.mouse,
              (std::vector<std::string>{"move  3,4", "down right shift 31,62", "up right 31,62",
                                        "down left held 10,11", "move  held 12,13"}));
}

TEST(Form, EnterPressesTheDefaultButton) {
    TestForm form;
    platform::Edit edit(&form, 0, 0, 100, 20);
    platform::Button ok(&form, "OK", 0, 30, 75, 25);
    int clicks = 0;
    ok.OnClick = [&] { ++clicks; };
    form.Show();
    // The key goes to the edit, not to the button, so a click can come about only through the
    // window. The same key is sent before and after the button becomes the default, and the second
    // press alone counts.
    Press(&edit, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 0);  // no default button yet
    ok.SetDefault(true);
    Press(&edit, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 1);
}

// --- Check box, radio group ----------------------------------------------------

TEST(ProgressBar, MovesWithItsTextHiddenAndShowsItOnlyWhenAsked) {
    platform::ProgressBar bar(nullptr, 0, 0, 100, 17);
    bar.SetMin(1);
    bar.SetMax(321);
    // Covers both ends of the range. It starts at 1 and has 320 steps, so position 161 is 160 of
    // 320, the 50% expected once the text is shown.
    for (int at : {1, 17, 161, 321}) {
        bar.SetPosition(at);
        EXPECT_EQ(bar.Position(), at);
        EXPECT_EQ(bar.text(), QString());
    }
    bar.SetPosition(161);
    bar.setTextVisible(true);
    EXPECT_EQ(bar.text(), QString("50%"));
}

TEST(CheckBox, ProgrammaticChangeRaisesItsClick) {
    TestForm form;
    platform::CheckBox box(&form, "Passable", 0, 0, 100, 20);
    std::vector<bool> seen;
    // Reads the state inside the handler, so it must have changed before the handler runs. The
    // four calls give three entries: on, nothing for the repeat, off, and on again by the person's
    // click.
    box.OnClick = [&] { seen.push_back(box.Checked()); };
    box.SetChecked(true);
    box.SetChecked(true);  // no change, no click
    box.SetChecked(false);
    box.click();  // as a person clicks
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(CheckBox, SetWithoutClickRaisesNothing) {
    TestForm form;
    platform::CheckBox box(&form, "Visible", 0, 0, 100, 20);
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    // The box changes in both directions while the handler stays silent, unlike with SetChecked.
    box.SetCheckedWithoutClick(true);
    EXPECT_TRUE(box.Checked());
    box.SetCheckedWithoutClick(false);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 0);
}

TEST(CheckBox, AnErrorInAProgrammaticClickReachesTheCaller) {
    TestForm form;
    platform::CheckBox box(&form, "Gold", 0, 0, 100, 20);
    box.OnClick = [] { throw std::runtime_error("bad"); };
    // The same handler fails twice, by two routes. Here the exception passes through SetChecked to
    // the caller; the click below ends in an error box, whose text gets a full stop added.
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
    gender.SetItemIndex(-1);  // none chosen already: no click
    // Beyond the two items: the call is ignored, with no exception and no click. ListBox differs
    // here and throws for a bad index given to its item methods.
    gender.SetItemIndex(5);
    EXPECT_EQ(clicks, 0);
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
    // Byte 0x89 is the per mille sign in Windows-1252, U+2030 in Unicode, so the mask has to go
    // through that code page. It affects the display alone: Text still gives the real password,
    // and 0 removes the mask.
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
    // Sixteen letters are typed and the last four are refused. Below, 0 lifts the limit instead of
    // meaning an empty field, and the same four letters then fit.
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
    // The character comes by reference: 0 drops it and another value replaces it. Return reaches
    // the handler as "\r" although the edit adds no text for it, so a handler can react to Enter
    // here.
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
    // The text is changed before the handler runs and stays changed when the handler fails: the
    // caller gets the exception and the edit holds "x".
    EXPECT_THROW(edit.SetText("x"), std::runtime_error);
    EXPECT_EQ(edit.Text(), "x");
    // The programmatic failure must not have shown an error box as well.
    EXPECT_TRUE(script.Errors().empty());
    Type(&edit, "y");
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
}

TEST(Edit, TextKeepsWindows1252Bytes) {
    TestForm form;
    platform::Edit edit(&form, 0, 0, 100, 20);
    // Bytes 0xE9 and 0x80 are é and € in Windows-1252. Taken as Latin-1, 0x80 would be a control
    // character, so the euro sign tells the two code pages apart.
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
    // Plain text, because Qt's automatic detection would treat a caption that looks like markup as
    // rich text.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // Without a width the label takes the one its text needs.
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
    // In byte order the capital M would put Male1 before female. Ignoring case it belongs between
    // female and male2. Four items make 0 to 3 the valid indexes.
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
        // The handler sees the key before the list does and may keep it by setting it to 0.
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

TEST(ListBox, InsertDeleteSetItemAndIndexOf) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    list.SetItems({"Orc", "Bat"});
    // Bat is chosen at index 1, and inserting before it moves it to 2, so the choice follows the
    // item and not the number. An index equal to the count appends, as Insert(3) does with three
    // items; one beyond the count is refused.
    list.SetItemIndex(1);
    list.Insert(0, "Rat");
    list.Insert(3, "Imp");
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Rat", "Orc", "Bat", "Imp"}));
    EXPECT_EQ(list.Item(list.ItemIndex()), "Bat");  // the chosen item stays chosen
    EXPECT_THROW(list.Insert(5, "x"), platform::ListIndexError);
    EXPECT_THROW(list.Insert(-1, "x"), platform::ListIndexError);

    list.SetItem(1, "Ogre");
    EXPECT_EQ(list.Item(1), "Ogre");
    EXPECT_THROW(list.SetItem(4, "x"), platform::ListIndexError);
    // The case is ignored but the whole text must match, so "Og" does not find Ogre.
    EXPECT_EQ(list.IndexOf("ogre"), 1);
    EXPECT_EQ(list.IndexOf("Og"), -1);
    EXPECT_EQ(list.IndexOf("caf\xc9"), -1);
    list.Add("caf\xe9");
    EXPECT_EQ(list.IndexOf("CAF\xc9"), 4);  // case ignored beyond a to z too

    // Removing Rat shifts Bat from 2 to 1 and keeps it chosen. Removing Bat itself must not pass
    // the choice on to a neighbour.
    list.Delete(0);
    EXPECT_EQ(list.Item(list.ItemIndex()), "Bat");
    list.Delete(list.ItemIndex());
    EXPECT_EQ(list.ItemIndex(), -1);  // deleting the chosen item chooses none
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Ogre", "Imp", "caf\xe9"}));
    EXPECT_THROW(list.Delete(3), platform::ListIndexError);
    EXPECT_EQ(clicks, 0);  // the program's changes are no clicks
}

TEST(ListBox, EveryClickOnAnItemAndDoubleClicksReachTheirHandlers) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    form.Show();
    std::vector<std::string> seen;
    list.OnClick = [&] { seen.push_back("click " + std::to_string(list.ItemIndex())); };
    list.OnDblClick = [&] { seen.push_back("double " + std::to_string(list.ItemIndex())); };
    // A Qt list gets its mouse events through its viewport, and item rectangles are given in the
    // viewport's coordinates.
    QWidget* area = list.viewport();
    const QPoint b = list.visualItemRect(list.item(1)).center();
    Click(area, b);
    Click(area, b);  // the chosen item again: still a click
    // A double-click event on its own, without the press before it, so it adds "double 1" and no
    // further click.
    Mouse(area, QEvent::MouseButtonDblClick, b, Qt::LeftButton, Qt::LeftButton);
    Click(area, QPoint(b.x(), list.visualItemRect(list.item(2)).center().y()));
    Click(area, QPoint(5, 60));  // below the items: no item, no click
    EXPECT_EQ(seen, (std::vector<std::string>{"click 1", "click 1", "double 1", "click 2"}));
}

// Qt makes the first row current when a list without one takes the focus; a
// window manager gives it at start, so a list would choose by itself.
struct FocusCase {
    const char* name;
    Qt::FocusReason reason;
};
void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class ListBoxFocus : public testing::TestWithParam<FocusCase> {};

TEST_P(ListBoxFocus, TakingTheFocusChoosesNothingAndKeepsTheProgramsChoice) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    form.show();
    // The focus events are made by hand, so the reason can be chosen and the case does not depend
    // on a window manager giving the focus.
    QFocusEvent in(QEvent::FocusIn, GetParam().reason);
    QFocusEvent out(QEvent::FocusOut, GetParam().reason);
    QApplication::sendEvent(&list, &in);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(clicks, 0);

    list.SetItemIndex(2);
    QApplication::sendEvent(&list, &out);
    // Losing the focus and taking it again must neither move the program's choice to the first row
    // nor report it as a click.
    QApplication::sendEvent(&list, &in);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Reasons, ListBoxFocus,
                         testing::Values(FocusCase{"WindowActivated", Qt::ActiveWindowFocusReason},
                                         FocusCase{"Tab", Qt::TabFocusReason},
                                         FocusCase{"ShiftTab", Qt::BacktabFocusReason},
                                         FocusCase{"Shortcut", Qt::ShortcutFocusReason},
                                         FocusCase{"PopupClosed", Qt::PopupFocusReason},
                                         FocusCase{"Program", Qt::OtherFocusReason}),
                         [](const auto& info) { return info.param.name; });

// Follows one list through focus, refilling, keys and mouse. The click count stays 0 until the
// arrow key makes it 1 and the click on row 2 makes it 2; the focus coming back adds none.
TEST(ListBox, AFocusedListIsChosenFromOnlyByAPerson) {
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    list.SetItems({"a", "b", "c"});
    const auto clicks = quel::test::CountClicks(list);
    quel::test::GiveListTheFocus(list);
    EXPECT_EQ(list.ItemIndex(), -1);
    // Filled again while it has the focus: still nothing chosen.
    list.SetItems({"d", "e", "f"});
    list.Add("g");
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(*clicks, 0);

    // The first arrow key chooses the first row, as on the original platform.
    quel::test::PressListKey(list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(*clicks, 1);
    quel::test::ClickListRow(list, 2);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(*clicks, 2);
    // The focus leaving and coming back keeps the person's choice.
    quel::test::GiveListTheFocus(list);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(*clicks, 2);
}

TEST(PopupMenu, ARightClickShowsItAndAChoiceRunsItsItemGuarded) {
    DialogScript script;
    TestForm form;
    platform::ListBox list(&form, 0, 0, 121, 65);
    platform::PopupMenu menu(&form);
    int loads = 0;
    QAction* load = menu.AddItem("Load WorldObjects", [&] { ++loads; });
    menu.AddItem("Fails", [] { throw std::runtime_error("bad"); });
    platform::SetPopupMenu(list, &menu);
    form.Show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), list.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(load->text().toStdString(), "Load WorldObjects");
    load->trigger();
    // The failing item goes through the guard: the error lands in the script and does not leave
    // `trigger`.
    menu.actions()[1]->trigger();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
    // Hidden first, so that the check after the second event shows that no menu opened and does
    // not see the first one. A null menu takes the list's menu away.
    menu.hide();
    platform::SetPopupMenu(list, nullptr);
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_FALSE(menu.isVisible());
}

TEST(StringGrid, CellsWithAFixedHeadingRow) {
    TestForm form;
    platform::StringGrid grid(&form, 0, 0, 688, 409);
    grid.SetColCount(5);
    grid.SetFixedRows(1);
    grid.SetRowCount(1);
    grid.SetCell(0, 0, "Name");
    // More rows are added after the heading was filled in, which must keep it. Cells are addressed
    // column first, then row, and a place outside the grid is ignored when set and reads as empty,
    // without an exception.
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
    // So narrow that the third line wraps on screen. Wrapped rows must not come back as lines of
    // their own.
    platform::Memo memo(&form, 0, 0, 50, 50);
    const std::vector<std::string> lines = {"IF GOLD > 10", "", "a long line that wraps on screen"};
    memo.SetLines(lines);
    EXPECT_EQ(memo.Lines(), lines);
    memo.Clear();
    EXPECT_TRUE(memo.Lines().empty());
    memo.AddLine("one");
    memo.AddLine("two");
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\n");
    // Two empty lines are two lines, while a cleared memo has none, so the count cannot be taken
    // from whether there is visible text.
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
    // After "a", Enter, "b", Enter there are two lines. One more Enter ends a third, empty line,
    // which does count: one final break is left out, not all of them.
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
    // Replaces one line in place, which is the second change. With AddLine and the first Clear the
    // count reaches 4; the refused SetLine and the second Clear, on an empty memo, add none.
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
    // Exactly one error: the one from AddLine went to the caller, and the typed z caused this one.
    EXPECT_EQ(script.Errors(), (std::vector<std::string>{"bad."}));
}

// Lines added one by one give exactly the text that setting them all at once
// gives, from each state a text can be in; the reader still sees its top.
TEST(Memo, AddedLinesGiveTheTextSetWhole) {
    struct Case {
        const char* name;
        const char* start;  // typed or set before the lines are added
        // The lines that `start` already amounts to. The added lines must follow them, whether or
        // not the text ended with a break.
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
            // Set up after the starting text, so that its change is not counted.
            int changes = 0;
            memo.OnChange = [&] { ++changes; };
            if (together) {
                memo.AddLines(added);
            } else {
                for (const std::string& line : added) memo.AddLine(line);
            }
            std::vector<std::string> expected = c.before;
            expected.insert(expected.end(), added.begin(), added.end());
            // A second memo gets the whole expected text in one step. Comparing the plain texts
            // also finds a stray or missing break at the end, which Lines would leave out.
            whole.SetLines(expected);
            EXPECT_EQ(memo.Lines(), expected);
            EXPECT_EQ(memo.toPlainText(), whole.toPlainText());
            // Adding together is a single change, while 3,000 separate calls report 3,000.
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

// A caption that sizes itself does so again for a font set after it, and a
// caption on the left of its box follows it, its middle level with the box's.
TEST(LabeledEdit, CaptionOnTheLeftFollowsItsFont) {
    TestForm form;
    form.show();
    platform::LabeledEdit edit(&form, "To:", 60, 40, 100, 29);
    edit.show();
    edit.SetLabelPosition(platform::LabeledEdit::LabelPosition::Left);
    platform::Label& label = edit.EditLabel();
    // Set after the label was placed, so the label has to grow and move left again by itself; with
    // its old size the larger text would be cut off.
    label.setFont(platform::WindowsFont("Lucida Calligraphy", 24));
    const QFontMetrics metrics(label.font());
    EXPECT_GE(label.height(), metrics.ascent() + metrics.descent());
    EXPECT_GE(label.width(), metrics.horizontalAdvance("To:"));
    EXPECT_LT(label.geometry().right(), edit.x());
    // One pixel of tolerance, since the centres of boxes of different heights are rounded to whole
    // pixels.
    EXPECT_NEAR(label.geometry().center().y(), edit.geometry().center().y(), 1);
    edit.move(80, 100);
    EXPECT_LT(label.geometry().right(), 80);
    EXPECT_NEAR(label.geometry().center().y(), edit.geometry().center().y(), 1);
}

// The caption sits on the frame's top line, not above it.
TEST(GroupBox, CaptionSitsOnTheTopLine) {
    TestForm form;
    platform::GroupBox box(&form, "Properties", 10, 10, 150, 80);
    const QRect caption = box.CaptionRect();
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_EQ(caption.top(), 0);
    QImage image(box.size(), QImage::Format_RGB32);
    // Filled with the window's colour first, so any pixel that differs was drawn by the box.
    image.fill(form.Color());
    box.render(&image);
    // The frame's top line runs through the middle of the caption. It is sampled ten pixels to the
    // right of the caption, where the line alone is drawn, and again just inside the caption,
    // where it must be interrupted.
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
        // Checks the top 20 rows over the full width for frame or caption. The hard stop ends at
        // the first wrong pixel instead of reporting thousands.
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(image.pixelColor(x, y), form.Color()) << x << "," << y;
    }
}

// Text boxes keep a frame in the system's colours on a window of their own
// colour: a black box on a black window still shows where it is.
TEST(TextBoxes, KeepAVisibleFrameInAnyColour) {
    TestForm form;
    form.SetColor(Qt::black);
    platform::Edit edit(&form, 0, 0, 100, 21);
    platform::Memo memo(&form, 0, 30, 100, 50);
    platform::Label label(&form, "x", 0, 90);
    // The list is typed as QWidget pointers because the controls have different classes and no
    // common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{&edit, &memo, &label}) {
        platform::SetBackgroundColor(*w, Qt::black);
    }
    for (QWidget* box : std::initializer_list<QWidget*>{&edit, &memo}) {
        // Text boxes take their background from the Base colour. Window has to keep the system's
        // value, since the frame is drawn from it; a label has no such frame and takes the new
        // colour as Window.
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_EQ(box->palette().color(QPalette::Window),
                  QApplication::palette().color(QPalette::Window));
    }
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(Qt::black));
}

// The caption label belongs to the window like every other control: the
// window frees both whatever order raise() and lower() gave its children.
TEST(LabeledEdit, TheWindowFreesItAndItsLabelInAnyOrder) {
    // Qt deletes children in the order of the parent's list, which raise and lower change. The
    // three rounds leave it as created, move the edit to the end and move the label to the front,
    // so each of the two gets to be destroyed first.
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
    // Here the edit goes before its window, and it has to take along the label that belongs to the
    // window.
    delete edit;  // its label goes with it
    EXPECT_TRUE(form.findChildren<platform::Label*>().isEmpty());
}

// --- Timer, fonts --------------------------------------------------------------------

TEST(Timer, TicksInsideAWaitAndGuardsItsHandler) {
    DialogScript script;
    platform::Timer timer(nullptr, 5);
    int ticks = 0;
    timer.OnTimer = [&] {
        // The second tick fails, but the wait needs a third to finish, so an error in the handler
        // must not stop the timer.
        if (++ticks == 2) throw std::runtime_error("tick");
    };
    platform::WaitUntil([&] { return ticks >= 3; });
    // Stopped before the script is read, so no later tick can run the handler again.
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
    // The Windows name is looked up without regard to case.
    EXPECT_EQ(platform::FamilyFor("bookman old style"), "URW Bookman");
    const QFont font = platform::WindowsFont("Book Antiqua", 16, true, true);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // Points are taken at 96 dots per inch: 8 points are 11 pixels.
    EXPECT_EQ(platform::WindowsFontPt("MS Sans Serif", 8),
              platform::WindowsFont("MS Sans Serif", 11));
}

// MS Sans Serif's letters are narrow: its stand-in is the condensed face of
// its family, narrower than the plain one at the same size.
TEST(Fonts, MsSansSerifStandsInCondensed) {
    const QFont font = platform::WindowsFont("MS Sans Serif", 11);
    EXPECT_TRUE(QFontInfo(font).styleName().contains("Condensed"))
        << QFontInfo(font).styleName().toStdString();
    QFont plain(font);
    // Undoes the narrowing and nothing else, so both measurements use the same family and size and
    // differ in width alone.
    plain.setStretch(QFont::Unstretched);
    const QString caption = "Special Attack Additional Attack Points: ";
    EXPECT_LT(QFontMetrics(font).horizontalAdvance(caption),
              QFontMetrics(plain).horizontalAdvance(caption));
}

// A stand-in keeps the size asked for unless its lines (ascent and descent)
// are taller than the original's; then it is the largest size that fits.
struct FontLineCase {
    const char* name;
    int pixels;
    bool bold;
    int line;  // the original's line height at that size
    int most;  // the size the stand-in takes at most: less where it runs wider
};

class FontLine : public ::testing::TestWithParam<FontLineCase> {};

// Checks both sides of the choice. If MS Sans Serif at 11 came out at 9 pixels with `most` at 10,
// the second part would have to show that 10 pixels need a line taller than 13; at 10 the limit
// itself explains the size.
TEST_P(FontLine, FitsTheOriginalsLineAndIsAsLargeAsFits) {
    const FontLineCase& c = GetParam();
    QFont font = platform::WindowsFont(c.name, c.pixels, c.bold);
    ASSERT_LE(font.pixelSize(), c.most);
    const QFontMetrics metrics(font);
    EXPECT_LE(metrics.ascent() + metrics.descent(), c.line) << font.pixelSize() << " px";
    if (font.pixelSize() < c.most) {
        font.setPixelSize(font.pixelSize() + 1);
        const QFontMetrics larger(font);
        EXPECT_GT(larger.ascent() + larger.descent(), c.line) << "could be larger";
    }
}

void PrintTo(const FontLineCase& c, std::ostream* os) {
    *os << c.name << ' ' << c.pixels;
}

INSTANTIATE_TEST_SUITE_P(
    Originals, FontLine,
    ::testing::Values(FontLineCase{"Terminal", 13, true, 12, 13},         // the 8 x 12 cell
                      FontLineCase{"Terminal", 8, false, 8, 8},           // the 8 x 8 cell
                      FontLineCase{"MS Sans Serif", 11, false, 13, 10},   // 8 point
                      FontLineCase{"Book Antiqua", 16, true, 19, 16},     // two lines in 40
                      FontLineCase{"Century Gothic", 11, false, 14, 10},  // statistics panel
                      FontLineCase{"Lucida Calligraphy", 16, false, 21, 16}),
    [](const ::testing::TestParamInfo<FontLineCase>& info) {
        // Test names may hold no spaces, and the size keeps the two Terminal rows apart: "MS Sans
        // Serif" at 11 becomes "MSSansSerif11".
        std::string name = std::string(info.param.name) + std::to_string(info.param.pixels);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

}  // namespace
