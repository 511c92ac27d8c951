#include "platform/pictures/picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/errors.h"
#include "platform/files/fileaccess.h"
#include "platform/files/files.h"
#include "platform/pictures/bmp.h"
#include "platform/pictures/jpeg.h"
#include "platform/pictures/metafile.h"
#include "platform/pictures/pixelrows.h"
#include "platform/windows/application.h"

namespace platform {

namespace {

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

// path is the file as found: it is read by that exact name.
std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    return ReadExactFile(path, kMaxPictureFileBytes);
}

QImage LoadJpeg(const std::string& path, QSize shown, QRgb* corner) {
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    std::string error;
    QImage image = decoders::DecodeJpegPart(bytes.data(), bytes.size(), shown, corner, error);
    if (image.isNull()) throw PictureError(error);
    return image;
}

QByteArray ReadWholeFileBytes(const std::string& path) {
    // The file is read by its own name bytes: worlds from Windows name files
    // in Windows-1252, which no text encoding of the name would keep.
    const std::vector<unsigned char> raw = ReadWholeFile(path);
    return QByteArray(reinterpret_cast<const char*>(raw.data()),
                      static_cast<qsizetype>(raw.size()));
}

QImage LoadBitmap(const std::string& path, QSize shown, QRgb* corner) {
    // Read in place, not copied: a bitmap file may run to many megabytes of
    // which only the shown rows are decoded.
    const std::vector<unsigned char> raw = ReadWholeFile(path);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(raw.data()),
                                                     static_cast<qsizetype>(raw.size()));
    QImage image = decoders::DecodeBitmapPart(bytes, shown, corner);
    if (image.isNull()) throw PictureError("Bitmap image is not valid");
    return image;
}

QImage LoadIcon(const std::string& path) {
    QByteArray bytes = ReadWholeFileBytes(path);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull()) throw PictureError("Icon image is not valid");
    return image;
}

// The top-left shown part of a picture decoded whole, taken before it is
// converted for drawing; *corner gets the whole picture's bottom-left pixel.
QImage Cut(QImage image, QSize shown, QRgb* corner) {
    if (image.isNull() || shown.width() <= 0 || shown.height() <= 0) return image;
    *corner =
        image.copy(0, image.height() - 1, 1, 1).convertToFormat(QImage::Format_RGB32).pixel(0, 0);
    if (image.width() <= shown.width() && image.height() <= shown.height()) return image;
    return image.copy(0, 0, std::min(image.width(), shown.width()),
                      std::min(image.height(), shown.height()));
}

}  // namespace

// --- Picture ----------------------------------------------------------------

