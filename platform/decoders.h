// The decoders of the files that anyone may write into a shared game folder
// (pictures and music), on bytes alone, without a file or a window: the fuzz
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
// The length of a standard MIDI file in microseconds; -1 when the bytes are
// not one.
int64_t MidiLengthUs(const std::vector<uint8_t>& bytes);

}  // namespace platform::decoders
