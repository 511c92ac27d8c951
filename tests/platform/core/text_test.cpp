/*
 * Checks the conversions between text, numbers, dates and the two encodings in use: UTF-8 for
 * names on disk and Windows-1252 for stored and shown text. Integer parsing and disk names are
 * driven by tables, where a row holds an input with its expected result and a parameterised test
 * runs it through the functions. The other tests call the conversions directly, among them a round
 * trip over all 256 byte values. The tests share no changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

using platform::FromAnsi;
using platform::StrToInt;
using platform::ToAnsi;

// --- Text to integer ---------------------------------------------------------------

struct IntCase {
    const char* name;
    const char* text;
    bool ok;
    // Compared in accepted rows alone; the 0 in a refused row is a filler.
    int32_t value;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.name;
}

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, FollowsTheIntegerRule) {
    const IntCase& c = GetParam();
    // No row expects 12345, so a call that reports success without writing the value is caught.
    int32_t value = 12345;
    EXPECT_EQ(platform::TryStrToInt(c.text, value), c.ok) << "text: '" << c.text << "'";
    if (c.ok) {
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
        // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
        try {
            StrToInt(c.text);
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const platform::ConvertError& e) {
            // The message quotes the input unchanged, blanks included: "42 " gives "'42 ' is not a
            // valid integer value".
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

// The accepted form is leading blanks, at most one sign, then decimal digits or a hex prefix ($,
// x, X, 0x, 0X) with hex digits, and nothing after them. Decimal values are range checked, but hex
// fills the 32 bits and is then read as signed: 2147483648 is refused while $80000000 gives
// INT32_MIN. A sign is applied after that, so -$FFFFFFFF is -(-1) = 1. The hex limit is on the
// value, not the digit count: $000000001 has nine digits and passes, $100000000 needs a 33rd bit
// and fails.
const IntCase kIntCases[] = {
    {"Zero", "0", true, 0},
    {"Plain", "42", true, 42},
    {"LeadingZeros", "007", true, 7},
    {"LeadingBlanks", "   42", true, 42},
    {"Plus", "+42", true, 42},
    {"Minus", "-42", true, -42},
    {"BlanksThenSign", "  -9", true, -9},
    {"MaxInt", "2147483647", true, 2147483647},
    {"MinInt", "-2147483648", true, INT32_MIN},
    {"AboveMaxInt", "2147483648", false, 0},
    {"BelowMinInt", "-2147483649", false, 0},
    {"FarTooLarge", "99999999999999999999", false, 0},
    {"DollarHex", "$1F", true, 31},
    {"SmallXHex", "x1f", true, 31},
    {"CapitalXHex", "X1F", true, 31},
    {"ZeroXHex", "0x10", true, 16},
    {"ZeroCapitalXHex", "0X10", true, 16},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", true, -1},
    {"HexTopBit", "$80000000", true, INT32_MIN},
    {"HexLeadingZeros", "$000000001", true, 1},
    {"HexWiderThan32Bits", "$100000000", false, 0},
    {"MinusBeforeHex", "-$10", true, -16},
    {"PlusBeforeHex", "+0x10", true, 16},
    {"BlanksBeforeHex", "  $A", true, 10},
    {"MinusAllOnesHex", "-$FFFFFFFF", true, 1},
    {"Empty", "", false, 0},
    {"BlanksOnly", "   ", false, 0},
    {"LoneMinus", "-", false, 0},
    {"LonePlus", "+", false, 0},
    {"LoneDollar", "$", false, 0},
    {"ZeroXAlone", "0x", false, 0},
    {"TrailingBlank", "42 ", false, 0},
    {"TrailingLetter", "42a", false, 0},
    {"BlankAfterSign", "- 4", false, 0},
    {"TwoSigns", "--4", false, 0},
    {"BadHexDigit", "$1G", false, 0},
    {"DecimalPoint", "1.5", false, 0},
    {"Word", "abc", false, 0},
    {"TabIsNotABlank", "\t4", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, StrToIntTest, ::testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(platform::IntToStr(0), "0");
    EXPECT_EQ(platform::IntToStr(-17), "-17");
    // The magnitude 2147483648 does not fit an int32_t, so a conversion that negates first would
    // overflow here.
    EXPECT_EQ(platform::IntToStr(INT32_MIN), "-2147483648");
}

// --- Windows-1252 -----------------------------------------------------------------

TEST(Ansi, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    QString text = FromAnsi(all);
    // Must stop the test on a wrong size, since the loop below indexes text up to 255.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
    for (int b = 0; b < 256; ++b) {
        // Where char is signed, bytes from 0x80 up would compare as negative numbers without this
        // cast.
        EXPECT_EQ(static_cast<unsigned char>(platform::ToAnsiChar(text[b])), b) << "byte " << b;
    }
}

TEST(Ansi, HighBytesMapToTheirCharacters) {
    struct Row {
        unsigned char byte;
        char16_t unicode;
    };
    // The rows include the five bytes Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
    // 0x9D). Each maps to the control character of the same number, which is what lets every byte
    // round trip.
    const Row rows[] = {
        {0x80, 0x20AC},  // euro sign
        {0x81, 0x0081},  // unassigned: its own C1 control
        {0x89, 0x2030},  // per mille, the password character
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019}, {0x9D, 0x009D},
        {0x9F, 0x0178}, {0x41, 0x0041}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Row& r : rows) {
        QString s = FromAnsi(std::string(1, static_cast<char>(r.byte)));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].unicode(), r.unicode) << "byte " << int(r.byte);
    }
}

TEST(Ansi, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\u0100b")), "a?b");
    EXPECT_EQ(platform::ToAnsiChar(QChar(0x0101)), '?');
    // A C1 control that Windows assigns (0x80 is the euro there) has no byte.
    EXPECT_EQ(platform::ToAnsiChar(QChar(0x0080)), '?');
    // One character outside the basic plane is one question mark.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("x\U0001F600y")), "x?y");
    EXPECT_EQ(ToAnsi(QString(QChar(0x2030))), "\x89");
    // A letter written as letter + combining accent has a byte all the same.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("cafe\u0301 \u0041\u030a")), "caf\xe9 \xc5");
}

// --- Names between the disk (UTF-8) and the records (Windows-1252) ---------------

struct DiskNameCase {
    const char* name;
    const char* disk;    // a path as the file system gives it
    const char* stored;  // as a record stores it; nullptr: cannot be stored
    const char* shown;   // as the windows show it
};
void PrintTo(const DiskNameCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskNameTest : public ::testing::TestWithParam<DiskNameCase> {};

// Storing and showing differ for a letter outside Windows-1252: storing gives no value, since a
// '?' in a stored name would no longer lead to the file, while showing puts '?' in its place.
TEST_P(DiskNameTest, IsStoredAndShownAsItsLetters) {
    const DiskNameCase& c = GetParam();
    const std::optional<std::string> stored = platform::DiskNameToAnsi(c.disk);
    if (c.stored) {
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, c.stored);
    } else {
        // The message is built only when the check fails, and then stored holds a value, so
        // reading it here is valid.
        EXPECT_FALSE(stored.has_value()) << *stored;
    }
    EXPECT_EQ(platform::ShownPath(c.disk), c.shown);
}

// Bytes are judged piece by piece, not by the path as a whole: in RawBytesBelowUtf8, \xC3\xA9 is
// valid UTF-8 and becomes \xE9, while the lone \xE9 before ".bmp" is not and stays as it is. In
// the last row three bytes form one character and so give one '?'.
INSTANTIATE_TEST_SUITE_P(
    Paths, DiskNameTest,
    ::testing::Values(
        DiskNameCase{"Ascii", "/g/tiles\\grass.bmp", "/g/tiles\\grass.bmp", "/g/tiles\\grass.bmp"},
        DiskNameCase{"Utf8Letters", "/g/herb\xC3\xA9 \xE2\x82\xAC.bmp", "/g/herb\xE9 \x80.bmp",
                     "/g/herb\xE9 \x80.bmp"},
        // A folder named in UTF-8 holding a file named in raw Windows bytes.
        DiskNameCase{"RawBytesBelowUtf8", "/bad dir \xC3\xA9/herb\xE9.bmp",
                     "/bad dir \xE9/herb\xE9.bmp", "/bad dir \xE9/herb\xE9.bmp"},
        // As some systems write accents: a letter and a combining mark.
        DiskNameCase{"DecomposedAccent", "e\xCC\x81t\xC3\xA9", "\xE9t\xE9", "\xE9t\xE9"},
        DiskNameCase{"OutsideWindows1252", "/g/\xE8\x8D\x89.bmp", nullptr, "/g/?.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiskName, AStoredNameTakesTheDisksEncoding) {
    // The way back from a record: \xE9 grows to two bytes and \x80, the euro sign, to three.
    // Backslashes are left alone.
    EXPECT_EQ(platform::AnsiToDiskName("\\tiles\\herb\xE9 \x80.bmp"),
              "\\tiles\\herb\xC3\xA9 \xE2\x82\xAC.bmp");
    EXPECT_EQ(platform::AnsiToDiskName("grass.bmp"), "grass.bmp");
}

// The characters '`' and '{' stand right before 'a' and right after 'z', so a range that is off by
// one would change them.
TEST(UpperCase, ChangesOnlyAToZ) {
    EXPECT_EQ(platform::UpperCase("abc xyz 09 ABC"), "ABC XYZ 09 ABC");
    // Accented letters and other bytes keep their case.
    EXPECT_EQ(platform::UpperCase("\xE9\xFF\x9A{}`~"), "\xE9\xFF\x9A{}`~");
    // The explicit length keeps the zero byte and what follows; a plain C string would end after
    // "a".
    EXPECT_EQ(platform::UpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
}

TEST(DateToStr, UsesTheShortDateFormatOfTheSystem) {
    QDate d(2004, 3, 9);
    EXPECT_EQ(FromAnsi(platform::DateToStr(d)),
              QLocale::system().toString(d, QLocale::ShortFormat));
    // Guards against a result that leaves out the day.
    EXPECT_NE(platform::DateToStr(d), platform::DateToStr(d.addDays(1)));
}

}  // namespace
