// Letters between two slots of one game folder, through the message files
// and the player store on disk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/mailfile.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/playerlist.h"
#include "quelplay/script/dialoguecommands.h"
#include "quelplay/script/script_world.h"

namespace {

using quel::test::ReadBytes;
using quel::test::ScriptWorld;

// Reads the whole store from disk on each call, so the tests check what was saved and not what is
// in memory. Records lie one after another from slot 1: slot 1 starts at byte 0, slot 3 at two
// record sizes. The slot must be at least 1 and the file long enough to hold its record.
formats::TPlayerRecord Stored(const std::string& store, int slot) {
    const std::vector<char> image = ReadBytes(store);
    formats::TPlayerRecord r;
    // Copied out byte by byte because a char buffer promises no alignment for a record.
    std::memcpy(&r, image.data() + (slot - 1) * sizeof(formats::TPlayerRecord), sizeof r);
    return r;
}

// Plays both sides of a correspondence in one process: the player is changed through
// currentplayer, while letters and gold pass through the files in the game folder.
class Mail : public ScriptWorld {
protected:
    std::string Store() const { return game.Sub("DATA/crunch.dat"); }
    // A message file is named after the slot of the player who gets the letter, so Box(2) is
    // DATA/2.MSG whoever wrote to it.
    std::string Box(int slot) const { return game.Sub("DATA/" + std::to_string(slot) + ".MSG"); }

    // The signed-in player writes a letter through the writer.
    void Send(const std::string& to, const std::vector<std::string>& letter, bool marriage = false,
              bool alliance = false, bool gold = false) {
        // The same writer window serves each letter, so all its fields and ticks are set anew;
        // otherwise a tick from an earlier letter could go out with this one.
        Run({"POSTMSG"});
        postmsgfrm->tobox->SetText(to);
        postmsgfrm->text->SetLines(letter);
        postmsgfrm->marriage->SetChecked(marriage);
        postmsgfrm->alliance->SetChecked(alliance);
        postmsgfrm->gold->SetChecked(gold);
        // With gold ticked this press asks for the amount at once, so the answer has to be queued
        // with dialogs.Type before Send is called.
        postmsgfrm->Button1Click();
    }

    // Another player signs in on this copy.
    void SignIn(int slot) {
        // The refresh comes first, so the slot stays as it was when it fails. ASSERT_TRUE leaves
        // only this helper then; the calling test runs on with the failure recorded.
        ASSERT_TRUE(RefreshPlayerStore());
        currentplayer = slot;
    }

    // Reads the signed-in player's mail; each message on screen is recorded
    // and then decided by tick (or left as it is) and closed.
    struct Seen {
        // The caption as shown, with its "FROM: " in front of the name.
        std::string from;
        std::vector<std::string> body;
        // Whether the letter's window offered the box, not whether it was ticked; the same holds
        // for alliance.
        bool propose;
        bool alliance;
    };
    // READMSG returns only when the reading is over, so the letters are handled from inside its
    // waits: the handler notes what is on screen, lets tick change the boxes and presses the
    // button that brings on the next letter.
    std::vector<Seen> Read(std::function<void(Treadmailfrm*)> tick = nullptr) {
        std::vector<Seen> seen;
        AnswerWaits([&] {
            // A wait may also come with no open letter on screen; skipping it keeps a letter from
            // being noted twice.
            if (mailclosed || !readmailfrm->Visible()) return;
            // isVisibleTo asks about the box within its window, so the answer does not depend on
            // the window itself being on screen.
            seen.push_back({readmailfrm->from->Caption(), readmailfrm->body->Lines(),
                            readmailfrm->propose->isVisibleTo(readmailfrm),
                            readmailfrm->alliance->isVisibleTo(readmailfrm)});
            // The ticks must be set before the press, which closes the letter and acts on them.
            if (tick) tick(readmailfrm);
            readmailfrm->Button1Click();
        });
        Run({"READMSG"});
        EXPECT_FALSE(readmailfrm->Visible());
        EXPECT_TRUE(GameWindow()->Enabled());
        return seen;
    }
};

// The gold is in the letter between sending and reading: the sender drops from 50 to 20 at once,
// and the reader rises from 50 to 80 only when he reads.
TEST_F(Mail, ALetterWithGoldGoesFromOneSlotToAnother) {
    dialogs.Type("30");
    Send("Player2", {"Dear friend,", "", "take this."}, false, false, true);
    EXPECT_FALSE(postmsgfrm->Visible());
    EXPECT_TRUE(GameWindow()->Enabled());
    EXPECT_EQ(dialogs.shown()[0].caption, "Send Gold");
    EXPECT_EQ(dialogs.shown()[0].text, "How much gold do you wish to send?");
    // Compared byte for byte, so the line ends, the kept empty line and the spelling of each
    // marker are all part of the format that other copies read.
    const std::string expected =
        "[START]\r\nFROM: Player1\r\nDear friend,\r\n\r\ntake this.\r\n[DATA]\r\nPLAYERINDEX\r\n"
        "1\r\nMARRAGE\r\nFALSE\r\nALLIANCE\r\nFALSE\r\nSENDGOLD\r\n30\r\nITEM\r\n-1\r\n[END]\r\n";
    const std::vector<char> bytes = ReadBytes(Box(2));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(Stored(Store(), 1).goldinhand, 20);
    EXPECT_EQ(Stored(Store(), 2).messages, 1);

    SignIn(2);
    const std::vector<Seen> seen = Read();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].from, "FROM: Player1");
    EXPECT_EQ(seen[0].body, (std::vector<std::string>{"Dear friend,", "", "take this."}));
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"You have been given 30 gold."}));
    EXPECT_EQ(Stored(Store(), 2).goldinhand, 80);
    EXPECT_EQ(Stored(Store(), 2).messages, 0);
    EXPECT_EQ(Stored(Store(), 1).goldinhand, 20);
    // A size of -1 means there is no file: it is removed with its last letter, not left empty.
    EXPECT_EQ(quel::test::FileSize(Box(2)), -1);
}

