// Metafile pictures (".wmf", ".emf") load like the other kinds, are shown in
// their own frame with what lies under the undrawn part showing, and a
// damaged one is a picture error, never the end of the program. The files are
// small drawings written here.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/pictures.h"
#include "common/test_support.h"
#include "platform/core/errors.h"
#include "platform/pictures/picture.h"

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

// --- Frames larger than their drawing -------------------------------------
//
// Each file draws a blue square from 5 to 25 of a 30 x 30 pixel frame; the
// frame is placed by a window origin, a placeable header or an enhanced
// header's frame, in units of its own.

// The old kind: the window set to origin..origin+extent, the square drawn in
// logical units from origin + 5 * scale to origin + 25 * scale; with
// inch, a placeable header gives the same box at inch units per inch.
Bytes FramedWmf(int origin, int extent, int scale, int inch) {
    Bytes records;
    WmfRecord(records, 0x020B, {origin, origin});  // window origin: y, x
    WmfRecord(records, 0x020C, {extent, extent});  // window extent
    WmfRecord(records, 0x02FA, {5, 0, 0, 0, 0});
    WmfRecord(records, 0x012D, {0});
    WmfRecord(records, 0x02FC, {0, kBlue & 0xFFFF, int(kBlue >> 16), 0});
    WmfRecord(records, 0x012D, {1});
    const int low = origin + 5 * scale, high = origin + 25 * scale;
    WmfRecord(records, 0x041B, {high, high, low, low});
    WmfRecord(records, 0x0000, {});

    Bytes b;
    if (inch > 0) {
        const std::vector<int> placeable = {0xCDD7,          0x9AC6,          0,    origin, origin,
                                            origin + extent, origin + extent, inch, 0,      0};
        int checksum = 0;
        for (int w : placeable) {
            Put16(b, w);
            checksum ^= w;
        }
        Put16(b, checksum);
    }
    Put16(b, 1);
    Put16(b, 9);
    Put16(b, 0x0300);
    Put32(b, static_cast<int64_t>(18 + records.size()) / 2);
    Put16(b, 2);
    Put32(b, 8);
    Put16(b, 0);
    b.insert(b.end(), records.begin(), records.end());
    return b;
}

// The enhanced kind, made on a device of exactly 96 pixels per inch: its
// frame from frame_at to frame_at + 30 device pixels, the square drawn at
// device pixels frame_at + 5 to frame_at + 25, given in logical units under a
// window origin of window_at (logical window_at is device pixel 0).
Bytes FramedEmf(int frame_at, int window_at) {
    Bytes records;
    auto record = [&](int type, const std::vector<int64_t>& values) {
        Put32(records, type);
        Put32(records, 8 + 4 * static_cast<int64_t>(values.size()));
        for (int64_t v : values) Put32(records, v);
    };
    if (window_at != 0) record(10, {window_at, window_at});  // window origin
    record(39, {1, 0, kBlue, 0});
    record(37, {1});
    record(37, {0x80000008});
    const int64_t low = window_at + frame_at + 5, high = window_at + frame_at + 25;
    record(43, {low, low, high, high});
    record(14, {0, 16, 20});

    constexpr int64_t kDevicePixels = 960, kDeviceMm = 254;  // 96 per inch
    auto hundredths = [](int64_t px) { return (px * 2540 * 2 + 96) / (96 * 2); };
    Bytes b;
    // The bounds are the drawing's, in device pixels; the frame the picture's.
    for (int64_t v : std::vector<int64_t>{1, 88, frame_at + 5, frame_at + 5, frame_at + 25,
                                          frame_at + 25, hundredths(frame_at), hundredths(frame_at),
                                          hundredths(frame_at + 30), hundredths(frame_at + 30),
                                          0x464D4520, 0x10000, 88 + int64_t(records.size()), 7}) {
        Put32(b, v);
    }
    Put16(b, 2);
    Put16(b, 0);
    for (int64_t v :
         std::vector<int64_t>{0, 0, 0, kDevicePixels, kDevicePixels, kDeviceMm, kDeviceMm}) {
        Put32(b, v);
    }
    b.insert(b.end(), records.begin(), records.end());
    return b;
}

// What lies under a picture: stripes, so that any pixel of it left out or
// put in shows.
QImage Ground() {
    QImage ground(60, 60, QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y) {
        for (int x = 0; x < ground.width(); ++x) {
            ground.setPixelColor(x, y, (x + y) % 4 < 2 ? QColor(0, 160, 0) : QColor(250, 220, 0));
        }
    }
    return ground;
}

