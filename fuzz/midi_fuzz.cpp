// Feeds bytes to the MIDI file reader, as a music file dropped into a shared
// game folder would: it must refuse or read them, never crash, overflow or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/sound/midifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const int64_t length = platform::MidiLengthUs(bytes);
    // A length is a time within the player's int of milliseconds.
    if (length < -1 || length / 1000 > INT32_MAX) std::abort();
    return 0;
}
