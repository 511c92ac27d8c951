// The write path's fault seam: failing write steps as a full or broken disk
// gives them, a process stopped at a step, and appends that are whole or
// nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/faultinjection.h"
#include "platform/files/files.h"
#include "platform/files/wholeappend.h"

namespace {

using quel::test::TempDir;

// Reads raw bytes, so line ends such as "\r\n" are compared exactly.
std::string Text(const std::string& path) {
    const std::vector<char> bytes = quel::test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The plan of write steps failing from the from-th on, count of them (-1: all).
platform::FaultPlan Failing(int from, int count = -1, int error = ENOSPC, size_t room = 0) {
    platform::FaultPlan plan;
    plan.fail_from = from;
    plan.fail_count = count;
    plan.error = error;
    // The bytes a failing write still puts down before it reports its error.
    plan.room = room;
    return plan;
}

// A save made this way passes the steps write, flush and rename, as FaultSteps below shows.
void Replace(const std::string& path, const std::string& text) {
    platform::ReplaceFile(path, text.data(), text.size(), true);
}

// Four saves of one file, two write steps each (the bytes, then the flush).
struct SavesCase {
    const char* name;
    platform::FaultPlan plan;
    std::vector<int> codes;  // per save: 0 when it succeeded, else its error code
};

class FailingSaves : public ::testing::TestWithParam<SavesCase> {};

// Save n takes write steps 2n-1 and 2n; the rename is not counted. After each save the file must
// hold the text of the last save that succeeded, or "old" if none has.
TEST_P(FailingSaves, FailExactlyWhereThePlanSaysAndKeepTheOldFile) {
    TempDir dir;
    const std::string file = dir.Sub("store");
    quel::test::WriteText(file, "old");
    platform::SetFaultPlan(GetParam().plan);
    std::vector<int> codes;
    std::string last = "old";
    for (int save = 1; save <= 4; ++save) {
        const std::string text = "save " + std::to_string(save);
        try {
            Replace(file, text);
            codes.push_back(0);
            // Moves on only after a successful save, so a failed one is compared with the text
            // before it.
            last = text;
        } catch (const platform::IoError& error) {
            codes.push_back(error.code());
        }
        EXPECT_EQ(Text(file), last) << "after save " << save;
    }
    // The plan is not tied to one call, so it is cleared before the checks that follow.
    platform::ClearFaults();
    EXPECT_EQ(codes, GetParam().codes);
    // No temporary file is left behind by a failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

constexpr int kDiskFull = platform::IoError::DiskFull;
// EIO has no classic code, so it is expected as an offset from SystemError.
constexpr int kEio = platform::IoError::SystemError + EIO;

void PrintTo(const SavesCase& c, std::ostream* os) {
    *os << c.name;
}

// Step 2 is the flush of save 1, so only that save fails. Step 3 is the write of save 2, and with
// no limit on the count every later save fails too. Step 8 is the flush of save 4.
INSTANTIATE_TEST_SUITE_P(
    Plans, FailingSaves,
    ::testing::Values(SavesCase{"NothingArmed", {}, {0, 0, 0, 0}},
                      SavesCase{"OneFlushFails", Failing(2, 1), {kDiskFull, 0, 0, 0}},
                      SavesCase{"DiskStaysFullFromTheThirdStep",
                                Failing(3),
                                {0, kDiskFull, kDiskFull, kDiskFull}},
                      SavesCase{"TheLastWriteBreaks", Failing(8, 1, EIO), {0, 0, 0, kEio}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaultSteps, AreNamedInTheOrderTheyPass) {
    TempDir dir;
    // The list checked below begins with the steps of Replace, so the record has to be empty from
    // here on.
    platform::SetFaultPlan({});
    Replace(dir.Sub("a"), "x");
    platform::AppendTextLine(dir.Sub("b"), "line");
    platform::FaultPoint("mine");
    platform::AppendWhole(dir.Sub("c"), "x");
    // Replace gives the first three names, AppendTextLine a single write without a flush,
    // FaultPoint its own name, and AppendWhole a write and a flush.
    EXPECT_EQ(platform::FaultSteps(), (std::vector<std::string>{"write", "flush", "rename", "write",
                                                                "mine", "write", "flush"}));
}

// A plain append on a nearly full disk keeps what fitted; an append that is
// whole or nothing takes it away again.
TEST(FaultSteps, AFailingWritePutsDownWhatFits) {
    TempDir dir;
    quel::test::WriteText(dir.Sub("plain"), "abc\r\n");
    // With room for 4 bytes, "defghij" is cut to "defg", which stays in the file behind the old
    // line.
    platform::SetFaultPlan(Failing(1, 1, ENOSPC, 4));
    EXPECT_THROW(platform::AppendTextLine(dir.Sub("plain"), "defghij"), platform::IoError);
    EXPECT_EQ(Text(dir.Sub("plain")), "abc\r\ndefg");
}

struct AppendCase {
    const char* name;
    const char* before;  // nullptr: no file
    // The length the file is cut to before the append; kWholeFile keeps all of it.
    int64_t keep;
    platform::FaultPlan plan;
    const char* after;  // nullptr: no file
    bool fails;
};

class WholeAppend : public ::testing::TestWithParam<AppendCase> {};

// An append that fails must leave the file at its old length, whichever step failed and however
// many bytes had been written.
TEST_P(WholeAppend, LeavesTheFileWholeOrAsItWas) {
    const AppendCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.Sub("2.MSG");
    if (c.before) quel::test::WriteText(file, c.before);
    platform::SetFaultPlan(c.plan);
    bool failed = false;
    try {
        platform::AppendWhole(file, "letter\r\n", c.keep);
    } catch (const platform::IoError& error) {
        failed = true;
        // The failing rows all use the default error ENOSPC, so one code serves for all of them.
        EXPECT_EQ(error.code(), kDiskFull);
    }
    EXPECT_EQ(failed, c.fails);
    if (c.after) {
        EXPECT_EQ(Text(file), c.after);
    } else {
        EXPECT_FALSE(platform::FileExists(file));
    }
}

void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

// In WriteFailsPartway "let" reaches the file and is taken away again; in FlushFails the whole
// letter is. These plans keep failing from their step on, so the undoing cannot rely on another
// write step. A file that the failed append created stays, with length 0. With keep 5,
// "old\r\nlet" loses its last three bytes, while "ol" is already shorter and is not padded.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeAppend,
    ::testing::Values(
        AppendCase{
            "ToAnExistingFile", "old\r\n", platform::kWholeFile, {}, "old\r\nletter\r\n", false},
        AppendCase{"CreatesTheFile", nullptr, platform::kWholeFile, {}, "letter\r\n", false},
        AppendCase{"WriteFailsPartway", "old\r\n", platform::kWholeFile, Failing(1, -1, ENOSPC, 3),
                   "old\r\n", true},
        AppendCase{"FlushFails", "old\r\n", platform::kWholeFile, Failing(2), "old\r\n", true},
        AppendCase{"FailsOnAFileItCreated", nullptr, platform::kWholeFile,
                   Failing(1, -1, ENOSPC, 3), "", true},
        AppendCase{"CutsWhatAStoppedAppendLeft", "old\r\nlet", 5, {}, "old\r\nletter\r\n", false},
        AppendCase{"KeepsAShorterFile", "ol", 5, {}, "olletter\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WholeAppend, RefusesAPipe) {
    TempDir dir;
    const std::string fifo = dir.Sub("2.MSG");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No reader has the pipe open, so a plain open for writing would block; the refusal has to
    // come without waiting.
    EXPECT_THROW(platform::AppendWhole(fifo, "x"), platform::IoError);
}

TEST(WholeAppend, CutFileShortensOnlyALongerFile) {
    TempDir dir;
    quel::test::WriteText(dir.Sub("f"), "abcdef");
    // A bare truncate to 10 would lengthen the six-byte file with zero bytes; here it must stay as
    // it is.
    platform::CutFile(dir.Sub("f"), 10);
    EXPECT_EQ(Text(dir.Sub("f")), "abcdef");
    platform::CutFile(dir.Sub("f"), 2);
    EXPECT_EQ(Text(dir.Sub("f")), "ab");
    // A missing file is neither an error nor created.
    platform::CutFile(dir.Sub("missing"), 0);
    EXPECT_FALSE(platform::FileExists(dir.Sub("missing")));
}

// A child that saves the file args[0] anew, stopped as args[1] and args[2]
// say (a step number, or a step name).
int StoppedSaver(const std::vector<std::string>& args) {
    platform::FaultPlan plan;
    // Steps count from 1, so 0 matches none and leaves the stop to the name.
    plan.stop_at = std::stoi(args[1]);
    plan.stop_name = args[2];
    platform::SetFaultPlan(plan);
    Replace(args[0], "new");
    // Passed after the replace has returned, which gives the test a place to stop the child once
    // the new file is in position.
    platform::FaultPoint("saved");
    return 0;
}
// The name has to match the one passed to StartChild in StoppedSave.
quel::test::ChildRole stopped_saver("stopped-saver", StoppedSaver);

struct StopCase {
    const char* name;
    int stop_at;
    const char* stop_name;
    bool killed;
    // The text expected in the file after the child has ended.
    const char* after;
};

class StoppedSave : public ::testing::TestWithParam<StopCase> {};

// The save runs in a child process because the stop kills the whole process; the plan is set there
// too and does not touch this one.
TEST_P(StoppedSave, DiesAtItsStepAndTheFileIsOldOrNew) {
    const StopCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.Sub("store");
    quel::test::WriteText(file, "old");
    const int pid =
        quel::test::StartChild("stopped-saver", {file, std::to_string(c.stop_at), c.stop_name});
    // A killed child is reported as 128 plus the signal number, 137 for SIGKILL. That signal
    // cannot be caught, so no handler or destructor tidies up, and only the file itself is
    // compared below.
    EXPECT_EQ(quel::test::WaitChild(pid), c.killed ? 128 + SIGKILL : 0);
    EXPECT_EQ(Text(file), c.after);
}

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

// The rename is the dividing line: stopped at any step up to it the file is "old", after it "new".
// The last row asks for step 5, but the child passes just four points (write, flush, rename,
// saved), so it ends normally with status 0.
INSTANTIATE_TEST_SUITE_P(Steps, StoppedSave,
                         ::testing::Values(StopCase{"BeforeTheWrite", 1, "", true, "old"},
                                           StopCase{"BeforeTheFlush", 2, "", true, "old"},
                                           StopCase{"BeforeTheRename", 0, "rename", true, "old"},
                                           StopCase{"AfterTheRename", 0, "saved", true, "new"},
                                           StopCase{"PastTheLastStep", 5, "", false, "new"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
