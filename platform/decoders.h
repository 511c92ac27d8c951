// The decoders of the files that anyone may write into a shared game folder
// (pictures), on bytes alone, without a file or a window: the fuzz
// targets feed them whatever they like.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::decoders {

// JPEG bytes to an RGB32 picture; a null image, with error set, when the data
// is damaged, cut short or claims a picture too large to hold.
QImage DecodeJpeg(const unsigned char* data, size_t size, std::string& error);
// False when an uncompressed bitmap's pixel rows end before its header says.
bool BitmapPixelsComplete(const QByteArray& bytes);

}  // namespace platform::decoders
