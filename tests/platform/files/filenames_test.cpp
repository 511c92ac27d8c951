// Names: joining, parts of a path, the program's folder, staying inside a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;

struct JoinCase {
    const char* name;
    const char* folder;
    const char* relative;
    const char* joined;
};
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

class JoinPathTest : public ::testing::TestWithParam<JoinCase> {};

// Each row spells out the whole result, so this checks the turned backslashes as well as the
// single separator at the join.
TEST_P(JoinPathTest, HasExactlyOneSeparator) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(platform::JoinPath(c.folder, c.relative), c.joined);
}

// Separators at the join are dropped from both sides and one is put in: "/game//" with two leading
// backslashes before x.bmp gives "/game/x.bmp". The root keeps its only slash and does not become
// "//x.bmp", and a relative folder stays relative.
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

INSTANTIATE_TEST_SUITE_P(Cases, JoinPathTest, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file name starts after the last slash, backslash or colon, so "C:town.wof" gives "town.wof".
// FolderPart leaves the separators as they were written; only ToNativeSeparators changes them.
TEST(Names, PartsOfAPath) {
    EXPECT_EQ(platform::FileNamePart("C:\\worlds\\town.wof"), "town.wof");
    EXPECT_EQ(platform::FileNamePart("/game/maps/a.QVX"), "a.QVX");
    EXPECT_EQ(platform::FileNamePart("C:town.wof"), "town.wof");
    EXPECT_EQ(platform::FileNamePart("plain"), "plain");
    EXPECT_EQ(platform::FolderPart("/game/maps/a.QVX"), "/game/maps");
    EXPECT_EQ(platform::FolderPart("\\DATA\\crunch.dat"), "\\DATA");
    EXPECT_EQ(platform::FolderPart("plain"), "");
    EXPECT_EQ(platform::ToNativeSeparators("\\a\\b/c"), "/a/b/c");
}

// The program file is state of the whole process and outlives this test, so the order of the two
// halves matters: the made-up path must not be the one left behind.
TEST(Names, ProgramFolderIsTheFolderOfTheProgramFile) {
    platform::SetProgramFile("/somewhere/game/quelplay");
    EXPECT_EQ(platform::ProgramFile(), "/somewhere/game/quelplay");
    EXPECT_EQ(platform::ProgramFolder(), "/somewhere/game");
    platform::SetProgramFile("");
    // On Linux /proc/self/exe links to the running program, so the expected path is right wherever
    // the test is built or started.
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

TEST_P(StaysInsideTest, Decides) {
    EXPECT_EQ(platform::StaysInside(GetParam().relative), GetParam().inside);
}

// Two dots count only as a whole part of the path, so "a..b" passes. A parent step is refused even
// where the path would not leave: "maps\.." ends at the folder itself and still fails. "c:x" has
// no separator after the colon, yet names a drive and is refused as well.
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
    // The length of 10 is given because a string made from the literal alone would end at the zero
    // and be just "a", a plain name that hides the parent steps behind it.
    EXPECT_FALSE(platform::StaysInside(std::string("a\0/../../x", 10)));
}

}  // namespace
