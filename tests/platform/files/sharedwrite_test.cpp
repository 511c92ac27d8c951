// Files written in a shared folder: confined to it, never waited on, and made
// so that every account that may write the folder may write them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/files/sharedwrite.h"
#include "platform/files/wholeappend.h"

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

// A replace keeps the old file's read and write bits, nothing more: an
// execute, set-id or sticky bit someone else gave it does not carry over.
struct ModeCase {
    const char* name;
    mode_t old;
    mode_t replaced;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}
class ReplacedMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ReplacedMode, KeepsOnlyReadAndWrite) {
    const ModeCase& c = GetParam();
    TempDir dir;
    const std::string data = dir.MakeDir("DATA");
    quel::test::WriteText(data + "/store", "old");
    ASSERT_EQ(::chmod((data + "/store").c_str(), c.old), 0);
    platform::ReplaceFile(data + "/store", "new", 3, false, dir.path());
    EXPECT_EQ(ModeOf(data + "/store"), c.replaced);
    // Without a shared folder, the same.
    ASSERT_EQ(::chmod((data + "/store").c_str(), c.old), 0);
    platform::ReplaceFile(data + "/store", "new", 3, false);
    EXPECT_EQ(ModeOf(data + "/store"), c.replaced);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedMode,
                         ::testing::Values(ModeCase{"SetIdsForAll", 06777, 0666},
                                           ModeCase{"SetUserIdExecutable", 04755, 0644},
                                           ModeCase{"SetGroupId", 02660, 0660},
                                           ModeCase{"Sticky", 01644, 0644},
                                           ModeCase{"Executable", 0750, 0640},
                                           ModeCase{"OwnerOnly", 0600, 0600}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way the platform reads or writes a file of a shared folder, given the
// file's path and the game folder it must stay in.
struct Access {
    const char* name;
    void (*use)(const std::string& path, const std::string& game);
};
void PrintTo(const Access& access, std::ostream* os) {
    *os << access.name;
}
const Access kAccesses[] = {
    {"ReadBlock",
     [](const std::string& p, const std::string& g) {
         char buffer[16] = {};
         platform::ReadBlock(p, buffer, sizeof buffer, platform::ShortRead::Fill, g);
     }},
    {"ReadText",
     [](const std::string& p, const std::string& g) { (void)platform::ReadTextLines(p, g); }},
    {"Append",
     [](const std::string& p, const std::string& g) { platform::AppendWhole(p, "line", -1, g); }},
    {"AppendLine",
     [](const std::string& p, const std::string& g) { platform::AppendTextLine(p, "line", g); }},
    {"Replace", [](const std::string& p,
                   const std::string& g) { platform::ReplaceFile(p, "data", 4, true, g); }},
    {"Cut", [](const std::string& p, const std::string& g) { platform::CutFile(p, 1, g); }},
    {"Lock",
     [](const std::string& p, const std::string& g) {
         const platform::FolderLock lock(platform::FolderPart(p), g);
     }},
    {"Remove",
     [](const std::string& p, const std::string& g) {
         if (!platform::RemoveSharedFile(p, g)) {
             throw platform::IoError(platform::IoError::AccessDenied, p, p + " stays");
         }
     }},
    {"Rename",
     [](const std::string& p, const std::string& g) {
         if (!platform::RenameSharedFile(p, p + ".old", g)) {
             throw platform::IoError(platform::IoError::AccessDenied, p, p + " stays");
         }
         platform::RemoveSharedFile(p + ".old", g);
     }},
};

// Every file below folder with its bytes (links by what they are).
std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::vector<char> bytes =
            entry.is_regular_file() ? quel::test::ReadBytes(entry.path()) : std::vector<char>();
        files[entry.path()] =
            entry.is_symlink() ? "<link>" : std::string(bytes.begin(), bytes.end());
    }
    return files;
}

