// Feeds bytes to the bitmap completeness check that runs before Qt reads a
// bitmap from a shared game folder: it must answer without reading outside
// the bytes or overflowing.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "platform/pictures/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the given bytes, so a read past them is caught.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)platform::decoders::BitmapPixelsComplete(bytes);
    return 0;
}
