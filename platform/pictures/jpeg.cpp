#include "platform/pictures/jpeg.h"

#include <QImageReader>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h needs <cstdio> before it, and jerror.h needs jpeglib.h.
#include <jpeglib.h>
// (kept in this order)
#include <jerror.h>

namespace platform::decoders {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return:
// it jumps back to the decoder so a damaged file becomes an error instead of
// ending the process.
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

// Columns decoded past the part kept: the colour samples are smoothed with
// their right-hand neighbours, so the last kept columns come out as in the
// whole picture only when a little more is decoded. Two of the widest
// blocks libjpeg cuts at.
constexpr int kCropMargin = 64;

QRgb PixelOf(const JSAMPLE* p, bool cmyk) {
    if (cmyk) {
        // Adobe writes CMYK inverted: the stored value is 255 - ink.
        const int k = p[3];
        return qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
    }
    return qRgb(p[0], p[1], p[2]);
}

// Decodes the top-left part into *out (Format_RGB32) and the bottom-left
// pixel into *corner. Returns false with err->message set when the data is not
// a whole, valid JPEG picture. Only plain data lives in this frame, so the
// long jump of an error skips no destructor.
bool DecodeInto(const unsigned char* data, size_t size, QSize shown, QImage* out, QRgb* corner,
                JpegErrorManager* err, std::vector<JSAMPLE>* row) {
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
    const uint64_t limit = JpegAllocationLimit();
    if (pixels * 4 > limit) {
        std::snprintf(err->message, sizeof err->message, "Picture too large (%u x %u)",
                      static_cast<unsigned>(cinfo.image_width),
                      static_cast<unsigned>(cinfo.image_height));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A progressive picture is held whole as coefficients before any row
    // comes out, however little of it is kept: libjpeg refuses past the same
    // limit rather than taking what it likes.
    cinfo.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(limit, LONG_MAX));
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int fullwidth = static_cast<int>(cinfo.output_width);
    const int fullheight = static_cast<int>(cinfo.output_height);
    int width = fullwidth;
    int height = fullheight;
    if (shown.width() > 0 && shown.height() > 0) {
        width = std::min(width, shown.width());
        height = std::min(height, shown.height());
    }
    if (width + kCropMargin < fullwidth) {
        JDIMENSION xoffset = 0;
        JDIMENSION cropwidth = static_cast<JDIMENSION>(width + kCropMargin);
        jpeg_crop_scanline(&cinfo, &xoffset, &cropwidth);
    }
    const int components = cinfo.output_components;
    *out = QImage(width, height, QImage::Format_RGB32);
    if (out->isNull()) {
        std::snprintf(err->message, sizeof err->message, "Picture too large (%d x %d)", width,
                      height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    row->resize(static_cast<size_t>(cinfo.output_width) * static_cast<size_t>(components));
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row->data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (err->damaged) break;  // the rest would be filler
        const JSAMPLE* p = row->data();
        if (y < height) {
            auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
            for (int x = 0; x < width; ++x, p += components) line[x] = PixelOf(p, cmyk);
        }
        if (y == fullheight - 1) *corner = PixelOf(row->data(), cmyk);
    }
    if (err->damaged) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

QImage DecodeJpegPart(const unsigned char* data, size_t size, QSize shown, QRgb* corner,
                      std::string& error) {
    QImage image;
    JpegErrorManager err;
    std::vector<JSAMPLE> row;
    QRgb bottomleft = 0;
    if (!DecodeInto(data, size, shown, &image, &bottomleft, &err, &row)) {
        error = "JPEG error #" + std::to_string(err.pub.msg_code) + " (" + err.message + ")";
        return QImage();
    }
    if (corner) *corner = bottomleft;
    return image;
}

QImage DecodeJpeg(const unsigned char* data, size_t size, std::string& error) {
    return DecodeJpegPart(data, size, QSize(), nullptr, error);
}

}  // namespace platform::decoders
