// Finding files whatever the case of their letters, and names that resolve
// inside the game folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/text.h"
#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;
using quel::test::TempDir;
using quel::test::WriteText;

class ResolveTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string Make(const std::string& relative, const std::string& text = "x") {
        fs::create_directories(fs::path(dir.Sub(relative)).parent_path());
        WriteText(dir.Sub(relative), text);
        return dir.Sub(relative);
    }
};

TEST_F(ResolveTest, FindsFilesAndFoldersInAnyCase) {
    std::string store = Make("Data/Crunch.DAT");
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("DATA/crunch.dat")), store);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("data\\CRUNCH.DAT")), store);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("Data/Crunch.DAT")), store);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("dAtA")), dir.Sub("Data"));
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("DATA/missing.dat")), std::nullopt);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("NOPE/crunch.dat")), std::nullopt);
    EXPECT_TRUE(platform::FileExists(dir.Sub("DATA/CRUNCH.DAT")));
    EXPECT_FALSE(platform::FileExists(dir.Sub("DATA")));
    EXPECT_TRUE(platform::DirectoryExists(dir.Sub("data")));
    EXPECT_FALSE(platform::DirectoryExists(dir.Sub("data/crunch.dat")));
}

TEST_F(ResolveTest, NestedFolders) {
    std::string file = Make("Maps/Town/Inner/Gate.Qvx");
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("MAPS/town/INNER/gate.qvx")), file);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("maps/TOWN/./inner/GATE.QVX")),
              dir.Sub("Maps/Town/./Inner/Gate.Qvx"));
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("maps/town/../TOWN/inner/gate.qvx")),
              dir.Sub("Maps/Town/../Town/Inner/Gate.Qvx"));
}

TEST_F(ResolveTest, NamesThatDifferOnlyInCase) {
    std::string lower = Make("news.txt", "lower");
    std::string upper = Make("NEWS.TXT", "upper");
    testing::internal::CaptureStderr();
    // An exact match wins; otherwise the first name in sorted order.
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("news.txt")), lower);
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("NEWS.TXT")), upper);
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
    EXPECT_FALSE(platform::FileExists(dir.Sub("SCRIPTS/TWO")));
    std::string two = Make("Scripts/Two");
    EXPECT_EQ(platform::ResolveExisting(dir.Sub("SCRIPTS/TWO")), two);
    fs::remove(two);
    EXPECT_FALSE(platform::FileExists(dir.Sub("SCRIPTS/TWO")));
    // A file made right after a lookup that missed, with no time for the
    // folder's clock to move on.
    for (int i = 0; i < 20; ++i) {
        std::string name = "Scripts/Made" + std::to_string(i);
        EXPECT_FALSE(platform::FileExists(dir.Sub(platform::UpperCase(name))));
        Make(name);
        EXPECT_TRUE(platform::FileExists(dir.Sub(platform::UpperCase(name)))) << name;
    }
}

TEST_F(ResolveTest, ResolveForWriteKeepsTheNewNameInTheFoundFolder) {
    std::string existing = Make("Data/Old.MSG");
    EXPECT_EQ(platform::ResolveForWrite(dir.Sub("DATA/old.msg")), existing);
    EXPECT_EQ(platform::ResolveForWrite(dir.Sub("DATA\\5.MSG")), dir.Sub("Data/5.MSG"));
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
        EXPECT_EQ(file, got && platform::FileExists(*got));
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
        EXPECT_EQ(file, std::string(name) == "alias" || std::string(name) == "Town.QVX");
    }
}

}  // namespace
