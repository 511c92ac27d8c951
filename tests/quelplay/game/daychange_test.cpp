// The day change at start-up: news roll-over, the new day and revival.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/core/clock.h"
#include "platform/files/faultinjection.h"
#include "platform/files/files.h"
#include "quelplay/game/daychange.h"
#include "tests/quelplay/startup_fixture.h"

namespace {

using DayChangeTest = StartedGame;

void AgeFile(const std::string& path, int days) {
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(path, now + std::chrono::hours(24 * days));
}

// A store with one dead player, one living one and free slots.
void DeadAndLivingPlayers() {
    ClearPlayerStore();
    formats::TPlayerRecord& dead = players[1];
    dead.name = "Fallen";
    dead.alive = 0;
    dead.hitpoints = -3;
    dead.maxhitpoints = 30;
    dead.newday = 0;
    dead.samedayvars[1].varname = "QUEST";
    dead.samedayvars[1].varvalue = 1;
    dead.everydayvars[1].varname = "DAILY";
    dead.everydayvars[1].varvalue = 1;
    formats::TPlayerRecord& living = players[2];
    living.name = "Standing";
    living.alive = 1;
    living.hitpoints = 7;
    living.maxhitpoints = 30;
    living.samedayvars[1].varname = "QUEST";
    living.samedayvars[1].varvalue = 1;
    ASSERT_TRUE(SavePlayerStore());
}

TEST_F(DayChangeTest, WithoutANewsFileNothingHappens) {
    DeadAndLivingPlayers();
    DayChange();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(platform::FileExists(folder.Sub("DATA/NEWS.TXT")));
    EXPECT_FALSE(platform::FileExists(folder.Sub("DATA/YNEWS.TXT")));
}

// The news file's date differs from today, earlier or later (a clock set back).
class OldNews : public StartedGame, public ::testing::WithParamInterface<int> {};

TEST_P(OldNews, RollsOverRevivesTheDeadAndHappensOnce) {
    DeadAndLivingPlayers();
    quel::test::WriteText(folder.Sub("DATA/NEWS.TXT"), "first\r\nsecond\r\n");
    quel::test::WriteText(folder.Sub("DATA/YNEWS.TXT"), "older\r\n");
    AgeFile(folder.Sub("DATA/NEWS.TXT"), GetParam());

    DayChange();

    EXPECT_EQ(platform::ReadTextLines(folder.Sub("DATA/YNEWS.TXT")),
              (std::vector<std::string>{"first", "second"}));
    const auto today = platform::ReadTextLines(folder.Sub("DATA/NEWS.TXT"));
    ASSERT_EQ(today.size(), 1u);
    EXPECT_NE(std::find(std::begin(kDawnLines), std::end(kDawnLines), today[0]),
              std::end(kDawnLines));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"It's a new day for everyone"});

    // The file, not only memory, holds the new day.
    ClearPlayerStore();
    playerstoreage = {};
    ASSERT_TRUE(RefreshPlayerStore());
    for (int s = 1; s <= 200; ++s) EXPECT_EQ(players[s].newday, 1) << "slot " << s;
    const formats::TPlayerRecord& dead = players[1];
    EXPECT_EQ(dead.alive, 1);
    EXPECT_EQ(dead.hitpoints, 30);
    EXPECT_EQ(dead.samedayvars[1].varname.Get(), "QUEST");
    EXPECT_EQ(dead.samedayvars[1].varvalue, 0);
    EXPECT_EQ(dead.everydayvars[1].varvalue, 1);
    const formats::TPlayerRecord& living = players[2];
    EXPECT_EQ(living.hitpoints, 7);
    EXPECT_EQ(living.samedayvars[1].varvalue, 1);

    // A second start the same day finds nothing to do.
    DayChange();
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(platform::ReadTextLines(folder.Sub("DATA/NEWS.TXT")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Dates, OldNews, ::testing::Values(-1, -40, 2), [](const auto& info) {
    return info.param < 0 ? "Earlier" + std::to_string(-info.param)
                          : "Later" + std::to_string(info.param);
});

// The write steps of a day change with nothing failing: the store's bytes
// and their flush, then the dawn line. The table below covers each.
constexpr int kDayChangeWriteSteps = 3;

TEST_F(DayChangeTest, HasTheWriteStepsTheTableCovers) {
    DeadAndLivingPlayers();
    quel::test::WriteText(folder.Sub("DATA/NEWS.TXT"), "first\r\n");
    AgeFile(folder.Sub("DATA/NEWS.TXT"), -2);
    platform::SetFaultPlan({});
    DayChange();
    const std::vector<std::string> steps = platform::FaultSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "write") +
                  std::count(steps.begin(), steps.end(), "flush"),
              kDayChangeWriteSteps);
}

