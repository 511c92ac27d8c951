// The files the game writes in the shared folder, each with something else
// planted under its name by another account: a link to a file outside, a
// dangling link to an outside name, a named pipe and a folder. The game's
// action that writes the file ends at once with a clear message, nothing
// outside changes or appears, and no copy of the file is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "quelplay/game/daychange.h"
#include "quelplay/mailfile.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/script/script_world.h"

namespace {

namespace fs = std::filesystem;
using quel::test::ReadBytes;
using quel::test::TempDir;
using quel::test::WriteText;

enum class Plant { LinkOut, DanglingLinkOut, Pipe, Folder };

struct Target {
    const char* name;  // under DATA (or the game folder for mondb.dat)
    const char* file;
    // What the player must be told, or nullptr when nothing needs telling
    // (the name itself is replaced, nothing behind it is touched).
    const char* told[4];
};

// Each fixed name the game writes, with the words its message carries for
// each plant (in the order of Plant).
const Target kTargets[] = {
    {"Store", "DATA/crunch.dat", {"crunch.dat", "crunch.dat", "crunch.dat", "crunch.dat"}},
    {"News",
     "DATA/NEWS.TXT",
     {"NEWS failed to be updated", "NEWS failed to be updated", "NEWS failed to be updated",
      "NEWS failed to be updated"}},
    // The day change removes whatever stood under yesterday's name before it
    // renames today's news there; only a folder cannot be removed.
    {"YesterdaysNews", "DATA/YNEWS.TXT", {nullptr, nullptr, nullptr, "YNEWS.TXT"}},
    {"MessageFile", "DATA/2.MSG", {"2.MSG", "2.MSG", "2.MSG", "2.MSG"}},
    {"LockFile",
     "DATA/quelmarch.lck",
     {"quelmarch.lck", "quelmarch.lck", "quelmarch.lck", "quelmarch.lck"}},
    // The monster database saved through the formats library with the game
    // folder given, as the monster editor saves it.
    {"MonsterDatabase", "mondb.dat", {"mondb.dat", "mondb.dat", "mondb.dat", "mondb.dat"}},
};

const char* const kPlantNames[] = {"LinkOut", "DanglingLinkOut", "Pipe", "Folder"};

void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}
void PrintTo(Plant plant, std::ostream* os) {
    *os << kPlantNames[int(plant)];
}

// Every file below folder with its bytes (links and pipes by what they are).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file()) {
            const std::vector<char> bytes = ReadBytes(path);
            files[path] = std::string(bytes.begin(), bytes.end());
        } else {
            files[path] = entry.is_directory() ? "<folder>" : "<other>";
        }
    }
    return files;
}

// A game whose folder another account has been busy in; outside is a folder
// of that account's choosing.
class SharedFolder : public quel::test::ScriptWorld {
protected:
    void SetUp() override {
        ScriptWorld::SetUp();
        // A pipe or a lock that waits would hang the test: the watchdog ends
        // it as a failure instead.
        alarm(60);
    }
    void TearDown() override {
        alarm(0);
        ScriptWorld::TearDown();
    }

    // Every text the player was shown, message and error boxes alike.
    std::vector<std::string> Told() const {
        std::vector<std::string> told = dialogs.Messages();
        for (const std::string& error : dialogs.Errors()) told.push_back(error);
        return told;
    }

    TempDir outside;
};

class PlantedName : public SharedFolder,
                    public ::testing::WithParamInterface<std::tuple<Target, Plant>> {
protected:
    void PlantAt(const std::string& path, Plant plant) {
        fs::remove(path);
        switch (plant) {
            case Plant::LinkOut: fs::create_symlink(outside.Sub("precious"), path); break;
            case Plant::DanglingLinkOut: fs::create_symlink(outside.Sub("appears"), path); break;
            case Plant::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); break;
            case Plant::Folder: fs::create_directory(path); break;
        }
    }

    // The action of the game that writes the file.
    void WriteThrough(const std::string& which) {
        if (which == "Store") {
            players[1].goldinhand = 77;
            SavePlayer(1);
        } else if (which == "News") {
            Run({"WRITENEWS A dragon was seen"});
        } else if (which == "YesterdaysNews") {
            WriteText(game.Sub("DATA/NEWS.TXT"), "old news\r\n");
            fs::last_write_time(game.Sub("DATA/NEWS.TXT"),
                                fs::file_time_type::clock::now() - std::chrono::hours(48));
            DayChange();
        } else if (which == "MessageFile") {
            Run({"POSTMSG"});
            postmsgfrm->tobox->SetText("Player2");
            postmsgfrm->text->SetLines({"hello"});
            platform::Guarded([] { postmsgfrm->Button1Click(); });
        } else if (which == "LockFile") {
            players[1].goldinhand = 77;
            SavePlayer(1);
        } else if (which == "MonsterDatabase") {
            auto table = std::make_unique<formats::TMonsterTable>();
            try {
                SaveMonsterFile(game.Sub("mondb.dat"), *table, game.path());
            } catch (const platform::IoError& error) {
                platform::ShowMessage(error.what());
            }
        }
    }
};

