#include "platform/picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

// jpeglib.h needs <cstdio> before it, and jerror.h needs jpeglib.h.
#include <jpeglib.h>
// (kept in this order)
#include <jerror.h>

#include "platform/application.h"
#include "platform/decoders.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/metafile.h"

namespace platform {

namespace {

constexpr QRgb kRgbMask = 0x00FFFFFF;

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The text after the last dot of the file name part ("" when it has none).
std::string ExtensionOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return std::string(path.substr(dot + 1));
}

// A picture file is read whole before decoding; no square or window picture
// comes near this bound.
constexpr size_t kMaxPictureFileBytes = size_t(256) << 20;

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    return platform::ReadWholeFile(path, kMaxPictureFileBytes);
}

// --- JPEG through libjpeg ---------------------------------------------------

// libjpeg reports fatal errors by calling error_exit, which must not return:
// it jumps back to the decoder so a damaged file becomes an exception instead
// of ending the process.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool damaged = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // A file whose picture data ends early, at the end of the file or at a
    // marker, would be decoded to the end with grey filler; such a file is
    // damaged, so it is refused rather than shown half grey.
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) && !err->damaged) {
        err->damaged = true;
        (*cinfo->err->format_message)(cinfo, err->message);
    }
}

void JpegSilentOutput(j_common_ptr) {}

// The most bytes a decoded picture may take: Qt's image reader limit.
uint64_t JpegAllocationLimit() {
    const int megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? uint64_t(megabytes) << 20 : UINT64_MAX;
}