// The disk is full from the k-th write step of the day change on; room is
// made before the next start.
class FullDiskAtDayChange : public StartedGame, public ::testing::WithParamInterface<int> {};

TEST_P(FullDiskAtDayChange, TheNextStartChangesTheDayAndNoRevivalIsLost) {
    DeadAndLivingPlayers();
    const std::string news = folder.Sub("DATA/NEWS.TXT");
    const std::string yesterday = folder.Sub("DATA/YNEWS.TXT");
    quel::test::WriteText(news, "first\r\nsecond\r\n");
    quel::test::WriteText(yesterday, "older\r\n");
    AgeFile(news, -2);
    platform::FaultPlan plan;
    plan.fail_from = GetParam();
    plan.error = ENOSPC;
    platform::SetFaultPlan(plan);

    DayChange();
    platform::ClearFaults();
    const std::vector<std::string> first = dialogs.Messages();
    ASSERT_FALSE(first.empty());
    if (first.back() != "It's a new day for everyone") {
        // The store's new day was not saved: the day is not marked as begun.
        EXPECT_EQ(first.back(),
                  "The new day could not be started, so nothing was changed; the next start "
                  "tries again.");
        EXPECT_EQ(platform::ReadTextLines(news), (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(platform::ReadTextLines(yesterday), std::vector<std::string>{"older"});
    }

    DayChange();  // the next start, with room on the disk

    const std::vector<std::string> shown = dialogs.Messages();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "It's a new day for everyone"), 1);
    EXPECT_EQ(platform::ReadTextLines(yesterday), (std::vector<std::string>{"first", "second"}));
    ClearPlayerStore();
    playerstoreage = {};
    ASSERT_TRUE(RefreshPlayerStore());
    EXPECT_EQ(players[1].alive, 1);
    EXPECT_EQ(players[1].hitpoints, 30);
    EXPECT_EQ(players[1].samedayvars[1].varvalue, 0);
    EXPECT_EQ(players[200].newday, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryWriteStep, FullDiskAtDayChange,
                         ::testing::Range(1, kDayChangeWriteSteps + 1), [](const auto& info) {
                             return "FullFromStep" + std::to_string(info.param);
                         });

TEST_F(DayChangeTest, NewsWrittenTodayMeansNoDayChange) {
    DeadAndLivingPlayers();
    WriteNews("a goblin was slain");
    DayChange();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(platform::ReadTextLines(folder.Sub("DATA/NEWS.TXT")),
              std::vector<std::string>{"a goblin was slain"});
}

TEST_F(DayChangeTest, WriteNewsThatFailsIsToldAndReturns) {
    std::filesystem::remove_all(folder.Sub("DATA"));
    WriteNews("lost");
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"Error (WRITENEWS): NEWS failed to be updated"});
}

// A game copy starting on the folder args[0]: it runs the day change and exits
// with 1 when it announced a new day, 0 when it found nothing to do.
int StartingCopy(const std::vector<std::string>& args) {
    platform::SetProgramFile(args[0] + "/quelplay");
    platform::DialogScript boxes;  // no box may wait for a person here
    DayChange();
    const std::vector<std::string> shown = boxes.Messages();
    if (shown.empty()) return 0;
    return shown == std::vector<std::string>{"It's a new day for everyone"} ? 1 : 2;
}
quel::test::ChildRole starting_copy_role("day-change-copy", StartingCopy);

// How many processes wait for a lock on this lock file (Linux lists them in
// /proc/locks with "->").
int WaitersOn(const std::string& lock_file) {
    struct stat st {};
    if (::stat(lock_file.c_str(), &st) != 0) return 0;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    int waiters = 0;
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
            ++waiters;
    }
    return waiters;
}

