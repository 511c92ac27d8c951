// Standard MIDI files read into timed channel events: the player plays them,
// and the fuzz target feeds the reader whatever bytes it likes, since anyone
// may put a tune into a shared game folder.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One channel message, at its time from the start of the track.
struct MidiEvent {
    int64_t us;
    uint8_t status, data1, data2;
};

struct MidiSong {
    std::vector<MidiEvent> events;  // in time order
    int64_t length_us = 0;          // time of the last track end
};

// Parses a standard MIDI file (format 0, 1 or 2) into timed channel events;
// false when the bytes are not a MIDI file. Times past the longest a whole
// number of milliseconds in an int can hold stop there.
bool ParseMidi(const std::vector<uint8_t>& bytes, MidiSong& song);

// The length of a standard MIDI file in microseconds; -1 when the bytes are
// not one.
int64_t MidiLengthUs(const std::vector<uint8_t>& bytes);

}  // namespace platform
