// The record layouts as bytes in a file, and the fixed-capacity text.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "formats/records.h"
#include "formats/tables.h"

namespace {

// Copies the record as it lies in memory, padding included, so the offsets in the cases are
// offsets into the stored image.
template <typename T>
std::vector<uint8_t> BytesOf(const T& record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// The caller must supply four bytes from `at`. The top byte is widened before its shift, since a
// byte of 0x80 or more promoted to int would be shifted into the sign bit.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// A field set through the struct must land at its offset in the file image,
// little-endian; this catches a field moved, resized or reordered.
struct FieldCase {
    const char* name;
    // Kept as a function so that the record is built when the test runs, not when the cases are
    // registered.
    std::function<std::vector<uint8_t>()> image;  // record bytes after setting the field
    size_t offset;
    std::vector<uint8_t> expected;
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

// The three adapters turn a setter into a function that zeroes a record, applies the setter and
// returns the bytes. Starting from zeros is what lets the test find stray writes.
std::vector<FieldCase> Cases() {
    auto player = [](auto set) {
        return [set] {
            formats::TPlayerRecord p{};
            set(p);
            return BytesOf(p);
        };
    };
    auto map = [](auto set) {
        return [set] {
            static formats::TMapRecord m;
            // The static record is shared by the map cases and still holds the previous one's
            // field, which would spoil the count of nonzero bytes.
            std::memset(&m, 0, sizeof m);
            set(m);
            return BytesOf(m);
        };
    };
    auto monster = [](auto set) {
        return [set] {
            static formats::TMonster m;
            std::memset(&m, 0, sizeof m);
            set(m);
            return BytesOf(m);
        };
    };
    // Offsets are spelled as sums to show the strides. Same-day variable 40 is the 40th entry of
    // 12 bytes, its value 11 bytes in: 216 + 468 + 11 = 695, just before the everyday list at 696.
    // Map squares run column by column: 16 rows of 88 bytes make 1408, so square (20,16) starts at
    // 19 * 1408 + 15 * 88.
    return {
        {"PlayerName",
         player([](formats::TPlayerRecord& p) { p.name.Set("Ann"); }),
         18,
         {3, 'A', 'n', 'n'}},
        {"PlayerHitpoints",
         player([](formats::TPlayerRecord& p) { p.hitpoints = -2; }),
         72,
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"PlayerMaxhitpoints",
         player([](formats::TPlayerRecord& p) { p.maxhitpoints = 0x1234; }),
         76,
         {0x34, 0x12}},
        {"PlayerWorldname",
         player([](formats::TPlayerRecord& p) { p.worldname.Set("Quelplay"); }),
         120,
         {8, 'Q', 'u', 'e', 'l', 'p', 'l', 'a', 'y'}},
        {"PlayerSamedayvar40",
         player([](formats::TPlayerRecord& p) { p.samedayvars[40].varvalue = 1; }),
         216 + 39 * 12 + 11,
         {1}},
        {"PlayerEverydayvar1",
         player([](formats::TPlayerRecord& p) { p.everydayvars[1].varname.Set("K"); }),
         696,
         {1, 'K'}},
        {"PlayerReturny",
         player([](formats::TPlayerRecord& p) { p.returny = 0x01020304; }),
         1212,
         {4, 3, 2, 1}},
        {"MapTile20x16Map",
         map([](formats::TMapRecord& m) { m.tiles[20][16].map.Set("cave"); }),
         19 * 1408 + 15 * 88 + 64,
         {4, 'c', 'a', 'v', 'e'}},
        {"MapTile2x1Object",
         map([](formats::TMapRecord& m) { m.tiles[2][1].tileobject = 7; }),
         1408,
         {7, 0}},
        {"MapTile1x2Y",
         map([](formats::TMapRecord& m) { m.tiles[1][2].y = 9; }),
         88 + 60,
         {9, 0, 0, 0}},
        {"MapStartscript50",
         map([](formats::TMapRecord& m) { m.startscript[50].Set("GO"); }),
         28262 + 49 * 101,
         {2, 'G', 'O'}},
        {"MapDefaulty",
         map([](formats::TMapRecord& m) { m.defaulty = -1; }),
         33320,
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"MonsterHp", monster([](formats::TMonster& m) { m.hp = 5; }), 144, {5, 0, 0, 0}},
        {"MonsterCommands50",
         monster([](formats::TMonster& m) { m.commands[50].Set("X"); }),
         150 + 49 * 251,
         {1, 'X'}},
    };
}

class FieldLayout : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldLayout, LandsAtItsOffset) {
    const FieldCase& c = GetParam();
    const std::vector<uint8_t> bytes = c.image();
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(bytes[c.offset + i], c.expected[i]) << "byte " << c.offset + i;
    }
    // Catches writes elsewhere and wider values than listed. For 0x1234 the case gives two bytes;
    // if either of the upper two were nonzero, the count would be 3 instead of 2.
    size_t nonzero = 0;
    for (uint8_t b : bytes) nonzero += b != 0;
    size_t expected_nonzero = 0;
    for (uint8_t b : c.expected) expected_nonzero += b != 0;
    EXPECT_EQ(nonzero, expected_nonzero) << "the field touched bytes outside itself";
}

INSTANTIATE_TEST_SUITE_P(Records, FieldLayout, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorldObjectLayout, SecondObjectStartsAt264InTheTable) {
    static formats::TWorldObjectTable table;
    // Four different bytes make their order visible. Object 2 starts at 264 because the table
    // counts from 1, and `amount` lies 96 bytes into it, at 360 to 363.
    table[2].amount = 0x0A0B0C0D;
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(table.Data());
    EXPECT_EQ(Le32(std::vector<uint8_t>(raw + 264 + 96, raw + 264 + 100), 0), 0x0A0B0C0Du);
}

TEST(ShortString, StoringCutsAndKeepsTheBytesBehindTheLength) {
    formats::ShortString<8> s{};
    s.Set("ABCDEFGHIJ");
    EXPECT_EQ(s.Get(), "ABCDEFGH");
    EXPECT_EQ(s.length, 8);
    s.Set("xy");
    EXPECT_EQ(s.Get(), "xy");
    // The old characters behind the new length stay as they were.
    EXPECT_EQ(std::string(s.chars, 8), "xyCDEFGH");
    // Clearing also resets just the length, so `Empty` depends on the count and not on the
    // characters.
    s.Clear();
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(std::string(s.chars, 8), "xyCDEFGH");
}

TEST(ShortString, ComparesExactlyOnTheCountedCharacters) {
    formats::ShortString<20> a{};
    a.Set("[NONE]");
    EXPECT_TRUE(a == "[NONE]");
    EXPECT_FALSE(a == "[none]");
    EXPECT_FALSE(a == "[NONE] ");
    formats::ShortString<8> b{};
    // Leaves an X behind the counted six characters. The comparison must pass over it, and over
    // the different capacities of the two strings.
    b.Set("[NONE]X");
    b.Set("[NONE]");
    EXPECT_TRUE(a == b);
}

TEST(ShortString, ALengthByteBeyondTheCapacityReadsOnlyTheField) {
    formats::ShortString<4> s{};
    std::memcpy(s.chars, "abcd", 4);
    // Taking 200 as it stands would read 196 bytes past the four characters, so `Get` has to stop
    // at the capacity.
    s.length = 200;  // a damaged file
    EXPECT_EQ(s.Get(), "abcd");
}

TEST(RangeArray, CountsFromItsLowIndexAndRefusesOthers) {
    formats::RangeArray<int, 1, 3> a{};
    a[1] = 10;
    a[3] = 30;
    EXPECT_EQ(a.Data()[0], 10);
    EXPECT_EQ(a.Data()[2], 30);
    // Index 0 is refused although it would be the first in an ordinary C++ array: here index 1
    // maps to `Data()[0]` and 3 to `Data()[2]`.
    EXPECT_THROW(a[0], std::out_of_range);
    EXPECT_THROW(a[4], std::out_of_range);
    EXPECT_THROW(a[-1], std::out_of_range);
}

}  // namespace
