// Pictures: loading by extension, drawing on a canvas with or without
// transparency, and the image control that shows one.
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/events.h"

namespace platform {

// A loaded picture. A bitmap's transparent colour is its bottom-left pixel.
class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image);
    // The top-left part of a larger picture, whose bottom-left pixel (its
    // transparent colour) has the colour corner.
    Picture(QImage image, QRgb corner);
    // A drawing that covers only some of its pixels, as a metafile covers its
    // frame: the pixels of alpha 0 are left out wherever it is drawn,
    // transparent or not, and show what lies under them; the others are
    // opaque. image keeps its alpha (Format_ARGB32_Premultiplied).
    static Picture OfDrawing(QImage image);
    // Loads by extension, case ignored: "bmp" (the common uncompressed 24-bit
    // kind decoded directly, every other through Qt) and "ico" through Qt,
    // "jpg" and "jpeg" through libjpeg, the metafiles "wmf" and "emf" through
    // libwmf and libemf2svg. A missing file throws IoError; an unknown extension or
    // damaged content throws PictureError.
    // With shown valid, only the picture's top-left shown.width() x
    // shown.height() pixels are kept (and, where the decoder can, decoded):
    // all that a canvas of that size ever shows of a picture drawn at its own
    // size from a point inside it. The transparent colour stays the whole
    // picture's.
    static Picture Load(std::string_view path, QSize shown = QSize());
    // Load where a file is there; nothing, rather than IoError, where no
    // file of that name is (whatever the extension).
    static std::optional<Picture> LoadIfThere(std::string_view path, QSize shown = QSize());
    // LoadIfThere for a path just found to name a regular file, in its own
    // letter case: nothing is looked up before the read. Where the read
    // fails, the answer is LoadIfThere's.
    static std::optional<Picture> LoadFound(std::string_view path, QSize shown = QSize());

    bool IsEmpty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }
    QRgb TransparentColor() const;  // bottom-left pixel
    // Whether some pixels are left undrawn (OfDrawing).
    bool HasUndrawnPixels() const { return undrawn_; }
    // The bytes the picture's pixels take.
    qsizetype Bytes() const { return image_.sizeInBytes(); }

private:
    friend class ImageControl;  // its canvas is the picture's own image
    QImage image_;              // Format_RGB32, or with undrawn_ ARGB32 premultiplied
    // Set when image_ is only the top-left part of the picture.
    std::optional<QRgb> corner_;
    bool undrawn_ = false;
};

// Draws picture at its own size with its top-left corner at (x, y); when
// transparent, every pixel of the picture's transparent colour is left out.
// A drawing's undrawn pixels are left out either way.
void DrawPicture(QImage& canvas, int x, int y, const Picture& picture, bool transparent);

// The image control: shows a picture (transparent, centred, stretched or sized
// to it) or, when drawn on through Canvas(), its own bitmap.
class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* parent = nullptr);

    void SetPicture(const Picture& picture);   // replaces the canvas too
    void LoadFromFile(std::string_view path);  // Picture::Load, throws on failure
    // The picture load gives, loaded when the control is first shown or its
    // picture or canvas is first asked for: a window that is never shown holds
    // none of its pictures. size is the picture's, which an auto-sized control
    // takes at once, so the window is laid out as with the picture set.
    void SetPictureWhenShown(std::function<Picture()> load, QSize size);
    // True while a picture set by SetPictureWhenShown waits to be loaded.
    bool PicturePending() const { return static_cast<bool>(pending_); }
    const Picture& picture() const;
    void Clear();

    // The bitmap the control shows and that drawing goes to: the picture's own
    // image once a picture is set, otherwise a white bitmap of the control's
    // size created on first use. Call Changed() (or update()) after drawing.
    QImage& Canvas();
    void Changed() { update(); }

    bool transparent = false;
    bool center = false;
    bool stretch = false;
    void SetAutoSize(bool on);
    bool AutoSize() const { return auto_size_; }

    // A left press. Runs inside Guarded, as the mouse events do.
    Event OnClick;
    // The mouse on the control, at (x, y) of the control; moves are reported
    // whether or not a button is held.
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseMoveEvent OnMouseMove;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void LoadPending() const;

    // Also the canvas, as drawing on the control draws on it; loaded from
    // pending_ on first use, hence mutable.
    mutable Picture picture_;
    mutable std::function<Picture()> pending_;
    QSize pending_size_;
    bool auto_size_ = false;
    // The picture with its transparent colour cut out, kept while unchanged.
    QImage masked_;
    qint64 masked_key_ = 0;
};

}  // namespace platform
