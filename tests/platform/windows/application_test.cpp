/*
 * Checks how the platform layer waits, ends the program and reports errors, with a running Qt
 * event loop and short timers in the place of user actions. Terminate, the closing of the main
 * window and a quit of the application all lead to one closing flag, which ends a wait with
 * ProgramClosingException and makes Run return. Guarded stands around handlers and turns ordinary
 * errors into a box, which DialogScript records, while the closing exception ends there without
 * one. The flag and the main window belong to the whole process, so many of these tests hold only
 * when they start with both cleared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <string>

#include "platform/core/errors.h"
#include "platform/platformstate.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"

namespace {

using platform::DialogScript;

// --- Waiting inside an action -----------------------------------------------------

TEST(WaitUntil, EndsWhenAHandlerMakesTheConditionTrue) {
    bool done = false;
    QTimer::singleShot(20, [&] { done = true; });
    // The timer can fire only because the wait itself runs the event loop.
    platform::WaitUntil([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(platform::ProgramClosing());
}

// Between events the wait sleeps on the queue: over a wait of several timer
// periods the condition is asked about once per event, not thousands of times.
TEST(WaitUntil, SleepsOnTheQueueBetweenEvents) {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    int asked = 0;
    platform::WaitUntil([&] {
        ++asked;
        return ticks >= 5;
    });
    // Five ticks take about 50 ms and need only a few questions; the limit leaves room for
    // unrelated events, while a busy loop would go far past it.
    EXPECT_LT(asked, 100);
}

TEST(WaitUntil, ReturnsAtOnceWhenTheConditionHolds) {
    int asked = 0;
    // No timer is set, so a wait that slept before asking would have nothing to wake it.
    platform::WaitUntil([&] { return ++asked > 0; });
    EXPECT_EQ(asked, 1);
}

TEST(WaitUntil, EndsWithProgramClosingWhenTheProgramIsAskedToEnd) {
    QTimer::singleShot(20, [] { platform::Terminate(); });
    EXPECT_THROW(platform::WaitUntil([] { return false; }), platform::ProgramClosingException);
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST(WaitUntil, ThrowsAtOnceOnceClosingEvenWhenTheConditionHolds) {
    platform::Terminate();
    // The flag is looked at before the condition, so code in a closing program cannot carry on
    // from one wait to the next.
    EXPECT_THROW(platform::WaitUntil([] { return true; }), platform::ProgramClosingException);
    platform::ResetPlatformState();
    EXPECT_NO_THROW(platform::WaitUntil([] { return true; }));
}

TEST(WaitUntil, NestedWaitsAllEndWhenTheMainWindowCloses) {
    QWidget main;
    platform::SetMainWindow(&main);
    main.show();
    bool inner_ended_by_closing = false;
    QTimer::singleShot(10, &main, [&] {
        // The handler runs inside the outer wait's loop and starts a second wait there. When the
        // window closes, the inner wait throws and Guarded stops the exception before it reaches
        // Qt. The outer wait then sees the flag and throws on its own account.
        platform::Guarded([&] {
            QTimer::singleShot(10, &main, [&] { main.close(); });
            try {
                platform::WaitUntil([] { return false; });
            } catch (const platform::ProgramClosingException&) {
                inner_ended_by_closing = true;
                // Passed on so that the guard, not this test, is what stops it.
                throw;
            }
        });
    });
    EXPECT_THROW(platform::WaitUntil([] { return false; }), platform::ProgramClosingException);
    EXPECT_TRUE(inner_ended_by_closing);
}

// --- Main window and run loop -----------------------------------------------------

TEST(MainWindow, TheFirstRegisteredWindowStays) {
    QWidget first, second;
    platform::SetMainWindow(&first);
    platform::SetMainWindow(&second);
    EXPECT_EQ(platform::MainWindow(), &first);
}

TEST(MainWindow, ClosingItEndsTheProgramClosingAnotherDoesNot) {
    QWidget main, other;
    platform::SetMainWindow(&main);
    main.show();
    other.show();
    // The other window goes first, while the flag is still clear; after the main window closes the
    // two could not be told apart.
    other.close();
    EXPECT_FALSE(platform::ProgramClosing());
    main.close();
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST(Run, ShowsTheMainWindowAndReturnsWhenItCloses) {
    QWidget main;
    platform::SetMainWindow(&main);
    bool was_visible = false;
    // The test never shows the window itself, so its being visible here is the work of Run.
    QTimer::singleShot(10, &main, [&] {
        was_visible = main.isVisible();
        main.close();
    });
    EXPECT_EQ(platform::Run(), 0);
    EXPECT_TRUE(was_visible);
    EXPECT_TRUE(platform::ProgramClosing());
}

TEST(Run, ReturnsAtOnceWhenTheProgramEndedBeforeTheLoop) {
    QWidget main;
    platform::SetMainWindow(&main);
    platform::Terminate();
    // No timer is set to end the loop, so Run would not return if it entered it.
    EXPECT_EQ(platform::Run(), 0);
}

TEST(Run, AQuitOfTheApplicationSetsTheClosingFlag) {
    QWidget main;
    platform::SetMainWindow(&main);
    // This goes past Terminate and the main window, yet waits must still learn that the program is
    // ending.
    QTimer::singleShot(10, [] { QCoreApplication::quit(); });
    platform::Run();
    EXPECT_TRUE(platform::ProgramClosing());
}

// --- The handler guard --------------------------------------------------------------

struct GuardCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing.
    void (*raise)();
    const char* box_text;  // nullptr: no box
};
// Googletest finds this by its name and prints the case with it.
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardedTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardedTest, TurnsAnErrorIntoTheStandardBox) {
    const GuardCase& c = GetParam();
    platform::SetTitle("Quelmarch");
    DialogScript script;
    EXPECT_NO_THROW(platform::Guarded(c.raise));
    if (c.box_text == nullptr) {
        EXPECT_TRUE(script.shown().empty());
        return;
    }
    // Asserted, because the lines below read the first entry.
    ASSERT_EQ(script.Errors().size(), 1u);
    EXPECT_EQ(script.Errors()[0], c.box_text);
    EXPECT_EQ(script.shown()[0].caption, "Quelmarch");
}

// The box text gets a full stop only where one is missing, so "plain" gains one and "Done." does
// not, and an empty text stays empty. The thrown 42 is no std::exception and has no text to show.
INSTANTIATE_TEST_SUITE_P(
    Errors, GuardedTest,
    ::testing::Values(
        GuardCase{"IoError", [] { throw platform::IoError(platform::IoError::FileNotFound, "x"); },
                  "File not found."},
        GuardCase{"ConvertError", [] { throw platform::ConvertError("abc"); },
                  "'abc' is not a valid integer value."},
        GuardCase{"StdException", [] { throw std::runtime_error("plain"); }, "plain."},
        GuardCase{"EndsWithFullStop", [] { throw std::runtime_error("Done."); }, "Done."},
        GuardCase{"EmptyText", [] { throw std::runtime_error(""); }, ""},
        GuardCase{"Unknown", [] { throw 42; }, "Unknown error."},
        GuardCase{"ProgramClosing", [] { throw platform::ProgramClosingException{}; }, nullptr},
        GuardCase{"NoError", [] {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Guarded, LetsAMissingScriptAnswerThrough) {
    DialogScript script;
    // A question the script has no answer for is a mistake in the test, so it must reach the test
    // and not turn into one more recorded box.
    EXPECT_THROW(platform::Guarded([] { platform::AskYesNo("Sure?"); }),
                 DialogScript::ScriptMissing);
}

TEST(Guarded, AnErrorInsideAnEventHandlerStopsAtItsGuard) {
    DialogScript script;
    bool after = false;
    QTimer::singleShot(0, [] { platform::Guarded([] { throw std::runtime_error("boom"); }); });
    QTimer::singleShot(5, [&] { after = true; });
    // That the later timer still fires shows the loop survived the error in the earlier handler.
    platform::WaitUntil([&] { return after; });
    ASSERT_EQ(script.Errors().size(), 1u);
    EXPECT_EQ(script.Errors()[0], "boom.");
}

}  // namespace
