// Files written in a shared folder: confined to it, never waited on, and made
// so that every account that may write the folder may write them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/test_support.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/sharedwrite.h"

namespace {

namespace fs = std::filesystem;
using quel::test::TempDir;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Each way the programs make a file in the shared folder.
struct Writer {
    const char* name;
    void (*write)(const std::string& path, const std::string& folder);
};
const Writer kWriters[] = {
    {"Append",
     [](const std::string& p, const std::string& f) { platform::AppendTextLine(p, "line", f); }},
    {"Replace", [](const std::string& p,
                   const std::string& f) { platform::ReplaceFile(p, "data", 4, false, f); }},
    {"WriteBlock",
     [](const std::string& p, const std::string&) { platform::WriteBlock(p, "data", 4); }},
};

// A new file takes the folder's write bits whatever the umask; the umask still
// decides what it leaves of the rest.
TEST(SharedWrite, NewFilesTakeTheFoldersWriteBitsWhateverTheUmask) {
    struct Case {
        mode_t folder;
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {0755, 022, 0644}, {0775, 022, 0664}, {0777, 022, 0666},
        {0777, 077, 0666}, {0775, 077, 0660}, {0755, 077, 0600},
    };
    for (const Writer& w : kWriters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + " folder " + std::to_string(c.folder) + " umask " +
                         std::to_string(c.umask));
            TempDir dir;
            const std::string data = dir.MakeDir("DATA");
            ::chmod(data.c_str(), c.folder);
            const mode_t old = ::umask(c.umask);
            w.write(data + "/file", dir.path());
            ::umask(old);
            EXPECT_EQ(ModeOf(data + "/file"), c.expected);
            // A replace keeps what the file has.
            platform::ReplaceFile(data + "/file", "again", 5, false, dir.path());
            EXPECT_EQ(ModeOf(data + "/file"), c.expected);
        }
    }
}

// What stands in a file's place, or where its folder leads, decides whether
// it is written; nothing is written through a refusal, and none waits.
TEST(SharedWrite, OnlyAPlainFileInsideTheFolderIsWritten) {
    alarm(30);
    TempDir game;
    TempDir outside;
    quel::test::WriteText(outside.Sub("kept"), "kept");
    game.MakeDir("DATA");
    fs::create_symlink(outside.path(), game.Sub("AWAY"));
    fs::create_symlink(outside.Sub("kept"), game.Sub("DATA/link"));
    fs::create_symlink(outside.Sub("made"), game.Sub("DATA/dangling"));
    fs::create_symlink(game.Sub("DATA/plain"), game.Sub("DATA/inner-link"));
    ASSERT_EQ(::mkfifo(game.Sub("DATA/pipe").c_str(), 0666), 0);
    game.MakeDir("DATA/folder");
    quel::test::WriteText(game.Sub("DATA/plain"), "");
    struct Row {
        const char* name;
        bool written;
    };
    const Row rows[] = {
        {"DATA/plain", true},     {"DATA/new", true},         {"DATA/link", false},
        {"DATA/dangling", false}, {"DATA/inner-link", false}, {"DATA/pipe", false},
        {"DATA/folder", false},   {"AWAY/kept", false},       {"AWAY/made", false},
    };
    for (const Writer& w : kWriters) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(w.name) + " " + r.name);
            // WriteBlock is given no folder: only the name's own last part is
            // checked.
            const bool confined = std::string(w.name) != "WriteBlock";
            const bool expect_written =
                r.written || (!confined && std::string(r.name).rfind("AWAY/", 0) == 0);
            try {
                w.write(game.Sub(r.name), game.path());
                EXPECT_TRUE(expect_written);
            } catch (const platform::IoError& error) {
                EXPECT_FALSE(expect_written) << error.what();
                EXPECT_EQ(error.code(), platform::IoError::AccessDenied);
                EXPECT_NE(std::string(error.what()).find(r.name), std::string::npos)
                    << error.what();
                EXPECT_NE(std::string(error.what()).find("nothing was written"), std::string::npos)
                    << error.what();
            }
            if (confined) {
                EXPECT_EQ(quel::test::ReadBytes(outside.Sub("kept")),
                          std::vector<char>({'k', 'e', 'p', 't'}));
                EXPECT_FALSE(fs::exists(outside.Sub("made")));
            }
            fs::remove(outside.Sub("made"));
            quel::test::WriteText(outside.Sub("kept"), "kept");
        }
    }
    alarm(0);
}

// A temporary file is made under the very name it is given: a name that
// differs only in letter case is another file, left as it is.
TEST(SharedWrite, ANewFileIsMadeUnderItsOwnName) {
    TempDir game;
    game.MakeDir("DATA");
    quel::test::WriteText(game.Sub("DATA/CRUNCH.DAT.1A2B.TMP"), "other");
    const int fd = platform::OpenSharedFile(game.Sub("DATA/crunch.dat.1a2b.tmp"),
                                            platform::SharedOpen::New, game.path());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "mine", 4), 4);
    ::close(fd);
    EXPECT_EQ(quel::test::ReadBytes(game.Sub("DATA/crunch.dat.1a2b.tmp")),
              std::vector<char>({'m', 'i', 'n', 'e'}));
    EXPECT_EQ(quel::test::ReadBytes(game.Sub("DATA/CRUNCH.DAT.1A2B.TMP")),
              std::vector<char>({'o', 't', 'h', 'e', 'r'}));
    // It must not be there yet, in this letter case.
    EXPECT_THROW(platform::OpenSharedFile(game.Sub("DATA/crunch.dat.1a2b.tmp"),
                                          platform::SharedOpen::New, game.path()),
                 platform::IoError);
}

}  // namespace
