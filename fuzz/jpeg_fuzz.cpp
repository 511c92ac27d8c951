// Feeds bytes to the JPEG decoder, as a picture dropped into a shared game
// folder would: it must refuse or decode them, never crash, take memory
// without bound or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/pictures/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const QImage image = platform::decoders::DecodeJpeg(data, size, error);
    // A refusal says why; a picture is whole.
    if (image.isNull() == error.empty()) std::abort();
    if (!image.isNull() && image.format() != QImage::Format_RGB32) std::abort();
    return 0;
}
