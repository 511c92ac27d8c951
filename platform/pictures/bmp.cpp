#include "platform/pictures/bmp.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform::decoders {

namespace {

uint32_t Le(const QByteArray& b, qsizetype at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

void PutLe(QByteArray& b, qsizetype at, int size, uint32_t v) {
    for (int i = 0; i < size; ++i, v >>= 8) b[at + i] = static_cast<char>(v & 0xFF);
}

// What the headers say of the pixel rows.
struct BitmapLayout {
    uint32_t offset = 0;  // of the first pixel row
    uint32_t header = 0;  // size of the information header
    int64_t width = 0;
    int64_t height = 0;  // negative: the rows are stored top row first
    int64_t bits = 0;
    int64_t compression = 0;
};

std::optional<BitmapLayout> LayoutOf(const QByteArray& b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    BitmapLayout l;
    l.offset = Le(b, 10, 4);
    l.header = Le(b, 14, 4);
    if (l.header == 12) {
        l.width = Le(b, 18, 2);
        l.height = Le(b, 20, 2);
        l.bits = Le(b, 24, 2);
    } else if (l.header >= 40 && b.size() >= 34) {
        l.width = static_cast<int32_t>(Le(b, 18, 4));
        l.height = static_cast<int32_t>(Le(b, 22, 4));
        l.bits = Le(b, 28, 2);
        l.compression = Le(b, 30, 4);
    } else {
        return std::nullopt;
    }
    return l;
}

int64_t StrideOf(int64_t width, int64_t bits) {
    return (width * bits + 31) / 32 * 4;
}

QImage ReadWithQt(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

// The bottom-left pixel as the picture converted for drawing holds it.
QRgb CornerOf(const QImage& image) {
    return image.copy(0, image.height() - 1, 1, 1)
        .convertToFormat(QImage::Format_RGB32)
        .pixel(0, 0);
}

// A bitmap of the same headers and colours holding only the given stored
// rows, each cut to its first `width` pixels.
QByteArray WithRows(const QByteArray& b, const BitmapLayout& l, int64_t width, int64_t first,
                    int64_t rows) {
    const int64_t stride = StrideOf(l.width, l.bits);
    const int64_t newstride = StrideOf(width, l.bits);
    QByteArray out = b.left(l.offset);
    out.reserve(static_cast<qsizetype>(l.offset + newstride * rows));
    for (int64_t r = first; r < first + rows; ++r) {
        QByteArray row =
            b.mid(static_cast<qsizetype>(l.offset + r * stride), static_cast<qsizetype>(newstride));
        out.append(row);
    }
    const int64_t height = l.height < 0 ? -rows : rows;
    if (l.header == 12) {
        PutLe(out, 18, 2, static_cast<uint32_t>(width));
        PutLe(out, 20, 2, static_cast<uint32_t>(height));
    } else {
        PutLe(out, 18, 4, static_cast<uint32_t>(width));
        PutLe(out, 22, 4, static_cast<uint32_t>(height));
        PutLe(out, 34, 4, static_cast<uint32_t>(newstride * rows));
    }
    PutLe(out, 2, 4, static_cast<uint32_t>(out.size()));
    return out;
}

// Only the rows and columns shown of an uncompressed bitmap are handed to Qt,
// so a picture of thousands of pixels a side costs what its shown part costs.
// Nothing when the bitmap is not one this can cut.
std::optional<QImage> DecodeUncompressedPart(const QByteArray& b, QSize shown, QRgb* corner) {
    const std::optional<BitmapLayout> l = LayoutOf(b);
    if (!l || (l->compression != 0 && l->compression != 3)) return std::nullopt;
    if (l->width <= 0 || l->height == 0 || l->height == INT32_MIN) return std::nullopt;
    // The rows are cut behind headers and colours that must all be there.
    if (l->offset < 14 + std::min<uint32_t>(l->header, 40) ||
        l->offset > static_cast<uint64_t>(b.size())) {
        return std::nullopt;
    }
    const int64_t bits = l->bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    const int64_t rows = l->height < 0 ? -l->height : l->height;
    if (l->width <= shown.width() && rows <= shown.height()) return std::nullopt;
    // Whole bytes of each row: a row of 1 or 4 bits a pixel is cut at a byte.
    const int64_t perbyte = bits < 8 ? 8 / bits : 1;
    const int64_t width = std::min<int64_t>(
        l->width, (std::min<int64_t>(l->width, shown.width()) + perbyte - 1) / perbyte * perbyte);
    const int64_t kept = std::min<int64_t>(rows, shown.height());
    // The stored order: bottom row first unless the height is negative.
    const bool bottomup = l->height > 0;
    const QImage part = ReadWithQt(WithRows(b, *l, width, bottomup ? rows - kept : 0, kept));
    const QImage bottom = ReadWithQt(WithRows(b, *l, width, bottomup ? 0 : rows - 1, 1));
    if (part.isNull() || bottom.isNull()) return QImage();
    *corner = CornerOf(bottom);
    return part.copy(0, 0, std::min<int64_t>(width, shown.width()), kept);
}

// Qt's reader refuses pictures of more pixels than this, and any image of a
// quarter of a gigabyte; bitmaps near either are left to it.
constexpr int64_t kMostPixels = int64_t{16384} * 16384;
constexpr int64_t kMostOwnBytes = int64_t{128} << 20;

// An uncompressed bitmap of 24 bits a pixel under the common 40-byte header,
// the kind nearly every square picture is, decoded here as Qt's reader
// decodes it, pixel for pixel: the reader would look up its plugin and copy
// the bytes through a device for each of hundreds of squares. Only the shown
// part is decoded (the whole picture for an invalid shown). Nothing for any
// other kind of bitmap, which Qt reads.
std::optional<QImage> DecodeTrueColour(const QByteArray& b, QSize shown, QRgb* corner) {
    const std::optional<BitmapLayout> l = LayoutOf(b);
    if (!l || l->header != 40 || l->bits != 24 || l->compression != 0) return std::nullopt;
    if (b.size() < 54 || Le(b, 26, 2) != 1) return std::nullopt;  // one plane, as Qt requires
    // Qt starts the rows right after the header when the offset points into it.
    if (l->offset < 54 || l->offset > static_cast<uint64_t>(b.size())) return std::nullopt;
    if (l->width <= 0 || l->height == 0 || l->height == INT32_MIN) return std::nullopt;
    const int64_t rows = l->height < 0 ? -l->height : l->height;
    if (l->width > kMostPixels / rows) return std::nullopt;
    const int64_t stride = StrideOf(l->width, 24);
    if (stride > (static_cast<int64_t>(b.size()) - l->offset) / rows) return std::nullopt;
    const bool part = shown.width() > 0 && shown.height() > 0;
    const int64_t width = part ? std::min<int64_t>(l->width, shown.width()) : l->width;
    const int64_t height = part ? std::min<int64_t>(rows, shown.height()) : rows;
    if (width * height > kMostOwnBytes / 4) return std::nullopt;
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    const auto* pixels = reinterpret_cast<const uchar*>(b.constData()) + l->offset;
    // The stored order: bottom row first unless the height is negative.
    const bool bottomup = l->height > 0;
    uchar* const bits = image.bits();
    const qsizetype line = image.bytesPerLine();
    for (int64_t y = 0; y < height; ++y) {
        const uchar* from = pixels + (bottomup ? rows - 1 - y : y) * stride;
        auto* to = reinterpret_cast<QRgb*>(bits + y * line);
        // A pixel's blue, green and red bytes, read with the next pixel's
        // blue as one little-endian word, are the colour with its top byte
        // to set; the row's last pixel is read byte by byte, as nothing of
        // the row follows it.
        const int64_t last = width - 1;
        for (int64_t x = 0; x < last; ++x) {
            uint32_t word;
            std::memcpy(&word, from + 3 * x, sizeof word);
            to[x] = word | 0xFF000000u;
        }
        const uchar* end = from + 3 * last;
        to[last] = qRgb(end[2], end[1], end[0]);
    }
    image.setDotsPerMeterX(static_cast<int32_t>(Le(b, 38, 4)));
    image.setDotsPerMeterY(static_cast<int32_t>(Le(b, 42, 4)));
    const uchar* bottomleft = pixels + (bottomup ? 0 : rows - 1) * stride;
    *corner = qRgb(bottomleft[2], bottomleft[1], bottomleft[0]);
    return image;
}

}  // namespace

// Qt shows an uncompressed bitmap whose pixel rows end early with the missing
// rows blank; such a file is damaged, so its size is checked first.
bool BitmapPixelsComplete(const QByteArray& b) {
    const std::optional<BitmapLayout> l = LayoutOf(b);
    if (!l) return true;                                          // left to Qt
    if (l->compression != 0 && l->compression != 3) return true;  // run lengths: Qt checks
    if (l->width <= 0 || l->bits <= 0 || l->bits > 32) return true;
    const int64_t stride = StrideOf(l->width, l->bits);
    const int64_t rows = l->height < 0 ? -l->height : l->height;
    // The header's sizes may be anything: stride * rows is not formed, it
    // could overflow.
    const int64_t room = static_cast<int64_t>(b.size()) - static_cast<int64_t>(l->offset);
    if (room < 0) return false;
    return rows == 0 || stride <= room / rows;
}

QImage DecodeBitmapPart(const QByteArray& bytes, QSize shown, QRgb* corner) {
    if (!BitmapPixelsComplete(bytes)) return QImage();
    QRgb bottomleft = 0;
    const bool part = shown.width() > 0 && shown.height() > 0;
    if (std::optional<QImage> own = DecodeTrueColour(bytes, shown, &bottomleft)) {
        if (corner) *corner = bottomleft;
        return *own;
    }
    if (part) {
        if (std::optional<QImage> cut = DecodeUncompressedPart(bytes, shown, &bottomleft)) {
            if (!cut->isNull() && corner) *corner = bottomleft;
            return *cut;
        }
    }
    QImage image = ReadWithQt(bytes);
    if (image.isNull()) return image;
    if (corner) *corner = CornerOf(image);
    // Cut before any conversion, which would take four bytes a pixel.
    if (part && (image.width() > shown.width() || image.height() > shown.height())) {
        image = image.copy(0, 0, std::min(image.width(), shown.width()),
                           std::min(image.height(), shown.height()));
    }
    return image;
}

}  // namespace platform::decoders
