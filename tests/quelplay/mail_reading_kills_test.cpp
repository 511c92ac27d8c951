// Five letters with gold read by a copy of the game that is killed at each
// step of the reading: the next reading goes on where it stopped, no letter
// is lost and none is paid twice.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/files/faultinjection.h"
#include "quelplay/mailfile.h"
#include "quelplay/mailreader.h"
#include "quelplay/script/script_world.h"
#include "tests/quelplay/mail_copy.h"

namespace {

constexpr int kSenderSlot = 1;
constexpr int kReaderSlot = 2;
constexpr int kLetters = 5;
// One decimal digit each: the reader's gold then tells how often each letter
// was paid, so one paid twice cannot hide behind another never paid.
constexpr int kAmounts[kLetters] = {1, 10, 100, 1000, 10000};
constexpr int kAllGold = 11111;

formats::TPlayerRecord Stored(const std::string& store, int slot) {
    const std::vector<char> image = quel::test::ReadBytes(store);
    formats::TPlayerRecord r;
    std::memcpy(&r, image.data() + (slot - 1) * sizeof(formats::TPlayerRecord), sizeof r);
    return r;
}

std::string Letters() {
    std::string bytes;
    for (int k = 1; k <= kLetters; ++k) {
        for (const std::string& line :
             MessageLines("Player1", kSenderSlot, {"Letter " + std::to_string(k)}, false, false,
                          kAmounts[k - 1])) {
            bytes += line + "\r\n";
        }
    }
    return bytes;
}

// A copy of the game on the folder args[0] where Player2 reads his mail,
// pressing "Close" on each letter, and is killed just before the args[1]-th
// step of the reading. Exits 0 when the reading ended before that step.
int StoppedReader(const std::vector<std::string>& args) {
    MailCopy copy(args[0], kReaderSlot);
    if (!copy.loaded) return 2;
    platform::FaultPlan plan;
    plan.stop_at = std::stoi(args[1]);
    platform::SetFaultPlan(plan);
    GameWindow()->SetEnabled(false);
    platform::Guarded([] { ReadMail(kReaderSlot); });
    return copy.boxes.Errors().empty() ? 0 : 4;
}
quel::test::ChildRole stopped_reader("stopped-reader", StoppedReader);

class ReadingKilled : public quel::test::ScriptWorld {
protected:
    std::string Store() const { return game.Sub("DATA/crunch.dat"); }
    std::string Box() const { return game.Sub("DATA/2.MSG"); }
    std::string Note() const { return game.Sub("DATA/2.READ"); }

    // The reader signs in on this copy and reads to the end; the letters he
    // saw, by number, and the gold he was told he was given.
    std::vector<int> ReadToTheEnd(int& given) {
        playerstoreage = {};
        EXPECT_TRUE(RefreshPlayerStore());
        currentplayer = kReaderSlot;
        std::vector<int> seen;
        AnswerWaits([&] {
            if (mailclosed || !readmailfrm->Visible()) return;
            seen.push_back(std::stoi(readmailfrm->body->Lines().at(0).substr(7)));
            readmailfrm->Button1Click();
        });
        const size_t before = dialogs.Messages().size();
        Run({"READMSG"});
        given = 0;
        const std::vector<std::string> shown = dialogs.Messages();
        for (size_t i = before; i < shown.size(); ++i) {
            int amount = 0;
            if (std::sscanf(shown[i].c_str(), "You have been given %d gold.", &amount) == 1) {
                given += amount;
            }
        }
        return seen;
    }
};

TEST_F(ReadingKilled, AKillAtAnyStepLosesNoLetterAndPaysNoneTwice) {
    players[kSenderSlot].goldinhand = 50;
    players[kReaderSlot].goldinhand = 50;
    players[kReaderSlot].messages = 1;
    ASSERT_TRUE(SavePlayerStore());
    const std::vector<char> store = quel::test::ReadBytes(Store());
    int killed = 0;
    std::set<int> firsts;  // where the readings after the kills began
    bool finished = false;
    for (int step = 1; step <= 400 && !finished; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step));
        quel::test::WriteBytes(Store(), store);
        quel::test::WriteText(Box(), Letters());
        std::remove(Note().c_str());
        const int code = quel::test::WaitChild(
            quel::test::StartChild("stopped-reader", {game.path(), std::to_string(step)}));
        if (code == 0) {
            finished = true;
        } else {
            ASSERT_EQ(code, 128 + SIGKILL);
            ++killed;
        }
        // What the killed copy paid: the letters before the first one the
        // next reading shows, each once.
        const int32_t paid = Stored(Store(), kReaderSlot).goldinhand - 50;
        int given = 0;
        const std::vector<int> seen = ReadToTheEnd(given);
        const int first = seen.empty() ? kLetters + 1 : seen.front();
        int expected_paid = 0;
        for (int k = 1; k < first; ++k) expected_paid += kAmounts[k - 1];
        EXPECT_EQ(paid, expected_paid);
        // Of the letter on screen at the kill, its gold in the store or in the
        // file: the next reading shows the rest, in order, and pays them.
        std::vector<int> rest;
        for (int k = first; k <= kLetters; ++k) rest.push_back(k);
        EXPECT_EQ(seen, rest);
        EXPECT_EQ(paid + given, kAllGold);
        EXPECT_EQ(Stored(Store(), kReaderSlot).goldinhand, 50 + kAllGold);
        EXPECT_EQ(Stored(Store(), kReaderSlot).messages, 0);
        EXPECT_EQ(quel::test::FileSize(Box()), -1);
        EXPECT_EQ(quel::test::FileSize(Note()), -1);
        firsts.insert(first);
        if (HasFailure()) return;
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(killed, 3 * kLetters);
    // The kills came before, between and after every letter.
    EXPECT_EQ(firsts.size(), size_t(kLetters + 1));
}

// A copy killed at one step, and the copy that goes on killed again at a
// later one, as often as it takes: the letters still come through whole.
TEST_F(ReadingKilled, KillsOneAfterAnotherStillReadEveryLetterOnce) {
    players[kReaderSlot].messages = 1;
    ASSERT_TRUE(SavePlayerStore());
    quel::test::WriteText(Box(), Letters());
    for (int round = 0; round < 40; ++round) {
        const int code = quel::test::WaitChild(
            quel::test::StartChild("stopped-reader", {game.path(), std::to_string(4 + round % 7)}));
        if (code == 0) break;
        ASSERT_EQ(code, 128 + SIGKILL);
    }
    int given = 0;
    ReadToTheEnd(given);
    EXPECT_EQ(Stored(Store(), kReaderSlot).goldinhand, 50 + kAllGold);
    EXPECT_EQ(quel::test::FileSize(Box()), -1);
    EXPECT_EQ(quel::test::FileSize(Note()), -1);
}

}  // namespace
