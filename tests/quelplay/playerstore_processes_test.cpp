// Several game copies on one game folder: saves of distinct slots lose no
// write, and a copy killed in the middle of a save never leaves a torn store.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/clock.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/playerstore.h"

using quel::test::ChildRole;
using quel::test::GameFolder;
using quel::test::ReadBytes;
using quel::test::StartChild;
using quel::test::WaitChild;

namespace {

constexpr size_t kSlot = sizeof(formats::TPlayerRecord);

formats::TPlayerRecord SlotOf(const std::vector<char>& image, int slot) {
    formats::TPlayerRecord r;
    std::memcpy(&r, image.data() + (slot - 1) * kSlot, kSlot);
    return r;
}

// A copy of the game that plays slot args[1] and saves it args[2] times (0:
// until killed). Each save writes the count into two fields far apart, so a
// torn slot shows.
int Saver(const std::vector<std::string>& args) {
    platform::SetProgramFile(args[0] + "/quelplay");
    platform::DialogScript boxes;  // no box may wait for a person here
    const int slot = std::stoi(args[1]);
    const int count = std::stoi(args[2]);
    if (!RefreshPlayerStore()) return 2;
    currentplayer = slot;
    players[slot].name.Set("P" + std::to_string(slot));
    for (int i = 1; count == 0 || i <= count; ++i) {
        players[slot].goldinhand = i;
        players[slot].experience = i;
        if (!SavePlayer(slot)) return 3;
    }
    return boxes.Messages().empty() ? 0 : 4;
}
ChildRole saver_role("store-saver", Saver);

TEST(StoreProcesses, EightCopiesSavingDistinctSlotsLoseNoWrite) {
    GameFolder game;
    platform::DialogScript boxes;
    ASSERT_TRUE(RefreshPlayerStore());
    constexpr int kCopies = 8;
    constexpr int kSaves = 200;
    std::vector<int> pids;
    for (int slot = 1; slot <= kCopies; ++slot) {
        pids.push_back(
            StartChild("store-saver", {game.path(), std::to_string(slot), std::to_string(kSaves)}));
    }
    for (int pid : pids) EXPECT_EQ(WaitChild(pid), 0);

    const std::vector<char> image = ReadBytes(game.Sub("DATA/crunch.dat"));
    ASSERT_EQ(image.size(), formats::kPlayerStoreBytes);
    for (int slot = 1; slot <= kCopies; ++slot) {
        const formats::TPlayerRecord r = SlotOf(image, slot);
        EXPECT_EQ(r.name.Get(), "P" + std::to_string(slot));
        EXPECT_EQ(r.goldinhand, kSaves) << "slot " << slot;
        EXPECT_EQ(r.experience, kSaves) << "slot " << slot;
    }
    for (int slot = kCopies + 1; slot <= formats::kPlayerSlots; ++slot) {
        EXPECT_EQ(SlotOf(image, slot).name.Get(), "[NONE]");
    }
}

TEST(StoreProcesses, ACopyKilledDuringSavesNeverLeavesATornStore) {
    GameFolder game;
    platform::DialogScript boxes;
    ASSERT_TRUE(RefreshPlayerStore());
    const std::string store = game.Sub("DATA/crunch.dat");
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay_ms(0, 25);
    for (int round = 0; round < 100; ++round) {
        const platform::ChangeStamp before = platform::FileChangeStamp(store);
        const int pid = StartChild("store-saver", {game.path(), "1", "0"});
        // Kill only once the copy is saving: its first write changes the file.
        for (int waited = 0; platform::FileChangeStamp(store) == before && waited < 10000;
             ++waited) {
            platform::Sleep(1);
        }
        ASSERT_NE(platform::FileChangeStamp(store), before) << "the copy never saved";
        platform::Sleep(delay_ms(random));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(WaitChild(pid), 128 + SIGKILL);

        const std::vector<char> image = ReadBytes(store);
        ASSERT_EQ(image.size(), formats::kPlayerStoreBytes) << "round " << round;
        const formats::TPlayerRecord r = SlotOf(image, 1);
        ASSERT_EQ(r.goldinhand, r.experience) << "round " << round;
        for (int slot = 2; slot <= formats::kPlayerSlots; ++slot) {
            ASSERT_EQ(SlotOf(image, slot).name.Get(), "[NONE]") << "round " << round;
        }
    }

    // What the killed copies left behind is gone after the next run's first
    // save, once old enough that no live copy can be writing it.
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(game.Sub("DATA"))) {
        fs::last_write_time(entry.path(),
                            fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    ASSERT_EQ(WaitChild(StartChild("store-saver", {game.path(), "1", "1"})), 0);
    for (const auto& entry : fs::directory_iterator(game.Sub("DATA"))) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    EXPECT_EQ(ReadBytes(store).size(), formats::kPlayerStoreBytes);
}

}  // namespace
