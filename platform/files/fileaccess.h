// Opening files, shared by the file routines of the platform layer (not for
// the programs): errors in the classic codes and the one way files are opened
// for reading.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

int64_t NanosOf(const timespec& ts);
int64_t NowNanos();
bool StatPath(const std::string& path, struct stat& st);
bool IsFolderExact(const std::string& path);
// The classic code of a failed open: a missing folder is "Path not found".
int OpenErrorCode(int err, const std::string& path);
[[noreturn]] void ThrowErrno(int err, const std::string& path);
// The path to open for reading: the existing match, else the path as given so
// the open reports the right error.
std::string ForReading(std::string_view path);
// Opens path for reading; throws IoError when it cannot be opened or is not a
// regular file (a folder, a named pipe, a device).
int OpenForReading(const std::string& path);
// As OpenForReading(ForReading(path)), with the name as given opened first:
// only a name that is not there is looked for in another letter case, so a
// file that is there costs no look before its open. opened gets the name
// opened. The flag that keeps the open from blocking is left on: it has no
// effect on a regular file's reads, and two calls to the system are saved; a
// read that still answers EAGAIN calls ClearNonBlocking and reads on.
int OpenForReadingFound(std::string_view path, std::string& opened);
// True when the descriptor was non-blocking and is no longer.
bool ClearNonBlocking(int fd);
// After a read of fd answered -1: returns when reading may go on (the read
// was interrupted, or a file system honoured the no-wait flag after all and
// the flag is now cleared); otherwise closes fd and throws IoError for path.
void ReadOnOrThrow(int fd, const std::string& path);
// The whole of the regular file at exactly path (no other letter case is
// looked for), at most max_bytes; throws IoError as OpenForReading does, and
// when the file is larger. For files read often and whole (pictures): it
// takes as few calls to the system as it can.
std::vector<unsigned char> ReadExactFile(const std::string& path, size_t max_bytes);
// Writes everything or returns the errno of the failure (0 on success).
int WriteAll(int fd, const void* data, size_t size);
// The real path of path, links and dots resolved; nothing when it cannot be
// examined (errno tells why).
std::optional<std::string> RealPath(const std::string& path);

}  // namespace platform
