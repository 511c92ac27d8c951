#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/heldboxes.h"

namespace {

using platform::DialogScript;

// A box waits for a person; while this program holds the folder lock every
// other copy on the folder would wait with it. Boxes wait for the lock to go.
TEST(HeldBoxes, BoxesWaitUntilTheLastFolderLockIsGivenBack) {
    quel::test::TempDir dir;
    DialogScript script;
    {
        platform::FolderLock outer(dir.path());
        platform::ShowMessage("first");
        {
            platform::FolderLock inner(dir.path());
            platform::ShowErrorBox("second");
        }
        EXPECT_TRUE(script.shown().empty());  // the inner lock shares the outer one
    }
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.Messages(), std::vector<std::string>{"first"});
    EXPECT_EQ(script.Errors(), std::vector<std::string>{"second."});
    platform::ShowMessage("third");  // no lock: shown at once
    EXPECT_EQ(script.shown().size(), 3u);
}

// An error that ends the action under the lock still lets the held boxes out.
TEST(HeldBoxes, AnErrorLeavingTheLockShowsTheHeldBoxes) {
    quel::test::TempDir dir;
    DialogScript script;
    platform::Guarded([&] {
        platform::FolderLock lock(dir.path());
        platform::ShowMessage("before the error");
        throw platform::Error("It broke");
    });
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, "before the error");
    EXPECT_EQ(script.shown()[1].text, "It broke.");
}

// A text of any length reaches the box cut to a length a box can lay out.
TEST(HeldBoxes, LongTextsAreCutBeforeAnyBox) {
    DialogScript script;
    const std::string huge = "IF " + std::string(5'000'000, 'A');
    platform::ShowMessage(huge);
    platform::ShowMessage("short");
    const std::vector<std::string> messages = script.Messages();
    ASSERT_EQ(messages.size(), 2u);
    const std::string& shown = messages[0];
    EXPECT_EQ(shown.size(), platform::kMaxBoxTextLength);
    EXPECT_EQ(shown.substr(0, 5), "IF AA");
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(messages[1], "short");
}

}  // namespace
