// Metafile pictures (".wmf", ".emf") load like the other kinds, and a damaged
// one is a picture error, never the end of the program. The files are small
// drawings written here: a 30 x 30 square, blue on its left half and red on its
// right half.
#include <gtest/gtest.h>

#include <QColor>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/errors.h"
#include "platform/picture.h"

namespace {

using platform::Picture;
using quel::test::TempDir;
using Bytes = std::vector<char>;

constexpr int kSide = 30;
constexpr uint32_t kRed = 0x0000FF;  // COLORREF: red in the low byte
constexpr uint32_t kBlue = 0xFF0000;

void Put16(Bytes& b, int v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// --- The old kind: a placeable header, the metafile header, then records of
// 16-bit words.

void WmfRecord(Bytes& b, int function, const std::vector<int>& words) {
    Put32(b, 3 + static_cast<int64_t>(words.size()));
    Put16(b, function);
    for (int w : words) Put16(b, w);
}

Bytes Wmf(int side = kSide) {
    Bytes records;
    WmfRecord(records, 0x020B, {0, 0});                                  // window origin
    WmfRecord(records, 0x020C, {side, side});                            // window extent
    WmfRecord(records, 0x02FA, {5, 0, 0, 0, 0});                         // null pen: object 0
    WmfRecord(records, 0x012D, {0});                                     // select it
    WmfRecord(records, 0x02FC, {0, kRed & 0xFFFF, int(kRed >> 16), 0});  // brush 1
    WmfRecord(records, 0x012D, {1});
    WmfRecord(records, 0x041B, {side, side, 0, 0});  // rectangle: bottom, right, top, left
    WmfRecord(records, 0x02FC, {0, kBlue & 0xFFFF, int(kBlue >> 16), 0});  // brush 2
    WmfRecord(records, 0x012D, {2});
    WmfRecord(records, 0x041B, {side, side / 2, 0, 0});
    WmfRecord(records, 0x0000, {});  // end

    Bytes b;
    const std::vector<int> placeable = {0xCDD7, 0x9AC6, 0, 0, 0, side, side, 96, 0, 0};
    int checksum = 0;
    for (int w : placeable) {
        Put16(b, w);
        checksum ^= w;
    }
    Put16(b, checksum);
    Put16(b, 1);       // in memory
    Put16(b, 9);       // header words
    Put16(b, 0x0300);  // version
    Put32(b, static_cast<int64_t>(18 + records.size()) / 2);
    Put16(b, 3);  // objects
    Put32(b, 8);  // largest record
    Put16(b, 0);
    b.insert(b.end(), records.begin(), records.end());
    return b;
}

// --- The enhanced kind: a header with the frame in hundredths of a
// millimetre, then records of 32-bit values.

Bytes Emf(int side = kSide) {
    Bytes records;
    auto record = [&](int type, const std::vector<int64_t>& values) {
        Put32(records, type);
        Put32(records, 8 + 4 * static_cast<int64_t>(values.size()));
        for (int64_t v : values) Put32(records, v);
    };
    record(39, {1, 0, kRed, 0});  // brush 1
    record(37, {1});
    record(37, {0x80000008});  // the stock null pen
    record(43, {0, 0, side, side});
    record(39, {2, 0, kBlue, 0});  // brush 2
    record(37, {2});
    record(43, {0, 0, side / 2, side});
    record(14, {0, 16, 20});  // end

    Bytes b;
    const int64_t frame = side * 2540 / 96 - 1;  // 0.01 mm at 96 pixels per inch
    for (int64_t v : std::vector<int64_t>{1, 88, 0, 0, side - 1, side - 1, 0, 0, frame, frame,
                                          0x464D4520, 0x10000, 88 + int64_t(records.size()), 9}) {
        Put32(b, v);
    }
    Put16(b, 3);  // handles
    Put16(b, 0);
    for (int64_t v : std::vector<int64_t>{0, 0, 0, 1024, 768, 271, 203}) Put32(b, v);
    b.insert(b.end(), records.begin(), records.end());
    return b;
}

struct KindCase {
    const char* name;
    const char* file;
    std::function<Bytes()> bytes;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class MetafileKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(MetafileKind, IsDrawnAtItsOwnSize) {
    TempDir dir;
    quel::test::WriteBytes(dir.Sub(GetParam().file), GetParam().bytes());
    const Picture picture = Picture::Load(dir.Sub(GetParam().file));
    ASSERT_EQ(picture.Width(), kSide);
    ASSERT_EQ(picture.Height(), kSide);
    EXPECT_EQ(QColor(picture.Image().pixel(5, 15)), QColor(Qt::blue));
    EXPECT_EQ(QColor(picture.Image().pixel(24, 15)), QColor(Qt::red));
    EXPECT_EQ(QColor(picture.Image().pixel(24, 2)), QColor(Qt::red));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MetafileKind,
                         ::testing::Values(KindCase{"Wmf", "square.wmf", [] { return Wmf(); }},
                                           KindCase{"Emf", "square.emf", [] { return Emf(); }},
                                           KindCase{"UpperCase", "SQUARE.WMF",
                                                    [] { return Wmf(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

Bytes Cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}
Bytes Poke32(Bytes b, size_t at, int64_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return b;
}

class DamagedMetafile : public ::testing::TestWithParam<KindCase> {};

TEST_P(DamagedMetafile, IsAPictureErrorAndTheProgramGoesOn) {
    TempDir dir;
    quel::test::WriteBytes(dir.Sub(GetParam().file), GetParam().bytes());
    try {
        Picture::Load(dir.Sub(GetParam().file));
        ADD_FAILURE() << "loaded";
    } catch (const platform::PictureError& e) {
        EXPECT_STREQ(e.what(), "Metafile is not valid");
    }
    // Still here, and the next picture loads.
    quel::test::WriteBytes(dir.Sub("good.wmf"), Wmf());
    EXPECT_EQ(Picture::Load(dir.Sub("good.wmf")).Width(), kSide);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedMetafile,
    ::testing::Values(KindCase{"EmptyWmf", "e.wmf", [] { return Bytes{}; }},
                      KindCase{"EmptyEmf", "e.emf", [] { return Bytes{}; }},
                      KindCase{"TextAsWmf", "t.wmf", [] { return Bytes(100, 'x'); }},
                      KindCase{"WmfHeaderOnly", "h.wmf", [] { return Cut(Wmf(), 30); }},
                      KindCase{"WmfRecordOfSizeZero", "z.wmf", [] { return Poke32(Wmf(), 40, 0); }},
                      KindCase{"WmfSelectingAMissingObject", "o.wmf",
                               [] {
                                   Bytes b = Wmf();
                                   b[82] = static_cast<char>(200);  // the first select's object
                                   return b;
                               }},
                      KindCase{"EmfHeaderOnly", "h.emf", [] { return Cut(Emf(), 88); }},
                      KindCase{"EmfCutInARecord", "c.emf", [] { return Cut(Emf(), 100); }},
                      KindCase{"EmfWithoutSignature", "s.emf", [] { return Poke32(Emf(), 40, 0); }},
                      KindCase{"EmfOfHugeFrame", "f.emf",
                               [] { return Poke32(Emf(), 32, 0x7FFFFFFF); }},
                      KindCase{"EmfRecordOfSizeZero", "z.emf", [] { return Poke32(Emf(), 92, 0); }},
                      KindCase{"EmfAsWmf", "x.wmf", [] { return Emf(); }},
                      KindCase{"WmfOfHugeSize", "g.wmf", [] { return Wmf(32000); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
