#include "platform/files/fileaccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/files/filefinding.h"
#include "platform/files/filenames.h"

namespace platform {

int64_t NanosOf(const timespec& ts) {
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int64_t NowNanos() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return NanosOf(ts);
}

bool StatPath(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolderExact(const std::string& path) {
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

// The classic code of a failed open: a missing folder is "Path not found".
int OpenErrorCode(int err, const std::string& path) {
    if (err == ENOENT) {
        std::string folder = FolderPart(path);
        if (!folder.empty() && !IsFolderExact(folder)) return IoError::PathNotFound;
    }
    return IoError::CodeFromErrno(err);
}

[[noreturn]] void ThrowErrno(int err, const std::string& path) {
    throw IoError(IoError::CodeFromErrno(err), path);
}

// The path to open for reading: the existing match, else the path as given so
// the open reports the right error.
std::string ForReading(std::string_view path) {
    if (auto found = ResolveExisting(path)) return *found;
    return ToNativeSeparators(path);
}

namespace {

// Opened without blocking: a named pipe or a device in a file's place would
// otherwise hang the program (and every copy waiting on its lock). st is
// what the open file is.
// -1, with errno set, when the open fails.
int OpenRegularFileOrFail(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError(IoError::AccessDenied, path,
                      path + " is not a file (a folder, a pipe or a device) and cannot be read");
    }
    return fd;
}

int OpenRegularFile(const std::string& path, struct stat& st) {
    const int fd = OpenRegularFileOrFail(path, st);
    if (fd < 0) throw IoError(OpenErrorCode(errno, path), path);
    return fd;
}

}  // namespace

int OpenForReadingFound(std::string_view path, std::string& opened) {
    opened = ToNativeSeparators(path);
    struct stat st {};
    const int fd = OpenRegularFileOrFail(opened, st);
    if (fd >= 0) return fd;
    // Only a missing name may be there in another letter case; any other
    // failure is the file's own.
    if (errno != ENOENT && errno != ENOTDIR) throw IoError(OpenErrorCode(errno, opened), opened);
    opened = ForReading(path);
    return OpenRegularFile(opened, st);
}

int OpenForReading(const std::string& path) {
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    ClearNonBlocking(fd);
    return fd;
}

bool ClearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0 &&
           ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

void ReadOnOrThrow(int fd, const std::string& path) {
    if (errno == EINTR) return;
    // A file system that honours the flag after all is read waiting.
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && ClearNonBlocking(fd)) return;
    const int err = errno;
    ::close(fd);
    ThrowErrno(err, path);
}

std::vector<unsigned char> ReadExactFile(const std::string& path, size_t max_bytes) {
    // The flag that keeps the open from blocking is left on, as it has no
    // effect on a regular file's reads.
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes) {
        ::close(fd);
        throw IoError(IoError::ReadBeyondEnd, path,
                      path + " is too large to be read (" + std::to_string(st.st_size) + " bytes)");
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // One byte more than the file holds is asked for: a read that stops short
    // of it has met the end, and no second read is needed to tell. A file
    // that grows meanwhile is read on, never past the bound.
    std::vector<unsigned char> bytes(std::min(max_bytes, size + 1));
    size_t done = 0;
    while (true) {
        if (done == bytes.size()) {
            if (bytes.size() >= max_bytes) break;
            bytes.resize(std::min(max_bytes, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ReadOnOrThrow(fd, path);
            continue;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        if (done >= size && done < bytes.size()) break;
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

// Writes everything or returns the errno of the failure (0 on success).
int WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

std::optional<std::string> RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string result(real);
    std::free(real);
    return result;
}

}  // namespace platform
