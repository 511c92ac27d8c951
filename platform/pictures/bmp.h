// Windows bitmaps, the common uncompressed 24-bit kind decoded here and every
// other through Qt, on bytes alone: the fuzz targets feed the checks
// whatever they like.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform::decoders {

// False when an uncompressed bitmap's pixel rows end before its header says.
bool BitmapPixelsComplete(const QByteArray& bytes);

// Bitmap bytes to a picture of no more than the top-left shown.width() x
// shown.height() pixels (an invalid shown means the whole picture), in the
// format Qt reads it in; *corner gets the colour of the whole picture's
// bottom-left pixel. An uncompressed bitmap has only those rows and columns
// decoded. A null image when the bytes are not a whole bitmap.
QImage DecodeBitmapPart(const QByteArray& bytes, QSize shown, QRgb* corner);

}  // namespace platform::decoders
