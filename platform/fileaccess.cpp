#include "platform/fileaccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/filefinding.h"
#include "platform/filenames.h"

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

int OpenForReading(const std::string& path) {
    // Opened without blocking: a named pipe or a device in a file's place
    // would otherwise hang the program (and every copy waiting on its lock).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw IoError(OpenErrorCode(errno, path), path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError(IoError::AccessDenied, path,
                      path + " is not a file (a folder, a pipe or a device) and cannot be read");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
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

bool PathWithin(const std::string& root, const std::string& path) {
    if (path == root || root == "/") return true;
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

}  // namespace platform