// The kernel's confined look-up and the walk that stands in for it.
enum class Lookup { Kernel, Walk };
void PrintTo(Lookup lookup, std::ostream* os) {
    *os << (lookup == Lookup::Kernel ? "Kernel" : "Walk");
}
class Confined : public ::testing::TestWithParam<std::tuple<Lookup, Access>> {
protected:
    void SetUp() override {
        platform::UseKernelConfinement(std::get<0>(GetParam()) == Lookup::Kernel);
    }
};

// A shared folder that is itself a link, to a folder outside or to another
// folder inside, is never gone through: nothing there is read, changed,
// removed or made. A real folder is.
TEST_P(Confined, NoFolderOnTheWayIsALink) {
    const Access& access = std::get<1>(GetParam());
    TempDir game;
    TempDir outside;
    quel::test::WriteText(outside.Sub("file"), "outside words");
    game.MakeDir("DATA");
    game.MakeDir("inner");
    quel::test::WriteText(game.Sub("DATA/file"), "inside words");
    quel::test::WriteText(game.Sub("inner/file"), "inner words");
    fs::create_symlink(outside.path(), game.Sub("OUT"));
    fs::create_symlink(game.Sub("inner"), game.Sub("IN"));
    const auto before = Listing(outside.path());
    for (const char* folder : {"OUT", "IN"}) {
        SCOPED_TRACE(folder);
        const std::string path = game.Sub(std::string(folder) + "/file");
        try {
            access.use(path, game.path());
            ADD_FAILURE() << "went through the link";
        } catch (const platform::IoError& error) {
            EXPECT_EQ(error.code(), platform::IoError::AccessDenied);
            EXPECT_NE(std::string(error.what()).find(game.Sub(folder)), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(Listing(outside.path()), before);
    EXPECT_EQ(quel::test::ReadBytes(game.Sub("inner/file")).size(), 11u);
    EXPECT_FALSE(fs::exists(game.Sub("inner/quelmarch.lck")));
    EXPECT_NO_THROW(access.use(game.Sub("DATA/file"), game.path()));
}

// Another process swaps DATA for a link to a folder outside and back, as
// fast as it can, while the file is used again and again: the uses land in
// the real DATA or are refused, never outside.
TEST_P(Confined, SwappingTheFolderNeverLeadsOut) {
    const Access& access = std::get<1>(GetParam());
    TempDir game;
    TempDir outside;
    game.MakeDir("DATA");
    quel::test::WriteText(outside.Sub("file"), "outside words");
    const auto before = Listing(outside.path());
    const std::string data = game.Sub("DATA");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (int round = 0; round < 100000 && !stop; ++round) {
            if (::rename(data.c_str(), (data + ".aside").c_str()) != 0) continue;
            ::symlink(outside.path().c_str(), data.c_str());
            std::this_thread::yield();
            ::unlink(data.c_str());
            ::rename((data + ".aside").c_str(), data.c_str());
            // DATA is real for a moment too, so some uses get through.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    int done = 0;
    for (int i = 0; i < 3000 && std::chrono::steady_clock::now() - start < std::chrono::seconds(2);
         ++i) {
        try {
            if (std::string(access.name).rfind("Read", 0) == 0 ||
                std::string(access.name) == "Cut" || std::string(access.name) == "Rename") {
                // Something to read or cut, made while DATA is real or not at all.
                platform::AppendWhole(data + "/file", "inside", -1, game.path());
            }
            access.use(data + "/file", game.path());
            ++done;
        } catch (const platform::IoError&) {
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(Listing(outside.path()), before);
    EXPECT_GT(done, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryAccess, Confined,
                         ::testing::Combine(::testing::Values(Lookup::Kernel, Lookup::Walk),
                                            ::testing::ValuesIn(kAccesses)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Lookup::Kernel
                                                    ? "Kernel"
                                                    : "Walk") +
                                    "_" + std::get<1>(info.param).name;
                         });

}  // namespace