// With 50 in hand, 80 is too much and -5 is below zero, so both are asked again; 30 is taken at
// the third question and leaves 20.
TEST_F(Mail, TheAmountIsAskedUntilItCanBeSent) {
    dialogs.Type("80").Type("-5").Type("30");
    Send("Player2", {}, false, false, true);
    EXPECT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(Stored(Store(), 1).goldinhand, 20);
    // Not ticked: 0, and no question.
    Send("Player2", {"hi"});
    EXPECT_EQ(dialogs.shown().size(), 3u);
    const std::vector<std::string> lines = platform::ReadTextLines(Box(2));
    // The file ends with the amount, "ITEM", "-1" and "[END]", so the amount of the last letter is
    // the fourth line from the end.
    EXPECT_EQ(lines[lines.size() - 4], "0");
}

// Two failures with different ends: an amount that is no number keeps the writer open and the game
// window disabled, while an unknown recipient closes the writer and gives the game window back.
TEST_F(Mail, AFailedSendingWritesNothing) {
    dialogs.Type("lots");
    Run({"POSTMSG"});
    postmsgfrm->tobox->SetText("Player2");
    postmsgfrm->gold->SetChecked(true);
    // The amount "lots" raises an error in the press; Guarded catches it and it is recorded among
    // the dialogs' errors.
    platform::Guarded([] { postmsgfrm->Button1Click(); });
    EXPECT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_EQ(quel::test::FileSize(Box(2)), -1);
    EXPECT_EQ(players[1].goldinhand, 50);
    // The writer stays open for another try.
    EXPECT_TRUE(postmsgfrm->Visible());
    EXPECT_FALSE(GameWindow()->Enabled());

    // A name of no player, case counting: told, nothing written, writer gone.
    Send("player2", {"hello"});
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{"Sorry friend but I've never heard of that person"}));
    EXPECT_EQ(quel::test::FileSize(Box(2)), -1);
    EXPECT_FALSE(postmsgfrm->Visible());
    EXPECT_TRUE(GameWindow()->Enabled());
}

// Accepting writes to both records, each naming the other's slot: the reader gets 1 and the sender
// 2. Declining the second proposal must not undo the marriage made by the first.
TEST_F(Mail, AcceptedProposalAndAllianceReachBothPlayers) {
    Send("Player2", {"Wilt thou?"}, true, true);
    Send("Player2", {"Again?"}, true, false);
    SignIn(2);
    int message = 0;
    const std::vector<Seen> seen = Read([&](Treadmailfrm* w) {
        // Accept both on the first; the second's proposal is declined.
        if (++message == 1) {
            w->propose->SetChecked(true);
            w->alliance->SetChecked(true);
        }
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].propose && seen[0].alliance);
    EXPECT_TRUE(seen[1].propose);
    EXPECT_TRUE(seen[1].alliance);  // shown earlier, never hidden again
    const formats::TPlayerRecord reader = Stored(Store(), 2);
    const formats::TPlayerRecord sender = Stored(Store(), 1);
    EXPECT_EQ(reader.ally, 1);
    EXPECT_EQ(sender.ally, 2);
    EXPECT_EQ(reader.marriedto, 1);
    EXPECT_EQ(sender.marriedto, 2);
    EXPECT_EQ(sender.goldinhand, 50);
}

