// Whole-table reads and writes: each file's short-file and long-file rule,
// case-insensitive finding, atomic saves and the object lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "formats/worldfiles.h"
#include "platform/core/errors.h"

using quel::test::FileSize;
using quel::test::ReadBytes;
using quel::test::TempDir;
using quel::test::WriteBytes;

namespace {

// A file of size bytes whose byte i is (i % 251) + 1, so every byte is not 0
// and its position can be told.
std::vector<char> Pattern(size_t size) {
    // A period of 251 is prime and so falls out of step with the 264-byte objects and with block
    // sizes; data shifted by one of those would not match.
    std::vector<char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251 + 1);
    return bytes;
}

// Whether bytes [from, to) of raw hold the pattern, or 0 (not reached).
bool HoldsPattern(const void* raw, size_t from, size_t to) {
    // `from` and `to` count from the start of the file image, so the expected byte follows from
    // its position alone. An empty range passes.
    const char* p = static_cast<const char*>(raw);
    for (size_t i = from; i < to; ++i) {
        // The cast matters where char is signed: 200 is stored as -56 and would not equal the int
        // 200.
        if (p[i] != static_cast<char>(i % 251 + 1)) return false;
    }
    return true;
}
// Used for the part a load must leave alone. An empty range passes, which is what the cases with a
// full-length or longer file rely on.
bool HoldsByte(const void* raw, size_t from, size_t to, char value) {
    const char* p = static_cast<const char*>(raw);
    for (size_t i = from; i < to; ++i) {
        if (p[i] != value) return false;
    }
    return true;
}

// Tables are large: keep them out of the stack.
template <typename T>
std::unique_ptr<T> Filled(char value) {
    auto t = std::make_unique<T>();
    // The fill is a marker for bytes that a load did not write. The cast to `void*` keeps the
    // compiler from warning about writing raw bytes over a class type.
    std::memset(static_cast<void*>(t.get()), value, sizeof(T));
    return t;
}

struct LengthCase {
    const char* name;
    size_t file_size;
    friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }
};

// World object file: a short file fills what it reaches, no error; a long one
// gives its first 79,200 bytes.
class WorldObjectFileLength : public testing::TestWithParam<LengthCase> {};

// The full size is 300 objects of 264 bytes, 79,200 in all. With 300 bytes the first object and 36
// bytes of the second come from the file, and everything after them must keep the marker.
TEST_P(WorldObjectFileLength, FillsWhatTheFileReaches) {
    TempDir dir;
    WriteBytes(dir.Sub("w.wof"), Pattern(GetParam().file_size));
    auto table = Filled<formats::TWorldObjectTable>('\x7F');
    ASSERT_NO_THROW(LoadWorldObjectFile(dir.Sub("w.wof"), *table));
    // For the 79,300-byte file this gives 79,200, so the second check has an empty range and the
    // first proves that the table was filled completely.
    const size_t reached = std::min(GetParam().file_size, formats::kWorldObjectFileBytes);
    EXPECT_TRUE(HoldsPattern(table->Data(), 0, reached));
    EXPECT_TRUE(HoldsByte(table->Data(), reached, formats::kWorldObjectFileBytes, '\x7F'));
}

INSTANTIATE_TEST_SUITE_P(Files, WorldObjectFileLength,
                         testing::Values(LengthCase{"Empty", 0}, LengthCase{"OneObject", 264},
                                         LengthCase{"PartOfAnObject", 300},
                                         LengthCase{"Exact", 79200}, LengthCase{"Longer", 79300}),
                         [](const auto& info) { return std::string(info.param.name); });

class MapFileLength : public testing::TestWithParam<LengthCase> {};

// The shortest case, 28,160 bytes, is exactly the 20 x 16 squares of 88 bytes. The remaining 5,164
// bytes of the record must keep their marker, and no error is raised.
TEST_P(MapFileLength, FillsWhatTheFileReaches) {
    TempDir dir;
    WriteBytes(dir.Sub("m.QVX"), Pattern(GetParam().file_size));
    auto map = Filled<formats::TMapRecord>('\x7F');
    ASSERT_NO_THROW(LoadMapFile(dir.Sub("m.QVX"), *map));
    const size_t reached = std::min(GetParam().file_size, formats::kMapFileBytes);
    EXPECT_TRUE(HoldsPattern(map.get(), 0, reached));
    EXPECT_TRUE(HoldsByte(map.get(), reached, formats::kMapFileBytes, '\x7F'));
}

INSTANTIATE_TEST_SUITE_P(Files, MapFileLength,
                         testing::Values(LengthCase{"SquaresOnly", 28160},
                                         LengthCase{"Exact", 33324}, LengthCase{"Longer", 40000}),
                         [](const auto& info) { return std::string(info.param.name); });

