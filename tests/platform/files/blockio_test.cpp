// Whole-block transfer: reading a table whole, reading a file whole within a
// bound, writing and replacing a file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/iocode.h"
#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/fileaccess.h"
#include "platform/files/files.h"
#include "platform/pictures/picture.h"
#include "platform/sound/media.h"

namespace {

namespace fs = std::filesystem;
using quel::test::IoCodeOf;
using quel::test::TempDir;
using quel::test::WriteText;

struct ReadCase {
    const char* name;
    int file_size;  // -1: no file
    int wanted;
    platform::ShortRead rule;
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
    for (size_t i = 0; i < buffer.size(); ++i) {
        char expected = i < filled ? static_cast<char>('a' + i % 26) : '#';
        ASSERT_EQ(buffer[i], expected) << "byte " << i;
    }
}

using platform::ShortRead;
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

TEST(ReadBlock, FoldersAndMissingFoldersAreErrors) {
    TempDir dir;
    dir.MakeDir("DATA");
    char buf[8];
    EXPECT_EQ(IoCodeOf([&] { platform::ReadBlock(dir.Sub("DATA"), buf, 8, ShortRead::Fill); }),
              platform::IoError::AccessDenied);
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
    EXPECT_THROW(platform::Picture::Load(dir.Sub("tile.bmp")), platform::Error);
    platform::MediaPlayer player;
    player.SetFileName(dir.Sub("song.mid"));
    EXPECT_THROW(player.Open(), platform::DeviceError);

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
    fs::rename(dir.Sub("mondb.dat"), path);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    platform::ReplaceFile(dir.Sub("MONDB.DAT"), "2nd", 3, false);
    EXPECT_EQ(quel::test::ReadBytes(path), std::vector<char>({'2', 'n', 'd'}));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    platform::ReplaceFile(path, "", 0, false);
    EXPECT_EQ(quel::test::FileSize(path), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>({"Mondb.dat"}));
}

TEST(ReplaceFile, FailuresLeaveTheOldFileAlone) {
    TempDir dir;
    dir.MakeDir("Folder");
    EXPECT_EQ(IoCodeOf([&] { platform::ReplaceFile(dir.Sub("NOPE/x"), "a", 1, false); }),
              platform::IoError::PathNotFound);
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
    int code = IoCodeOf([&] { platform::ReplaceFile(path, "new!", 4, true); });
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
    platform::ReplaceFile(dir.Sub("Data/crunch.dat"), "new!", 4, true);
    EXPECT_TRUE(fs::is_symlink(dir.Sub("Data/crunch.dat")));
    EXPECT_EQ(quel::test::ReadBytes(dir.Sub("Elsewhere/crunch.dat")),
              std::vector<char>({'n', 'e', 'w', '!'}));
}

}  // namespace
