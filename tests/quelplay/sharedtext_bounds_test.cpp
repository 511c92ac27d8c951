// The text files of the shared folder that another player may fill: a kept
// letter, a message file and today's news, each at its bound and far past it
// (empty lines, one huge line, a sparse file). Each is read by a child copy
// of the game whose peak memory and time are measured: within bounds
// everything is read, past them the file is named in a message, and neither
// memory nor time grows with the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/text.h"
#include "quelplay/mailfile.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/news.h"
#include "quelplay/script/script_world.h"
#include "tests/quelplay/mail_copy.h"

namespace {

constexpr size_t kMB = 1024 * 1024;
// Far above what reading within the bounds takes (the child's Qt and windows
// included), far below what holding any of the large files would.
constexpr long kPeakLimitKB = 200 * 1024;
// Only catches a reading that runs away with the file's size.
constexpr double kTimeLimitSeconds = 60;

constexpr int kReaderSlot = 2;

// The longest letter a writer sends: lines of 99 characters and a last,
// shorter one, kMaxLetterText characters with the line breaks.
std::vector<std::string> LongestLetter() {
    std::vector<std::string> letter;
    size_t length = 0;
    while (length + 100 <= kMaxLetterText) {
        letter.push_back(std::string(99, 'a'));
        length += 100;
    }
    letter.push_back(std::string(kMaxLetterText - length, 'b'));
    return letter;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string Message(const std::vector<std::string>& letter, int gold) {
    return Joined(MessageLines("Player1", 1, letter, false, false, gold));
}

// The part of a message after its letter lines.
std::string DataPart(int gold) {
    const std::string whole = Message({}, gold);
    return whole.substr(whole.find("[DATA]"));
}

// Writes the file: text, then filler bytes of one kind, then tail.
enum class Filler { None, EmptyLines, OneLine, Sparse };
void WriteFile(const std::string& path, const std::string& text, Filler filler, size_t size,
               const std::string& tail) {
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (filler == Filler::EmptyLines || filler == Filler::OneLine) {
        const std::string block =
            filler == Filler::EmptyLines ? [] {
                std::string b;
                for (size_t i = 0; i < kMB / 2; ++i) b += "\r\n";
                return b;
            }()
                                         : std::string(kMB, 'x');
        for (size_t written = 0; written < size; written += block.size()) out << block;
        if (filler == Filler::OneLine) out << "\r\n";
    }
    out << tail;
    out.close();
    if (filler == Filler::Sparse) {
        // Holes, costing no disk: one line of nothing but NUL bytes.
        ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0);
    }
}

enum class Kind { Kept, Box, News };

struct BoundCase {
    const char* name;
    Kind kind;
    Filler filler;
    size_t size;  // of the filler
    // Checks on what the child left: the messages and errors it showed, one
    // per line, and the first news line's length.
    bool past;  // the bound is passed: the file is named in a message
};

// The peak memory of this process since its program started, in KB (0 when
// unknown).
long OwnPeakKB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// A copy of the game on the folder args[0] that reads the file of the kind
// args[1]: delivers the kept letter, reads Player2's mail pressing "Close",
// or shows today's news and closes its first page. What it showed goes to
// args[0]/outcome.txt, its own peak memory to args[0]/peak.txt.
int BoundedReader(const std::vector<std::string>& args) {
    MailCopy copy(args[0], kReaderSlot);
    if (!copy.loaded) return 2;
    const std::string kind = args[1];
    if (kind == "kept") {
        platform::Guarded(SettlePendingLetter);
    } else if (kind == "box") {
        GameWindow()->SetEnabled(false);
        platform::Guarded([] { ReadMail(kReaderSlot); });
    } else {
        platform::Guarded([&] {
            newsfrm->Show();
            ShowNews(false);
            // A single page ends with "Close" and no wait.
            if (copy.first_news_line == "-") copy.first_news_line = newsfrm->line(1)->Caption();
        });
    }
    std::ofstream out(args[0] + "/outcome.txt");
    for (const std::string& m : copy.boxes.Messages()) out << "message: " << m << "\n";
    for (const std::string& e : copy.boxes.Errors()) out << "error: " << e << "\n";
    out << "news line: " << copy.first_news_line.size() << "\n";
    std::ofstream(args[0] + "/peak.txt") << OwnPeakKB() << "\n";
    return 0;
}
quel::test::ChildRole bounded_reader("bounded-reader", BoundedReader);

class SharedTextBound : public quel::test::ScriptWorld,
                        public ::testing::WithParamInterface<BoundCase> {
protected:
    std::string Store() const { return game.Sub("DATA/crunch.dat"); }
    std::string Box() const { return game.Sub("DATA/2.MSG"); }
    std::string Kept() const { return game.Sub("DATA/MAILSEND.PND"); }
    std::string News() const { return game.Sub("DATA/NEWS.TXT"); }

    int32_t StoredGold(int slot) const {
        const std::vector<char> image = quel::test::ReadBytes(Store());
        formats::TPlayerRecord r;
        std::memcpy(&r, image.data() + (slot - 1) * sizeof r, sizeof r);
        return r.goldinhand;
    }
};

TEST_P(SharedTextBound, IsReadWithinFixedMemoryAndTimeAndNamedWhenPassed) {
    const BoundCase& c = GetParam();
    const std::vector<std::string> longest = LongestLetter();
    ASSERT_TRUE(LetterFits(longest));
    std::string path;
    std::string within;  // what is within bounds and must come through
    switch (c.kind) {
        case Kind::Kept: {
            path = Kept();
            within = Message(longest, 0);
            const std::string head = "2\r\n1\r\n50\r\n50\r\n0\r\n";
            WriteFile(path, c.filler == Filler::None ? head + within : head, c.filler, c.size, "");
            break;
        }
        case Kind::Box: {
            path = Box();
            within = Message(longest, 7);
            if (c.filler == Filler::None) {
                WriteFile(path, within, c.filler, c.size, "");
            } else if (c.filler == Filler::Sparse) {
                WriteFile(path, "", c.filler, c.size, "");
            } else {
                // A message swollen past any a player writes, then a good one.
                WriteFile(path, "[START]\r\nFROM: Player1\r\n", c.filler, c.size,
                          DataPart(5) + within);
            }
            players[kReaderSlot].messages = 1;
            ASSERT_TRUE(SavePlayer(kReaderSlot));
            break;
        }
        case Kind::News:
            path = News();
            WriteFile(path, c.filler == Filler::None ? std::string(593, 'n') + "\r\n" : "",
                      c.filler, c.size, "");
            break;
    }
    const std::string shown_path = platform::JoinPath(GetProgramFolder(), "");

    const auto start = std::chrono::steady_clock::now();
    const int pid =
        quel::test::StartChild("bounded-reader", {game.path(), c.kind == Kind::Kept  ? "kept"
                                                               : c.kind == Kind::Box ? "box"
                                                                                     : "news"});
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(status)) << "the reader died";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The child's peak as it measured it: the one the system reports when it
    // ends also holds what this process held when it forked (Linux carries it
    // over the exec), the whole test program's when it runs every case.
    long peak_kb = 0;
    std::ifstream(game.Sub("peak.txt")) >> peak_kb;
    ASSERT_GT(peak_kb, 0);
    std::printf("[ figures  ] %s: peak %ld MB, %.2f s\n", c.name, peak_kb / 1024, seconds);
    EXPECT_LT(peak_kb, kPeakLimitKB);
    EXPECT_LT(seconds, kTimeLimitSeconds);

