// A record file read into a table: the table ends up holding exactly the file,
// whatever it held before and wherever it lies in memory, and the pages that
// the file leaves empty take no memory in a table that never held anything.
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/files/memorypages.h"

namespace {

using platform::ShortRead;
using quel::test::TempDir;

constexpr size_t kPages = 40;  // enough to be read sparingly

// Fresh memory from the system, never written: as a global table is at start.
class FreshMemory {
public:
    explicit FreshMemory(size_t bytes) : bytes_(bytes) {
        void* p =
            ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    }
    ~FreshMemory() {
        if (base_) ::munmap(base_, bytes_);
    }
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;
    char* data() const { return base_; }

private:
    size_t bytes_;
    char* base_;
};

// What a page of the file holds.
enum class Page { Zero, Data, DataAtEnd };

std::vector<char> FileOf(const std::vector<Page>& pages, size_t tail) {
    const size_t page = platform::PageBytes();
    std::vector<char> bytes(pages.size() * page + tail, 0);
    for (size_t i = 0; i < pages.size(); ++i) {
        char* at = bytes.data() + i * page;
        if (pages[i] == Page::Data) std::memset(at, static_cast<int>('A' + i % 26), page);
        if (pages[i] == Page::DataAtEnd) at[page - 1] = 'z';
    }
    for (size_t i = 0; i < tail; ++i) bytes[pages.size() * page + i] = 't';
    return bytes;
}

// Every third page holds data; the rest are empty records.
std::vector<Page> Mostly(Page other) {
    std::vector<Page> pages(kPages, Page::Zero);
    for (size_t i = 0; i < kPages; i += 3) pages[i] = other;
    return pages;
}

struct SparingCase {
    const char* name;
    std::vector<Page> pages;
    size_t tail;      // bytes after the last whole page of the file
    size_t offset;    // where the table starts in its first page
    char before;      // what the table held: 0 for fresh memory never written
    size_t file_cut;  // bytes cut off the end of the file (a short file)
    ShortRead rule;
};
void PrintTo(const SparingCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordBlockTest : public ::testing::TestWithParam<SparingCase> {};

TEST_P(RecordBlockTest, TableHoldsTheFileAndKeepsTheRest) {
    const SparingCase& c = GetParam();
    const size_t page = platform::PageBytes();
    const std::vector<char> whole = FileOf(c.pages, c.tail);
    const std::vector<char> file(whole.begin(), whole.end() - static_cast<long>(c.file_cut));
    TempDir dir;
    quel::test::WriteBytes(dir.Sub("mondb.dat"), file);

    FreshMemory memory((kPages + 2) * page);
    ASSERT_NE(memory.data(), nullptr);
    char* table = memory.data() + c.offset;
    if (c.before) std::memset(table, c.before, whole.size());

    int error = 0;
    size_t read = 0;
    try {
        read = platform::ReadBlock(dir.Sub("MONDB.DAT"), table, whole.size(), c.rule);
    } catch (const platform::IoError& e) {
        error = e.code();
    }
    if (c.file_cut > 0 && c.rule == ShortRead::Fail) {
        EXPECT_EQ(error, platform::IoError::ReadBeyondEnd);
    } else {
        EXPECT_EQ(error, 0);
        EXPECT_EQ(read, file.size());
    }
    // What the file holds fills the front; past its end the table keeps what
    // it held.
    for (size_t i = 0; i < whole.size(); ++i) {
        const char expected = i < file.size() ? file[i] : c.before;
        ASSERT_EQ(table[i], expected) << "byte " << i << " of page " << (i + c.offset) / page;
    }
}

const SparingCase kSparingCases[] = {
    {"FreshTableMostlyEmpty", Mostly(Page::Data), 0, 0, 0, 0, ShortRead::Fail},
    {"FreshTableDataOnlyInAPagesLastByte", Mostly(Page::DataAtEnd), 0, 0, 0, 0, ShortRead::Fail},
    {"FreshTableAllEmpty", std::vector<Page>(kPages, Page::Zero), 0, 0, 0, 0, ShortRead::Fail},
    {"FreshTableAllData", std::vector<Page>(kPages, Page::Data), 0, 0, 0, 0, ShortRead::Fail},
    // A second load over a table that held other records: empty records now
    // are cleared, not left as they were.
    {"FullTableGetsEmptyRecordsCleared", Mostly(Page::Data), 0, 0, '#', 0, ShortRead::Fail},
    {"FullTableAllEmpty", std::vector<Page>(kPages, Page::Zero), 0, 0, '#', 0, ShortRead::Fail},
    // Tables are not laid on page boundaries: the part pages at either end
    // are read like any other byte.
    {"TableOffTheBoundary", Mostly(Page::Data), 1234, 100, 0, 0, ShortRead::Fail},
    {"FullTableOffTheBoundary", Mostly(Page::Data), 1234, 100, '#', 0, ShortRead::Fail},
    // A short file fills what it reaches, ending in the middle of a page.
    {"ShortFileFills", Mostly(Page::Data), 0, 50, '#', 5000, ShortRead::Fill},
    {"ShortFileFails", Mostly(Page::Data), 0, 50, '#', 5000, ShortRead::Fail},
    {"ShortFreshFileFills", Mostly(Page::Data), 0, 0, 0, 3 * 4096 + 17, ShortRead::Fill},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecordBlockTest, ::testing::ValuesIn(kSparingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The point of the sparing read: a table of mostly empty records, read into
// memory that never held anything, takes memory for its records only.
TEST(RecordBlock, EmptyRecordsOfAFreshTableTakeNoMemory) {
    const size_t page = platform::PageBytes();
    FreshMemory memory(kPages * page);
    ASSERT_NE(memory.data(), nullptr);
    if (platform::UntouchedPages(memory.data(), kPages).empty()) {
        GTEST_SKIP() << "the system does not tell which pages were written";
    }
    const std::vector<Page> pages = Mostly(Page::Data);
    TempDir dir;
    quel::test::WriteBytes(dir.Sub("mondb.dat"), FileOf(pages, 0));

    // Twice: a second load of the same file keeps to the same pages.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "second load");
        platform::ReadBlock(dir.Sub("mondb.dat"), memory.data(), kPages * page, ShortRead::Fail);
        const std::vector<bool> untouched = platform::UntouchedPages(memory.data(), kPages);
        ASSERT_EQ(untouched.size(), kPages);
        for (size_t i = 0; i < kPages; ++i) {
            EXPECT_EQ(untouched[i], pages[i] == Page::Zero) << "page " << i;
        }
    }
}

// Memory the program wrote is told apart from memory it never touched, by
// each way the system tells and by the one the reader takes.
struct PageSource {
    const char* name;
    std::vector<bool> (*untouched)(const void*, size_t);
};

class UntouchedPagesTest : public ::testing::TestWithParam<PageSource> {};

TEST_P(UntouchedPagesTest, SeesWrites) {
    const size_t page = platform::PageBytes();
    FreshMemory memory(4 * page);
    ASSERT_NE(memory.data(), nullptr);
    const std::vector<bool> before = GetParam().untouched(memory.data(), 4);
    if (before.empty()) GTEST_SKIP() << "the system does not tell this way";
    EXPECT_EQ(before, std::vector<bool>(4, true));
    memory.data()[2 * page + 7] = 1;
    EXPECT_EQ(GetParam().untouched(memory.data(), 4), (std::vector<bool>{true, true, false, true}));
}

void PrintTo(const PageSource& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UntouchedPagesTest,
    ::testing::Values(PageSource{"Chosen", platform::UntouchedPages},
                      PageSource{"Residency", platform::UntouchedPagesByResidency},
                      PageSource{"PageMap", platform::UntouchedPagesByPageMap}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