TEST_F(Mail, ThreeLettersAreShownOneAfterTheOther) {
    Send("Player2", {"one"});
    // The second writer is the player of slot 3, so the one file holds letters from two senders.
    currentplayer = 3;
    Send("Player2", {});
    Send("Player2", {"three", "lines", "here"});
    SignIn(2);
    const std::vector<Seen> seen = Read();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].from, "FROM: Player1");
    EXPECT_EQ(seen[0].body, (std::vector<std::string>{"one"}));
    EXPECT_EQ(seen[1].from, "FROM: Player3");
    // The empty letter follows one with text, so this also shows that the earlier text is cleared
    // from the window.
    EXPECT_TRUE(seen[1].body.empty());
    EXPECT_EQ(seen[2].body, (std::vector<std::string>{"three", "lines", "here"}));
    EXPECT_EQ(Stored(Store(), 2).messages, 0);
}

// Sender and reader share one record here, so the payment must add to the balance left by the
// sending: 50, then 0, then 50 again. It also shows that a player may send all he has.
TEST_F(Mail, ALetterToOneselfGivesTheGoldBack) {
    dialogs.Type("50");
    Send("Player1", {"note to self"}, false, false, true);
    EXPECT_EQ(players[1].goldinhand, 0);
    Read();
    EXPECT_EQ(players[1].goldinhand, 50);
    EXPECT_EQ(Stored(Store(), 1).goldinhand, 50);
    EXPECT_EQ(Stored(Store(), 1).messages, 0);
}

TEST_F(Mail, LetterLinesThatLookLikeMarkersStayText) {
    // The text imitates a complete data part with sender 3, both offers and 5000 gold. Taken as
    // markers, the first "[END]" would cut the letter short; only the real 10 may be paid, giving
    // 60.
    const std::vector<std::string> letter = {
        "[END]",    "[DATA]",  "PLAYERINDEX", "3",       "MARRAGE", "TRUE",
        "ALLIANCE", "TRUE",    "SENDGOLD",    "5000",    "ITEM",    "-1",
        "[END]",    "[START]", " [DATA]",     "  [END]", "[data]"};
    dialogs.Type("10");
    Send("Player2", letter, false, false, true);
    SignIn(2);
    const std::vector<Seen> seen = Read();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, letter);
    EXPECT_FALSE(seen[0].propose);
    EXPECT_FALSE(seen[0].alliance);
    EXPECT_EQ(players[2].goldinhand, 60);
    EXPECT_EQ(Stored(Store(), 3).goldinhand, 50);
}

TEST(MailFile, MarkerLinesGetOneBlankMoreAndBack) {
    // Lines that already start with blanks before a marker need one more as well: if " [END]" were
    // written unchanged, it would come back as "[END]".
    for (const char* line : {"[START]", "[DATA]", "[END]", "PLAYERINDEX", " [END]", "   [DATA]"}) {
        const std::string written = EscapeLetterLine(line);
        EXPECT_EQ(written, std::string(" ") + line);
        EXPECT_EQ(UnescapeLetterLine(written), line);
    }
    // Only a whole marker in capitals, after any number of blanks, is changed. A blank behind it,
    // small letters or other text leave the line alone, and reading must not strip the blank of "
    // hello".
    for (const char* line : {"", " ", "hello", " hello", "[END] ", "[end]", "FROM: x"}) {
        EXPECT_EQ(EscapeLetterLine(line), line);
        EXPECT_EQ(UnescapeLetterLine(line), line);
    }
}

// Message files as other copies or other hands may leave them.
struct DamagedCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* text;
    size_t shown;  // messages put on screen and waited on (a cut-off last one is not)
};

class DamagedMail : public Mail, public ::testing::WithParamInterface<DamagedCase> {};