TEST_P(PlantedName, IsNeitherFollowedNorWaitedOn) {
    const auto& [target, plant] = GetParam();
    WriteText(outside.Sub("precious"), "[START]\r\nnot the game's\r\n");
    const std::string path = game.Sub(target.file);
    PlantAt(path, plant);
    const auto before = Snapshot(outside.path());

    const auto start = std::chrono::steady_clock::now();
    WriteThrough(target.name);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(Snapshot(outside.path()), before) << "something outside changed or appeared";
    EXPECT_LT(took, std::chrono::seconds(30));
    EXPECT_FALSE(platform::FolderLock::AnyHeld());
    for (const auto& entry : fs::directory_iterator(game.Sub("DATA"))) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    // The planted name keeps what it is, unless the game may replace the name
    // itself (yesterday's news).
    if (target.told[int(plant)]) {
        const auto status = fs::symlink_status(path);
        switch (plant) {
            case Plant::LinkOut:
            case Plant::DanglingLinkOut: EXPECT_TRUE(fs::is_symlink(status)); break;
            case Plant::Pipe: EXPECT_TRUE(fs::is_fifo(status)); break;
            case Plant::Folder: EXPECT_TRUE(fs::is_directory(status)); break;
        }
    }

    const std::vector<std::string> told = Told();
    if (const char* words = target.told[int(plant)]) {
        const bool found = std::any_of(told.begin(), told.end(), [&](const std::string& text) {
            return text.find(words) != std::string::npos;
        });
        EXPECT_TRUE(found) << "no message with \"" << words << "\"; " << told.size() << " shown";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFixedName, PlantedName,
                         ::testing::Combine(::testing::ValuesIn(kTargets),
                                            ::testing::Values(Plant::LinkOut,
                                                              Plant::DanglingLinkOut, Plant::Pipe,
                                                              Plant::Folder)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    kPlantNames[int(std::get<1>(info.param))];
                         });

}  // namespace

namespace {

// A message file that leads out of the folder is not read: its lines are not
// shown, nothing it carries is given, and the file it leads to stays.
TEST_F(SharedFolder, AMessageFileLeadingOutIsNotRead) {
    WriteText(outside.Sub("secret"),
              "[START]\r\nFROM: Player1\r\nthe outside file's words\r\n[DATA]\r\n"
              "PLAYERINDEX\r\n1\r\nMARRAGE\r\nFALSE\r\nALLIANCE\r\nFALSE\r\nSENDGOLD\r\n"
              "40\r\nITEM\r\n-1\r\n[END]\r\n");
    fs::create_symlink(outside.Sub("secret"), game.Sub("DATA/2.MSG"));
    currentplayer = 2;
    players[2].messages = 1;
    bool shown = false;
    AnswerWaits([&] {
        if (mailclosed || !readmailfrm->Visible()) return;
        shown = true;
        readmailfrm->Button1Click();
    });
    platform::Guarded([] { Run({"READMSG"}); });
    EXPECT_FALSE(shown);
    EXPECT_EQ(players[2].goldinhand, 50);
    EXPECT_TRUE(fs::exists(outside.Sub("secret")));
    const std::vector<std::string> told = Told();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("2.MSG"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("outside the game folder"), std::string::npos) << told[0];
}

}  // namespace

namespace {

// DATA itself a link to a folder outside: the store, the lock, the letters
// and the news are refused, and nothing outside is read, made or changed.
TEST_F(SharedFolder, ADataFolderLeadingOutGetsNothingMadeThere) {
    WriteText(outside.Sub("NEWS.TXT"), "outside news\r\n");
    fs::rename(game.Sub("DATA"), game.Sub("DATA.real"));
    fs::create_symlink(outside.path(), game.Sub("DATA"));
    const auto before = Snapshot(outside.path());
    players[1].goldinhand = 77;
    EXPECT_FALSE(SavePlayer(1));
    playerstoreage = {};
    EXPECT_FALSE(RefreshPlayerStore());
    Run({"WRITENEWS A dragon was seen"});
    EXPECT_EQ(Snapshot(outside.path()), before) << "something outside changed or appeared";
    EXPECT_FALSE(Told().empty());
}

}  // namespace
