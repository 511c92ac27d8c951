// Files moved in one block: the record files of the game.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/files/filetimes.h"

namespace platform {

// --- Whole-block transfer ---------------------------------------------------
enum class ShortRead {
    Fill,  // a short file fills what it reaches, no error
    Fail,  // a short file fills what it reaches, then IoError ReadBeyondEnd
};
// Reads up to size bytes from the start of the file into buffer. Throws IoError
// when the file cannot be opened or read (the buffer keeps what it held).
// Returns the number of bytes read. Whole pages of the buffer that the file
// leaves zero and that were never written are left as they are, so a table of
// mostly empty records takes memory only for the records it holds. The buffer
// is therefore memory that starts out zero (allocated, or a global without a
// starting value), never a mapped file.
//
// With a folder (a shared folder), the file is opened as OpenSharedFile opens
// it: inside folder only, never through a link, whatever is swapped meanwhile.
// stamp, when given, gets the change stamp of the very file read.
size_t ReadBlock(std::string_view path, void* buffer, size_t size, ShortRead rule,
                 std::string_view folder = {}, ChangeStamp* stamp = nullptr);
// The whole file, for the readers of pictures and music: opened without
// waiting and only when it is a regular file (a named pipe or a device never
// holds the program up), and refused with IoError when it is larger than
// max_bytes, so a huge file planted in a shared folder cannot eat the memory.
std::vector<unsigned char> ReadWholeFile(std::string_view path, size_t max_bytes);
// Creates or cuts the file and writes size bytes (a plain write, not atomic).
// Opened as OpenSharedFile opens it: a link, a pipe or a folder in the file's
// place is refused and nothing is written.
void WriteBlock(std::string_view path, const void* data, size_t size);
// Replaces the file as a whole: writes a temporary file in the same folder,
// optionally flushes it to disk, and renames it over the old one, so a reader
// sees either the old or the new content, never a mixture. An existing file's
// read and write permissions carry over, nothing else (no execute, set-id or
// sticky bit). Every step, the rename included, happens in the one folder held
// open from the start. Throws IoError; when the folder refuses the rename,
// its text says so and the old file is left as it was.
//
// Without a folder, a link in the file's place is followed, so the file it
// names is replaced and the link stays. With a folder (a shared folder), the
// file must lie in it (see OpenSharedFile): a link, a pipe, a folder or a
// name leading out is refused with IoError naming it and nothing is written.
// A new file gets the folder's write permissions, as OpenSharedFile gives them.
//
// Leftover temporary files of this name that a killed program left in the
// folder are removed once a run (see SweepReplaceLeftovers).
void ReplaceFile(std::string_view path, const void* data, size_t size, bool flush_to_disk,
                 std::string_view folder = {});
// Removes, in folder, the temporary files that ReplaceFile makes for file
// ("<file>.<hex>.tmp", any letter case) and that are older than a minute:
// those of a program killed in the middle of a replace. A younger one may
// still be written; links and anything but a regular file are left alone.
void SweepReplaceLeftovers(std::string_view folder, std::string_view file);

}  // namespace platform