// One byte short is enough to fail, but the bytes that were read are already in the table. A
// caller that catches this error holds a partly overwritten table.
TEST(MonsterFile, AShortFileFillsWhatItReachesThenFails) {
    TempDir dir;
    WriteBytes(dir.Sub("mondb.dat"), Pattern(formats::kMonsterFileBytes - 1));
    auto table = Filled<formats::TMonsterTable>('\x7F');
    try {
        LoadMonsterFile(dir.Sub("mondb.dat"), *table);
        FAIL() << "a short monster database must fail";
    } catch (const platform::IoError& error) {
        // The code is checked as well as the type, because a missing file also raises an IoError.
        EXPECT_EQ(error.code(), platform::IoError::ReadBeyondEnd);
    }
    EXPECT_TRUE(HoldsPattern(table->Data(), 0, formats::kMonsterFileBytes - 1));
    EXPECT_TRUE(HoldsByte(table->Data(), formats::kMonsterFileBytes - 1, formats::kMonsterFileBytes,
                          '\x7F'));
}

TEST(MonsterFile, ALongerFileGivesItsFirstBytes) {
    TempDir dir;
    WriteBytes(dir.Sub("mondb.dat"), Pattern(formats::kMonsterFileBytes + 10));
    auto table = Filled<formats::TMonsterTable>('\x7F');
    ASSERT_NO_THROW(LoadMonsterFile(dir.Sub("mondb.dat"), *table));
    EXPECT_TRUE(HoldsPattern(table->Data(), 0, formats::kMonsterFileBytes));
}

// Unlike the monster file, a short player store must fail before the table is touched: even the
// bytes that could be read are not passed on.
TEST(PlayerStoreFile, AShortFileLeavesTheTableUntouched) {
    TempDir dir;
    WriteBytes(dir.Sub("crunch.dat"), Pattern(formats::kPlayerStoreBytes - 1));
    auto table = Filled<formats::TPlayerTable>('\x7F');
    EXPECT_THROW(LoadPlayerStoreFile(dir.Sub("crunch.dat"), *table), platform::IoError);
    EXPECT_TRUE(HoldsByte(table->Data(), 0, formats::kPlayerStoreBytes, '\x7F'));
}

TEST(PlayerStoreFile, ALongerFileGivesItsFirstBytes) {
    TempDir dir;
    WriteBytes(dir.Sub("crunch.dat"), Pattern(formats::kPlayerStoreBytes + 1));
    auto table = Filled<formats::TPlayerTable>('\x7F');
    ASSERT_NO_THROW(LoadPlayerStoreFile(dir.Sub("crunch.dat"), *table));
    EXPECT_TRUE(HoldsPattern(table->Data(), 0, formats::kPlayerStoreBytes));
}

// A table filled earlier survives a failed load, so the caller can go on with what it had.
TEST(Loads, AMissingFileFailsAndKeepsTheTable) {
    TempDir dir;
    auto objects = Filled<formats::TWorldObjectTable>('\x7F');
    EXPECT_THROW(LoadWorldObjectFile(dir.Sub("none.wof"), *objects), platform::IoError);
    EXPECT_TRUE(HoldsByte(objects->Data(), 0, formats::kWorldObjectFileBytes, '\x7F'));
    auto map = Filled<formats::TMapRecord>('\x7F');
    EXPECT_THROW(LoadMapFile(dir.Sub("none.QVX"), *map), platform::IoError);
    EXPECT_TRUE(HoldsByte(map.get(), 0, formats::kMapFileBytes, '\x7F'));
}

// On Linux a folder can be opened for reading and fails only when read, so a successful open is
// not proof of a file.
TEST(Loads, AFolderInPlaceOfTheFileFails) {
    TempDir dir;
    dir.MakeDir("w.wof");
    auto objects = Filled<formats::TWorldObjectTable>('\x7F');
    EXPECT_THROW(LoadWorldObjectFile(dir.Sub("w.wof"), *objects), platform::IoError);
}

// The pattern has no zero byte and the table starts as zeros, so a match means that every byte
// came from the file.
TEST(Loads, FindTheFileWhateverTheCaseOfItsName) {
    TempDir dir;
    WriteBytes(dir.Sub("QUELPLAY.WOF"), Pattern(formats::kWorldObjectFileBytes));
    auto objects = Filled<formats::TWorldObjectTable>(0);
    ASSERT_NO_THROW(LoadWorldObjectFile(dir.Sub("Quelplay.wof"), *objects));
    EXPECT_TRUE(HoldsPattern(objects->Data(), 0, formats::kWorldObjectFileBytes));
}

