// The decoder of the music files that anyone may write into a shared game
// folder, on bytes alone, without a file or a window: the fuzz targets feed it
// whatever they like. (Pictures: platform/jpeg.h and platform/bmp.h.)
#pragma once

#include <cstdint>
#include <vector>

namespace platform::decoders {

// The length of a standard MIDI file in microseconds; -1 when the bytes are
// not one.
int64_t MidiLengthUs(const std::vector<uint8_t>& bytes);

}  // namespace platform::decoders
