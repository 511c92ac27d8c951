/*
 * Turns a file's modification time into a packed local date or a finer stamp for noticing changes.
 * Both look-ups first find the file through ResolveExisting, then read its stat data.
 */
#include "platform/files/filetimes.h"

#include <sys/stat.h>
#include <time.h>

#include "platform/files/fileaccess.h"
#include "platform/files/filefinding.h"

namespace platform {

int32_t PackDosDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The packed form holds the years 1980 to 2107 only.
    if (year < 1980) return PackDosDateTime(1980, 1, 1, 0, 0, 0);
    if (year > 2107) return PackDosDateTime(2107, 12, 31, 23, 59, 58);
    // 2000-01-02 03:04:06 gives date 10274 (20, 1, 2) and time 6275 (3, 4, 3). From 2044 on the
    // top bit is set and the result is negative, so a missing file must be tested as -1, not as
    // below zero.
    uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return static_cast<int32_t>((date << 16) | time);
}

int32_t FileAge(std::string_view path) {
    auto found = ResolveExisting(path);
    struct stat st {};
    if (!found || !StatPath(*found, st)) return -1;
    tm local{};
    time_t t = st.st_mtim.tv_sec;
    if (!localtime_r(&t, &local)) return -1;
    return PackDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
}

ChangeStamp FileChangeStamp(std::string_view path) {
    ChangeStamp stamp;
    auto found = ResolveExisting(path);
    struct stat st {};
    // The untouched stamp has exists false, so two stamps of missing files compare equal.
    if (!found || !StatPath(*found, st)) return stamp;
    return StampOf(st);
}

ChangeStamp StampOf(const struct stat& st) {
    ChangeStamp stamp;
    stamp.exists = true;
    stamp.mtime_ns = NanosOf(st.st_mtim);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}

}  // namespace platform
