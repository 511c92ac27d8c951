/*
 * Checks how a script line is cut into its five tokens and how %name% references are filled in
 * while cutting. The table tests compare whole token sets against a fixture that seeds player 1
 * and one numbered variable, since Tokenize reads those globals through the variable lookup. A
 * separate group fills variable 1 with long text and checks the size limit: a line either yields
 * tokens within the bound or throws.
 */
#include "quelplay/script/tokenizer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "formats/records.h"
#include "platform/core/errors.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/variables.h"

namespace {

struct TokenCase {
    const char* name;
    std::string line;
    ScriptTokens tokens;
};

// A blank outside quotes ends a token, so two in a row leave an empty token between them. Quotes
// only switch splitting off and vanish: ab"c d"e becomes the one token abc de. Between percent
// signs everything belongs to the name, blanks and quotes included, which is why %go"ld in hand%
// is looked up whole and reads FALSE. A pasted value keeps its own quotes, blanks and percent
// signs as plain text.
const TokenCase kCases[] = {
    {"Empty", "", {"", "", "", "", ""}},
    {"QuotedText", "TALK \"Hello there\"", {"TALK", "Hello there", "", "", ""}},
    {"QuotesInsideAWord", "ab\"c d\"e", {"abc de", "", "", "", ""}},
    {"DoubleBlank", "SET  GOLDINHAND", {"SET", "", "GOLDINHAND", "", ""}},
    {"LeadingBlank", " MSG", {"", "MSG", "", "", ""}},
    {"TrailingBlank", "MSG ", {"MSG", "", "", "", ""}},
    {"CaseKept", "msg Hi", {"msg", "Hi", "", "", ""}},
    {"SixthTokenDropped", "a b c d e f g", {"a", "b", "c", "d", "e"}},
    {"QuotedSixthDropped", "a b c d e \"f g\"h", {"a", "b", "c", "d", "e"}},
    {"TabIsOrdinary", "MSG\tHi there", {"MSG\tHi", "there", "", "", ""}},
    {"UnclosedQuote", "TALK \"open end", {"TALK", "open end", "", "", ""}},
    {"Gold", "MSG \"You hold %GOLDINHAND% gold\" 3", {"MSG", "You hold 5 gold", "3", "", ""}},
    {"NameWithBlank", "MSG %name% 2", {"MSG", "Sir Aldo", "2", "", ""}},
    {"ValueNotWalked", "SET 1 %2%x", {"SET", "1", "a \"b\" %c%x", "", ""}},
    {"EmptyNameLooksUpEmpty", "IF %% = FALSE", {"IF", "FALSE", "=", "FALSE", ""}},
    {"NameWithBlankAndQuote", "MSG %go\"ld in hand%!", {"MSG", "FALSE!", "", "", ""}},
    {"PercentToEnd", "MSG x%GOLDINHAND", {"MSG", "x5", "", "", ""}},
    {"PercentInsideQuotes", "TALK \"a %LEVEL% b\"", {"TALK", "a 1 b", "", "", ""}},
    {"ReferenceInSixthToken", "a b c d e %GOLDINHAND%", {"a", "b", "c", "d", "e"}},
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

class TokenizeTest : public ::testing::TestWithParam<TokenCase> {
protected:
    void SetUp() override {
        currentplayer = 1;
        players[1].name = "Sir Aldo";
        players[1].goldinhand = 5;
        players[1].level = 1;
        // Index 1 holds variable "2", the one ValueNotWalked pastes; its text has every character
        // that would matter if values were scanned again.
        numberedvars[1] = "a \"b\" %c%";
    }
};

TEST_P(TokenizeTest, Splits) {
    EXPECT_EQ(Tokenize(GetParam().line), GetParam().tokens);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, TokenizeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line given to CASE or ITEM is split a second time: its values, put in
// during the first pass, are then split at their blanks.
TEST_F(TokenizeTest, SecondPassSplitsSubstitutedBlanks) {
    const ScriptTokens outer = Tokenize("CASE 1 1 \"MSG %NAME%\"");
    EXPECT_EQ(outer[3], "MSG Sir Aldo");
    EXPECT_EQ(Tokenize(outer[3]), (ScriptTokens{"MSG", "Sir", "Aldo", "", ""}));
}

// Values are pasted, not walked, so a line that pastes a variable into itself
// grows it tenfold a line; the tokens of one line hold at most the line bound.
struct BoundCase {
    const char* name;
    size_t length;  // characters in variable 1
    const char* line;
    bool fits;
};

// The tokens SET and 1 take 4 characters, so a value of the bound less 4 fits exactly and one more
// character fails. Ten values of 6000 give 60004 in all, which must still fit. References in a
// sixth token do not count, because that token is dropped.
const BoundCase kBounds[] = {
    {"OneValueAtTheBound", kMaxScriptLineLength - 4, "SET 1 %1%", true},
    {"OneValuePastIt", kMaxScriptLineLength - 3, "SET 1 %1%", false},
    {"TwoValuesPastIt", kMaxScriptLineLength / 2, "SET 1 %1%%1%", false},
    {"TenSmallValues", 6000, "SET 1 %1%%1%%1%%1%%1%%1%%1%%1%%1%%1%", true},
    {"ValuesInADroppedToken", kMaxScriptLineLength, "a b c d e %1%%1%%1%", true},
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

class TokenizeBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(TokenizeBound, LinesHoldAtMostTheBound) {
    const BoundCase& c = GetParam();
    currentplayer = 1;
    // Index 0 is variable "1".
    numberedvars[0] = std::string(c.length, 'v');
    if (c.fits) {
        const ScriptTokens tokens = Tokenize(c.line);
        size_t length = 0;
        for (const std::string& token : tokens) length += token.size();
        EXPECT_LE(length, kMaxScriptLineLength);
    } else {
        EXPECT_THROW(Tokenize(c.line), platform::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, TokenizeBound, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