Picture::Picture(QImage image) {
    if (!image.isNull() && image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    image_ = std::move(image);
}

Picture::Picture(QImage image, QRgb corner) : Picture(std::move(image)) {
    corner_ = corner;
}

Picture Picture::OfDrawing(QImage image) {
    Picture picture;
    if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    picture.image_ = std::move(image);
    picture.undrawn_ = true;
    return picture;
}

namespace {

enum class PictureKind { Bitmap, Icon, Jpeg, Metafile, Enhanced };

// The kind of picture a name's extension tells, case ignored; throws
// PictureError for any other extension.
PictureKind KindOf(std::string_view path) {
    const std::string ext = LowerAscii(ExtensionOf(path));
    if (ext == "bmp") return PictureKind::Bitmap;
    if (ext == "ico") return PictureKind::Icon;
    if (ext == "jpg" || ext == "jpeg") return PictureKind::Jpeg;
    if (ext == "wmf") return PictureKind::Metafile;
    if (ext == "emf") return PictureKind::Enhanced;
    throw PictureError("Unknown picture file extension (." + ExtensionOf(path) + ")");
}

// The regular file path names. Worlds made on Windows name their pictures in
// any letter case; the name as given is what is found nearly always, and one
// look settles it.
std::optional<std::string> PictureFileAt(std::string_view path) {
    std::string file = ToNativeSeparators(path);
    struct stat st {};
    if (StatPath(file, st) && S_ISREG(st.st_mode)) return file;
    const std::optional<std::string> found = ResolveExisting(path);
    if (!found || !FileExists(*found)) return std::nullopt;
    return found;
}

QImage Decode(PictureKind kind, const std::string& file, QSize shown, QRgb* corner) {
    switch (kind) {
        case PictureKind::Jpeg: return LoadJpeg(file, shown, corner);
        case PictureKind::Bitmap: return LoadBitmap(file, shown, corner);
        case PictureKind::Metafile:
            return Cut(RenderWindowsMetafile(ReadWholeFile(file)), shown, corner);
        case PictureKind::Enhanced:
            return Cut(RenderEnhancedMetafile(ReadWholeFile(file)), shown, corner);
        case PictureKind::Icon: return Cut(LoadIcon(file), shown, corner);
    }
    return QImage();
}

Picture FromFile(PictureKind kind, const std::string& file, QSize shown) {
    QRgb corner = 0;
    QImage image = Decode(kind, file, shown, &corner);
    // A metafile draws only what its commands draw; the rest of its frame
    // shows what lies under it.
    if (kind == PictureKind::Metafile || kind == PictureKind::Enhanced) {
        return Picture::OfDrawing(std::move(image));
    }
    if (shown.width() > 0 && shown.height() > 0) return Picture(std::move(image), corner);
    return Picture(std::move(image));
}

}  // namespace

Picture Picture::Load(std::string_view path, QSize shown) {
    const PictureKind kind = KindOf(path);
    const std::optional<std::string> file = PictureFileAt(path);
    if (!file) throw IoError(IoError::FileNotFound, std::string(path));
    return FromFile(kind, *file, shown);
}

std::optional<Picture> Picture::LoadIfThere(std::string_view path, QSize shown) {
    const std::optional<std::string> file = PictureFileAt(path);
    if (!file) return std::nullopt;
    return FromFile(KindOf(path), *file, shown);
}

std::optional<Picture> Picture::LoadFound(std::string_view path, QSize shown) {
    PictureKind kind;
    try {
        kind = KindOf(path);
    } catch (const PictureError&) {
        // An unknown extension counts only where a file is there.
        return LoadIfThere(path, shown);
    }
    try {
        return FromFile(kind, std::string(path), shown);
    } catch (const IoError&) {
        // The file gone, or no file there after all: settled as LoadIfThere
        // settles it. A damaged picture throws as it does there.
        return LoadIfThere(path, shown);
    }
}

QRgb Picture::TransparentColor() const {
    if (corner_) return *corner_;
    if (image_.isNull()) return 0;
    return image_.pixel(0, image_.height() - 1);
}

// --- Drawing ----------------------------------------------------------------

namespace {

bool DirectFormat(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The picture as ARGB with every pixel of its transparent colour see-through;
// a drawing is see-through where it is undrawn, and nowhere else.
QImage MaskedImage(const Picture& picture) {
    if (picture.HasUndrawnPixels()) return picture.Image();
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

// The pixels of the block that a drawing covers (alpha not 0); the others
// keep the target's.
void CopyDrawnPixelRows(const PixelRows& block) {
    for (int row = 0; row < block.rows; ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const unsigned char*>(block.from) + row * block.fromstride);
        auto* to = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(block.to) +
                                               row * block.tostride);
        for (int i = 0; i < block.count; ++i) {
            if (from[i] >> 24) to[i] = from[i];
        }
    }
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
    // check its sharing every time. The first drawn canvas pixel is worked out
    // from the row's start: a pointer to where column 0 would lie may be before
    // the row (x < 0).
    const qsizetype canvasline = canvas.bytesPerLine();
    const qsizetype sourceline = source.bytesPerLine();
    const PixelRows block{
        reinterpret_cast<const uint32_t*>(source.constBits() + top * sourceline) + left,
        sourceline,
        reinterpret_cast<uint32_t*>(canvas.bits() + (top + y) * canvasline) + (x + left),
        canvasline,
        bottom - top,
        right - left};
    if (picture.HasUndrawnPixels()) {
        CopyDrawnPixelRows(block);
    } else if (transparent) {
        CopyPixelRowsKeyed(block, key);
    } else {
        CopyPixelRows(block);
    }
}

// --- ImageControl -----------------------------------------------------------

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ImageControl::SetPicture(const Picture& picture) {
    pending_ = nullptr;
    picture_ = picture;
    masked_ = QImage();
    masked_key_ = 0;
    if (auto_size_ && !picture_.IsEmpty()) resize(picture_.Width(), picture_.Height());
    update();
}

void ImageControl::LoadFromFile(std::string_view path) {
    SetPicture(Picture::Load(path));
}

void ImageControl::SetPictureWhenShown(std::function<Picture()> load, QSize size) {
    if (isVisible()) {
        SetPicture(load());
        return;
    }
    SetPicture(Picture());
    pending_ = std::move(load);
    pending_size_ = size;
    if (auto_size_ && !size.isEmpty()) resize(size);
}

void ImageControl::LoadPending() const {
    if (!pending_) return;
    // Taken first: a loader that throws leaves no picture pending.
    const std::function<Picture()> load = std::move(pending_);
    pending_ = nullptr;
    picture_ = load();
}

const Picture& ImageControl::picture() const {
    LoadPending();
    return picture_;
}

void ImageControl::Clear() {
    SetPicture(Picture());
}

QImage& ImageControl::Canvas() {
    LoadPending();
    if (picture_.IsEmpty()) {
        QImage blank(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
        blank.fill(Qt::white);
        picture_ = Picture(std::move(blank));
    }
    return picture_.image_;
}

void ImageControl::SetAutoSize(bool on) {
    auto_size_ = on;
    if (!on) return;
    if (pending_ && !pending_size_.isEmpty()) {
        resize(pending_size_);
    } else if (!picture_.IsEmpty()) {
        resize(picture_.Width(), picture_.Height());
    }
}

void ImageControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!pending_) return;
    Guarded([this] { LoadPending(); });
    if (auto_size_ && !picture_.IsEmpty()) resize(picture_.Width(), picture_.Height());
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (pending_) Guarded([this] { LoadPending(); });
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
