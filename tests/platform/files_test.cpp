/*
 * Drives the platform's file functions against real files, from path text and look-up in any
 * letter case through time stamps and block transfer to text lines and the folder lock. Tests that
 * touch the disk work in their own temporary folder, and many walk a table of named cases.
 * Failures are compared as IoError codes, mostly through IoCodeOf, which turns a throw into a
 * number. Some helpers change state of the whole process, such as the program file name, the alarm
 * clock and the file size limit, so each such change has to be undone before the next test runs.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/errors.h"
#include "platform/fileaccess.h"
#include "platform/files.h"
#include "platform/media.h"
#include "platform/picture.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;
using quel::test::TempDir;
using quel::test::WriteText;

// --- Names ------------------------------------------------------------------------

struct JoinCase {
    const char* name;
    const char* folder;
    const char* relative;
    const char* joined;
};
// GoogleTest picks this overload by the argument's type, which is why it stands in the struct's
// own namespace. A failure then shows the case name instead of the struct's bytes.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class JoinPathTest : public ::testing::TestWithParam<JoinCase> {};

// The separators on both sides of the seam shrink to one, and backslashes in the relative part
// become slashes. In DoubledSeparators "/game//" and two leading backslashes give "/game/x.bmp".
TEST_P(JoinPathTest, HasExactlyOneSeparator) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(platform::JoinPath(c.folder, c.relative), c.joined);
}

const JoinCase kJoinCases[] = {
    {"Plain", "/game", "DATA/crunch.dat", "/game/DATA/crunch.dat"},
    {"LeadingBackslash", "/game", "\\DATA\\crunch.dat", "/game/DATA/crunch.dat"},
    {"NoLeadingSeparator", "/game", "SCRIPTS\\start", "/game/SCRIPTS/start"},
    {"FolderWithTrailingSeparator", "/game/", "\\mondb.dat", "/game/mondb.dat"},
    {"FolderWithTrailingBackslash", "/game\\", "mondb.dat", "/game/mondb.dat"},
    {"DoubledSeparators", "/game//", "\\\\x.bmp", "/game/x.bmp"},
    {"RootFolder", "/", "\\x.bmp", "/x.bmp"},
    {"EmptyRelative", "/game", "", "/game/"},
    {"RelativeFolder", "game", "\\DATA\\NEWS.TXT", "game/DATA/NEWS.TXT"},
};

// The case name becomes part of the test's name, so names must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, JoinPathTest, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Names, PartsOfAPath) {
    EXPECT_EQ(platform::FileNamePart("C:\\worlds\\town.wof"), "town.wof");
    EXPECT_EQ(platform::FileNamePart("/game/maps/a.QVX"), "a.QVX");
    // A drive colon ends the folder part just as a separator does.
    EXPECT_EQ(platform::FileNamePart("C:town.wof"), "town.wof");
    EXPECT_EQ(platform::FileNamePart("plain"), "plain");
    EXPECT_EQ(platform::FolderPart("/game/maps/a.QVX"), "/game/maps");
    // FolderPart only cuts: the backslash stays as it was given. Turning separators round is the
    // work of ToNativeSeparators.
    EXPECT_EQ(platform::FolderPart("\\DATA\\crunch.dat"), "\\DATA");
    // A bare name has no folder part, and the answer is empty rather than ".".
    EXPECT_EQ(platform::FolderPart("plain"), "");
    EXPECT_EQ(platform::ToNativeSeparators("\\a\\b/c"), "/a/b/c");
}

TEST(Names, ProgramFolderIsTheFolderOfTheProgramFile) {
    platform::SetProgramFile("/somewhere/game/quelplay");
    EXPECT_EQ(platform::ProgramFile(), "/somewhere/game/quelplay");
    EXPECT_EQ(platform::ProgramFolder(), "/somewhere/game");
    // The name set above holds for the whole process. After this second call the answers come from
    // /proc/self/exe again, so later tests do not see the made-up folder.
    platform::SetProgramFile("");
    EXPECT_EQ(platform::ProgramFile(), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(platform::ProgramFolder(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

struct InsideCase {
    const char* name;
    const char* relative;
    bool inside;
};
void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << c.name;
}

class StaysInsideTest : public ::testing::TestWithParam<InsideCase> {};

// No folder is passed, so the decision rests on the text alone. A ".." refuses the name only as a
// whole part: "a..b\\..c" stays inside, while "maps\\.." is refused although it leads no higher
// than the folder itself.
TEST_P(StaysInsideTest, Decides) {
    EXPECT_EQ(platform::StaysInside(GetParam().relative), GetParam().inside);
}

const InsideCase kInsideCases[] = {
    {"PlainName", "town.qvx", true},
    {"SubFolder", "maps\\town.qvx", true},
    {"DotsInsideAName", "a..b\\..c", true},
    {"CurrentFolder", ".\\x", true},
    {"ParentFolder", "..\\x", false},
    {"ParentInTheMiddle", "maps/../../x", false},
    {"ParentAtTheEnd", "maps\\..", false},
    {"Absolute", "/etc/passwd", false},
    {"AbsoluteBackslash", "\\etc\\passwd", false},
    {"Drive", "C:\\x", false},
    {"DriveRelative", "c:x", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaysInsideTest, ::testing::ValuesIn(kInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Names, EmbeddedZeroDoesNotStayInside) {
    // The length is given because a string built from the bare literal would end at the zero and
    // hold just "a". The ten characters include the zero and the climb behind it.
    EXPECT_FALSE(platform::StaysInside(std::string("a\0/../../x", 10)));
}

// --- Finding files whatever their case --------------------------------------------

class ResolveTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test finds another's files or folder
    // index here.
    TempDir dir;
    // Makes missing folders on the way and returns the path spelled as it is on disk, which is
    // what the look-ups below are expected to give back.
    std::string Make(const std::string& relative, const std::string& text = "x") {
        fs::create_directories(fs::path(dir.Sub(relative)).parent_path());
        WriteText(dir.Sub(relative), text);
        return dir.Sub(relative);
    }
};

TEST_F(ResolveTest, FindsFilesAndFoldersInAnyCase) {
    std::string store = Make("Data/Crunch.DAT");
    // The answer carries the spelling on disk, not the one asked for, in the folder as well as in
    // the file name.
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("DATA/crunch.dat")), store);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("data\\CRUNCH.DAT")), store);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("Data/Crunch.DAT")), store);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("dAtA")), dir.Sub("Data"));
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("DATA/missing.dat")), std::nullopt);
    // A missing folder and a missing file give the same empty answer; neither throws.
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("NOPE/crunch.dat")), std::nullopt);
    EXPECT_TRUE(platform::FileExists(dir.Sub("DATA/CRUNCH.DAT")));
    // The two questions do not overlap: a folder is not a file here, and below a file is not a
    // folder.
    EXPECT_FALSE(platform::FileExists(dir.Sub("DATA")));
    EXPECT_TRUE(platform::DirectoryExists(dir.Sub("data")));
    EXPECT_FALSE(platform::DirectoryExists(dir.Sub("data/crunch.dat")));
}

TEST_F(ResolveTest, NestedFolders) {
    std::string file = Make("Maps/Town/Inner/Gate.Qvx");
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("MAPS/town/INNER/gate.qvx")), file);
    // Names are respelled but the path is not shortened: "." and, below, ".." stay where they were
    // written.
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("maps/TOWN/./inner/GATE.QVX")),
              dir.Sub("Maps/Town/./Inner/Gate.Qvx"));
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("maps/town/../TOWN/inner/gate.qvx")),
              dir.Sub("Maps/Town/../Town/Inner/Gate.Qvx"));
}

TEST_F(ResolveTest, NamesThatDifferOnlyInCase) {
    std::string lower = Make("news.txt", "lower");
    std::string upper = Make("NEWS.TXT", "upper");
    // Capturing starts before the first look-up because the note appears once per folder and could
    // not be provoked again later.
    testing::internal::CaptureStderr();
    // An exact match wins; otherwise the first name in sorted order.
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("news.txt")), lower);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("NEWS.TXT")), upper);
    // Neither file is spelled this way, so sorting decides: capital N (78) comes before small n
    // (110) in byte order, which puts NEWS.TXT first.
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("News.txt")), upper);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("news.TXT")), upper);
    std::string note = testing::internal::GetCapturedStderr();
    // Said once for the folder, however often it is met.
    size_t first = note.find("differ only in case");
    ASSERT_NE(first, std::string::npos) << note;
    EXPECT_EQ(note.find("differ only in case", first + 1), std::string::npos) << note;
}

TEST_F(ResolveTest, SeesFilesMadeAndRemovedAfterTheFolderWasIndexed) {
    Make("Scripts/one");
    EXPECT_TRUE(platform::FileExists(dir.Sub("SCRIPTS/ONE")));
    // The miss matters: it is answered after the folder has been looked through once, so the file
    // made next is found only if that knowledge is renewed.
    EXPECT_FALSE(platform::FileExists(dir.Sub("SCRIPTS/TWO")));
    std::string two = Make("Scripts/Two");
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("SCRIPTS/TWO")), two);
    fs::remove(two);
    EXPECT_FALSE(platform::FileExists(dir.Sub("SCRIPTS/TWO")));
    // A file made right after a lookup that missed, with no time for the
    // folder's clock to move on.
    for (int i = 0; i < 20; ++i) {
        // The look-up asks for "SCRIPTS/MADE0" while the file is "Scripts/Made0", so an exact try
        // cannot find it and the folder index has to be right. Twenty rounds make it likely that
        // some miss and creation share one tick of the folder's clock.
        std::string name = "Scripts/Made" + std::to_string(i);
        EXPECT_FALSE(platform::FileExists(dir.Sub(platform::UpperCase(name))));
        Make(name);
        EXPECT_TRUE(platform::FileExists(dir.Sub(platform::UpperCase(name)))) << name;
    }
}

TEST_F(ResolveTest, ResolveForWriteKeepsTheNewNameInTheFoundFolder) {
    std::string existing = Make("Data/Old.MSG");
    EXPECT_EQ(platform::ResolveForWrite(dir.Sub("DATA/old.msg")), existing);
    // The folder takes its spelling from disk, while the new file keeps the name as asked for.
    EXPECT_EQ(platform::ResolveForWrite(dir.Sub("DATA\\5.MSG")), dir.Sub("Data/5.MSG"));
    // With no such folder the path comes back unchanged and nothing throws, so the failure is left
    // to whoever opens it.
    EXPECT_EQ(platform::ResolveForWrite(dir.Sub("NOWHERE/5.MSG")), dir.Sub("NOWHERE/5.MSG"));
}

TEST_F(ResolveTest, DeleteAndRename) {
    std::string news = Make("Data/News.txt", "today");
    EXPECT_TRUE(platform::RenameFile(dir.Sub("DATA/NEWS.TXT"), dir.Sub("DATA/YNEWS.TXT")));
    EXPECT_FALSE(fs::exists(news));
    EXPECT_EQ(quel::test::ReadBytes(dir.Sub("Data/YNEWS.TXT")),
              std::vector<char>({'t', 'o', 'd', 'a', 'y'}));
    // A rename never replaces a file that is already there.
    Make("Data/News.txt", "again");
    // The target is looked for in any letter case: "ynews.txt" meets YNEWS.TXT and the rename is
    // refused, although no file has exactly that name.
    EXPECT_FALSE(platform::RenameFile(dir.Sub("DATA/NEWS.TXT"), dir.Sub("DATA/ynews.txt")));
    EXPECT_TRUE(fs::exists(news));
    EXPECT_EQ(quel::test::FileSize(dir.Sub("Data/YNEWS.TXT")), 5);
    EXPECT_FALSE(platform::RenameFile(dir.Sub("DATA/MISSING"), dir.Sub("DATA/X")));
    // Changing only the case of a name works.
    EXPECT_TRUE(platform::RenameFile(dir.Sub("data/news.txt"), dir.Sub("data/NEWS.TXT")));
    EXPECT_TRUE(fs::exists(dir.Sub("Data/NEWS.TXT")));
    EXPECT_FALSE(fs::exists(news));

    EXPECT_TRUE(platform::DeleteFile(dir.Sub("DATA/ynews.TXT")));
    EXPECT_FALSE(fs::exists(dir.Sub("Data/YNEWS.TXT")));
    // Deleting what is already gone is reported as false, not thrown.
    EXPECT_FALSE(platform::DeleteFile(dir.Sub("DATA/ynews.TXT")));
}

TEST(Names, AbsentAndReadOnlyTellWhatStandsUnderAName) {
    TempDir dir;
    WriteText(dir.Sub("plain"), "x");
    WriteText(dir.Sub("locked"), "x");
    ::chmod(dir.Sub("locked").c_str(), 0444);
    dir.MakeDir("folder");
    ::symlink(dir.Sub("nowhere").c_str(), dir.Sub("dangling").c_str());
    struct Row {
        const char* name;
        bool absent;
        bool readonly;
    };
    // The dangling link is not absent: its own name is taken, even though what it points to is
    // missing. A name below a missing folder is absent like any other.
    for (const Row& r : {Row{"plain", false, false}, Row{"locked", false, true},
                         Row{"folder", false, false}, Row{"dangling", false, false},
                         Row{"missing", true, false}, Row{"missing/below", true, false}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(platform::NameIsAbsent(dir.Sub(r.name)), r.absent);
        EXPECT_EQ(platform::IsReadOnlyFile(dir.Sub(r.name)), r.readonly);
    }
}

// Names read from files resolve inside the game folder or not at all.
TEST(Names, ResolveInsideKeepsEveryNameInsideTheFolder) {
    // A second temporary folder stands for the world outside, while the game folder is one level
    // down in its own, so links can lead to a real file beyond it.
    TempDir outside;
    WriteText(outside.Sub("secret"), "x");
    TempDir dir;
    const std::string game = dir.MakeDir("game");
    dir.MakeDir("game/SCRIPTS");
    WriteText(game + "/Town.QVX", "x");
    WriteText(game + "/SCRIPTS/start", "x");
    ::symlink(outside.Sub("secret").c_str(), (game + "/SCRIPTS/evil").c_str());
    ::symlink((game + "/Town.QVX").c_str(), (game + "/alias").c_str());
    ::symlink(outside.path().c_str(), (game + "/away").c_str());
    ::symlink((game + "/gone").c_str(), (game + "/dangling").c_str());
    ::symlink("SCRIPTS", (game + "/inlink").c_str());
    struct Row {
        const char* name;
        const char* found;  // relative to the game folder; nullptr: refused
    };
    // One set of folders seen, kept across every name as a drawing pass keeps
    // it: it never changes an answer, and never takes a link for a folder.
    platform::FoldersSeen seen;
    // A link is judged by where it leads, but the answer keeps the link's own name:
    // "inlink\\start" gives inlink/start. Links leading out are refused, and so is the dangling
    // one, though its target would lie inside. Names not there yet pass, even below a missing
    // plain folder.
    for (const Row& r :
         {Row{"town.qvx", "Town.QVX"}, Row{"scripts\\START", "SCRIPTS/start"},
          Row{"new.qvx", "new.qvx"}, Row{"SCRIPTS\\new", "SCRIPTS/new"}, Row{"alias", "alias"},
          Row{"", nullptr}, Row{"..\\x", nullptr}, Row{"/etc/passwd", nullptr},
          Row{"SCRIPTS\\evil", nullptr}, Row{"away\\secret", nullptr}, Row{"away\\new", nullptr},
          Row{"dangling", nullptr}, Row{"inlink\\start", "inlink/start"},
          Row{"inlink\\new", "inlink/new"}, Row{"nofolder\\new", "nofolder/new"},
          Row{"Town.QVX\\x", "Town.QVX/x"}, Row{"away\\deeper\\new", nullptr},
          Row{"dangling\\new", nullptr}}) {
        SCOPED_TRACE(r.name);
        auto got = platform::ResolveInside(game, r.name);
        // The form that also tells whether a file is there finds the same,
        // and tells what FileExists tells of it.
        bool file = true;
        EXPECT_EQ(platform::ResolveInside(game, r.name, &file), got);
        // On a refusal the flag must be cleared too; it went in as true, so leaving it alone fails
        // here.
        EXPECT_EQ(file, got && platform::FileExists(*got));
        // Starts as the opposite of the right answer, so a call that forgets to write it is
        // noticed.
        bool seenfile = !file;
        EXPECT_EQ(platform::ResolveInside(game, r.name, &seenfile, &seen), got);
        EXPECT_EQ(seenfile, file);
        if (r.found) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, game + "/" + r.found);
        } else {
            EXPECT_FALSE(got.has_value());
        }
    }
    // A folder that is not there holds nothing, not even new names.
    EXPECT_FALSE(platform::ResolveInside(game + "/none", "new").has_value());
    // A folder, a pipe and a link to a folder are found, but are no files.
    ::mkfifo((game + "/pipe").c_str(), 0600);
    for (const char* name : {"SCRIPTS", "pipe", "inlink", "alias", "Town.QVX"}) {
        SCOPED_TRACE(name);
        bool file = false;
        ASSERT_TRUE(platform::ResolveInside(game, name, &file).has_value());
        // A link to a plain file counts as a file, so the flag describes what the name leads to.
        EXPECT_EQ(file, std::string(name) == "alias" || std::string(name) == "Town.QVX");
    }
}

// --- Time stamps ------------------------------------------------------------------

struct DosCase {
    const char* name;
    int year, month, day, hour, minute, second;
    // Signed, so the year's top bit makes the number negative from 2044 on, where year - 1980
    // reaches 64. Stamps compared as plain numbers therefore do not sort by time across that year.
    int32_t packed;
};
void PrintTo(const DosCase& c, std::ostream* os) {
    *os << c.name;
}

class DosDateTimeTest : public ::testing::TestWithParam<DosCase> {};

TEST_P(DosDateTimeTest, Packs) {
    // For the Ordinary case the date half is 24<<9 | 3<<5 | 9 = 12393 and the time half 13<<11 |
    // 45<<5 | 15 = 28079; 12393 * 65536 + 28079 = 812215727. A date outside 1980 to 2107 becomes
    // the first or last moment as a whole: 1970-06-01 12:00 gives 1980-01-01 00:00, not noon.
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

void SetLocalMtime(const std::string& path, int year, int month, int day, int hour, int minute,
                   int second, long nanos = 0) {
    tm t{};
    // struct tm counts years from 1900 and months from 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime find out whether daylight saving applies on that date; a fixed value could
    // shift the stamp by an hour.
    t.tm_isdst = -1;
    timespec times[2];
    // Entry 0 is the access time and entry 1 the write time; both get the same moment.
    times[0].tv_sec = times[1].tv_sec = mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = nanos;
    // A failed ASSERT returns from this helper only, so the calling test goes on with the old time
    // stamp.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileAge, IsTheLocalWriteTimePacked) {
    TempDir dir;
    std::string path = dir.Sub("Crunch.dat");
    // -1 for a missing file cannot be mistaken for a stamp: with all bits set the month would be
    // 15.
    EXPECT_EQ(platform::FileAge(path), -1);
    WriteText(path, "x");
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 31);
    EXPECT_EQ(platform::FileAge(path), 812215727);
    // The stamp belongs to the file found, whatever the letter case of the name asked for.
    EXPECT_EQ(platform::FileAge(dir.Sub("CRUNCH.DAT")), 812215727);
    // Two writes in one 2-second step share a stamp.
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 30, 999999999);
    // Second 30 and second 31 both halve to 15, and the nanoseconds are dropped, so the packed
    // value is the one from above.
    EXPECT_EQ(platform::FileAge(path), 812215727);
}

TEST(FileChangeStamp, NoticesEveryWrite) {
    TempDir dir;
    std::string path = dir.Sub("store");
    EXPECT_FALSE(platform::FileChangeStamp(path).exists);
    WriteText(path, "abc");
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 30, 100);
    platform::ChangeStamp a = platform::FileChangeStamp(path);
    EXPECT_TRUE(a.exists);
    EXPECT_EQ(a.size, 3);
    SetLocalMtime(path, 2004, 3, 9, 13, 45, 30, 200);  // same DOS stamp, other nanoseconds
    platform::ChangeStamp b = platform::FileChangeStamp(path);
    // Size and file are the same; the 100 nanoseconds between the two write times alone make the
    // stamps differ.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.inode, b.inode);
    platform::ReplaceFile(path, "abc", 3, false);
    // The bytes are the same again, but a replace puts a new file under the name, and its inode
    // number gives that away even where size and time would not.
    EXPECT_NE(platform::FileChangeStamp(path).inode, b.inode);
}

// --- Whole-block transfer ----------------------------------------------------------

struct ReadCase {
    const char* name;
    int file_size;  // -1: no file
    int wanted;
    platform::ShortRead rule;
    // Compared only when no error is expected; the failing cases carry a 0 here that is not looked
    // at.
    int read;   // bytes read, when no error
    int error;  // IoError code, 0 for none
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadBlockTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadBlockTest, FollowsTheShortReadRule) {
    const ReadCase& c = GetParam();
    TempDir dir;
    std::string path = dir.Sub("table.dat");
    if (c.file_size >= 0) {
        std::vector<char> bytes(static_cast<size_t>(c.file_size));
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
        quel::test::WriteBytes(path, bytes);
    }
    // Four bytes more than the read is told about: they must still be '#' afterwards, which shows
    // a write past the end of the table.
    std::vector<char> buffer(static_cast<size_t>(c.wanted) + 4, '#');
    int error = 0;
    size_t n = 0;
    try {
        n = platform::ReadBlock(dir.Sub("TABLE.DAT"), buffer.data(), static_cast<size_t>(c.wanted),
                                c.rule);
    } catch (const platform::IoError& e) {
        error = e.code();
    }
    EXPECT_EQ(error, c.error);
    if (!error) {
        EXPECT_EQ(n, static_cast<size_t>(c.read));
    }
    // What the file holds fills the front; the rest keeps what it held.
    size_t filled = c.file_size < 0 ? 0 : std::min(c.file_size, c.wanted);
    // The front is expected to be filled even when the read fails: ShortFileFails leaves 40 bytes
    // of the file followed by '#', so a caller catching the error holds a partly changed table.
    for (size_t i = 0; i < buffer.size(); ++i) {
        char expected = i < filled ? static_cast<char>('a' + i % 26) : '#';
        ASSERT_EQ(buffer[i], expected) << "byte " << i;
    }
}

using platform::ShortRead;
// The last case is 3 MiB and 7 bytes, so it does not end on a round block size and a transfer done
// in pieces has to get its last, small piece right.
const ReadCase kReadCases[] = {
    {"ExactSize", 100, 100, ShortRead::Fail, 100, 0},
    {"LongerFileReadsOnlyTheTable", 150, 100, ShortRead::Fail, 100, 0},
    {"ShortFileFills", 40, 100, ShortRead::Fill, 40, 0},
    {"ShortFileFails", 40, 100, ShortRead::Fail, 0, platform::IoError::ReadBeyondEnd},
    {"EmptyFileFills", 0, 100, ShortRead::Fill, 0, 0},
    {"EmptyFileFails", 0, 100, ShortRead::Fail, 0, platform::IoError::ReadBeyondEnd},
    {"MissingFile", -1, 100, ShortRead::Fill, 0, platform::IoError::FileNotFound},
    {"LargeTable", 3 * 1024 * 1024 + 7, 3 * 1024 * 1024 + 7, ShortRead::Fail, 3 * 1024 * 1024 + 7,
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadBlockTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives 0 when the action ends without a throw, so the tests count on no IoError code being 0.
// Exceptions of other types are not caught and fail the test.
int IoCodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::IoError& e) {
        return e.code();
    }
    return 0;
}

TEST(ReadBlock, FoldersAndMissingFoldersAreErrors) {
    TempDir dir;
    dir.MakeDir("DATA");
    char buf[8];
    EXPECT_EQ(IoCodeOf([&] { platform::ReadBlock(dir.Sub("DATA"), buf, 8, ShortRead::Fill); }),
              platform::IoError::AccessDenied);
    // A missing folder has a code of its own, PathNotFound, apart from the FileNotFound of a
    // missing file in a folder that exists.
    EXPECT_EQ(IoCodeOf([&] { platform::ReadBlock(dir.Sub("NOPE/x"), buf, 8, ShortRead::Fill); }),
              platform::IoError::PathNotFound);
}

// The name as given is read when it is there, even beside the same name in
// other letters; a name that is not there is found in another letter case,
// its folders too.
TEST(ReadBlock, TheNameAsGivenWinsAndAnotherCaseIsFound) {
    TempDir dir;
    quel::test::WriteBytes(dir.Sub("Table.dat"), std::vector<char>(8, 'a'));
    quel::test::WriteBytes(dir.Sub("TABLE.DAT"), std::vector<char>(8, 'b'));
    dir.MakeDir("Data");
    quel::test::WriteBytes(dir.Sub("Data/One.dat"), std::vector<char>(8, 'c'));
    struct Case {
        const char* name;
        char holds;
    };
    // The first two names both exist and differ only in case, so each must give its own letter.
    // The last two have no exact match, and both folder and file are found as Data/One.dat.
    for (const Case& c : {Case{"Table.dat", 'a'}, Case{"TABLE.DAT", 'b'}, Case{"DATA/ONE.DAT", 'c'},
                          Case{"data/one.dat", 'c'}}) {
        SCOPED_TRACE(c.name);
        char buf[8] = {};
        EXPECT_EQ(platform::ReadBlock(dir.Sub(c.name), buf, sizeof buf, ShortRead::Fail), 8u);
        EXPECT_EQ(std::string(buf, 8), std::string(8, c.holds));
    }
}

// Anything but a plain file in a file's place is refused at once: a named pipe
// would block the open (and every copy waiting on this one's lock), a device
// could be read without end.
TEST(ReadBlock, RefusesPipesAndDevicesWithoutWaiting) {
    alarm(20);  // a blocking open fails the test instead of hanging it
    TempDir dir;
    // Nothing opens the other end, so a plain open for reading would wait here for good.
    ASSERT_EQ(::mkfifo(dir.Sub("Quelplay.wof").c_str(), 0644), 0);
    char buf[8];
    struct Case {
        const char* name;
        std::string path;
    };
    for (const Case& c : {Case{"pipe", dir.Sub("quelplay.WOF")}, Case{"device", "/dev/zero"}}) {
        SCOPED_TRACE(c.name);
        try {
            platform::ReadBlock(c.path, buf, sizeof buf, ShortRead::Fill);
            ADD_FAILURE() << "read " << c.path;
        } catch (const platform::IoError& e) {
            EXPECT_EQ(e.code(), platform::IoError::AccessDenied);
            EXPECT_NE(std::string(e.what()).find("is not a file"), std::string::npos) << e.what();
        }
        platform::TextReader reader;
        EXPECT_EQ(IoCodeOf([&] { reader.Open(c.path); }), platform::IoError::AccessDenied);
    }
    // Takes the alarm back; left running, it would end the whole test program during some later
    // test.
    alarm(0);
}

// Pictures and music are read whole from a folder anyone may write: a pipe in
// a picture's or a track's place must not hold the program up, and a huge
// file is refused before it is read.
TEST(ReadWholeFile, NeverWaitsOnAPipeAndKeepsToItsBound) {
    alarm(20);  // a blocking open fails the test instead of hanging it
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.Sub("tile.bmp").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir.Sub("song.mid").c_str(), 0644), 0);
    WriteText(dir.Sub("ten"), "0123456789");

    EXPECT_EQ(IoCodeOf([&] { platform::ReadWholeFile(dir.Sub("TILE.BMP"), 100); }),
              platform::IoError::AccessDenied);
    // Goes through the picture loader to show that it, too, comes back with an error instead of
    // waiting. The music player below reports the same trouble as a DeviceError.
    EXPECT_THROW(platform::Picture::Load(dir.Sub("tile.bmp")), platform::Error);
    platform::MediaPlayer player;
    player.SetFileName(dir.Sub("song.mid"));
    EXPECT_THROW(player.Open(), platform::DeviceError);

    // The bound is inclusive: ten bytes pass with 10 and fail with 9. The code for too large a
    // file is ReadBeyondEnd, which ReadBlock uses for a file that is too short.
    const auto whole = platform::ReadWholeFile(dir.Sub("ten"), 10);
    EXPECT_EQ(std::string(whole.begin(), whole.end()), "0123456789");
    EXPECT_EQ(IoCodeOf([&] { platform::ReadWholeFile(dir.Sub("ten"), 9); }),
              platform::IoError::ReadBeyondEnd);
    EXPECT_EQ(IoCodeOf([&] { platform::ReadWholeFile(dir.Sub("missing"), 9); }),
              platform::IoError::FileNotFound);
    alarm(0);
}

// The read of a file already found takes its exact name, and keeps to the
// same rules: no wait on a pipe, the bound, regular files only.
TEST(ReadExactFile, ReadsTheNamedFileWholeWithinItsBound) {
    alarm(20);  // a blocking open fails the test instead of hanging it
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.Sub("pipe.bmp").c_str(), 0644), 0);
    dir.MakeDir("folder.bmp");
    WriteText(dir.Sub("ten"), "0123456789");
    WriteText(dir.Sub("empty"), "");
    struct Row {
        const char* name;
        size_t bound;
        const char* text;  // nullptr: fails with code
        int code;
    };
    // "TEN" is not found although "ten" is there, as no other letter case is tried. A bound of
    // 1000 still gives ten bytes, so the result has the size of the file, and a bound of 0 is fine
    // for a file that holds nothing.
    for (const Row& r : {Row{"ten", 10, "0123456789", 0}, Row{"ten", 1000, "0123456789", 0},
                         Row{"empty", 10, "", 0}, Row{"empty", 0, "", 0},
                         Row{"ten", 9, nullptr, platform::IoError::ReadBeyondEnd},
                         Row{"TEN", 10, nullptr, platform::IoError::FileNotFound},
                         Row{"none/ten", 10, nullptr, platform::IoError::PathNotFound},
                         Row{"pipe.bmp", 10, nullptr, platform::IoError::AccessDenied},
                         Row{"folder.bmp", 10, nullptr, platform::IoError::AccessDenied}}) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.bound));
        if (r.text) {
            const auto got = platform::ReadExactFile(dir.Sub(r.name), r.bound);
            EXPECT_EQ(std::string(got.begin(), got.end()), r.text);
        } else {
            EXPECT_EQ(IoCodeOf([&] { platform::ReadExactFile(dir.Sub(r.name), r.bound); }), r.code);
        }
    }
    alarm(0);
}

TEST(WriteBlock, CreatesAndCutsTheFile) {
    TempDir dir;
    dir.MakeDir("Data");
    platform::WriteBlock(dir.Sub("DATA/crunch.dat"), "0123456789", 10);
    EXPECT_EQ(quel::test::FileSize(dir.Sub("Data/crunch.dat")), 10);
    // Two bytes over ten: the rest has to be cut off. The name in another case must lead to the
    // same file and not make a second one beside it.
    platform::WriteBlock(dir.Sub("data/CRUNCH.DAT"), "ab", 2);
    EXPECT_EQ(quel::test::ReadBytes(dir.Sub("Data/crunch.dat")), std::vector<char>({'a', 'b'}));
    EXPECT_EQ(IoCodeOf([&] { platform::WriteBlock(dir.Sub("NOPE/x"), "a", 1); }),
              platform::IoError::PathNotFound);
    EXPECT_EQ(IoCodeOf([&] { platform::WriteBlock(dir.Sub("Data"), "a", 1); }),
              platform::IoError::AccessDenied);
}

TEST(ReplaceFile, ReplacesWholeKeepsTheModeAndLeavesNoTemporaryFile) {
    TempDir dir;
    std::string path = dir.Sub("Mondb.dat");
    platform::ReplaceFile(dir.Sub("mondb.dat"), "first", 5, true);
    EXPECT_EQ(quel::test::ReadBytes(dir.Sub("mondb.dat")),
              std::vector<char>({'f', 'i', 'r', 's', 't'}));
    // The file was made under the name exactly as given. Giving it a capital lets the next replace
    // show that it finds and keeps the spelling on disk.
    fs::rename(dir.Sub("mondb.dat"), path);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    platform::ReplaceFile(dir.Sub("MONDB.DAT"), "2nd", 3, false);
    EXPECT_EQ(quel::test::ReadBytes(path), std::vector<char>({'2', 'n', 'd'}));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The bytes land in a new file, so the old mode has to be carried over on purpose; otherwise
    // the umask would decide it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    platform::ReplaceFile(path, "", 0, false);
    EXPECT_EQ(quel::test::FileSize(path), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // One name left means no temporary file stayed behind and no second spelling was made.
    EXPECT_EQ(names, std::vector<std::string>({"Mondb.dat"}));
}

TEST(ReplaceFile, FailuresLeaveTheOldFileAlone) {
    TempDir dir;
    dir.MakeDir("Folder");
    EXPECT_EQ(IoCodeOf([&] { platform::ReplaceFile(dir.Sub("NOPE/x"), "a", 1, false); }),
              platform::IoError::PathNotFound);
    // "folder" is found as Folder and refused. The checks below show that it was neither replaced
    // nor used as a place for a temporary file.
    EXPECT_EQ(IoCodeOf([&] { platform::ReplaceFile(dir.Sub("folder"), "a", 1, false); }),
              platform::IoError::AccessDenied);
    EXPECT_TRUE(fs::is_directory(dir.Sub("Folder")));
    EXPECT_TRUE(fs::is_empty(dir.Sub("Folder")));
}

TEST(ReplaceFile, AFolderThatRefusesNewFilesKeepsTheOldOne) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write anywhere";
    TempDir dir;
    std::string folder = dir.MakeDir("Data");
    std::string path = folder + "/crunch.dat";
    WriteText(path, "old");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // The old file itself could still be written, so the error also shows that a replace does not
    // fall back to overwriting it in place, where a break halfway would lose the old content.
    int code = IoCodeOf([&] { platform::ReplaceFile(path, "new!", 4, true); });
    // Write permission comes back right away, since removing the file later needs it on the
    // folder.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(code, platform::IoError::AccessDenied);
    EXPECT_EQ(quel::test::ReadBytes(path), std::vector<char>({'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(ReplaceFile, ALinkKeepsPointingAtTheReplacedFile) {
    TempDir dir;
    dir.MakeDir("Elsewhere");
    dir.MakeDir("Data");
    WriteText(dir.Sub("Elsewhere/crunch.dat"), "old");
    fs::create_symlink(dir.Sub("Elsewhere/crunch.dat"), dir.Sub("Data/crunch.dat"));
    // The new bytes must go to the file the link points to. Putting a new file under the link's
    // own name would turn the link into a plain file and leave Elsewhere with the old content.
    platform::ReplaceFile(dir.Sub("Data/crunch.dat"), "new!", 4, true);
    EXPECT_TRUE(fs::is_symlink(dir.Sub("Data/crunch.dat")));
    EXPECT_EQ(quel::test::ReadBytes(dir.Sub("Elsewhere/crunch.dat")),
              std::vector<char>({'n', 'e', 'w', '!'}));
}

// --- Error paths ------------------------------------------------------------------

// The descriptors this process holds open.
int OpenDescriptors() {
    int n = 0;
    // Walking the folder opens a descriptor itself, and that one is counted too. It is the same on
    // each call, so compare two counts and do not read one as exact.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// While alive, a write that would take a file past limit bytes fails as on a
// full disk (the error, not the signal).
class FileSizeLimit {
public:
    // Holds for the whole process, so keep its life short: any file written meanwhile meets the
    // same limit.
    explicit FileSizeLimit(rlim_t limit) {
        // Ignored before the limit drops, since the signal's default action would end the program
        // instead of letting the write return an error.
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        // Just the soft limit goes down. The hard one stays, because without privileges a lowered
        // hard limit could not be raised again in the destructor.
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
    // A directory is listed in no fixed order; sorting makes the result comparable with a
    // written-out list.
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
        // With 100 bytes to write and room for 16, the write breaks off partway, so a half-written
        // temporary file exists and has to be cleaned up. The block ends the limit before the
        // results are checked.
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
    // Receives the folder the test has prepared and is expected to throw an IoError; ending
    // normally fails the test.
    std::function<void(const TempDir&)> action;
};
void PrintTo(const ErrorPathCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrorPathTest : public ::testing::TestWithParam<ErrorPathCase> {};

TEST_P(ErrorPathTest, ThrowsIoErrorAndLeavesNoDescriptorOpen) {
    TempDir dir;
    dir.MakeDir("Data");
    WriteText(dir.Sub("Data/short.dat"), "abc");
    // A folder stands where the lock file would go, for the case that tries to lock "locked".
    dir.MakeDir("Locked/quelmarch.lck");
    // Counted after the preparations, so a difference can come only from the action. Readers,
    // locks and limits inside it are destroyed as the exception leaves, before the second count.
    const int before = OpenDescriptors();
    EXPECT_NE(IoCodeOf([&] { GetParam().action(dir); }), 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

// Shared by the cases below, whose lambdas capture nothing. Its content does not matter, only that
// its 64 bytes exceed the limits set there.
char g_block[64];

const ErrorPathCase kErrorPathCases[] = {
    {"ReadBlockShortFile",
     [](const TempDir& d) {
         // The file holds 3 bytes and 8 are wanted, so the failure comes after the file was
         // opened, when there is a descriptor to give back.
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
         // The file already has 3 bytes, so just one more fits before the append fails.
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
         reader.Open(d.Sub("Data/short.dat"));
         // The throw comes from this second Open. The descriptor of the first file must be given
         // back as well, at the latest when the reader is destroyed.
         reader.Open(d.Sub("Data/missing.dat"));
     }},
    {"FolderLockFileIsAFolder",
     [](const TempDir& d) { platform::FolderLock lock(d.Sub("locked")); }},
    {"FolderLockMissingFolder", [](const TempDir& d) { platform::FolderLock lock(d.Sub("Nope")); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ErrorPathTest, ::testing::ValuesIn(kErrorPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Text files -------------------------------------------------------------------

struct LinesCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};
void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class TextReaderTest : public ::testing::TestWithParam<LinesCase> {};

// Both tests of this class run for each row of the table, so a new row has to suit plain reading
// as well as reading with a bound.
TEST_P(TextReaderTest, SplitsLines) {
    TempDir dir;
    WriteText(dir.Sub("Script"), GetParam().content);
    platform::TextReader reader;
    reader.Open(dir.Sub("SCRIPT"));
    EXPECT_TRUE(reader.IsOpen());
    std::vector<std::string> lines;
    std::string line;
    while (!reader.AtEnd()) {
        ASSERT_TRUE(reader.ReadLine(line));
        lines.push_back(line);
    }
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(lines, GetParam().lines);
    // Reading in one call must agree with reading line by line, so the two cannot drift apart in
    // how they treat line ends.
    EXPECT_EQ(platform::ReadTextLines(dir.Sub("script")), GetParam().lines);
}

// 70000 is more than 65536. In the LongLines row the 65535 letters before it put the CR at index
// 65535 and the LF at 65536, on the two sides of a 64 KiB border.
const std::string kLongLine(70000, 'L');
const LinesCase kLinesCases[] = {
    {"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
    {"Lf", "one\ntwo\n", {"one", "two"}},
    {"Mixed", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
    {"NoFinalLineEnd", "one\r\ntwo", {"one", "two"}},
    {"LoneCrStaysInTheLine", "a\rb\r\n", {"a\rb"}},
    {"EmptyFile", "", {}},
    {"OneEmptyLine", "\r\n", {""}},
    {"EmptyLinesKept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
    {"HighBytesKept", "\x89\x89\xE9\r\n", {"\x89\x89\xE9"}},
    // A line longer than the read buffer, its CR and LF on either side of a
    // buffer boundary.
    {"LongLines",
     std::string(65535, 'x') + "\r\n" + kLongLine + "\r\nend",
     {std::string(65535, 'x'), kLongLine, "end"}},
};

// Reading lines cut at a bound gives each line's first characters, says which
// were cut, and knows where each line ends, so reading can go on from there.
TEST_P(TextReaderTest, CutsLinesAtABoundAndGoesOnWhereALineEnded) {
    TempDir dir;
    const std::string& content = GetParam().content;
    WriteText(dir.Sub("Script"), content);
    std::vector<uint64_t> ends;  // where each line ends, its line end included
    for (size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', at + 1)) {
        ends.push_back(at + 1);
    }
    // Needed just for content whose last line has no line end; there the end of the file is where
    // that line ends.
    if (ends.size() < GetParam().lines.size()) ends.push_back(content.size());
    for (size_t keep : {size_t(3), size_t(100000)}) {
        SCOPED_TRACE(keep);
        platform::TextReader reader;
        reader.Open(dir.Sub("Script"));
        std::string line;
        bool cut = false;
        for (size_t k = 0; k < GetParam().lines.size(); ++k) {
            const std::string& whole = GetParam().lines[k];
            ASSERT_TRUE(reader.ReadLineCut(line, keep, cut));
            EXPECT_EQ(line, whole.substr(0, keep));
            EXPECT_EQ(cut, whole.size() > keep);
            // A line cut at 3 still moves the offset past its line end: after "three\r\n" read as
            // "thr" it has gone on by 7.
            EXPECT_EQ(reader.Offset(), ends[k]);
        }
        EXPECT_FALSE(reader.ReadLineCut(line, keep, cut));
        for (size_t k = 0; k + 1 < ends.size(); ++k) {
            // Jumps back from the end of the file, so whatever is buffered has to be dropped or
            // moved along with the position.
            reader.Seek(ends[k]);
            ASSERT_TRUE(reader.ReadLine(line));
            EXPECT_EQ(line, GetParam().lines[k + 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextReaderTest, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextReader, ErrorsAndReopening) {
    TempDir dir;
    platform::TextReader reader;
    // A reader that was never opened counts as being at its end, so a loop on AtEnd does nothing,
    // while a direct ReadLine throws instead of returning false.
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.AtEnd());
    std::string line;
    EXPECT_EQ(IoCodeOf([&] { reader.ReadLine(line); }), platform::IoError::FileNotOpen);
    EXPECT_EQ(IoCodeOf([&] { reader.Open(dir.Sub("missing")); }), platform::IoError::FileNotFound);
    EXPECT_EQ(IoCodeOf([&] { reader.Open(dir.path()); }), platform::IoError::AccessDenied);
    WriteText(dir.Sub("a"), "first\r\nsecond\r\n");
    WriteText(dir.Sub("b"), "other\r\n");
    reader.Open(dir.Sub("a"));
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "first");
    reader.Open(dir.Sub("b"));
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "other");
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST(AppendTextLine, CreatesTheFileAndAppendsCrLf) {
    TempDir dir;
    dir.MakeDir("Data");
    std::string path = dir.Sub("DATA/NEWS.TXT");
    platform::AppendTextLine(path, "Dawn of a new day");
    platform::AppendTextLine(dir.Sub("data/news.txt"), "");
    platform::AppendTextLine(path, "\x89 end");
    std::string expected = "Dawn of a new day\r\n\r\n\x89 end\r\n";
    EXPECT_EQ(quel::test::ReadBytes(dir.Sub("Data/NEWS.TXT")),
              std::vector<char>(expected.begin(), expected.end()));
    // Appending does not make folders; the first call in this test worked because Data was already
    // there.
    EXPECT_EQ(IoCodeOf([&] { platform::AppendTextLine(dir.Sub("NOPE/x"), "a"); }),
              platform::IoError::PathNotFound);
}

TEST(WriteTextLines, WritesEveryLineWithCrLf) {
    TempDir dir;
    std::string path = dir.Sub("1.MSG");
    WriteText(path, "old content that is longer than the new one\r\n");
    platform::WriteTextLines(path, {"[START]", "", "[END]"});
    std::string expected = "[START]\r\n\r\n[END]\r\n";
    EXPECT_EQ(quel::test::ReadBytes(path), std::vector<char>(expected.begin(), expected.end()));
    // An empty list still writes: the old lines go and a file of size 0 remains.
    platform::WriteTextLines(path, {});
    EXPECT_EQ(quel::test::FileSize(path), 0);
}

// --- Folder lock (one process) ---------------------------------------------------

TEST(FolderLock, MakesTheLockFileAndNestsInOneProgram) {
    TempDir dir;
    dir.MakeDir("Data");
    {
        // Asked for as DATA, Data and "data/", the folder must be known as one and the same, or
        // the program would stand in its own way. Letting go of the inner lock must leave the
        // outer one usable, so a third can still be taken.
        platform::FolderLock outer(dir.Sub("DATA"));
        EXPECT_TRUE(fs::exists(dir.Sub("Data/quelmarch.lck")));
        { platform::FolderLock inner(dir.Sub("Data")); }
        platform::FolderLock again(dir.Sub("data/"));
    }
    // Taken again after the block has let go of its locks, so leaving them must not leave the
    // folder in a state that refuses a new one.
    platform::FolderLock after(dir.Sub("Data"));
    EXPECT_EQ(IoCodeOf([&] { platform::FolderLock missing(dir.Sub("NOPE")); }),
              platform::IoError::PathNotFound);
}

// A lock file that is a link is not followed: opening it to write could make
// or lock a file anywhere the link points.
TEST(FolderLock, ALinkInPlaceOfTheLockFileIsRefused) {
    TempDir dir;
    dir.MakeDir("DATA");
    // The target does not exist yet, so an open that followed the link would make it, and the
    // check for its existence below would show that.
    const std::string outside = dir.MakeDir("outside") + "/made-through-link";
    fs::create_symlink(outside, dir.Sub("DATA/quelmarch.lck"));
    EXPECT_EQ(IoCodeOf([&] { platform::FolderLock lock(dir.Sub("DATA")); }),
              platform::IoError::AccessDenied);
    EXPECT_FALSE(fs::exists(outside));
    // A constructor that throws runs no destructor, so the refused lock must not have been counted
    // as held before the failure. The question covers the whole program, so locks left over from
    // earlier tests would show here too.
    EXPECT_FALSE(platform::FolderLock::AnyHeld());
}

}  // namespace
