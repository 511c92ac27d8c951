// Shared main for every test program: one QApplication on the offscreen
// platform (unless a display was asked for), created before any test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "common/test_support.h"

namespace {

// Run directly, a test program runs every case in one process (ctest runs
// each in a process of its own): each starts where the programs start.
class ResetBeforeEachCase : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { quel::test::ResetPrograms(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    // A test program may be started again as a child process by a test that
    // needs several processes; the child runs its role and exits.
    if (int rc = 0; quel::test::RunChildRoleIfAsked(argc, argv, rc)) return rc;
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachCase);
    return RUN_ALL_TESTS();
}
