// A letter names its sender twice: the FROM: line and the sender's slot. What
// it carries (gold, a proposal, an alliance) counts only when both name the
// same player of the store; a letter anyone could have written carries
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quelplay/mailfile.h"
#include "quelplay/mailreader.h"
#include "quelplay/script/script_world.h"

namespace {

struct SenderCase {
    const char* name;
    std::string from;  // the FROM: line's name
    int slot;          // the slot the letter carries
    bool carries;
    bool unseen = false;  // the sender came after this copy last read the store
};

class LetterSender : public quel::test::ScriptWorld,
                     public ::testing::WithParamInterface<SenderCase> {};

TEST_P(LetterSender, MustBeThePlayerOfTheSlot) {
    const SenderCase& c = GetParam();
    const int slot4_gold_before = players[4].goldinhand;
    // The letter is planted whole, as any account that may write DATA could.
    quel::test::WriteText(game.Sub("DATA/2.MSG"), [&] {
        std::string text;
        for (const std::string& line : MessageLines(c.from, c.slot, {"Join me"}, true, true, 25))
            text += line + "\r\n";
        return text;
    }());
    currentplayer = 2;
    players[2].messages = 1;
    if (c.unseen) {
        players[c.slot].name = "[NONE]";
        playerstoreage = {};  // as when another copy wrote the store since
    }
    bool offered = false;
    AnswerWaits([&] {
        if (mailclosed || !readmailfrm->Visible()) return;
        offered = readmailfrm->alliance->isVisibleTo(readmailfrm) ||
                  readmailfrm->propose->isVisibleTo(readmailfrm);
        readmailfrm->alliance->SetChecked(true);
        readmailfrm->propose->SetChecked(true);
        readmailfrm->Button1Click();
    });
    Run({"READMSG"});
    ASSERT_TRUE(RefreshPlayerStore());

    EXPECT_EQ(offered, c.carries);
    EXPECT_EQ(players[2].ally, c.carries ? c.slot : 0);
    EXPECT_EQ(players[2].marriedto, c.carries ? c.slot : 0);
    EXPECT_EQ(players[2].goldinhand, c.carries ? 75 : 50);
    // A free slot's record is never written into.
    EXPECT_EQ(players[4].name.Get(), "[NONE]");
    EXPECT_EQ(players[4].ally, 0);
    EXPECT_EQ(players[4].goldinhand, slot4_gold_before);
    const std::vector<std::string> told = dialogs.Messages();
    const bool said_nothing_carried =
        std::find(told.begin(), told.end(), kUnknownSenderText) != told.end();
    EXPECT_EQ(said_nothing_carried, !c.carries);
}

void PrintTo(const SenderCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Letters, LetterSender,
    ::testing::Values(SenderCase{"ThePlayerOfTheSlot", "Player1", 1, true},
                      SenderCase{"AFreeSlot", "Player1", 4, false},
                      SenderCase{"AFreeSlotUnderItsOwnName", "[NONE]", 4, false},
                      SenderCase{"AnotherPlayersSlot", "Player1", 3, false},
                      SenderCase{"ANameOfNoPlayer", "Mallory", 1, false},
                      SenderCase{"APlayerThisCopyHasNotSeenYet", "Player3", 3, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
