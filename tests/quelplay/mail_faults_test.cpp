// A letter with gold on a disk that fills up or breaks at each write step of
// its sending, and with the sending copy killed at each step: the two
// players' gold adds up to what it did before, and the reader is paid once
// for the one whole letter.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fcntl.h>
#include <QApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/files/faultinjection.h"
#include "quelplay/mailfile.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/script/script_world.h"

namespace {

constexpr int kAmount = 3;
constexpr int kSenderSlot = 1;
constexpr int kReaderSlot = 2;
const std::vector<std::string> kLetter = {"for you"};

formats::TPlayerRecord Stored(const std::string& store, int slot) {
    const std::vector<char> image = quel::test::ReadBytes(store);
    formats::TPlayerRecord r;
    std::memcpy(&r, image.data() + (slot - 1) * sizeof(formats::TPlayerRecord), sizeof r);
    return r;
}

// The letter's bytes as they go into the message file.
std::string LetterBytes() {
    std::string bytes;
    for (const std::string& line :
         MessageLines("Player1", kSenderSlot, kLetter, false, false, kAmount)) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// Opens the writer with the letter to Player2, gold ticked.
void OpenWriter() {
    GameWindow()->SetEnabled(false);
    postmsgfrm->Show();
    postmsgfrm->tobox->SetText("Player2");
    postmsgfrm->text->SetLines(kLetter);
    postmsgfrm->gold->SetChecked(true);
}

// "Send" pressed, the amount answered; true when the writer closed.
bool PressSend(platform::DialogScript& boxes) {
    boxes.Type(std::to_string(kAmount));
    platform::Guarded([] { postmsgfrm->Button1Click(); });
    return !postmsgfrm->Visible();
}

class LetterWithGold : public quel::test::ScriptWorld {
protected:
    std::string Store() const { return game.Sub("DATA/crunch.dat"); }
    std::string Box() const { return game.Sub("DATA/2.MSG"); }
    std::string Kept() const { return game.Sub("DATA/MAILSEND.PND"); }

    // The reader signs in on this copy and reads; the gold messages he saw.
    int ReadAsReceiver() {
        playerstoreage = {};
        EXPECT_TRUE(RefreshPlayerStore());
        currentplayer = kReaderSlot;
        AnswerWaits([] {
            if (!mailclosed && readmailfrm->Visible()) readmailfrm->Button1Click();
        });
        const size_t before = dialogs.Messages().size();
        Run({"READMSG"});
        const std::vector<std::string> shown = dialogs.Messages();
        return int(std::count(shown.begin() + long(before), shown.end(),
                              "You have been given " + std::to_string(kAmount) + " gold."));
    }

    // Nothing minted, nothing lost: either the letter went whole and was paid
    // once, or nothing left the sender.
    void ExpectGoldKept(int paid, bool sent) {
        const int32_t sender = Stored(Store(), kSenderSlot).goldinhand;
        const int32_t reader = Stored(Store(), kReaderSlot).goldinhand;
        EXPECT_EQ(sender + reader, 100);
        EXPECT_EQ(reader, 50 + kAmount * paid);
        EXPECT_EQ(paid, sent ? 1 : 0);
        EXPECT_EQ(quel::test::FileSize(Box()), -1);
        EXPECT_EQ(quel::test::FileSize(Kept()), -1);
    }
};

// The write steps (writes and flushes) of one sending with nothing failing;
// the table below covers each of them.
constexpr int kSendWriteSteps = 8;

TEST_F(LetterWithGold, ASendingHasTheWriteStepsTheTableCovers) {
    OpenWriter();
    platform::SetFaultPlan({});
    ASSERT_TRUE(PressSend(dialogs));
    const std::vector<std::string> steps = platform::FaultSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "write") +
                  std::count(steps.begin(), steps.end(), "flush"),
              kSendWriteSteps);
    ExpectGoldKept(ReadAsReceiver(), true);
}

enum class Disk { StaysFull, FailsOnce };

class FailingDisk : public LetterWithGold,
                    public ::testing::WithParamInterface<std::tuple<int, Disk>> {};

