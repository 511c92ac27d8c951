/*
 * Checks how a window reports its life to its handlers: showing, hiding, closing, keys, mouse and
 * painting. Tests build a form, act on it directly or send it Qt events, then read the counters
 * and lists that its handlers filled. The local subclasses further down supply handlers that wait,
 * change a character, or paint and record the mouse. The main window and ProgramClosing belong to
 * the platform layer rather than to a form, so a test that ends the program first names its main
 * window with SetMainWindow.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/windows/application.h"
#include "platform/windows/controls.h"
#include "tests/common/control_events.h"

namespace {

using quel::test::Mouse;
using quel::test::Press;
using quel::test::TestForm;
using quel::test::Type;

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
    // Shown again so that Close meets a visible window; after the Hide above, the check that it is
    // no longer visible would prove nothing.
    form.Show();
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.closes, 1);
    EXPECT_FALSE(platform::ProgramClosing());  // not the main window
}

// Showing a window says nothing on the standard error: a window system with
// no stacking order (the offscreen one here) is not asked to raise it.
std::vector<std::string>* heard = nullptr;

// Qt takes a plain function as its message handler, so this cannot capture the test's list and
// reaches it through the global pointer. While the pointer is null, messages are dropped.
void Hear(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (heard) heard->push_back(text.toStdString());
}

TEST(Form, ShowingItWarnsOfNothing) {
    std::vector<std::string> messages;
    heard = &messages;
    // The call returns the handler that was in place, kept so that it can be put back for the
    // tests that follow.
    const QtMessageHandler before = qInstallMessageHandler(Hear);
    {
        // The inner block destroys the form while Hear is still installed, so warnings from its
        // destruction are collected too.
        TestForm form;
        form.Show();
        form.Hide();
        form.Show();
        EXPECT_TRUE(form.Visible());
    }
    qInstallMessageHandler(before);
    // The list dies with this test, so the global pointer must not outlive it.
    heard = nullptr;
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST(Form, ClosingTheMainWindowEndsTheProgramAfterItsHandler) {
    TestForm main;
    platform::SetMainWindow(&main);
    main.Show();
    main.Close();
    EXPECT_EQ(main.closes, 1);
    // With the next check this fixes the order: the program does not yet count as closing while
    // the close handler runs, but does once Close has returned.
    EXPECT_FALSE(main.closing_during_close);
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST(Form, ClosingAHiddenMainWindowEndsTheProgramToo) {
    TestForm main, other;
    platform::SetMainWindow(&main);
    main.Show();
    main.Hide();
    // A second window stays visible, so the program's end cannot come from the last visible window
    // having gone.
    other.Show();
    main.Close();
    EXPECT_EQ(main.closes, 1);
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST(Form, ClosingTheMainWindowEndsTheRunLoop) {
    TestForm main;
    platform::SetMainWindow(&main);
    // The timer fires only once Run processes events. The test never calls Show, so the count of
    // one show below comes from Run. If Close did not end the loop, Run would not return.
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
    // Qt counts a child as disabled while its parent is. The button itself is never switched, so
    // enabling the form is enough to bring it back.
    EXPECT_FALSE(button.isEnabled());
    form.SetEnabled(true);
    EXPECT_TRUE(button.isEnabled());
}

TEST(Form, ColourFillsTheBackground) {
    // The three colour parts differ, so red and blue swapped on the way, giving 18, 52, 86, would
    // fail the palette check.
    platform::Form form("C", 10, 10, platform::BorderStyle::DialogNoSysMenu, QColor(86, 52, 18));
    EXPECT_TRUE(form.autoFillBackground());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(86, 52, 18));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(Form, KeysReachItsHandlersWhenItHasNoFocusedControl) {
    TestForm form;
    Press(&form, Qt::Key_Left);
    Press(&form, Qt::Key_A, "a");
    // These are virtual key codes, 37 for Left and 65 for A, not Qt's key values. Left carries no
    // text, so only the second press adds a typed character.
    EXPECT_EQ(form.keys_down, (std::vector<int>{37, 65}));
    EXPECT_EQ(form.keys_typed, "a");
}

TEST(Form, KeyPreviewSeesKeysBeforeTheControlAndMayKeepThem) {
    TestForm form;
    form.SetKeyPreview(true);
    platform::Edit edit(&form, 0, 0, 100, 20);
    // The form sees all three characters but drops this one, so the edit ends up with "ac". The
    // key-down list still holds 66 for B, since only the character is swallowed.
    form.swallow_char = 'b';
    Type(&edit, "abc");
    EXPECT_EQ(form.keys_typed, "abc");
    EXPECT_EQ(form.keys_down, (std::vector<int>{65, 66, 67}));
    EXPECT_EQ(edit.Text(), "ac");
}

TEST(Form, KeyPreviewSeesAKeyOnceWhenTheControlHandsItOn) {
    TestForm form;
    form.SetKeyPreview(true);
    // The panel puts one more parent between edit and window. Qt hands an ignored key to each
    // parent in turn, so the window meets F5 once by preview and again from the panel, yet must
    // report it once. The second press shows that this does not suppress the next real key.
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
    WaitingForm() : Form("Wait", 200, 100) { SetKeyPreview(true); }
    // Both edits are children of this form and also its members. Members are destroyed before the
    // base class, and a dying Qt child leaves its parent's list, so the form does not delete them
    // a second time.
    platform::Edit first{this, 0, 0, 100, 20};
    platform::Edit second{this, 0, 30, 100, 20};

protected:
    void FormKeyDown(int& key, platform::Shift) override {
        // The posted X passes through this preview handler as well; without this return it would
        // post another X and wait inside the first wait.
        if (key != platform::vk::LetterA) return;
        // Qt's event queue takes ownership of the posted event, so it must be on the heap and is
        // not deleted here. It is delivered while the wait below processes events.
        QCoreApplication::postEvent(
            &second, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        platform::WaitUntil([&] { return !second.Text().empty(); });
    }
    void FormKeyPress(char& key) override {
        if (key == 'a') key = 'A';
    }
};

TEST(Form, KeyPreviewSendsAChangedCharacterToItsOwnControlAfterAWait) {
    WaitingForm form;
    form.Show();
    form.first.setFocus();
    // During this one press the key-down handler posts x to the second edit and waits until it has
    // arrived; only then does 'a' become 'A'. A target kept in one place for both keys would by
    // then name the second edit, and the 'A' would land there.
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
        CanvasChanged();  // harmless inside FormPaint: no second repaint
    }
    // Only the right button is told apart; any other is recorded as left.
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
    // Builds one line per event, leaving out what is not set: a right press with Shift at 31,62
    // gives "down right shift 31,62". A move passes an empty button name, which leaves two spaces,
    // as in "move  3,4".
    void Record(const char* what, const char* button, platform::Shift shift, int x, int y) {
        mouse.push_back(std::string(what) + " " + button + (shift.shift ? " shift" : "") +
                        (shift.left ? " held" : "") + " " + std::to_string(x) + "," +
                        std::to_string(y));
    }
};

TEST(Form, PaintDrawsOnTheCanvasThatTheWindowShows) {
    PaintForm form;
    platform::Button button(&form, "OK", 60, 60, 50, 20);
    // grab() draws the form and its children into a picture without showing it on a screen. The
    // button starts at 60,60, clear of every point sampled below.
    const QImage shown = form.grab().toImage();
    // Qt decides how often a window is painted, so only a lower bound is checked.
    EXPECT_GE(form.paints, 1);
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(40, 40), form.Color());  // the rest keeps the window colour
    // Drawing outside FormPaint stays until drawn over.
    QPainter(&form.Canvas()).fillRect(40, 40, 10, 10, Qt::blue);
    // The temporary painter above ends with its statement, so the blue is complete before the next
    // grab. A further FormPaint fills only 0 to 29 in each direction and leaves it alone.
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
    // A move has no button of its own; "held" comes from the last argument, the buttons that are
    // down during the event.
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
    // Enter goes to the edit, not to the button, so a click can only come from the key being
    // passed on to a default button.
    Press(&edit, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 0);  // no default button yet
    ok.SetDefault(true);
    Press(&edit, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
