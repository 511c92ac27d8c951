// Text files: reading lines, lines cut at a bound, appending and writing lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/iocode.h"
#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"

namespace {

using quel::test::IoCodeOf;
using quel::test::TempDir;
using quel::test::WriteText;

// A line end closes a line and does not open another: "one\ntwo\n" gives two lines, not a third
// empty one, while text after the last line end still counts as a line.
struct LinesCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
};
// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// the struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class TextReaderTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextReaderTest, SplitsLines) {
    TempDir dir;
    WriteText(dir.Sub("Script"), GetParam().content);
    platform::TextReader reader;
    reader.Open(dir.Sub("SCRIPT"));
    EXPECT_TRUE(reader.IsOpen());
    std::vector<std::string> lines;
    std::string line;
    // AtEnd is asked before each read, so whenever it says false ReadLine has to deliver a line.
    // The ASSERT leaves the test if it does not; an EXPECT here could loop without end.
    while (!reader.AtEnd()) {
        ASSERT_TRUE(reader.ReadLine(line));
        lines.push_back(line);
    }
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(platform::ReadTextLines(dir.Sub("script")), GetParam().lines);
}

// Must be defined above the table: objects of one source file are initialised in order, and the
// table copies this string while it is built.
const std::string kLongLine(70000, 'L');
const LinesCase kLinesCases[] = {
    {"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
    {"Lf", "one\ntwo\n", {"one", "two"}},
    {"Mixed", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
    {"NoFinalLineEnd", "one\r\ntwo", {"one", "two"}},
    {"LoneCrStaysInTheLine", "a\rb\r\n", {"a\rb"}},
    {"EmptyFile", "", {}},
    {"OneEmptyLine", "\r\n", {""}},
    {"EmptyLinesKept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
    {"HighBytesKept", "\x89\x89\xE9\r\n", {"\x89\x89\xE9"}},
    // A line longer than the read buffer, its CR and LF on either side of a
    // buffer boundary.
    {"LongLines",
     std::string(65535, 'x') + "\r\n" + kLongLine + "\r\nend",
     {std::string(65535, 'x'), kLongLine, "end"}},
};

// Reading lines cut at a bound gives each line's first characters, says which
// were cut, and knows where each line ends, so reading can go on from there.
TEST_P(TextReaderTest, CutsLinesAtABoundAndGoesOnWhereALineEnded) {
    TempDir dir;
    const std::string& content = GetParam().content;
    WriteText(dir.Sub("Script"), content);
    std::vector<uint64_t> ends;  // where each line ends, its line end included
    for (size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', at + 1)) {
        ends.push_back(at + 1);
    }
    // Text without a final line end has one LF fewer than it has lines. For "one\r\ntwo" the loop
    // finds the LF at 4 and stores 5; the content size, 8, is then added as the end of "two".
    if (ends.size() < GetParam().lines.size()) ends.push_back(content.size());
    // With 3, "three" comes back as "thr" and cut, while "one" fits exactly and is not cut. 100000
    // is above the longest line in the table, 70000, so nothing is cut.
    for (size_t keep : {size_t(3), size_t(100000)}) {
        SCOPED_TRACE(keep);
        platform::TextReader reader;
        reader.Open(dir.Sub("Script"));
        std::string line;
        bool cut = false;
        for (size_t k = 0; k < GetParam().lines.size(); ++k) {
            const std::string& whole = GetParam().lines[k];
            ASSERT_TRUE(reader.ReadLineCut(line, keep, cut));
            EXPECT_EQ(line, whole.substr(0, keep));
            EXPECT_EQ(cut, whole.size() > keep);
            // The offset counts the part that was cut away and the line end too, not just the
            // characters handed back.
            EXPECT_EQ(reader.Offset(), ends[k]);
        }
        EXPECT_FALSE(reader.ReadLineCut(line, keep, cut));
        // The reader has just reported its end, so Seek must also bring it back from there.
        // Writing k + 1 on the left keeps an empty ends from wrapping below zero.
        for (size_t k = 0; k + 1 < ends.size(); ++k) {
            reader.Seek(ends[k]);
            ASSERT_TRUE(reader.ReadLine(line));
            EXPECT_EQ(line, GetParam().lines[k + 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextReaderTest, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextReader, ErrorsAndReopening) {
    TempDir dir;
    platform::TextReader reader;
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.AtEnd());
    std::string line;
    EXPECT_EQ(IoCodeOf([&] { reader.ReadLine(line); }), platform::IoError::FileNotOpen);
    EXPECT_EQ(IoCodeOf([&] { reader.Open(dir.Sub("missing")); }), platform::IoError::FileNotFound);
    EXPECT_EQ(IoCodeOf([&] { reader.Open(dir.path()); }), platform::IoError::AccessDenied);
    WriteText(dir.Sub("a"), "first\r\nsecond\r\n");
    WriteText(dir.Sub("b"), "other\r\n");
    reader.Open(dir.Sub("a"));
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "first");
    // Opening over an open file must drop what was buffered from the first: "second" is still
    // unread in it and must not turn up here.
    reader.Open(dir.Sub("b"));
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "other");
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST(AppendTextLine, CreatesTheFileAndAppendsCrLf) {
    TempDir dir;
    dir.MakeDir("Data");
    std::string path = dir.Sub("DATA/NEWS.TXT");
    platform::AppendTextLine(path, "Dawn of a new day");
    platform::AppendTextLine(dir.Sub("data/news.txt"), "");
    platform::AppendTextLine(path, "\x89 end");
    std::string expected = "Dawn of a new day\r\n\r\n\x89 end\r\n";
    EXPECT_EQ(quel::test::ReadBytes(dir.Sub("Data/NEWS.TXT")),
              std::vector<char>(expected.begin(), expected.end()));
    // A missing file is made, a missing folder is not.
    EXPECT_EQ(IoCodeOf([&] { platform::AppendTextLine(dir.Sub("NOPE/x"), "a"); }),
              platform::IoError::PathNotFound);
}

TEST(WriteTextLines, WritesEveryLineWithCrLf) {
    TempDir dir;
    std::string path = dir.Sub("1.MSG");
    // Longer than the new text, so leftovers would show if the file were overwritten without being
    // cut.
    WriteText(path, "old content that is longer than the new one\r\n");
    platform::WriteTextLines(path, {"[START]", "", "[END]"});
    std::string expected = "[START]\r\n\r\n[END]\r\n";
    EXPECT_EQ(quel::test::ReadBytes(path), std::vector<char>(expected.begin(), expected.end()));
    platform::WriteTextLines(path, {});
    EXPECT_EQ(quel::test::FileSize(path), 0);
}

}  // namespace
