// The platform layer's reset: a program starts from it, and a test program
// running every case in one process starts each case from it.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>

#include "common/test_support.h"
#include "platform/core/random.h"
#include "platform/files/blockio.h"
#include "platform/files/faultinjection.h"
#include "platform/files/filenames.h"
#include "platform/files/folderlock.h"
#include "platform/platformstate.h"
#include "platform/windows/application.h"
#include "platform/windows/fonts.h"

namespace {

TEST(PlatformReset, PutsEverySettingAsTheProgramStarts) {
    QWidget old_main;
    platform::SetTitle("Old title");
    platform::SetMainWindow(&old_main);
    platform::Terminate();
    platform::SetProgramFile("/somewhere/else/quelplay");
    platform::FolderLock::SetPatience(1);
    platform::ProgramRandom().set_seed(12345);
    platform::FaultPlan plan;
    plan.fail_from = 1;
    platform::SetFaultPlan(plan);

    platform::ResetPlatformState();

    EXPECT_EQ(platform::Title(), "");
    EXPECT_EQ(platform::MainWindow(), nullptr);
    EXPECT_FALSE(platform::ProgramClosing());
    EXPECT_EQ(platform::ProgramFile(), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(platform::FolderLock::Patience(), platform::FolderLock::kDefaultPatienceMs);
    EXPECT_EQ(platform::ProgramRandom().seed(), 0u);
    quel::test::TempDir dir;
    const char bytes[] = "written";
    EXPECT_NO_THROW(platform::WriteBlock(dir.Sub("file"), bytes, sizeof bytes));
    EXPECT_EQ(quel::test::FileSize(dir.Sub("file")), long(sizeof bytes));
    // The next window made main is the main window.
    QWidget new_main;
    platform::SetMainWindow(&new_main);
    EXPECT_EQ(platform::MainWindow(), &new_main);
}

// A font measured before the reset is measured again: made while fitting is
// deferred, it waits for its window's first show (sized in points till then).
TEST(PlatformReset, ForgetsTheFontsMeasured) {
    ASSERT_GT(platform::WindowsFont("Century Gothic", 11).pixelSize(), 0);
    platform::ResetPlatformState();
    const platform::DeferredFontFitting deferred;
    EXPECT_EQ(platform::WindowsFont("Century Gothic", 11).pixelSize(), -1);
}

// The program asked to end before any loop ran: the flag ends the waits, and
// once the reset clears it a loop started afterwards runs until it is ended.
TEST(PlatformReset, ALoopAfterAnEndAskedForWithNoLoopRunningRuns) {
    platform::Terminate();
    ASSERT_TRUE(platform::ProgramClosing());
    platform::ResetPlatformState();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
}

}  // namespace
