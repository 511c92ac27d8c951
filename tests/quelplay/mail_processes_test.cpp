// Two game copies on one folder: one sends letters with gold while the other
// reads its mail; no letter is lost and both players' gold is right in the
// store afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <cstring>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/clock.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/script/script_world.h"

namespace {

using quel::test::ChildRole;
using quel::test::StartChild;

// A copy of the game where slot args[1] plays and sends args[2] letters to
// Player2 through the message writer, one gold piece in each.
int Sender(const std::vector<std::string>& args) {
    platform::SetProgramFile(args[0] + "/quelplay");
    static int argc = 1;
    static char name[] = "sender";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CreateGameWindows();
    platform::DialogScript boxes;
    if (!RefreshPlayerStore()) return 2;
    currentplayer = std::stoi(args[1]);
    const int letters = std::stoi(args[2]);
    for (int i = 1; i <= letters; ++i) {
        boxes.Type("1");
        GameWindow()->SetEnabled(false);
        postmsgfrm->Show();
        postmsgfrm->tobox->SetText("Player2");
        postmsgfrm->text->SetLines({"Letter " + std::to_string(i)});
        postmsgfrm->gold->SetChecked(true);
        postmsgfrm->Button1Click();
        if (postmsgfrm->Visible()) return 3;
    }
    return boxes.Messages().empty() && boxes.Errors().empty() ? 0 : 4;
}
ChildRole sender_role("mail-sender", Sender);

formats::TPlayerRecord Stored(const std::string& store, int slot) {
    const std::vector<char> image = quel::test::ReadBytes(store);
    formats::TPlayerRecord r;
    std::memcpy(&r, image.data() + (slot - 1) * sizeof(formats::TPlayerRecord), sizeof r);
    return r;
}

using MailProcesses = quel::test::ScriptWorld;

TEST_F(MailProcesses, ACopySendingWhileAnotherReadsLosesNoLetter) {
    constexpr int kLetters = 40;
    currentplayer = 2;
    std::vector<std::string> read;
    AnswerWaits([&] {
        if (mailclosed || !readmailfrm->Visible()) return;
        read.push_back(readmailfrm->body->Lines().at(0));
        readmailfrm->Button1Click();
    });
    const int pid = StartChild("mail-sender", {game.path(), "1", std::to_string(kLetters)});
    int status = 0;
    bool done = false;
    while (!done) {
        done = ::waitpid(pid, &status, WNOHANG) == pid;
        Run({"READMSG"});
        platform::Sleep(2);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Run({"READMSG"});  // what came after the last reading

    ASSERT_EQ(read.size(), size_t(kLetters));
    for (int i = 1; i <= kLetters; ++i) EXPECT_EQ(read[i - 1], "Letter " + std::to_string(i));
    const std::string store = game.Sub("DATA/crunch.dat");
    EXPECT_EQ(Stored(store, 1).goldinhand, 50 - kLetters);
    EXPECT_EQ(Stored(store, 2).goldinhand, 50 + kLetters);
    EXPECT_EQ(Stored(store, 2).messages, 0);
    EXPECT_EQ(quel::test::FileSize(game.Sub("DATA/2.MSG")), -1);
}

}  // namespace
