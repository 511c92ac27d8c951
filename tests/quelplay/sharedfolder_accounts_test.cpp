// Two accounts that may both write DATA play on one game folder: the files the
// first account's game made there are written by the second account's game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <memory>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/dialogs.h"
#include "platform/files.h"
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
    platform::SetProgramFileForTests(args.at(0) + "/quelplay");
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

}  // namespace
