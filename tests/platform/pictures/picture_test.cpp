// Pictures: loading each kind by extension, refusing damaged files without
// ending the program, transparent drawing, and the image control.
#include "platform/pictures/picture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/windows/dialogs.h"

namespace {

using platform::ImageControl;
using platform::Picture;
using quel::test::TempDir;
using Bytes = std::vector<char>;

// Multi-byte fields of a bitmap are stored lowest byte first, so 0x0102 is pushed as 02 01.
void Put16(Bytes& b, int v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Takes a 64-bit value so that sizes can be passed without narrowing; only the low four bytes are
// written.
void Put32(Bytes& b, int64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutByte(Bytes& b, int v) {
    b.push_back(static_cast<char>(v));
}

// A 4 x 3 picture of palette indices, top row first.
constexpr int kW = 4;
constexpr int kH = 3;
// The bitmap writers below walk these rows from the last to the first, because the files store the
// bottom row first. The bottom-left index is 2, which makes blue the expected transparent colour.
constexpr int kIndex[kH][kW] = {{0, 1, 1, 2}, {3, 3, 3, 3}, {2, 0, 0, 1}};
const QRgb kPalette[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// File header and BITMAPINFOHEADER for a bitmap whose pixel data is `data`.
Bytes BitmapFile(int bits, int compression, int colours, const Bytes& data) {
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes for
    // each palette colour: 70 with four colours, 54 with none.
    const int offset = 14 + 40 + colours * 4;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + static_cast<int64_t>(data.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, kW);
    Put32(b, kH);  // positive: rows stored bottom-up
    Put16(b, 1);
    Put16(b, bits);
    // Compression 0 means plain rows and 1 means 8-bit run lengths.
    Put32(b, compression);
    Put32(b, static_cast<int64_t>(data.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, colours);
    Put32(b, 0);
    // Palette entries are stored blue, green, red and a zero byte, the reverse of the order of
    // qRgb's arguments.
    for (int i = 0; i < colours; ++i) {
        PutByte(b, qBlue(kPalette[i]));
        PutByte(b, qGreen(kPalette[i]));
        PutByte(b, qRed(kPalette[i]));
        PutByte(b, 0);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes Palette8Bitmap() {
    Bytes data;
    for (int y = kH - 1; y >= 0; --y) {
        for (int x = 0; x < kW; ++x) PutByte(data, kIndex[y][x]);  // 4 bytes: no padding
    }
    return BitmapFile(8, 0, 4, data);
}

// RLE8: encoded runs, an absolute run, end-of-line and end-of-bitmap codes.
Bytes Rle8Bitmap() {
    // In run-length data a pair is a count and an index. A count of 0 is an escape: followed by 0
    // it ends the line, by 1 it ends the bitmap, and by 3 or more it announces that many literal
    // indices. The bottom row's three literals 2, 0, 0 need one filler byte to reach an even
    // length before the run 1, 1 can follow.
    const Bytes data = {
        // bottom row {2, 0, 0, 1}: absolute mode for 3 pixels (padded to a word), then a run
        0, 3, 2, 0, 0, 0, 1, 1, 0, 0,
        // middle row {3, 3, 3, 3}: one run
        4, 3, 0, 0,
        // top row {0, 1, 1, 2}: runs
        1, 0, 2, 1, 1, 2, 0, 1};
    return BitmapFile(8, 1, 4, data);
}

// Holds the same picture as the palette bitmaps, but with the colours written out, so one test can
// check all of them against kIndex and kPalette. The file is 54 + 3 * 12 = 90 bytes long, which
// the damaged cases below count on.
Bytes Rgb24Bitmap() {
    Bytes data;
    for (int y = kH - 1; y >= 0; --y) {
        for (int x = 0; x < kW; ++x) {
            const QRgb c = kPalette[kIndex[y][x]];
            PutByte(data, qBlue(c));
            PutByte(data, qGreen(c));
            PutByte(data, qRed(c));
        }
        // 12 bytes a row: already a multiple of 4
    }
    return BitmapFile(24, 0, 0, data);
}

// The stream operator lets a failing test print the case's name in place of its raw bytes. The
// bytes come from a function, so they are made only when the case runs.
struct BitmapCase {
    friend std::ostream& operator<<(std::ostream& out, const BitmapCase& c) {
        return out << c.name;
    }
    const char* name;
    const char* file;
    std::function<Bytes()> make;
};

class PictureBitmap : public ::testing::TestWithParam<BitmapCase> {};

// Writes the case's bytes under the case's file name and loads them by that name, so the extension
// and the letter case or encoding of the name are tested along with the decoding.
TEST_P(PictureBitmap, DecodesEveryPixel) {
    TempDir dir;
    const std::string path = dir.Sub(GetParam().file);
    quel::test::WriteBytes(path, GetParam().make());
    const Picture picture = Picture::Load(path);
    ASSERT_EQ(picture.Width(), kW);
    ASSERT_EQ(picture.Height(), kH);
    // Whatever the depth of the file, the loaded image is 32-bit RGB. That is why its pixels can
    // be compared directly with the qRgb values of kPalette.
    EXPECT_EQ(picture.Image().format(), QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            EXPECT_EQ(picture.Image().pixel(x, y), kPalette[kIndex[y][x]]) << x << "," << y;
        }
    }
    EXPECT_EQ(picture.TransparentColor(), kPalette[2]);  // bottom-left
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureBitmap,
    ::testing::Values(BitmapCase{"Palette8", "p8.bmp", Palette8Bitmap},
                      BitmapCase{"Rle8", "rle8.bmp", Rle8Bitmap},
                      BitmapCase{"Rgb24", "rgb24.bmp", Rgb24Bitmap},
                      // A name in Windows-1252, not UTF-8.
                      BitmapCase{"Windows1252Name", "caf\xe9 \x80.bmp", Rgb24Bitmap},
                      BitmapCase{"UpperCaseExtension", "UPPER.BMP", Palette8Bitmap}),
    [](const auto& info) { return std::string(info.param.name); });

// A 16 x 8 JPEG, left half red and right half blue, written by Qt's encoder.
std::string WriteTwoColourJpeg(const TempDir& dir, const std::string& name) {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(qRgb(220, 20, 20));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is saved.
    QPainter(&image).fillRect(8, 0, 8, 8, qRgb(20, 20, 220));
    const std::string path = dir.Sub(name);
    // The format is named outright, so the spelling of the extension has no part in writing the
    // file, only in loading it.
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPG", 95));
    return path;
}

// JPEG does not keep colours exactly, so each channel may differ by up to the tolerance. With 24,
// a red of 200 passes for 220, and 195 does not.
bool Near(QRgb a, QRgb b, int tolerance = 24) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PictureJpeg : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureJpeg, DecodesSizeAndColours) {
    TempDir dir;
    const Picture picture = Picture::Load(WriteTwoColourJpeg(dir, GetParam()));
    ASSERT_EQ(picture.Width(), 16);
    ASSERT_EQ(picture.Height(), 8);
    EXPECT_EQ(picture.Image().format(), QImage::Format_RGB32);
    // Both sample points lie well away from the border at x = 8, where the encoder may blend red
    // and blue.
    EXPECT_TRUE(Near(picture.Image().pixel(2, 4), qRgb(220, 20, 20)));
    EXPECT_TRUE(Near(picture.Image().pixel(13, 4), qRgb(20, 20, 220)));
}

INSTANTIATE_TEST_SUITE_P(Extensions, PictureJpeg,
                         ::testing::Values("a.jpg", "b.JPG", "c.jpeg", "d.JpEg"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dot has to go: "a.jpg" becomes "jpg_a". The leading letter keeps
                             // the names apart.
                             std::string name = info.param;
                             return name.substr(name.find('.') + 1) + "_" + name.substr(0, 1);
                         });

// The maker gets the test's directory because the JPEG cases first have Qt write a valid file
// there and then damage its bytes. Only the start of the message is given, so that the number
// after "JPEG error #" can vary.
struct DamagedCase {
    friend std::ostream& operator<<(std::ostream& out, const DamagedCase& c) {
        return out << c.name;
    }
    const char* name;
    const char* file;
    std::function<Bytes(const TempDir&)> make;
    const char* message_start;
};

// Keeps the first size bytes. Cutting by erase rather than resize: the
// compiler cannot see that a resize here only shrinks, and warns of a fill.
void CutTo(Bytes& bytes, size_t size) {
    // A size beyond the end is lowered to the current length, so nothing is erased and the
    // iterator stays in range.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())),
                bytes.end());
}

// Leaves valid.jpg behind in the directory. The damaged files use other names, so the file under
// test is not mixed up with it.
Bytes ValidJpegBytes(const TempDir& dir) {
    return quel::test::ReadBytes(WriteTwoColourJpeg(dir, "valid.jpg"));
}

class DamagedPicture : public ::testing::TestWithParam<DamagedCase> {};

// The file is there in each of these cases, so the failure has to come from its contents or its
// extension. An exception of another type would not be caught here and would fail the test.
TEST_P(DamagedPicture, ThrowsPictureError) {
    TempDir dir;
    const std::string path = dir.Sub(GetParam().file);
    quel::test::WriteBytes(path, GetParam().make(dir));
    try {
        Picture::Load(path);
        FAIL() << "no error";
    } catch (const platform::PictureError& e) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the expected text.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().message_start, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPicture,
    ::testing::Values(
        DamagedCase{"JpegTruncated", "t.jpg",
                    [](const TempDir& d) {
                        Bytes b = ValidJpegBytes(d);
                        // Two thirds keeps the headers and part of the picture data, so decoding
                        // starts well and then runs out of bytes.
                        CutTo(b, b.size() * 2 / 3);
                        return b;
                    },
                    "JPEG error #"},
        DamagedCase{"JpegHeaderOnly", "h.jpg",
                    [](const TempDir& d) {
                        Bytes b = ValidJpegBytes(d);
                        // Forty bytes end among the header segments: one 8-bit quantisation table
                        // alone takes 64 bytes, so no picture data is reached.
                        CutTo(b, 40);
                        return b;
                    },
                    "JPEG error #"},
        DamagedCase{"JpegGarbageAfterSoi", "g.jpg",
                    [](const TempDir&) {
                        // These two bytes are the JPEG start marker. What follows is a fixed byte
                        // pattern that begins with 5, where another marker would have to begin
                        // with FF.
                        Bytes b = {'\xFF', '\xD8'};
                        for (int i = 0; i < 200; ++i) b.push_back(static_cast<char>(i * 37 + 5));
                        return b;
                    },
                    "JPEG error #"},
        DamagedCase{"JpegNotAJpeg", "n.jpeg",
                    [](const TempDir&) {
                        return Bytes{'B', 'M', 1};
                    },
                    "JPEG error #"},
        DamagedCase{"JpegEmpty", "e.jpg", [](const TempDir&) { return Bytes{}; }, "JPEG error #"},
        // Picture data that stops at a marker: the rest would be grey filler.
        DamagedCase{"JpegEndsAtAMarker", "m.jpg",
                    [](const TempDir& d) {
                        Bytes b = ValidJpegBytes(d);
                        CutTo(b, b.size() * 2 / 3);
                        // FF D9 is the end marker, so the file looks finished although a third of
                        // its data is gone. A decoder that accepts the early end would fill in the
                        // missing rows, and the load must refuse that as well.
                        b.insert(b.end(), {'\xFF', '\xD9'});
                        return b;
                    },
                    "JPEG error #"},
        // A few hundred bytes claiming 20000 x 20000 pixels: refused before
        // 1.6 GB are taken.
        DamagedCase{"JpegHugeSize", "huge.jpg",
                    [](const TempDir& d) {
                        Bytes b = ValidJpegBytes(d);
                        // Looks for the baseline frame header, FF C0. After the marker come two
                        // bytes of length and one of precision, then the height at i + 5 and the
                        // width at i + 7. The bound i + 9 keeps the last byte written, i + 8,
                        // inside the file.
                        for (size_t i = 0; i + 9 < b.size(); ++i) {
                            if (b[i] == '\xFF' && b[i + 1] == '\xC0') {
                                for (size_t at : {i + 5, i + 7}) {
                                    // JPEG stores numbers highest byte first, unlike the bitmaps
                                    // here: 20000 is 0x4E20, written as 4E 20.
                                    b[at] = static_cast<char>(20000 >> 8);
                                    b[at + 1] = static_cast<char>(20000 & 0xFF);
                                }
                                break;
                            }
                        }
                        return b;
                    },
                    "JPEG error #"},
        DamagedCase{"BitmapGarbage", "g.bmp",
                    [](const TempDir&) {
                        Bytes b = {'B', 'M'};
                        // With the two letters this makes 62 bytes, enough for both headers, so
                        // the load has to fail on the values of the fields and not on a short
                        // file.
                        for (int i = 0; i < 60; ++i) b.push_back(static_cast<char>(0xFF));
                        return b;
                    },
                    "Bitmap image is not valid"},
        DamagedCase{"BitmapHeaderCut", "c.bmp",
                    [](const TempDir&) {
                        Bytes b = Palette8Bitmap();
                        // Thirty bytes are the file header and the first 16 bytes of the 40-byte
                        // info header, so the cut falls inside the header.
                        CutTo(b, 30);
                        return b;
                    },
                    "Bitmap image is not valid"},
        DamagedCase{"BitmapPixelsCut", "p.bmp",
                    [](const TempDir&) {
                        Bytes b = Rgb24Bitmap();
                        // Of the 36 pixel bytes 22 remain: the bottom row of 12 and 10 bytes of
                        // the row above it. The headers are whole and still promise all three
                        // rows.
                        CutTo(b, b.size() - 14);
                        return b;
                    },
                    "Bitmap image is not valid"},
        // A header whose pixel size overflows 64 bits when multiplied out.
        DamagedCase{"BitmapHugeSize", "h.bmp",
                    [](const TempDir&) {
                        Bytes b = Rgb24Bitmap();
                        // Offsets 18 and 22 are the width and the height; the bytes FF FF FF 7F
                        // give each the largest 32-bit value, 2147483647.
                        for (int at : {18, 22}) {
                            b[at] = b[at + 1] = b[at + 2] = '\xFF';
                            b[at + 3] = '\x7F';
                        }
                        // The bit count at offset 28 becomes 32. Width times height is nearly 2 to
                        // the 62nd, and times 32 nearly 2 to the 67th, more than 64 bits hold.
                        b[28] = 32;
                        return b;
                    },
                    "Bitmap image is not valid"},
        DamagedCase{"BitmapEmpty", "e.bmp", [](const TempDir&) { return Bytes{}; },
                    "Bitmap image is not valid"},
        DamagedCase{"BitmapHoldingJpeg", "j.bmp", ValidJpegBytes, "Bitmap image is not valid"},
        DamagedCase{"UnknownExtension", "x.gif", [](const TempDir&) { return Palette8Bitmap(); },
                    "Unknown picture file extension (.gif)"},
        DamagedCase{"NoExtension", "bitmap", [](const TempDir&) { return Palette8Bitmap(); },
                    "Unknown picture file extension (.)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is told apart from a damaged one by the type of the error: IoError with a code
// here, PictureError above. Each kind of loader has to keep to this, so three extensions are
// tried.
TEST(PictureLoad, MissingFileIsFileNotFound) {
    TempDir dir;
    for (const char* name : {"missing.bmp", "missing.jpg", "missing.ico"}) {
        try {
            Picture::Load(dir.Sub(name));
            ADD_FAILURE() << name << ": no error";
        } catch (const platform::IoError& e) {
            EXPECT_EQ(e.code(), platform::IoError::FileNotFound) << name;
        }
    }
}

TEST(PictureLoad, FindsFileWhateverItsLetterCase) {
    TempDir dir;
    dir.MakeDir("Tiles");
    // The folder and the file are both stored in another letter case than the one asked for below,
    // so each part of the path has to be matched without regard to case.
    quel::test::WriteBytes(dir.Sub("Tiles/Grass.Bmp"), Rgb24Bitmap());
    const Picture picture = Picture::Load(dir.Sub("TILES/grass.bmp"));
    EXPECT_EQ(picture.Width(), kW);
}

TEST(PictureLoad, UnknownExtensionWinsOverMissingFile) {
    TempDir dir;
    // The extension is judged before the file is looked for. If the order were turned round, this
    // would be an IoError.
    EXPECT_THROW(Picture::Load(dir.Sub("missing.gif")), platform::PictureError);
}

// Where no file is there, LoadIfThere gives nothing whatever the extension;
// where one is, it loads as Load does and fails as Load fails. LoadFound,
// which skips the look before the read, answers alike for every name.
using LoadWhereThere = std::optional<Picture> (*)(std::string_view, QSize);

// The parameter is the function itself, so both loaders go through exactly the same checks.
class LoadIfThereTest : public ::testing::TestWithParam<LoadWhereThere> {};

TEST_P(LoadIfThereTest, TellsAMissingFileFromABadOne) {
    const LoadWhereThere load = GetParam();
    TempDir dir;
    dir.MakeDir("Tiles");
    // A folder with a picture's name is not a picture file and has to count as nothing there, not
    // as a failed read.
    dir.MakeDir("folder.bmp");
    quel::test::WriteBytes(dir.Sub("Tiles/Grass.Bmp"), Rgb24Bitmap());
    // The letters are right but the headers are missing, so this file exists and cannot be
    // decoded.
    quel::test::WriteBytes(dir.Sub("broken.bmp"), {'B', 'M', 0, 0});
    quel::test::WriteBytes(dir.Sub("odd.gif"), {'G', 'I', 'F'});
    // For missing.gif Load throws because of the extension; here the missing file comes first and
    // the answer is empty.
    for (const char* name : {"missing.bmp", "missing.gif", "folder.bmp", "Tiles/none.jpg", ""}) {
        EXPECT_FALSE(load(dir.Sub(name), QSize()).has_value()) << name;
    }
    const std::optional<Picture> found = load(dir.Sub("TILES/grass.bmp"), QSize());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Image(), Picture::Load(dir.Sub("Tiles/Grass.Bmp")).Image());
    // The second call uses the exact name and a shown size. The size is larger than the 4 x 3
    // picture, so the result still has to equal what Load gives for the same arguments.
    const std::optional<Picture> exact = load(dir.Sub("Tiles/Grass.Bmp"), QSize(10, 10));
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->Image(), Picture::Load(dir.Sub("Tiles/Grass.Bmp"), QSize(10, 10)).Image());
    // Once a file is there, a bad one is an error and not an empty answer, so a caller can't
    // mistake damage for absence.
    EXPECT_THROW(load(dir.Sub("broken.bmp"), QSize()), platform::PictureError);
    EXPECT_THROW(load(dir.Sub("odd.gif"), QSize()), platform::PictureError);
}

INSTANTIATE_TEST_SUITE_P(PictureLoad, LoadIfThereTest,
                         ::testing::Values(&Picture::LoadIfThere, &Picture::LoadFound),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "LoadIfThere" : "LoadFound");
                         });

TEST(PictureLoad, IconThroughQt) {
    TempDir dir;
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const std::string path = dir.Sub("i.ico");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "ICO"));
    const Picture picture = Picture::Load(path);
    ASSERT_EQ(picture.Width(), 16);
    EXPECT_EQ(picture.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.Image().pixel(5, 5), qRgb(10, 200, 30));
}

// --- Decoding only the part that is shown -------------------------------------

// Small blocks of unrelated colours: every edge of a cut falls between
// colours, where the smoothing of a JPEG's colour samples would show.
QImage Patchwork(int width, int height) {
    // Blocks of 3 x 3 pixels don't line up with the 8 x 8 blocks of a JPEG. The multipliers spread
    // the channels apart: block (0,0) is black, and the next one to the right has b = 31, which
    // gives (107, 59, 25).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int b = (x / 3) * 31 + (y / 3) * 17;
            line[x] = qRgb(b * 53 % 256, b * 101 % 256, b * 199 % 256);
        }
    }
    return image;
}