    std::ifstream in(game.Sub("outcome.txt"));
    std::vector<std::string> outcome;
    for (std::string line; std::getline(in, line);) outcome.push_back(line);
    const auto names_the_file = [&] {
        for (const std::string& line : outcome) {
            if (line.find(path.substr(path.rfind('/') + 1)) != std::string::npos &&
                line.find(shown_path) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_EQ(names_the_file(), c.past) << ::testing::PrintToString(outcome);

    switch (c.kind) {
        case Kind::Kept:
            // A kept letter within bounds is delivered; one past them is
            // removed, and nothing of it reaches a message file.
            EXPECT_EQ(quel::test::FileSize(Kept()), -1);
            EXPECT_EQ(quel::test::FileSize(Box()), c.past ? -1 : long(within.size()));
            break;
        case Kind::Box:
            // The good message is read and paid whatever came before it.
            EXPECT_EQ(StoredGold(kReaderSlot), c.filler == Filler::Sparse ? 50 : 57);
            EXPECT_EQ(quel::test::FileSize(Box()), -1);
            break;
        case Kind::News:
            EXPECT_EQ(outcome.back(),
                      "news line: " + std::string(c.filler == Filler::EmptyLines ? "0" : "593"));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SharedTextBound,
    ::testing::Values(
        BoundCase{"KeptLetterAtItsBound", Kind::Kept, Filler::None, 0, false},
        BoundCase{"KeptLetterOfEmptyLines", Kind::Kept, Filler::EmptyLines, 20 * kMB, true},
        BoundCase{"KeptLetterOfOneHugeLine", Kind::Kept, Filler::OneLine, 50 * kMB, true},
        BoundCase{"KeptLetterSparse", Kind::Kept, Filler::Sparse, 300 * kMB, true},
        BoundCase{"MessageAtItsBound", Kind::Box, Filler::None, 0, false},
        BoundCase{"MessageOfEmptyLines", Kind::Box, Filler::EmptyLines, 5 * kMB, true},
        BoundCase{"MessageOfOneHugeLine", Kind::Box, Filler::OneLine, 50 * kMB, true},
        BoundCase{"MessageFileSparse", Kind::Box, Filler::Sparse, 300 * kMB, true},
        BoundCase{"NewsLineAtItsBound", Kind::News, Filler::None, 0, false},
        BoundCase{"NewsOfEmptyLines", Kind::News, Filler::EmptyLines, 20 * kMB, false},
        BoundCase{"NewsOfOneHugeLine", Kind::News, Filler::OneLine, 50 * kMB, false},
        BoundCase{"NewsSparse", Kind::News, Filler::Sparse, 300 * kMB, false}),
    [](const auto& info) { return std::string(info.param.name); });

using LetterBound = quel::test::ScriptWorld;

// The writer sends no letter longer than a reader takes whole; the longest
// it sends is read back whole.
TEST_F(LetterBound, TheWriterSendsTheLongestLetterAndRefusesALongerOne) {
    std::vector<std::string> letter = LongestLetter();
    letter.back() += "c";
    Run({"POSTMSG"});
    postmsgfrm->tobox->SetText("Player2");
    postmsgfrm->text->SetLines(letter);
    postmsgfrm->Button1Click();
    EXPECT_TRUE(postmsgfrm->Visible());
    EXPECT_EQ(dialogs.Messages().back(),
              "Your letter is longer than 32767 characters; shorten it to send it.");
    EXPECT_EQ(quel::test::FileSize(game.Sub("DATA/2.MSG")), -1);

    letter.back().pop_back();
    postmsgfrm->text->SetLines(letter);
    postmsgfrm->Button1Click();
    EXPECT_FALSE(postmsgfrm->Visible());
    currentplayer = kReaderSlot;
    std::vector<std::string> body;
    AnswerWaits([&] {
        if (mailclosed || !readmailfrm->Visible()) return;
        body = readmailfrm->body->Lines();
        readmailfrm->Button1Click();
    });
    Run({"READMSG"});
    EXPECT_EQ(body, letter);
}

}  // namespace
