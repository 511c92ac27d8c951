// Time stamps: the packed DOS date and time, and the stamp that notices every
// write.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/test_support.h"
#include "platform/files/files.h"

namespace {

using quel::test::TempDir;
using quel::test::WriteText;

// The packed value is signed: from 2044 on, the year fills the top bit and the number turns
// negative.
struct DosCase {
    const char* name;
    int year, month, day, hour, minute, second;
    int32_t packed;
};
void PrintTo(const DosCase& c, std::ostream* os) {
    *os << c.name;
}

class DosDateTimeTest : public ::testing::TestWithParam<DosCase> {};

// The ordinary row, traced: the date is 24<<9 | 3<<5 | 9 = 12393, the time is 13<<11 | 45<<5 | 15
// = 28079, and 12393 * 65536 + 28079 = 812215727. Second 31 is halved to 15, so the odd second is
// lost. Years outside 1980 to 2107 give the first or the last moment of the range.
TEST_P(DosDateTimeTest, Packs) {
    const DosCase& c = GetParam();
    EXPECT_EQ(platform::PackDosDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second),
              c.packed);
}

// Worked out by hand: date (year-1980)<<9 | month<<5 | day in the high half,
// time hour<<11 | minute<<5 | second/2 in the low half.
const DosCase kDosCases[] = {
    {"Ordinary", 2004, 3, 9, 13, 45, 31, 812215727},
    {"FirstMoment", 1980, 1, 1, 0, 0, 0, 2162688},
    {"LeapDayOddSecond", 2000, 2, 29, 0, 0, 1, 677183488},
    {"TopBitSetIsNegative", 2050, 12, 31, 23, 59, 59, -1918910595},
    {"LastMoment", 2107, 12, 31, 23, 59, 58, -6307971},
    {"BeforeTheRangeClamps", 1970, 6, 1, 12, 0, 0, 2162688},
    {"AfterTheRangeClamps", 2200, 1, 1, 0, 0, 0, -6307971},
};

INSTANTIATE_TEST_SUITE_P(Cases, DosDateTimeTest, ::testing::ValuesIn(kDosCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Returns void because ASSERT_EQ needs it; a failure there leaves only this helper, and the
// calling test runs on.
void SetLocalMtime(const std::string& path, int year, int month, int day, int hour, int minute,
                   int second, long nanos = 0) {
    tm t{};
    // The tm struct counts years from 1900 and months from 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime find out whether daylight saving holds on that date; the zero from t{} would
    // claim that it does not.
    t.tm_isdst = -1;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = nanos;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileAge, IsTheLocalWriteTimePacked) {
    TempDir dir;
    std::string path = dir.Sub("Crunch.dat");
    // Asked before the file is made: a missing file gives -1.
    EXPECT_EQ(platform::FileAge(path), -1);
    WriteText(path, "x");
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 31);
    EXPECT_EQ(platform::FileAge(path), 812215727);
    EXPECT_EQ(platform::FileAge(dir.Sub("CRUNCH.DAT")), 812215727);
    // Two writes in one 2-second step share a stamp.
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 30, 999999999);
    // Second 30 and its fraction halve to 15, just as second 31 did above.
    EXPECT_EQ(platform::FileAge(path), 812215727);
}

TEST(FileChangeStamp, NoticesEveryWrite) {
    TempDir dir;
    std::string path = dir.Sub("store");
    EXPECT_FALSE(platform::FileChangeStamp(path).exists);
    WriteText(path, "abc");
    // Set after the write, since writing would put the current time back.
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 30, 100);
    platform::ChangeStamp a = platform::FileChangeStamp(path);
    EXPECT_TRUE(a.exists);
    EXPECT_EQ(a.size, 3);
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 30, 200);  // same DOS stamp, other nanoseconds
    platform::ChangeStamp b = platform::FileChangeStamp(path);
    EXPECT_NE(a, b);
    // Setting the times touches the file in place, so the inode stays and the nanoseconds have to
    // tell the two stamps apart.
    EXPECT_EQ(a.inode, b.inode);
    platform::ReplaceFile(path, "abc", 3, false);
    // The same three bytes are written again, so the size says nothing; the new inode shows that
    // another file now stands under the name.
    EXPECT_NE(platform::FileChangeStamp(path).inode, b.inode);
}

}  // namespace