TEST(Saves, WriteTheExactTableImageOverTheExistingFile) {
    TempDir dir;
    // An existing file of another letter case and length is replaced, not
    // joined by a second file.
    WriteBytes(dir.Sub("WORLD.WOF"), std::vector<char>(100000, 'x'));
    // The old file is 100,000 bytes long, more than the 79,200 saved. Writing over it without
    // cutting it would leave x's at the end and fail the comparison.
    auto objects = Filled<formats::TWorldObjectTable>(0);
    std::memcpy(objects->Data(), Pattern(formats::kWorldObjectFileBytes).data(),
                formats::kWorldObjectFileBytes);
    SaveWorldObjectFile(dir.Sub("world.wof"), *objects);
    EXPECT_EQ(ReadBytes(dir.Sub("WORLD.WOF")), Pattern(formats::kWorldObjectFileBytes));
    // Asks for the other spelling to show that no second file was made. This tells something only
    // on a file system that keeps letter cases apart.
    EXPECT_EQ(FileSize(dir.Sub("world.wof")), -1);

    auto map = Filled<formats::TMapRecord>(0);
    std::memcpy(map.get(), Pattern(formats::kMapFileBytes).data(), formats::kMapFileBytes);
    SaveMapFile(dir.Sub("a.QVX"), *map);
    EXPECT_EQ(ReadBytes(dir.Sub("a.QVX")), Pattern(formats::kMapFileBytes));

    auto monsters = Filled<formats::TMonsterTable>('m');
    SaveMonsterFile(dir.Sub("mondb.dat"), *monsters);
    EXPECT_EQ(FileSize(dir.Sub("mondb.dat")), static_cast<long>(formats::kMonsterFileBytes));
}

TEST(Saves, FailWhenTheFileCannotBeReplaced) {
    TempDir dir;
    auto objects = Filled<formats::TWorldObjectTable>(0);
    // The folder to save into does not exist.
    EXPECT_THROW(SaveWorldObjectFile(dir.Sub("gone/w.wof"), *objects), platform::IoError);
    // A folder stands where the file should go: nothing is replaced.
    dir.MakeDir("w.wof");
    // This time the containing folder exists, so the error has to come from the target itself.
    EXPECT_THROW(SaveWorldObjectFile(dir.Sub("w.wof"), *objects), platform::IoError);
}

TEST(Saves, ARefusedReadOnlyFileKeepsItsContent) {
    TempDir dir;
    const std::vector<char> old(100, 'x');
    WriteBytes(dir.Sub("w.wof"), old);
    // Putting a new file in place by renaming needs write access to the folder, not to the old
    // file. The mode bit alone would therefore not stop such a save, yet it has to be refused.
    std::filesystem::permissions(dir.Sub("w.wof"), std::filesystem::perms::owner_read);
    auto objects = Filled<formats::TWorldObjectTable>(0);
    try {
        SaveWorldObjectFile(dir.Sub("w.wof"), *objects);
        FAIL() << "a read-only file must not be replaced";
    } catch (const platform::IoError& error) {
        EXPECT_EQ(error.code(), platform::IoError::AccessDenied);
    }
    // The refusal must come before the old file is changed: all 100 bytes are still there.
    EXPECT_EQ(ReadBytes(dir.Sub("w.wof")), old);
}

// FindWorldObject compares upper-cased in a to z only, whole texts, first match.
struct FindCase {
    // The listed numbers count from 1, as the table does. Objects not listed get the default name.
    const char* name;
    std::vector<std::pair<int, std::string>> objects;  // number, objectname
    std::string wanted;
    int32_t expected;
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
};

class FindWorldObjectRule : public testing::TestWithParam<FindCase> {};

TEST_P(FindWorldObjectRule, GivesTheFirstMatchOrMinusOne) {
    auto table = Filled<formats::TWorldObjectTable>(0);
    // Names every object first. In a zeroed table all names are empty, and the search for an empty
    // name would then stop at object 1 instead of 5.
    for (formats::TWorldObject& o : *table) o.objectname.Set("Untitled World Object");
    for (const auto& [number, name] : GetParam().objects) (*table)[number].objectname.Set(name);
    EXPECT_EQ(FindWorldObject(*table, GetParam().wanted), GetParam().expected);
}

// In LowerNumberOfTwo object 7 is named before object 3, yet 3 is found: the object number
// decides, not the order of naming. In AccentsExact the p matches P while the 0xC9 bytes are
// compared as they are; 0xE9 against 0xC9 finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Lookup, FindWorldObjectRule,
    testing::Values(FindCase{"LowerFindsUpper", {{4, "CLOTH"}}, "cloth", 4},
                    FindCase{"LowerFindsMixed", {{9, "Cloth"}}, "cloth", 9},
                    FindCase{"LowerNumberOfTwo", {{7, "stick"}, {3, "STICK"}}, "Stick", 3},
                    FindCase{"WholeTextOnly", {{2, "CLOTHES"}}, "CLOTH", -1},
                    FindCase{"Missing", {}, "CLOTH", -1},
                    FindCase{"LastObject", {{300, "Crown"}}, "CROWN", 300},
                    FindCase{"EmptyNameFindsFirstEmpty", {{5, ""}, {8, ""}}, "", 5},
                    // Letters beyond a to z are compared unchanged.
                    FindCase{"AccentsNotFolded", {{6, "\xC9p\xC9"}}, "\xE9p\xE9", -1},
                    FindCase{"AccentsExact", {{6, "\xC9p\xC9"}}, "\xC9P\xC9", 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