// The disk fails at the k-th write step: either it fills up (the failing
// write puts down all of the letter but its "[END]", as a nearly full disk
// does) and "Send" is pressed again twice while it stays full, or one step
// breaks once. Then room is made and "Send" pressed until the letter goes.
TEST_P(FailingDisk, NeitherMintsNorLosesGold) {
    const auto [step, disk] = GetParam();
    platform::FaultPlan plan;
    plan.fail_from = step;
    if (disk == Disk::StaysFull) {
        plan.error = ENOSPC;
        plan.room = LetterBytes().size() - std::strlen("[END]\r\n");
    } else {
        plan.fail_count = 1;
        plan.error = EIO;
    }
    OpenWriter();
    platform::SetFaultPlan(plan);
    bool sent = PressSend(dialogs);
    for (int retry = 0; retry < 2 && !sent && disk == Disk::StaysFull; ++retry) {
        sent = PressSend(dialogs);
    }
    platform::ClearFaults();
    for (int retry = 0; retry < 3 && !sent; ++retry) sent = PressSend(dialogs);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(GameWindow()->Enabled());
    ExpectGoldKept(ReadAsReceiver(), true);
}

void PrintTo(Disk disk, std::ostream* os) {
    *os << (disk == Disk::StaysFull ? "StaysFull" : "FailsOnce");
}

INSTANTIATE_TEST_SUITE_P(EveryWriteStep, FailingDisk,
                         ::testing::Combine(::testing::Range(1, kSendWriteSteps + 1),
                                            ::testing::Values(Disk::StaysFull, Disk::FailsOnce)),
                         [](const auto& info) {
                             return (std::get<1>(info.param) == Disk::StaysFull ? "FullFromStep"
                                                                                : "BrokenAtStep") +
                                    std::to_string(std::get<0>(info.param));
                         });

// A copy of the game on the folder args[0] where Player1 sends the letter and
// is killed just before the args[1]-th step of the sending. Exits 0 when the
// sending ended before that step.
int StoppedSender(const std::vector<std::string>& args) {
    platform::SetProgramFile(args[0] + "/quelplay");
    static int argc = 1;
    static char name[] = "stopped-sender";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CreateGameWindows();
    platform::DialogScript boxes;
    if (!RefreshPlayerStore()) return 2;
    currentplayer = kSenderSlot;
    OpenWriter();
    platform::FaultPlan plan;
    plan.stop_at = std::stoi(args[1]);
    platform::SetFaultPlan(plan);
    if (!PressSend(boxes)) return 3;
    return boxes.Messages().empty() && boxes.Errors().empty() ? 0 : 4;
}
quel::test::ChildRole stopped_sender("stopped-sender", StoppedSender);

TEST_F(LetterWithGold, AKillAtAnyStepOfTheSendingNeitherMintsNorLosesGold) {
    const std::vector<char> store = quel::test::ReadBytes(Store());
    int killed = 0;
    int delivered = 0;
    bool finished = false;
    for (int step = 1; step <= 100 && !finished; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step));
        quel::test::WriteBytes(Store(), store);
        std::remove(Box().c_str());
        const int code = quel::test::WaitChild(
            quel::test::StartChild("stopped-sender", {game.path(), std::to_string(step)}));
        if (code == 0) {
            finished = true;
        } else {
            ASSERT_EQ(code, 128 + SIGKILL);
            ++killed;
        }
        // The next start of the game finishes what the killed copy began.
        SettlePendingLetter();
        const int paid = ReadAsReceiver();
        delivered += paid;
        ExpectGoldKept(paid, Stored(Store(), kSenderSlot).goldinhand == 50 - kAmount);
        if (HasFailure()) return;
    }
    EXPECT_TRUE(finished);
    // Some kills came before the gold left, some after.
    EXPECT_GT(killed, 4);
    EXPECT_GT(delivered, 1);
    EXPECT_LT(delivered, killed + 1);
}

// A kept letter that is a link to a file outside the game folder, one only
// this account may read, is not followed: nothing of that file reaches a
// message file where other players read it.
TEST_F(LetterWithGold, AKeptLetterLinkedOutsideIsNotRead) {
    quel::test::TempDir outside;
    const std::string secret = outside.Sub("secret");
    const std::string text = "2\r\n1\r\n50\r\n50\r\n0\r\nSECRET LINE\r\n";
    quel::test::WriteText(secret, text);
    ASSERT_EQ(::symlink(secret.c_str(), Kept().c_str()), 0);
    platform::Guarded(SettlePendingLetter);
    ASSERT_FALSE(dialogs.Errors().empty());
    EXPECT_NE(dialogs.Errors().back().find("MAILSEND.PND"), std::string::npos);
    EXPECT_EQ(quel::test::FileSize(Box()), -1);
    const std::vector<char> kept = quel::test::ReadBytes(secret);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), text);
}

