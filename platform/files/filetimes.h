// When files were last written.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

namespace platform {

// --- Time stamps ------------------------------------------------------------
// Last-write time in local time packed as an MS-DOS date and time (2-second
// resolution), or -1 when the file does not exist.
int32_t FileAge(std::string_view path);
int32_t PackDosDateTime(int year, int month, int day, int hour, int minute, int second);
// A finer stamp that notices every write: modification time in nanoseconds,
// size and inode. exists is false for a missing file.
struct ChangeStamp {
    bool exists = false;
    int64_t mtime_ns = 0;
    int64_t size = 0;
    uint64_t inode = 0;
    bool operator==(const ChangeStamp&) const = default;
};
ChangeStamp FileChangeStamp(std::string_view path);
// The stamp of a file already looked at.
ChangeStamp StampOf(const struct stat& st);

}  // namespace platform
