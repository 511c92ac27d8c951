// Error paths of the file calls: a failed write leaves the old file, and every
// failing call gives its descriptor back.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/iocode.h"
#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;
using platform::ShortRead;
using quel::test::IoCodeOf;
using quel::test::TempDir;
using quel::test::WriteText;

// The descriptors this process holds open.
int OpenDescriptors() {
    // The iterator itself holds a descriptor on /proc/self/fd while it counts, so the result
    // includes that one too. Each call adds the same extra, which is why the tests compare two
    // counts and never look at the number alone.
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// While alive, a write that would take a file past limit bytes fails as on a
// full disk (the error, not the signal).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        // Ignored before the limit goes down, because the default action of SIGXFSZ ends the
        // process; once ignored, the write returns an error instead.
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    sighandler_t old_handler_;
};

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // Folder iteration has no fixed order, so the names are sorted to compare with a written list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.Sub("Mondb.dat");
    WriteText(path, "old");
    const std::string big(100, 'x');
    const int before = OpenDescriptors();
    {
        // The limit holds for the whole process, so it ends with this scope. Of the 100 bytes at
        // most 16 fit, so the failure comes on content that is already partly written.
        FileSizeLimit limit(16);
        EXPECT_NE(IoCodeOf([&] { platform::ReplaceFile(path, big.data(), big.size(), true); }), 0);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(quel::test::ReadBytes(path), std::vector<char>({'o', 'l', 'd'}));
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>({"Mondb.dat"}));
}

// Every failing call gives its descriptor back.
struct ErrorPathCase {
    const char* name;
    std::function<void(const TempDir&)> action;
};
// GoogleTest finds this by its name and prints the case with it instead of dumping the bytes of
// the struct.
void PrintTo(const ErrorPathCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorPathTest : public ::testing::TestWithParam<ErrorPathCase> {};

TEST_P(ErrorPathTest, ThrowsIoErrorAndLeavesNoDescriptorOpen) {
    TempDir dir;
    dir.MakeDir("Data");
    WriteText(dir.Sub("Data/short.dat"), "abc");
    // Makes a folder under the lock file's own name, so FolderLock finds something there that it
    // cannot open and lock as a file.
    dir.MakeDir("Locked/quelmarch.lck");
    // Counted after the set-up, so that only what the action leaves open can make a difference.
    const int before = OpenDescriptors();
    EXPECT_NE(IoCodeOf([&] { GetParam().action(dir); }), 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

char g_block[64];

const ErrorPathCase kErrorPathCases[] = {
    {"ReadBlockShortFile",
     [](const TempDir& d) {
         // The file holds 3 bytes and 8 are asked for; ShortRead::Fail turns that into an error.
         platform::ReadBlock(d.Sub("data/SHORT.DAT"), g_block, 8, ShortRead::Fail);
     }},
    {"ReadBlockFolder",
     [](const TempDir& d) { platform::ReadBlock(d.Sub("Data"), g_block, 8, ShortRead::Fill); }},
    {"WriteBlockCut",
     [](const TempDir& d) {
         FileSizeLimit limit(2);
         platform::WriteBlock(d.Sub("Data/new.dat"), g_block, sizeof g_block);
     }},
    {"ReplaceFileCut",
     [](const TempDir& d) {
         FileSizeLimit limit(2);
         platform::ReplaceFile(d.Sub("Data/short.dat"), g_block, sizeof g_block, false);
     }},
    {"AppendTextLineCut",
     [](const TempDir& d) {
         // short.dat already holds 3 bytes, so a limit of 4 leaves room for one more and the line
         // is cut after it has begun.
         FileSizeLimit limit(4);
         platform::AppendTextLine(d.Sub("Data/short.dat"), "a line too long");
     }},
    {"TextReaderFolder",
     [](const TempDir& d) {
         platform::TextReader reader;
         reader.Open(d.Sub("DATA"));
     }},
    {"TextReaderReadAfterFailedReopen",
     [](const TempDir& d) {
         platform::TextReader reader;
         // With this file open, the reader has an earlier descriptor to give back when the next
         // Open names a file that is not there.
         reader.Open(d.Sub("Data/short.dat"));
         reader.Open(d.Sub("Data/missing.dat"));
     }},
    {"FolderLockFileIsAFolder",
     [](const TempDir& d) { platform::FolderLock lock(d.Sub("locked")); }},
    {"FolderLockMissingFolder", [](const TempDir& d) { platform::FolderLock lock(d.Sub("Nope")); }},
};

// The case names become parts of the test names, so they must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorPathTest, ::testing::ValuesIn(kErrorPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