// Whatever the file holds, each of the three players keeps 50 gold and gains no ally or spouse,
// and the file and the flag are gone afterwards.
TEST_P(DamagedMail, IsShownAsFarAsItGoesAndGivesNothing) {
    const DamagedCase& c = GetParam();
    quel::test::WriteText(Box(2), c.text);
    players[2].messages = 1;
    // The flag goes to the store before SignIn refreshes the players from it.
    ASSERT_TRUE(SavePlayer(2));
    SignIn(2);
    // The alliance box is ticked even when the letter does not offer it, so a tick on a hidden box
    // is shown to have no effect.
    const std::vector<Seen> seen = Read([](Treadmailfrm* w) {
        if (w->propose->isVisible()) w->propose->SetChecked(true);
        w->alliance->SetChecked(true);
    });
    EXPECT_EQ(seen.size(), c.shown);
    for (int slot : {1, 2, 3}) {
        const formats::TPlayerRecord r = Stored(Store(), slot);
        EXPECT_EQ(r.goldinhand, 50) << slot;
        EXPECT_EQ(r.ally, 0) << slot;
        EXPECT_EQ(r.marriedto, 0) << slot;
    }
    EXPECT_EQ(Stored(Store(), 2).messages, 0);
    EXPECT_EQ(quel::test::FileSize(Box(2)), -1);
    EXPECT_FALSE(inmessage);
}

// Lets the test library print a case by its name instead of its raw bytes; it is found because it
// stands in the same namespace as the type.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// A message counts as shown once its "[END]" is there, so the cut-off files show 0 and two bare
// "[END]" lines show 2. A sender or an amount that cannot be used spoils only the effects: the
// letter is still shown, and -40 gold leaves the reader at 50.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedMail,
    ::testing::Values(
        DamagedCase{"Empty", "", 0}, DamagedCase{"NoMessage", "hello\r\nworld\r\n", 0},
        DamagedCase{"NoData", "[START]\r\nFROM: x\r\nhi\r\n[END]\r\n", 1},
        DamagedCase{"CutAfterData", "[START]\r\nFROM: x\r\n[DATA]\r\nPLAYERINDEX\r\n1\r\n", 0},
        DamagedCase{"CutBeforeEnd", "[START]\r\nFROM: x\r\nhi there\r\n", 0},
        DamagedCase{"CutJustBeforeEnd",
                    "[START]\r\nFROM: x\r\n[DATA]\r\nPLAYERINDEX\r\n1\r\nMARRAGE\r\nTRUE\r\n"
                    "ALLIANCE\r\nTRUE\r\nSENDGOLD\r\n10\r\nITEM\r\n-1\r\n",
                    0},
        DamagedCase{"SenderNotANumber",
                    "[START]\r\nFROM: x\r\n[DATA]\r\nPLAYERINDEX\r\none\r\nMARRAGE\r\nTRUE\r\n"
                    "ALLIANCE\r\nTRUE\r\nSENDGOLD\r\n10\r\nITEM\r\n-1\r\n[END]\r\n",
                    1},
        DamagedCase{"SenderOutsideTheStore",
                    "[START]\r\nFROM: x\r\n[DATA]\r\nPLAYERINDEX\r\n201\r\nMARRAGE\r\nTRUE\r\n"
                    "ALLIANCE\r\nTRUE\r\nSENDGOLD\r\n10\r\nITEM\r\n-1\r\n[END]\r\n",
                    1},
        DamagedCase{"GoldNotANumber",
                    "[START]\r\nFROM: x\r\n[DATA]\r\nPLAYERINDEX\r\n1\r\nMARRAGE\r\nTRUE\r\n"
                    "ALLIANCE\r\nTRUE\r\nSENDGOLD\r\nten\r\nITEM\r\n-1\r\n[END]\r\n",
                    1},
        DamagedCase{"NegativeGold",
                    "[START]\r\nFROM: x\r\n[DATA]\r\nPLAYERINDEX\r\n0\r\nMARRAGE\r\nFALSE\r\n"
                    "ALLIANCE\r\nFALSE\r\nSENDGOLD\r\n-40\r\nITEM\r\n-1\r\n[END]\r\n",
                    1},
        DamagedCase{"EndOnly", "[END]\r\n[END]\r\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mail, ALetterSentWhileReadingWaitsForTheNextReading) {
    Send("Player2", {"first"});
    SignIn(2);
    AnswerWaits([&] {
        if (mailclosed || !readmailfrm->Visible()) return;
        // Each letter shown adds another, so a reading that took in new arrivals would go on
        // without end; it has to stop at what was there when it began.
        AppendMessage(2, MessageLines("Player3", 3, {"meanwhile"}, false, false, 0));
        readmailfrm->Button1Click();
    });
    Run({"READMSG"});
    // The flag stays set because the file still holds a letter.
    EXPECT_EQ(Stored(Store(), 2).messages, 1);
    EXPECT_GT(quel::test::FileSize(Box(2)), 0);
    const std::vector<Seen> seen = Read();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, (std::vector<std::string>{"meanwhile"}));
}