void SaveAs(const QImage& image, const std::string& path, const char* format,
            bool progressive = false) {
    QImageWriter writer(QString::fromStdString(path), format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    // A failed ASSERT returns from this helper only. The calling test goes on and is marked as
    // failed.
    ASSERT_TRUE(writer.write(image)) << path;
}

// A bitmap of Qt's whose rows are stored top row first (a negative height).
void SaveTopDown(const QImage& image, const std::string& path) {
    // Qt writes the rows bottom first, so the file is saved the usual way and then rebuilt with
    // its rows in reverse order and its height negated.
    SaveAs(image, path, "BMP");
    Bytes b = quel::test::ReadBytes(path);
    // The low two bytes of the offset are enough for the short header of this file. The casts to
    // uint8_t keep a byte of 0x80 or more from turning negative.
    const int offset = static_cast<uint8_t>(b[10]) | static_cast<uint8_t>(b[11]) << 8;
    // A 24-bit row rounded up to whole 32-bit units: 299 pixels take 897 bytes and are stored in
    // 900. This relies on Qt writing an RGB32 image with 24 bits a pixel.
    const int stride = (image.width() * 24 + 31) / 32 * 4;
    Bytes flipped(b.begin(), b.begin() + offset);
    // The last stored row is the top one, so it is copied first. Rows move whole, with their
    // padding.
    for (int r = image.height() - 1; r >= 0; --r) {
        flipped.insert(flipped.end(), b.begin() + offset + r * stride,
                       b.begin() + offset + (r + 1) * stride);
    }
    const int32_t height = -image.height();
    // The height is at offset 22. For 200 rows it becomes -200, stored as 38 FF FF FF.
    for (int i = 0; i < 4; ++i) flipped[22 + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
    quel::test::WriteBytes(path, flipped);
}

// Each case writes its own file, and shown is both the size passed to Load and the size of the
// canvas it is drawn on.
struct PartCase {
    friend std::ostream& operator<<(std::ostream& out, const PartCase& c) { return out << c.name; }
    const char* name;
    const char* file;
    std::function<void(const std::string&)> write;
    QSize shown;
};

class PicturePart : public ::testing::TestWithParam<PartCase> {};

// Drawn at its own size onto a canvas of the shown size, the part looks
// exactly as the whole picture does, opaque and transparent alike.
TEST_P(PicturePart, DrawsAsTheWholePictureOnTheShownCanvas) {
    TempDir dir;
    const std::string path = dir.Sub(GetParam().file);
    GetParam().write(path);
    const QSize shown = GetParam().shown;
    const Picture whole = Picture::Load(path);
    const Picture part = Picture::Load(path, shown);
    // The part is never larger than the picture. A 300 x 40 picture shown at 100 x 50 gives 100 x
    // 40, cut in width only.
    EXPECT_EQ(part.Width(), std::min(whole.Width(), shown.width()));
    EXPECT_EQ(part.Height(), std::min(whole.Height(), shown.height()));
    // The colour comes from the bottom-left of the whole picture. Taking it from the corner of the
    // cut part would leave out the wrong pixels when drawn transparent.
    EXPECT_EQ(part.TransparentColor(), whole.TransparentColor());
    for (const bool transparent : {false, true}) {
        QImage fromwhole(shown, QImage::Format_RGB32);
        fromwhole.fill(qRgb(1, 2, 3));
        // Copied before anything is drawn, so both canvases start from the same ground and pixels
        // left undrawn compare equal.
        QImage frompart = fromwhole.copy();
        platform::DrawPicture(fromwhole, 0, 0, whole, transparent);
        platform::DrawPicture(frompart, 0, 0, part, transparent);
        EXPECT_TRUE(frompart == fromwhole) << "transparent " << transparent;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PicturePart,
    ::testing::Values(
        PartCase{"Jpeg", "a.jpg", [](auto& p) { SaveAs(Patchwork(300, 200), p, "JPG"); },
                 QSize(100, 50)},
        PartCase{"JpegOddSize", "b.jpg", [](auto& p) { SaveAs(Patchwork(301, 203), p, "JPG"); },
                 QSize(97, 61)},
        PartCase{"JpegProgressive", "c.jpg",
                 [](auto& p) { SaveAs(Patchwork(300, 200), p, "JPG", true); }, QSize(100, 50)},
        PartCase{"JpegGrey", "d.jpg",
                 [](auto& p) {
                     // A grey JPEG has a single channel and no colour samples, unlike the other
                     // JPEG cases.
                     SaveAs(Patchwork(300, 200).convertToFormat(QImage::Format_Grayscale8), p,
                            "JPG");
                 },
                 QSize(100, 50)},
        PartCase{"JpegWiderThanShownOnly", "e.jpg",
                 [](auto& p) { SaveAs(Patchwork(300, 40), p, "JPG"); }, QSize(100, 50)},
        PartCase{"Bitmap24", "a.bmp", [](auto& p) { SaveAs(Patchwork(300, 200), p, "BMP"); },
                 QSize(100, 50)},
        PartCase{"Bitmap8", "b.bmp",
                 [](auto& p) {
                     SaveAs(Patchwork(300, 200).convertToFormat(QImage::Format_Indexed8), p, "BMP");
                 },
                 QSize(101, 50)},
        PartCase{"Bitmap1", "c.bmp",
                 [](auto& p) {
                     // One bit a pixel: 13 shown pixels end five bits into the second byte of a
                     // row, so the cut does not fall on a byte boundary.
                     SaveAs(Patchwork(300, 200).convertToFormat(QImage::Format_Mono), p, "BMP");
                 },
                 QSize(13, 50)},
        PartCase{"Bitmap32", "d.bmp",
                 [](auto& p) {
                     SaveAs(Patchwork(300, 200).convertToFormat(QImage::Format_ARGB32), p, "BMP");
                 },
                 QSize(100, 50)},
        PartCase{"BitmapTopDown", "e.bmp", [](auto& p) { SaveTopDown(Patchwork(299, 200), p); },
                 QSize(100, 50)},
        PartCase{"BitmapRunLengths", "f.bmp",
                 [](auto& p) { quel::test::WriteBytes(p, Rle8Bitmap()); }, QSize(3, 2)},
        PartCase{"BitmapSmallerThanShown", "g.bmp",
                 [](auto& p) { SaveAs(Patchwork(20, 10), p, "BMP"); }, QSize(600, 480)},
        PartCase{"Icon", "a.ico", [](auto& p) { SaveAs(Patchwork(16, 16), p, "ICO"); },
                 QSize(5, 7)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Drawing ------------------------------------------------------------------

const QRgb kKey = qRgb(0, 255, 0);
const QRgb kInk = qRgb(200, 0, 0);
// Differs from both the key and the ink, so a canvas pixel tells whether it was left alone, keyed
// or inked.
const QRgb kGround = qRgb(0, 0, 90);

// 3 x 3: key colour on the diagonal from bottom-left and in the top-left corner.
Picture Sprite() {
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(kInk);
    image.setPixel(0, 2, kKey);
    image.setPixel(1, 1, kKey);
    image.setPixel(2, 0, kKey);
    image.setPixel(0, 0, kKey);
    return Picture(image);
}

// A square picture's width: 30 pixels a row, the key colour in runs and
// single pixels, some pixels only one bit off it, the bottom-left one keyed.
Picture WideSprite() {
    QImage image(30, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Cycles through five kinds. Along row 0 they run 0, 2, 4, 1, 3, so columns 0 and 3
            // are key, column 1 is the near miss (0, 255, 1), and the others have colours of their
            // own.
            const int kind = (x * 7 + y * 3) % 5;
            image.setPixel(x, y,
                           kind < 2    ? kKey
                           : kind == 2 ? qRgb(0, 255, 1)
                                       : qRgb(10 * x, 40 * y, 255 - x));
        }
    }
    // The formula gives 9 % 5 = 4 here, an ordinary colour. Without this line the transparent
    // colour would not be kKey and the transparent cases would expect the wrong pixels.
    image.setPixel(0, 3, kKey);
    return Picture(image);
}

struct DrawCase {
    friend std::ostream& operator<<(std::ostream& out, const DrawCase& c) { return out << c.name; }
    const char* name;
    int x, y;
    bool transparent;
    bool wide = false;  // WideSprite on a 34 x 8 canvas, else Sprite on 5 x 5
};

class DrawPictureTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawPictureTest, CopiesOrLeavesOutKeyColour) {
    const DrawCase& c = GetParam();
    const Picture sprite = c.wide ? WideSprite() : Sprite();
    QImage canvas(c.wide ? 34 : 5, c.wide ? 8 : 5, QImage::Format_RGB32);
    canvas.fill(kGround);
    platform::DrawPicture(canvas, c.x, c.y, sprite, c.transparent);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Turns a canvas position into one in the sprite. With the sprite at x = -1, canvas
            // column 0 shows sprite column 1. Positions outside the sprite have to keep the
            // ground.
            const int sx = x - c.x;
            const int sy = y - c.y;
            QRgb want = kGround;
            if (sx >= 0 && sx < sprite.Width() && sy >= 0 && sy < sprite.Height()) {
                const QRgb p = sprite.Image().pixel(sx, sy);
                want = (c.transparent && p == kKey) ? kGround : p;
            }
            EXPECT_EQ(canvas.pixel(x, y), want) << x << "," << y;
        }
    }
}

// The clipped cases hang over an edge: at (3,4) on the 5 x 5 canvas two columns and one row of the
// sprite remain, and at (7,5) on the 34 x 8 canvas 27 columns and three rows. At (7,-9) nothing
// may be drawn at all.
INSTANTIATE_TEST_SUITE_P(
    Positions, DrawPictureTest,
    ::testing::Values(DrawCase{"Opaque", 1, 1, false}, DrawCase{"Transparent", 1, 1, true},
                      DrawCase{"TransparentClippedTopLeft", -1, -2, true},
                      DrawCase{"OpaqueClippedBottomRight", 3, 4, false},
                      DrawCase{"TransparentClippedBottomRight", 3, 3, true},
                      DrawCase{"FullyOutside", 7, -9, true},
                      DrawCase{"WideOpaque", 2, 2, false, true},
                      DrawCase{"WideTransparent", 2, 2, true, true},
                      DrawCase{"WideTransparentClippedLeft", -3, 1, true, true},
                      DrawCase{"WideTransparentClippedRight", 7, 5, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawPicture, OnNonRgb32CanvasLeavesOutKeyColour) {
    QImage canvas(3, 3, QImage::Format_RGB16);
    canvas.fill(kGround);
    platform::DrawPicture(canvas, 0, 0, Sprite(), true);
    // This format keeps only 5 or 6 bits of a channel, so canvas pixels are compared with each
    // other and not with the exact colours.
    EXPECT_EQ(canvas.pixel(1, 1), canvas.pixel(0, 2));  // both left out
    EXPECT_NE(canvas.pixel(1, 0), canvas.pixel(1, 1));  // ink drawn
    // Ink has a red of 200, which comes back only roughly from 5 bits, while the ground has no
    // red. Any value above 150 therefore tells ink from ground.
    EXPECT_EQ(qRed(canvas.pixel(1, 0)) > 150, true);
}

// --- Image control -------------------------------------------------------------

TEST(PictureImageControl, CanvasWithoutPictureHasControlSize) {
    ImageControl control;
    control.resize(40, 30);
    // Without a picture the canvas takes the control's size at this call and starts out white, so
    // the resize has to come first.
    QImage& canvas = control.Canvas();
    EXPECT_EQ(canvas.size(), QSize(40, 30));
    EXPECT_EQ(canvas.format(), QImage::Format_RGB32);
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(255, 255, 255));
    canvas.setPixel(5, 6, kInk);
    // The pixel was written straight into the canvas, behind the control's back; Changed() is
    // called before the control is rendered again.
    control.Changed();
    EXPECT_EQ(control.grab().toImage().pixel(5, 6), kInk);
    // Callers may hold on to the reference: asking again, even after a change and a repaint, gives
    // the same object and not a fresh canvas.
    EXPECT_EQ(&control.Canvas(), &canvas);  // the same bitmap every time
}

TEST(PictureImageControl, CanvasOfAPictureIsThePictureItself) {
    ImageControl control;
    control.resize(40, 30);
    const Picture sprite = Sprite();
    control.SetPicture(sprite);
    // With a picture set, the canvas has the picture's size, 3 x 3, and no longer the control's 40
    // x 30.
    EXPECT_EQ(control.Canvas().size(), QSize(3, 3));
    platform::DrawPicture(control.Canvas(), 0, 0, Picture(QImage(1, 1, QImage::Format_RGB32)),
                          false);
    // Pixel (2,2) is ink in the sprite. The write has to show in the control's picture but not in
    // the sprite passed to SetPicture, so the two must not share pixels once one is changed.
    control.Canvas().setPixel(2, 2, kGround);
    EXPECT_EQ(control.picture().Image().pixel(2, 2), kGround);
    EXPECT_EQ(sprite.Image().pixel(2, 2), kInk);  // the caller's copy stays as it was
}

TEST(PictureImageControl, FailedLoadKeepsOldPicture) {
    TempDir dir;
    quel::test::WriteBytes(dir.Sub("ok.bmp"), Rgb24Bitmap());
    ImageControl control;
    control.LoadFromFile(dir.Sub("ok.bmp"));
    ASSERT_EQ(control.picture().Width(), kW);
    EXPECT_THROW(control.LoadFromFile(dir.Sub("gone.bmp")), platform::IoError);
    // No ok.txt was written either, but the unknown extension is reported ahead of the missing
    // file, so the two failures take different paths.
    EXPECT_THROW(control.LoadFromFile(dir.Sub("ok.txt")), platform::PictureError);
    // Both loads threw before the control's picture was replaced, so the size and the first pixel,
    // red, are still those of ok.bmp.
    EXPECT_EQ(control.picture().Width(), kW);
    EXPECT_EQ(control.picture().Image().pixel(0, 0), kPalette[0]);
}

TEST(PictureImageControl, AutoSizeFollowsPicture) {
    ImageControl control;
    control.resize(50, 50);
    // Switched on before there is a picture, so it is SetPicture that brings the control to 3 x 3.
    control.SetAutoSize(true);
    control.SetPicture(Sprite());
    EXPECT_EQ(control.size(), QSize(3, 3));
    // Once switched off, the control keeps the size it is given by hand, even when another picture
    // is set.
    control.SetAutoSize(false);
    control.resize(50, 50);
    control.SetPicture(Sprite());
    EXPECT_EQ(control.size(), QSize(50, 50));
}

// Renders the control over a parent filled with kGround.
QImage RenderOverGround(const std::function<void(ImageControl&)>& setup) {
    QWidget parent;
    parent.resize(9, 9);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(kGround));
    parent.setPalette(palette);
    // Without this the parent would not paint its window colour, and the ground expected around
    // and through the picture would be missing.
    parent.setAutoFillBackground(true);
    // The parent owns the control and deletes it at the end of this function, so setup must not
    // keep the reference it is given.
    auto* control = new ImageControl(&parent);
    control->setGeometry(0, 0, 9, 9);
    setup(*control);
    // Converted to a fixed format so that the tests can compare pixels with qRgb values.
    return parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PictureImageControl, PaintsTransparentCentredAndStretched) {
    // By default the sprite sits at the top left in its own size and is opaque: the key colour is
    // drawn, and (4,4) lies beyond its 3 x 3 pixels.
    const QImage plain = RenderOverGround([](ImageControl& c) { c.SetPicture(Sprite()); });
    EXPECT_EQ(plain.pixel(0, 0), kKey);
    EXPECT_EQ(plain.pixel(1, 0), kInk);
    EXPECT_EQ(plain.pixel(4, 4), kGround);

    const QImage transparent = RenderOverGround([](ImageControl& c) {
        c.transparent = true;
        c.SetPicture(Sprite());
    });
    EXPECT_EQ(transparent.pixel(0, 0), kGround);
    EXPECT_EQ(transparent.pixel(1, 1), kGround);
    EXPECT_EQ(transparent.pixel(1, 0), kInk);

    // The margin is (9 - 3) / 2 = 3 pixels on each side, so the sprite covers 3 to 5 in both
    // directions.
    const QImage centred = RenderOverGround([](ImageControl& c) {
        c.center = true;
        c.SetPicture(Sprite());
    });
    EXPECT_EQ(centred.pixel(3, 3), kKey);  // picture's (0,0) at (3,3)
    EXPECT_EQ(centred.pixel(4, 3), kInk);
    EXPECT_EQ(centred.pixel(0, 0), kGround);

    // The sprite is scaled by 9 / 3 = 3, so control pixel (4,1) shows sprite pixel (1,0), and
    // (7,7) shows (2,2).
    const QImage stretched = RenderOverGround([](ImageControl& c) {
        c.stretch = true;
        c.SetPicture(Sprite());
    });
    EXPECT_EQ(stretched.pixel(1, 1), kKey);  // each pixel now 3 x 3
    EXPECT_EQ(stretched.pixel(4, 1), kInk);
    EXPECT_EQ(stretched.pixel(7, 7), kInk);
}

TEST(PictureImageControl, LeftPressClicks) {
    ImageControl control;
    control.resize(10, 10);
    int clicks = 0;
    control.OnClick = [&] { ++clicks; };
    const QPointF at(2, 2);
    QMouseEvent right(QEvent::MouseButtonPress, at, control.mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the counter can be read straight away. A
    // right press must leave it at 0.
    QApplication::sendEvent(&control, &right);
    EXPECT_EQ(clicks, 0);
    QMouseEvent left(QEvent::MouseButtonPress, at, control.mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &left);
    EXPECT_EQ(clicks, 1);
}

TEST(PictureImageControl, MouseEventsGiveButtonAndPosition) {
    ImageControl control;
    control.resize(30, 30);
    // Both handlers write to one list, so the order of the events is checked along with their
    // contents.
    std::vector<std::string> seen;
    control.OnMouseDown = [&](platform::MouseButton b, platform::Shift, int x, int y) {
        seen.push_back((b == platform::MouseButton::Right ? "right " : "left ") +
                       std::to_string(x) + "," + std::to_string(y));
    };
    control.OnMouseMove = [&](platform::Shift shift, int x, int y) {
        seen.push_back(std::string(shift.right ? "drag " : "move ") + std::to_string(x) + "," +
                       std::to_string(y));
    };
    // The button is the one that caused the event and held is the set that is down at the time. A
    // move has no causing button, so a drag can be recognised only from held.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        QMouseEvent event(type, at, control.mapToGlobal(at), b, held, Qt::NoModifier);
        QApplication::sendEvent(&control, &event);
    };
    send(QEvent::MouseButtonPress, QPointF(4, 7), Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, QPointF(5, 8), Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseMove, QPointF(6, 9), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(seen, (std::vector<std::string>{"right 4,7", "drag 5,8", "move 6,9"}));
}

// A click handler that fails shows the error box; the error never unwinds
// through the event delivery.
TEST(PictureImageControl, AFailingClickHandlerStopsAtItsGuard) {
    // Set up before the click, so that the error box raised by the handler is recorded here, where
    // the test can read it back.
    platform::DialogScript script;
    ImageControl control;
    control.resize(10, 10);
    control.OnClick = [] { throw platform::PictureError("Bitmap image is not valid"); };
    const QPointF at(2, 2);
    QMouseEvent left(QEvent::MouseButtonPress, at, control.mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    EXPECT_NO_THROW(QApplication::sendEvent(&control, &left));
    // The text shown ends in a full stop that the thrown message does not have, so it is added on
    // the way to the box.
    EXPECT_EQ(script.Errors(), std::vector<std::string>{"Bitmap image is not valid."});
}

}  // namespace
