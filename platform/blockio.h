// Files moved in one block: the record files of the game.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// --- Whole-block transfer ---------------------------------------------------
enum class ShortRead {
    Fill,  // a short file fills what it reaches, no error
    Fail,  // a short file fills what it reaches, then IoError ReadBeyondEnd
};
// Reads up to size bytes from the start of the file into buffer. Throws IoError
// when the file cannot be opened or read (the buffer keeps what it held).
// Returns the number of bytes read.
size_t ReadBlock(std::string_view path, void* buffer, size_t size, ShortRead rule);
// The whole file, for the readers of pictures and music: opened without
// waiting and only when it is a regular file (a named pipe or a device never
// holds the program up), and refused with IoError when it is larger than
// max_bytes, so a huge file planted in a shared folder cannot eat the memory.
std::vector<unsigned char> ReadWholeFile(std::string_view path, size_t max_bytes);
// Creates or cuts the file and writes size bytes (a plain write, not atomic).
void WriteBlock(std::string_view path, const void* data, size_t size);
// Replaces the file as a whole: writes a temporary file in the same folder,
// optionally flushes it to disk, and renames it over the old one, so a reader
// sees either the old or the new content, never a mixture. An existing file's
// permissions carry over. Throws IoError; when the folder refuses the rename,
// its text says so and the old file is left as it was.
void ReplaceFile(std::string_view path, const void* data, size_t size, bool flush_to_disk);

}  // namespace platform