// The reader's side of a sending cut short on an old copy of the game: a
// letter cut off before its "[END]" and then sent again whole.
TEST_F(LetterWithGold, ALetterCutOffAndSentAgainIsPaidOnce) {
    const std::string whole = LetterBytes();
    quel::test::WriteText(Box(), whole.substr(0, whole.size() - 7) + whole);
    EXPECT_EQ(ReadAsReceiver(), 1);
    EXPECT_EQ(Stored(Store(), kReaderSlot).goldinhand, 50 + kAmount);
}

// Received gold stays within the 32-bit range.
TEST_F(LetterWithGold, ReceivedGoldIsHeldWithinItsRange) {
    struct Row {
        int32_t holding;
        const char* sent;
        int32_t after;
    };
    for (const Row& row : {Row{5, "2147483647", 2147483647}, Row{-10, "2147483647", 2147483637},
                           Row{2147483600, "100", 2147483647}, Row{2147483646, "1", 2147483647}}) {
        SCOPED_TRACE(row.sent);
        players[kReaderSlot].goldinhand = row.holding;
        ASSERT_TRUE(SavePlayer(kReaderSlot));
        std::string letter;
        for (const std::string& line : MessageLines("Player1", kSenderSlot, {}, false, false, 0)) {
            letter += (line == "0" ? std::string(row.sent) : line) + "\r\n";
        }
        quel::test::WriteText(Box(), letter);
        ReadAsReceiver();
        EXPECT_EQ(Stored(Store(), kReaderSlot).goldinhand, row.after);
    }
}

// On a real file system that is full: a small one mounted for this test in a
// mount namespace of its own. The child exits 77 where none can be mounted.
constexpr int kCannotMount = 77;

int SmallDiskSender(const std::vector<std::string>& args) {
    const std::string data = args[0] + "/DATA";
    if (::unshare(CLONE_NEWNS) != 0) return kCannotMount;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kCannotMount;
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=1m") != 0) return kCannotMount;
    platform::SetProgramFile(args[0] + "/quelplay");
    static int argc = 1;
    static char name[] = "small-disk";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CreateGameWindows();
    platform::DialogScript boxes;
    ClearPlayerStore();
    for (int slot : {kSenderSlot, kReaderSlot}) {
        players[slot].name = "Player" + std::to_string(slot);
        players[slot].goldinhand = 50;
    }
    if (!SavePlayerStore()) return 2;
    const std::string box = data + "/2.MSG";
    quel::test::WriteText(box, std::string(3991, 'x'));
    currentplayer = kSenderSlot;

    // The disk is filled to the last byte.
    const std::string filler = data + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
    const std::vector<char> block(4096, 'f');
    for (size_t size = block.size(); size > 0;) {
        if (::write(fd, block.data(), size) <= 0) size /= 2;
    }
    ::close(fd);

    OpenWriter();
    if (PressSend(boxes)) return 3;  // refused: nothing sent
    if (Stored(data + "/crunch.dat", kSenderSlot).goldinhand != 50) return 4;
    if (quel::test::FileSize(box) != 3991) return 5;
    if (quel::test::FileSize(data + "/MAILSEND.PND") != -1) return 6;

    std::remove(filler.c_str());
    if (!PressSend(boxes)) return 7;
    if (Stored(data + "/crunch.dat", kSenderSlot).goldinhand != 50 - kAmount) return 8;
    const std::vector<char> bytes = quel::test::ReadBytes(box);
    if (std::string(bytes.begin() + 3991, bytes.end()) != LetterBytes()) return 9;
    return 0;
}
quel::test::ChildRole small_disk_sender("small-disk-sender", SmallDiskSender);

TEST(LetterOnASmallDisk, AFullDiskSendsNothingAndTheLetterGoesOnceThereIsRoom) {
    quel::test::GameFolder game;
    const int code =
        quel::test::WaitChild(quel::test::StartChild("small-disk-sender", {game.path()}));
    if (code == kCannotMount) GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(code, 0);
}

}  // namespace