// Decodes into *out (Format_RGB32). Returns false with err->message set when
// the data is not a whole, valid JPEG picture. Only plain data lives in this
// frame, so the long jump of an error skips no destructor.
bool DecodeJpeg(const unsigned char* data, size_t size, QImage* out, JpegErrorManager* err,
                std::vector<JSAMPLE>* row) {
    jpeg_decompress_struct cinfo;
    cinfo.err = jpeg_std_error(&err->pub);
    err->pub.error_exit = JpegErrorExit;
    err->pub.emit_message = JpegEmitMessage;
    err->pub.output_message = JpegSilentOutput;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // A few bytes may claim a picture of gigabytes: refuse it before any
    // memory is taken, within the limit Qt's own readers keep.
    const uint64_t pixels = uint64_t{cinfo.image_width} * uint64_t{cinfo.image_height};
    if (pixels * 4 > JpegAllocationLimit()) {
        std::snprintf(err->message, sizeof err->message, "Picture too large (%u x %u)",
                      static_cast<unsigned>(cinfo.image_width),
                      static_cast<unsigned>(cinfo.image_height));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const int components = cinfo.output_components;
    *out = QImage(width, height, QImage::Format_RGB32);
    if (out->isNull()) {
        std::snprintf(err->message, sizeof err->message, "Picture too large (%d x %d)", width,
                      height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    row->resize(static_cast<size_t>(width) * static_cast<size_t>(components));
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row->data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (err->damaged) break;  // the rest would be filler
        auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
        const JSAMPLE* p = row->data();
        for (int x = 0; x < width; ++x, p += components) {
            if (cmyk) {
                // Adobe writes CMYK inverted: the stored value is 255 - ink.
                const int k = p[3];
                line[x] = qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
            } else {
                line[x] = qRgb(p[0], p[1], p[2]);
            }
        }
    }
    if (err->damaged) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

QImage LoadJpeg(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    QImage image;
    JpegErrorManager err;
    std::vector<JSAMPLE> row;
    if (!DecodeJpeg(bytes.data(), bytes.size(), &image, &err, &row)) {
        throw PictureError("JPEG error #" + std::to_string(err.pub.msg_code) + " (" + err.message +
                           ")");
    }
    return image;
}

// --- Bitmaps and icons through Qt ---------------------------------------------

uint32_t Le(const QByteArray& b, int at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// Qt shows an uncompressed bitmap whose pixel rows end early with the missing
// rows blank; such a file is damaged, so its size is checked first.
bool BitmapPixelsComplete(const QByteArray& b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return true;  // left to Qt
    const uint32_t offset = Le(b, 10, 4);
    const uint32_t header = Le(b, 14, 4);
    int64_t width = 0, height = 0, bits = 0, compression = 0;
    if (header == 12) {
        width = Le(b, 18, 2);
        height = Le(b, 20, 2);
        bits = Le(b, 24, 2);
    } else if (header >= 40 && b.size() >= 34) {
        width = static_cast<int32_t>(Le(b, 18, 4));
        height = static_cast<int32_t>(Le(b, 22, 4));
        bits = Le(b, 28, 2);
        compression = Le(b, 30, 4);
    } else {
        return true;
    }
    if (compression != 0 && compression != 3) return true;  // run lengths: Qt checks
    if (width <= 0 || bits <= 0 || bits > 32) return true;
    const int64_t stride = (width * bits + 31) / 32 * 4;
    const int64_t rows = height < 0 ? -height : height;
    // The header's sizes may be anything: stride * rows is not formed, it
    // could overflow.
    const int64_t room = static_cast<int64_t>(b.size()) - static_cast<int64_t>(offset);
    if (room < 0) return false;
    return rows == 0 || stride <= room / rows;
}

QImage LoadWithQt(const std::string& path, const char* format, const char* invalid_text) {
    // The file is read by its own name bytes: worlds from Windows name files
    // in Windows-1252, which no text encoding of the name would keep.
    const std::vector<unsigned char> raw = ReadWholeFile(path);
    QByteArray bytes(reinterpret_cast<const char*>(raw.data()), static_cast<qsizetype>(raw.size()));
    if (std::string_view(format) == "bmp" && !BitmapPixelsComplete(bytes)) {
        throw PictureError(invalid_text);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull()) throw PictureError(invalid_text);
    return image;
}

}  // namespace

// --- Picture ----------------------------------------------------------------

Picture::Picture(QImage image) {
    if (!image.isNull() && image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    image_ = std::move(image);
}

Picture Picture::Load(std::string_view path) {
    const std::string ext = LowerAscii(ExtensionOf(path));
    const bool bitmap = ext == "bmp";
    const bool icon = ext == "ico";
    const bool jpeg = ext == "jpg" || ext == "jpeg";
    const bool metafile = ext == "wmf";
    const bool enhanced = ext == "emf";
    if (!bitmap && !icon && !jpeg && !metafile && !enhanced) {
        throw PictureError("Unknown picture file extension (." + ExtensionOf(path) + ")");
    }
    // Worlds made on Windows name their pictures in any letter case.
    const std::optional<std::string> found = ResolveExisting(path);
    if (!found || !FileExists(*found)) throw IoError(IoError::FileNotFound, std::string(path));
    const std::string& file = *found;
    if (jpeg) return Picture(LoadJpeg(file));
    if (metafile) return Picture(RenderWindowsMetafile(ReadWholeFile(file)));
    if (enhanced) return Picture(RenderEnhancedMetafile(ReadWholeFile(file)));
    if (icon) return Picture(LoadWithQt(file, "ico", "Icon image is not valid"));
    return Picture(LoadWithQt(file, "bmp", "Bitmap image is not valid"));
}

QRgb Picture::TransparentColor() const {
    if (image_.isNull()) return 0;
    return image_.pixel(0, image_.height() - 1);
}

// --- Drawing ----------------------------------------------------------------

namespace {

bool DirectFormat(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The picture as ARGB with every pixel of its transparent colour see-through.
QImage MaskedImage(const Picture& picture) {
    QImage masked = picture.Image().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = picture.TransparentColor() & kRgbMask;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if ((line[x] & kRgbMask) == key) line[x] = 0;
        }
    }
    return masked;
}

}  // namespace

void DrawPicture(QImage& canvas, int x, int y, const Picture& picture, bool transparent) {
    if (picture.IsEmpty() || canvas.isNull()) return;
    const QImage& source = picture.Image();
    if (!DirectFormat(canvas)) {
        QPainter painter(&canvas);
        painter.drawImage(x, y, transparent ? MaskedImage(picture) : source);
        return;
    }
    // Clip the picture to the canvas, then copy pixel by pixel.
    const int left = std::max(0, -x);
    const int top = std::max(0, -y);
    const int right = std::min(source.width(), canvas.width() - x);
    const int bottom = std::min(source.height(), canvas.height() - y);
    if (left >= right || top >= bottom) return;
    const QRgb key = picture.TransparentColor() & kRgbMask;
    // Rows are reached from the first one: asking the canvas for each row would
    // check its sharing every time.
    uchar* const canvasbits = canvas.bits();
    const qsizetype canvasline = canvas.bytesPerLine();
    const uchar* const sourcebits = source.constBits();
    const qsizetype sourceline = source.bytesPerLine();
    for (int sy = top; sy < bottom; ++sy) {
        const auto* from = reinterpret_cast<const QRgb*>(sourcebits + sy * sourceline);
        // The canvas pixel under the picture's first drawn column: a pointer
        // to where column 0 would lie may be before the row (x < 0).
        auto* to = reinterpret_cast<QRgb*>(canvasbits + (sy + y) * canvasline) + (x + left);
        if (!transparent) {
            std::copy(from + left, from + right, to);
            continue;
        }
        for (int sx = left; sx < right; ++sx) {
            if ((from[sx] & kRgbMask) != key) to[sx - left] = from[sx];
        }
    }
}

// --- ImageControl -----------------------------------------------------------

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ImageControl::SetPicture(const Picture& picture) {
    picture_ = picture;
    masked_ = QImage();
    masked_key_ = 0;
    if (auto_size_ && !picture_.IsEmpty()) resize(picture_.Width(), picture_.Height());
    update();
}

void ImageControl::LoadFromFile(std::string_view path) {
    SetPicture(Picture::Load(path));
}

void ImageControl::Clear() {
    SetPicture(Picture());
}

QImage& ImageControl::Canvas() {
    if (picture_.IsEmpty()) {
        QImage blank(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
        blank.fill(Qt::white);
        picture_ = Picture(std::move(blank));
    }
    return picture_.image_;
}

void ImageControl::SetAutoSize(bool on) {
    auto_size_ = on;
    if (on && !picture_.IsEmpty()) resize(picture_.Width(), picture_.Height());
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (picture_.IsEmpty()) return;
    const QImage* image = &picture_.Image();
    if (transparent) {
        if (masked_.isNull() || masked_key_ != image->cacheKey()) {
            masked_ = MaskedImage(picture_);
            masked_key_ = image->cacheKey();
        }
        image = &masked_;
    }
    QPainter painter(this);
    if (stretch) {
        painter.drawImage(rect(), *image);
    } else if (center) {
        painter.drawImage((width() - image->width()) / 2, (height() - image->height()) / 2, *image);
    } else {
        painter.drawImage(0, 0, *image);
    }
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseDown) {
        Guarded([&] { OnMouseDown(MouseButtonOf(*event), ShiftOf(*event), at.x(), at.y()); });
    }
    if (event->button() == Qt::LeftButton && OnClick) Guarded(OnClick);
    QWidget::mousePressEvent(event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseUp) {
        Guarded([&] { OnMouseUp(MouseButtonOf(*event), ShiftOf(*event), at.x(), at.y()); });
    }
    QWidget::mouseReleaseEvent(event);
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseMove) Guarded([&] { OnMouseMove(ShiftOf(*event), at.x(), at.y()); });
    QWidget::mouseMoveEvent(event);
}

}  // namespace platform

namespace platform::decoders {

QImage DecodeJpeg(const unsigned char* data, size_t size, std::string& error) {
    QImage image;
    JpegErrorManager err;
    std::vector<JSAMPLE> row;
    if (!platform::DecodeJpeg(data, size, &image, &err, &row)) {
        error = err.message;
        return QImage();
    }
    return image;
}

bool BitmapPixelsComplete(const QByteArray& bytes) {
    return platform::BitmapPixelsComplete(bytes);
}

}  // namespace platform::decoders