// The file goes with the last message read; a letter sent after that makes a
// new file, shorter than the one read, which the reading still open must
// leave for the next reading rather than take for what it has read.
TEST_F(Mail, ALetterSentAfterTheLastWasReadWaitsForTheNextReading) {
    AppendMessage(2, MessageLines("Player3", 3, {"the first letter, a long one"}, false, false, 0));
    AppendMessage(2, MessageLines("Player3", 3, {"the second letter, long too"}, false, false, 0));
    {
        // Works on the reading itself, without the window: Next brings a letter and Done marks it
        // as read. The inner block ends the reading before the second one begins.
        MailReading reading(2);
        ASSERT_TRUE(reading.Waiting());
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(reading.Next());
            reading.Done();
        }
        EXPECT_EQ(quel::test::FileSize(Box(2)), -1);
        AppendMessage(2, MessageLines("Player3", 3, {"new"}, false, false, 0));
        EXPECT_FALSE(reading.Next());
        // Asked twice, since a first refusal must not make the next call start on the new file.
        EXPECT_FALSE(reading.Next());
    }
    // Checked after the block, so ending the old reading has not removed the new file either.
    EXPECT_GT(quel::test::FileSize(Box(2)), 0);
    SignIn(2);
    const std::vector<Seen> seen = Read();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, (std::vector<std::string>{"new"}));
}

TEST_F(Mail, AFileWaitingWithTheFlagClearIsStillRead) {
    // The reader's own saves wrote his flag from memory after the letter
    // came; the file decides.
    Send("Player2", {"lost flag?"});
    SignIn(2);
    // Puts the store in the state to be tested: a letter in the file but a clear flag.
    players[2].messages = 0;
    ASSERT_TRUE(SavePlayer(2));
    EXPECT_EQ(Read().size(), 1u);
    // A flag with no file: told, and cleared.
    players[2].messages = 1;
    Run({"READMSG"});
    EXPECT_EQ(dialogs.Messages().back(), "No messages for Player2");
    EXPECT_EQ(Stored(Store(), 2).messages, 0);
}

TEST_F(Mail, ClosingTheReaderOrTheProgramEndsTheWait) {
    Send("Player2", {"one"});
    Send("Player2", {"two"});
    SignIn(2);
    int closes = 0;
    // The first wait hides the window, which counts as closing letter one, so the reading goes on
    // to letter two; the second wait ends the program. closes rises once for each wait with the
    // window visible, which makes 2.
    AnswerWaits([&] {
        if (readmailfrm->Visible() && ++closes == 1) {
            readmailfrm->Hide();  // its close box
        } else if (readmailfrm->Visible()) {
            platform::Terminate();
        }
    });
    platform::Guarded([] { READMSG("", "", "", ""); });
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(readmailfrm->Visible());
    // Even when the program ends in the middle of a letter, the game window is enabled again and
    // inmessage is cleared.
    EXPECT_TRUE(GameWindow()->Enabled());
    EXPECT_FALSE(inmessage);
    EXPECT_EQ(Stored(Store(), 2).messages, 0);
}

TEST_F(Mail, ThePlayerListFillsTheRecipient) {
    Run({"POSTMSG"});
    postmsgfrm->Button2Click();
    ASSERT_TRUE(playersfrm->Visible());
    EXPECT_EQ(playersfrm->ListBox1->Items(),
              (std::vector<std::string>{"Player1", "Player2", "Player3"}));
    // The list counts from 0, so index 2 is Player3; -1 further down means that nothing is
    // selected.
    playersfrm->ListBox1->SetItemIndex(2);
    playersfrm->Button1Click();
    EXPECT_FALSE(playersfrm->Visible());
    EXPECT_EQ(postmsgfrm->tobox->Text(), "Player3");
    // Nothing selected: the name stays.
    postmsgfrm->Button2Click();
    playersfrm->ListBox1->SetItemIndex(-1);
    playersfrm->Button1Click();
    EXPECT_EQ(postmsgfrm->tobox->Text(), "Player3");
}

}  // namespace
