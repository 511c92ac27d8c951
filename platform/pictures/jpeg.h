// JPEG pictures through libjpeg, on bytes alone, without a file or a window:
// the fuzz targets feed the decoder whatever they like.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <string>

namespace platform::decoders {

// JPEG bytes to an RGB32 picture; a null image, with error set, when the data
// is damaged, cut short or claims a picture too large to hold.
QImage DecodeJpeg(const unsigned char* data, size_t size, std::string& error);

// The same, decoding no more than the top-left shown.width() x shown.height()
// pixels (an invalid shown means the whole picture); *corner gets the colour
// of the whole picture's bottom-left pixel, which the part may not hold.
QImage DecodeJpegPart(const unsigned char* data, size_t size, QSize shown, QRgb* corner,
                      std::string& error);

}  // namespace platform::decoders
