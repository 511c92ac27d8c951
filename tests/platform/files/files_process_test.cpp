// Several programs on one folder: each test starts this test program again as
// a child process in a role below.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;
using quel::test::ChildRole;
using quel::test::StartChild;
using quel::test::TempDir;
using quel::test::WaitChild;

constexpr size_t kSizeA = 243200;  // two full contents of different lengths,
constexpr size_t kSizeB = 79200;   // so a short read shows as well as a mixed one

std::vector<char> Content(char fill, size_t size) {
    return std::vector<char>(size, fill);
}

// Waits for a marker file that another process makes; false after a minute.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
        if (fs::exists(path)) return true;
        platform::Sleep(10);
    }
    return false;
}

void Touch(const std::string& path) {
    quel::test::WriteText(path, "x");
}

// Reads the file again and again until told to stop; every read must be one
// whole content.
ChildRole reader_role("replace-reader", [](const std::vector<std::string>& args) {
    const std::string& path = args.at(0);
    const std::string& ready = args.at(1);
    const std::string& stop = args.at(2);
    std::vector<char> buffer(kSizeA + 100);
    long reads = 0;
    for (;;) {
        bool last = fs::exists(stop);
        size_t n = 0;
        try {
            n = platform::ReadBlock(path, buffer.data(), buffer.size(), platform::ShortRead::Fill);
        } catch (const platform::Error& e) {
            std::fprintf(stderr, "read %ld failed: %s\n", reads, e.what());
            return 3;
        }
        char fill = n ? buffer[0] : '?';
        bool whole = (n == kSizeA && fill == 'A') || (n == kSizeB && fill == 'B');
        for (size_t i = 0; whole && i < n; ++i) whole = buffer[i] == fill;
        if (!whole) {
            std::fprintf(stderr, "read %ld: %zu bytes, not one whole content\n", reads, n);
            return 2;
        }
        if (++reads == 1) Touch(ready);
        if (last) break;
    }
    std::fprintf(stderr, "%ld whole reads\n", reads);
    return reads >= 2 ? 0 : 4;
});

TEST(ReplaceFile, AnotherProgramNeverSeesAMixedOrShortFile) {
    TempDir dir;
    dir.MakeDir("Data");
    const std::vector<char> a = Content('A', kSizeA), b = Content('B', kSizeB);
    platform::ReplaceFile(dir.Sub("Data/crunch.dat"), a.data(), a.size(), false);
    // The child names the file in other letters, as a world made on Windows may.
    int child = StartChild("replace-reader",
                           {dir.Sub("DATA/CRUNCH.DAT"), dir.Sub("ready"), dir.Sub("stop")});
    ASSERT_TRUE(WaitForFile(dir.Sub("ready")));
    for (int i = 0; i < 400; ++i) {
        const std::vector<char>& c = i % 2 ? a : b;
        platform::ReplaceFile(dir.Sub("data/Crunch.dat"), c.data(), c.size(), false);
    }
    Touch(dir.Sub("stop"));
    EXPECT_EQ(WaitChild(child), 0);
    EXPECT_EQ(quel::test::FileSize(dir.Sub("Data/crunch.dat")), static_cast<long>(kSizeA));
}

// Takes the lock, says so, waits until the parent is about to ask for it,
// then marks its release and lets go.
ChildRole locker_role("folder-locker", [](const std::vector<std::string>& args) {
    const std::string& folder = args.at(0);
    platform::FolderLock lock(folder);
    Touch(folder + "/child-locked");
    if (!WaitForFile(folder + "/parent-waiting")) return 2;
    // Give the parent a moment to block on the lock; the order is checked
    // with the marker below, not with the time.
    platform::Sleep(200);
    Touch(folder + "/child-releasing");
    return 0;
});

TEST(FolderLock, WaitsForTheOtherProgram) {
    TempDir dir;
    int child = StartChild("folder-locker", {dir.path()});
    ASSERT_TRUE(WaitForFile(dir.Sub("child-locked")));
    Touch(dir.Sub("parent-waiting"));
    {
        platform::FolderLock lock(dir.path());
        EXPECT_TRUE(fs::exists(dir.Sub("child-releasing")));
    }
    EXPECT_EQ(WaitChild(child), 0);
}

