/*
 * Checks the bitmap decoder against Qt's own BMP reader. MakeTrueColourBitmap turns a case into
 * the bytes of a small 24-bit bitmap, and both readers decode those same bytes. The test then
 * compares the transparent colour, the pixels and the resolution. Qt's answer is the expected one
 * even for odd headers, so a bitmap that Qt refuses must come back null from the decoder too.
 */
#include "platform/pictures/bmp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>

namespace {

// Writes the low size bytes of v, lowest byte first. A negative height comes out in two's
// complement: -4 is stored as FC FF FF FF, which marks rows stored top first.
void Put(QByteArray& b, int at, int size, int64_t v) {
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct TrueColourCase {
    const char* name;
    int width, height;
    bool topdown = false;
    int gap = 0;  // bytes between the header and the rows, the offset telling
    // The default QSize() is not valid and stands for the whole picture.
    QSize shown = QSize();
    int planes = 1;
    int offset = -1;  // the stored offset when not the true one
};
void PrintTo(const TrueColourCase& c, std::ostream* os) {
    *os << c.name;
}

// A 24-bit bitmap with a 40-byte header, each pixel's colour from its place.
QByteArray MakeTrueColourBitmap(const TrueColourCase& c) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes and take 16.
    const int stride = (c.width * 3 + 3) / 4 * 4;
    const int start = 54 + c.gap;
    // The filler is not zero, so gap or padding bytes taken for pixels would show up as a wrong
    // colour.
    QByteArray b(start + stride * c.height, '\x5a');
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, 4, b.size());
    Put(b, 6, 4, 0);
    Put(b, 10, 4, c.offset >= 0 ? c.offset : start);
    Put(b, 14, 4, 40);
    Put(b, 18, 4, c.width);
    Put(b, 22, 4, c.topdown ? -c.height : c.height);
    Put(b, 26, 2, c.planes);
    Put(b, 28, 2, 24);
    Put(b, 30, 4, 0);
    Put(b, 34, 4, stride * c.height);
    Put(b, 38, 4, 3780);
    Put(b, 42, 4, 2835);
    Put(b, 46, 8, 0);
    for (int row = 0; row < c.height; ++row) {
        // A positive height stores the bottom row first, so row 0 of the file is then y = height -
        // 1.
        const int y = c.topdown ? row : c.height - 1 - row;
        for (int x = 0; x < c.width; ++x) {
            const int at = start + row * stride + 3 * x;
            b[at] = static_cast<char>((x ^ y) * 13);
            b[at + 1] = static_cast<char>(x * 5 + y * 71);
            b[at + 2] = static_cast<char>(x * 37 + y * 11);
        }
    }
    return b;
}

class TrueColourBitmap : public ::testing::TestWithParam<TrueColourCase> {};

// Whatever decodes it, a bitmap gives the pixels and transparent colour Qt's
// own reader gives.
TEST_P(TrueColourBitmap, DecodesAsQtsReaderDoes) {
    const TrueColourCase& c = GetParam();
    const QByteArray bytes = MakeTrueColourBitmap(c);
    QImage want = QImage::fromData(bytes, "BMP");
    // A value no case expects, so a corner left unset is noticed.
    QRgb corner = 0x12345678;
    const QImage got = platform::decoders::DecodeBitmapPart(bytes, c.shown, &corner);
    if (want.isNull()) {
        EXPECT_TRUE(got.isNull());
        return;
    }
    want = want.convertToFormat(QImage::Format_RGB32);
    // Compared before want is cut: the colour belongs to the whole picture's bottom-left pixel,
    // even when that row is not shown.
    EXPECT_EQ(corner, want.pixel(0, want.height() - 1));
    if (c.shown.isValid()) {
        want = want.copy(0, 0, std::min(want.width(), c.shown.width()),
                         std::min(want.height(), c.shown.height()));
    }
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), want);
    // Stored pixels of a 32-bit RGB picture have their top byte set, as Qt
    // requires of the format; comparing images does not look at that byte.
    if (got.format() == QImage::Format_RGB32) {
        for (int y = 0; y < got.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(got.constScanLine(y));
            for (int x = 0; x < got.width(); ++x) {
                ASSERT_EQ(row[x] >> 24, 0xFFu) << "pixel " << x << "," << y;
            }
        }
    }
    // The header holds 3780 across and 2835 down, so swapped axes would fail here.
    EXPECT_EQ(got.dotsPerMeterX(), want.dotsPerMeterX());
    EXPECT_EQ(got.dotsPerMeterY(), want.dotsPerMeterY());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrueColourBitmap,
    ::testing::Values(TrueColourCase{"OnePixel", 1, 1}, TrueColourCase{"PaddedRows", 5, 3},
                      TrueColourCase{"Square", 30, 30}, TrueColourCase{"TopDown", 7, 4, true},
                      TrueColourCase{"GapBeforeRows", 6, 5, false, 9},
                      TrueColourCase{"ShownCutsBothWays", 30, 30, false, 0, QSize(7, 5)},
                      TrueColourCase{"ShownCutsTopDown", 31, 9, true, 0, QSize(11, 4)},
                      TrueColourCase{"ShownLargerThanPicture", 30, 30, false, 0, QSize(600, 480)},
                      TrueColourCase{"TwoPlanes", 4, 4, false, 0, QSize(), 2},
                      TrueColourCase{"OffsetIntoHeader", 4, 4, false, 8, QSize(), 1, 40}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