class FramedMetafile : public ::testing::TestWithParam<KindCase> {};

// The metafile drawn on the ground, opaque or see-through, gives the pixels
// of a bitmap of the same drawing whose undrawn part is its see-through
// colour, drawn see-through.
TEST_P(FramedMetafile, ShowsItsFrameWithWhatLiesUnderTheUndrawnPart) {
    TempDir dir;
    quel::test::WriteBytes(dir.Sub(GetParam().file), GetParam().bytes());
    const Picture picture = Picture::Load(dir.Sub(GetParam().file));
    ASSERT_EQ(picture.Width(), kSide);
    ASSERT_EQ(picture.Height(), kSide);

    QImage drawing(kSide, kSide, QImage::Format_RGB32);
    drawing.fill(QColor(255, 0, 255));
    QPainter(&drawing).fillRect(QRect(QPoint(5, 5), QPoint(25, 25)), Qt::blue);
    quel::test::SaveBitmap(drawing, dir.Sub("same.bmp"));
    QImage expected = Ground();
    platform::DrawPicture(expected, 17, 13, Picture::Load(dir.Sub("same.bmp")), true);

    for (const bool transparent : {false, true}) {
        QImage shown = Ground();
        platform::DrawPicture(shown, 17, 13, picture, transparent);
        EXPECT_TRUE(shown == expected) << (transparent ? "see-through" : "opaque");
        // So does a canvas of another pixel format, drawn through a painter.
        QImage other = Ground().convertToFormat(QImage::Format_RGB888);
        platform::DrawPicture(other, 17, 13, picture, transparent);
        EXPECT_TRUE(other.convertToFormat(QImage::Format_RGB32) == expected)
            << (transparent ? "see-through" : "opaque") << ", painted";
    }

    // Shown centred in an image control, as the object editor shows it: the
    // window shows through the undrawn part.
    const QColor window(90, 120, 200);
    QImage beside(60, 60, QImage::Format_RGB32);
    beside.fill(window);
    platform::DrawPicture(beside, 15, 15, Picture::Load(dir.Sub("same.bmp")), true);
    for (const bool transparent : {false, true}) {
        QWidget parent;
        parent.resize(60, 60);
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        auto* control = new platform::ImageControl(&parent);
        control->setGeometry(0, 0, 60, 60);
        control->center = true;
        control->transparent = transparent;
        control->SetPicture(picture);
        EXPECT_TRUE(parent.grab().toImage().convertToFormat(QImage::Format_RGB32) == beside)
            << (transparent ? "see-through" : "opaque") << " control";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FramedMetafile,
    ::testing::Values(
        KindCase{"PlaceableWmf", "p.wmf", [] { return FramedWmf(0, 30, 1, 96); }},
        KindCase{"PlaceableWmfWithOffsetOrigin", "o.wmf", [] { return FramedWmf(100, 30, 1, 96); }},
        KindCase{"PlaceableWmfInTwips", "t.wmf", [] { return FramedWmf(-300, 450, 15, 1440); }},
        KindCase{"WmfWithoutPlaceableHeader", "n.wmf", [] { return FramedWmf(0, 30, 1, 0); }},
        KindCase{"WmfWithoutPlaceableHeaderWithOffsetOrigin", "m.wmf",
                 [] { return FramedWmf(200, 30, 1, 0); }},
        KindCase{"Emf", "e.emf", [] { return FramedEmf(0, 0); }},
        KindCase{"EmfWithOffsetWindowOrigin", "w.emf", [] { return FramedEmf(0, 100); }},
        KindCase{"EmfWithOffsetFrame", "f.emf", [] { return FramedEmf(100, 0); }},
        KindCase{"EmfWithOffsetFrameAndWindowOrigin", "g.emf", [] { return FramedEmf(40, -70); }}),
    [](const auto& info) { return std::string(info.param.name); });

Bytes Cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}
Bytes Poke32(Bytes b, size_t at, int64_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + static_cast<size_t>(i)) = static_cast<char>(v >> (8 * i));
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
                      KindCase{"EmfOfWidestFrameOnHugeDevice", "d.emf",
                               [] {
                                   Bytes b = Poke32(Emf(), 24, int64_t{-0x7FFFFFFF} - 1);
                                   b = Poke32(b, 32, 0x7FFFFFFF);
                                   return Poke32(b, 72, 0x7FFFFFFF);
                               }},
                      KindCase{"EmfAsWmf", "x.wmf", [] { return Emf(); }},
                      KindCase{"WmfOfHugeSize", "g.wmf", [] { return Wmf(32000); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