TEST(DayChangeProcesses, TwoCopiesStartingTogetherChangeTheDayOnce) {
    quel::test::GameFolder game;
    platform::DialogScript boxes;
    DeadAndLivingPlayers();
    quel::test::WriteText(game.Sub("DATA/NEWS.TXT"), "first\r\nsecond\r\n");
    AgeFile(game.Sub("DATA/NEWS.TXT"), -1);

    std::vector<int> pids;
    bool queued = false;
    {
        // Both copies find yesterday's date and then queue behind this lock,
        // so they meet inside the day change one after the other.
        PlayerStoreLock held;
        for (int copy = 0; copy < 2; ++copy)
            pids.push_back(quel::test::StartChild("day-change-copy", {game.path()}));
        const std::string lock_file = game.Sub("DATA/quelmarch.lck");
        for (int waited = 0; WaitersOn(lock_file) < 2 && waited < 20000; ++waited) {
            platform::Sleep(1);
        }
        queued = WaitersOn(lock_file) == 2;
    }
    int announced = 0;
    for (int pid : pids) {
        const int code = quel::test::WaitChild(pid);
        EXPECT_TRUE(code == 0 || code == 1) << "exit " << code;
        announced += code;
    }
    EXPECT_TRUE(queued) << "the copies never met at the lock";
    EXPECT_EQ(announced, 1);

    EXPECT_EQ(platform::ReadTextLines(game.Sub("DATA/YNEWS.TXT")),
              (std::vector<std::string>{"first", "second"}));
    const auto today = platform::ReadTextLines(game.Sub("DATA/NEWS.TXT"));
    ASSERT_EQ(today.size(), 1u);
    EXPECT_NE(std::find(std::begin(kDawnLines), std::end(kDawnLines), today[0]),
              std::end(kDawnLines));
    playerstoreage = {};
    ASSERT_TRUE(RefreshPlayerStore());
    EXPECT_EQ(players[1].alive, 1);
    EXPECT_EQ(players[1].hitpoints, 30);
    EXPECT_EQ(players[200].newday, 1);
}

}  // namespace

namespace {

// Files the day change writes lead out of the game folder through links: the
// files they point at keep every byte, and the player is told.
TEST_F(DayChangeTest, LinksLeadingOutOfTheGameFolderAreNeitherReadNorWritten) {
    quel::test::TempDir elsewhere;
    const std::vector<char> precious(1'100'000, 'p');
    quel::test::WriteBytes(elsewhere.Sub("store"), precious);
    quel::test::WriteText(elsewhere.Sub("news"), "kept\r\n");
    std::filesystem::remove(folder.Sub("DATA/crunch.dat"));
    std::filesystem::create_symlink(elsewhere.Sub("store"), folder.Sub("DATA/crunch.dat"));
    quel::test::WriteText(folder.Sub("DATA/NEWS.TXT"), "old news\r\n");
    AgeFile(folder.Sub("DATA/NEWS.TXT"), -2);
    std::filesystem::create_symlink(elsewhere.Sub("news"), folder.Sub("DATA/YNEWS.TXT"));

    DayChange();

    EXPECT_EQ(quel::test::ReadBytes(elsewhere.Sub("store")), precious);
    EXPECT_EQ(platform::ReadTextLines(elsewhere.Sub("news")), std::vector<std::string>{"kept"});
    const auto messages = dialogs.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("outside the game folder"), std::string::npos) << messages[0];
}

// A news file that leads out is not appended to.
TEST_F(DayChangeTest, NewsLeadingOutOfTheGameFolderIsNotWritten) {
    quel::test::TempDir elsewhere;
    quel::test::WriteText(elsewhere.Sub("news"), "kept\r\n");
    std::filesystem::create_symlink(elsewhere.Sub("news"), folder.Sub("DATA/NEWS.TXT"));
    WriteNews("A dragon was seen");
    EXPECT_EQ(platform::ReadTextLines(elsewhere.Sub("news")), std::vector<std::string>{"kept"});
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"Error (WRITENEWS): NEWS failed to be updated"});
}

}  // namespace
