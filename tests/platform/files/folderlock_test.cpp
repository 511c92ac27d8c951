// The folder lock within one process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/iocode.h"
#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;
using quel::test::IoCodeOf;
using quel::test::TempDir;

TEST(FolderLock, MakesTheLockFileAndNestsInOneProgram) {
    TempDir dir;
    dir.MakeDir("Data");
    {
        platform::FolderLock outer(dir.Sub("DATA"));
        EXPECT_TRUE(fs::exists(dir.Sub("Data/quelmarch.lck")));
        { platform::FolderLock inner(dir.Sub("Data")); }
        platform::FolderLock again(dir.Sub("data/"));
    }
    platform::FolderLock after(dir.Sub("Data"));
    EXPECT_EQ(IoCodeOf([&] { platform::FolderLock missing(dir.Sub("NOPE")); }),
              platform::IoError::PathNotFound);
}

// A lock file that is a link is not followed: opening it to write could make
// or lock a file anywhere the link points.
TEST(FolderLock, ALinkInPlaceOfTheLockFileIsRefused) {
    TempDir dir;
    dir.MakeDir("DATA");
    const std::string outside = dir.MakeDir("outside") + "/made-through-link";
    fs::create_symlink(outside, dir.Sub("DATA/quelmarch.lck"));
    EXPECT_EQ(IoCodeOf([&] { platform::FolderLock lock(dir.Sub("DATA")); }),
              platform::IoError::AccessDenied);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(platform::FolderLock::AnyHeld());
}

}  // namespace