// Takes the lock and keeps it until the parent is done.
ChildRole holder_role("folder-holder", [](const std::vector<std::string>& args) {
    const std::string& folder = args.at(0);
    platform::FolderLock lock(folder);
    Touch(folder + "/child-locked");
    return WaitForFile(folder + "/parent-done") ? 0 : 2;
});

int waits = 0;
void CountWait() {
    ++waits;
}

// A program that keeps the lock must not freeze the others: they try for the
// patience, keep their windows painting meanwhile, and then give up saying so.
TEST(FolderLock, ALockKeptElsewhereMakesTheFolderBusyInsteadOfAWait) {
    alarm(30);  // a lock that waits without end fails the test instead of hanging it
    TempDir dir;
    int child = StartChild("folder-holder", {dir.path()});
    ASSERT_TRUE(WaitForFile(dir.Sub("child-locked")));
    platform::FolderLock::SetPatience(300);
    platform::FolderLock::SetWaitingRoutine(&CountWait);
    try {
        platform::FolderLock lock(dir.path());
        ADD_FAILURE() << "the lock was had while another program held it";
    } catch (const platform::IoError& e) {
        EXPECT_NE(std::string(e.what()).find("is busy"), std::string::npos) << e.what();
    }
    EXPECT_GE(waits, 2);  // windows painted while it tried
    EXPECT_FALSE(platform::FolderLock::AnyHeld());
    Touch(dir.Sub("parent-done"));
    EXPECT_EQ(WaitChild(child), 0);
    platform::FolderLock after(dir.path());  // free again once the other lets go
    alarm(0);
}

// Runs as another account (nobody) and takes the lock on the folder.
ChildRole other_account_role("other-account-locker", [](const std::vector<std::string>& args) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 4;
    try {
        platform::FolderLock lock(args.at(0));
    } catch (const platform::IoError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
});

// A second account that may write the shared folder may lock it too, whoever
// made the lock file and whatever the umask was.
TEST(FolderLock, EveryAccountThatMayWriteTheFolderMayLockIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "changing the user id needs the superuser";
    struct Case {
        const char* name;
        mode_t folder_mode;
        bool old_lock_file;  // a lock file of this account made 0644 beforehand
        int child_result;
    };
    const Case cases[] = {
        {"new lock file, folder anyone may write", 0777, false, 0},
        {"older lock file of this account is mended", 0777, true, 0},
        {"folder only its owner may write", 0755, false, 3},
    };
    const mode_t old_umask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        const std::string data = dir.MakeDir("DATA");
        ::chmod(data.c_str(), c.folder_mode);
        if (c.old_lock_file) {
            Touch(data + "/quelmarch.lck");
            ::chmod((data + "/quelmarch.lck").c_str(), 0644);
        }
        { platform::FolderLock lock(data); }
        EXPECT_EQ(WaitChild(StartChild("other-account-locker", {data})), c.child_result);
    }
    ::umask(old_umask);
}

// Appends numbered lines; lines of two programs must never mix.
ChildRole appender_role("appender", [](const std::vector<std::string>& args) {
    for (int i = 0; i < 500; ++i)
        platform::AppendTextLine(args.at(0), args.at(1) + std::to_string(i));
    return 0;
});

TEST(AppendTextLine, LinesOfTwoProgramsDoNotMix) {
    TempDir dir;
    int child = StartChild("appender", {dir.Sub("NEWS.TXT"), "child line number "});
    for (int i = 0; i < 500; ++i)
        platform::AppendTextLine(dir.Sub("news.txt"), "parent line " + std::to_string(i));
    ASSERT_EQ(WaitChild(child), 0);
    // Both may have made the file in their own letters; read what is there.
    std::vector<std::string> lines;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        for (std::string& l : platform::ReadTextLines(e.path().string())) lines.push_back(l);
    }
    ASSERT_EQ(lines.size(), 1000u);
    int parent = 0, other = 0;
    for (const std::string& l : lines) {
        if (l.rfind("parent line ", 0) == 0 && l.find('\r') == std::string::npos)
            ++parent;
        else if (l.rfind("child line number ", 0) == 0 && l.find('\r') == std::string::npos)
            ++other;
        else
            ADD_FAILURE() << "mixed line: " << l;
    }
    EXPECT_EQ(parent, 500);
    EXPECT_EQ(other, 500);
}

}  // namespace
