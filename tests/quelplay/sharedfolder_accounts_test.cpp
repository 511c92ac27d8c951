// Two accounts that may both write DATA play on one game folder: the files the
// first account's game made there are written by the second account's game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/mailfile.h"
#include "quelplay/playerstore.h"

namespace {

using quel::test::ChildRole;

std::vector<std::string> Letter(const std::string& from, int slot) {
    return MessageLines(from, slot, {"Greetings"}, false, false, 0);
}

// Another account's game (nobody): a new player is made and writes to slot 2.
int OtherAccountPlays(const std::vector<std::string>& args) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 10;
    platform::SetProgramFile(args.at(0) + "/quelplay");
    static int argc = 1;
    static char name[] = "other-account";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    platform::DialogScript boxes;
    const int32_t slot = FindFreePlayerSlot();
    if (slot < 1) return 11;
    currentplayer = slot;
    if (!InitPlayerRecord(slot, "Stranger", "pw", "M", "")) return 12;
    bool sent = false;
    try {
        sent = SavePlayerWith(slot, [&] {
            AppendMessage(2, Letter("Stranger", slot));
            players[2].messages = 1;
        });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 13;
    }
    for (const std::string& text : boxes.Messages()) std::fprintf(stderr, "%s\n", text.c_str());
    if (!sent) return 14;
    return boxes.Messages().empty() ? 0 : 15;
}
ChildRole other_account_role("other-account-plays", OtherAccountPlays);

TEST(SharedFolderAccounts, AnotherAccountCreatesAPlayerAndSendsALetter) {
    if (::geteuid() != 0) GTEST_SKIP() << "changing the user id needs the superuser";
    const mode_t old_umask = ::umask(022);
    quel::test::GameFolder game;
    platform::DialogScript boxes;
    ::chmod(game.path().c_str(), 0755);
    ::chmod(game.Sub("DATA").c_str(), 0777);
    auto objects = std::make_unique<formats::TWorldObjectTable>();
    (*objects)[1].objectname = "CLOTH";
    (*objects)[2].objectname = "STICK";
    SaveWorldObjectFile(game.Sub("Quelplay.wof"), *objects);
    ::chmod(game.Sub("Quelplay.wof").c_str(), 0644);

    // This account's game makes the store and a message file for slot 2.
    ClearPlayerStore();
    players[1].name = "First";
    players[2].name = "Second";
    ASSERT_TRUE(SavePlayerStore());
    AppendMessage(2, Letter("First", 1));

    const int result =
        quel::test::WaitChild(quel::test::StartChild("other-account-plays", {game.path()}));
    ::umask(old_umask);
    EXPECT_EQ(result, 0);

    playerstoreage = {};
    ASSERT_TRUE(RefreshPlayerStore());
    const int32_t stranger = FindPlayer("Stranger");
    EXPECT_GE(stranger, 3);
    EXPECT_EQ(players[2].messages, 1);
    const std::vector<std::string> mail = platform::ReadTextLines(game.Sub("DATA/2.MSG"));
    EXPECT_EQ(std::count(mail.begin(), mail.end(), "[START]"), 2);
    EXPECT_EQ(std::count(mail.begin(), mail.end(), "FROM: Stranger"), 1);
    EXPECT_TRUE(boxes.Messages().empty());
}

// Another account's store with mode bits of its choosing: args[1] is the mode
// in octal. Its first slot holds bytes a program might start with.
int OtherAccountPlantsStore(const std::vector<std::string>& args) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 10;
    const std::string path = args.at(0) + "/DATA/crunch.dat";
    std::vector<char> image(formats::kPlayerStoreBytes, 0);
    const char program[] = "#!/bin/sh\nid\n";
    std::copy(program, program + sizeof program - 1, image.begin());
    quel::test::WriteBytes(path, image);
    return ::chmod(path.c_str(), static_cast<mode_t>(std::stoul(args.at(1), nullptr, 8))) == 0 ? 0
                                                                                               : 11;
}
ChildRole plant_store_role("other-account-plants-store", OtherAccountPlantsStore);

struct PlantedMode {
    const char* name;
    mode_t planted;
    mode_t saved;  // what this account's save leaves
};

void PrintTo(const PlantedMode& c, std::ostream* os) {
    *os << c.name;
}

class PlantedStoreMode : public ::testing::TestWithParam<PlantedMode> {};

// The save replaces the store with a file of this account: it keeps the
// planted file's read and write bits and nothing else, so no set-id, sticky
// or execute bit ever hands another account this account's rights.
TEST_P(PlantedStoreMode, KeepsOnlyReadAndWriteBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "changing the user id needs the superuser";
    const PlantedMode& c = GetParam();
    quel::test::GameFolder game;
    platform::DialogScript boxes;
    ::chmod(game.path().c_str(), 0755);
    ::chmod(game.Sub("DATA").c_str(), 0777);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(c.planted));
    ASSERT_EQ(quel::test::WaitChild(
                  quel::test::StartChild("other-account-plants-store", {game.path(), mode})),
              0);
    struct stat st {};
    ASSERT_EQ(::stat(game.Sub("DATA/crunch.dat").c_str(), &st), 0);
    ASSERT_EQ(st.st_mode & 07777, c.planted);

    // A key press saves the player; the day change saves the whole store.
    ClearPlayerStore();
    players[1].name = "First";
    ASSERT_TRUE(SavePlayer(1));
    ASSERT_EQ(::stat(game.Sub("DATA/crunch.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, c.saved);
    ASSERT_TRUE(SavePlayerStore());
    ASSERT_EQ(::stat(game.Sub("DATA/crunch.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.saved);
    EXPECT_TRUE(boxes.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, PlantedStoreMode,
                         ::testing::Values(PlantedMode{"SetIdsForAll", 06777, 0666},
                                           PlantedMode{"SetUserId", 04755, 0644},
                                           PlantedMode{"SetGroupId", 02770, 0660},
                                           PlantedMode{"Sticky", 01666, 0666},
                                           PlantedMode{"PlainReadWrite", 0664, 0664}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
