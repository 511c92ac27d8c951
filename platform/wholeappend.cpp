#include "platform/wholeappend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/faultinjection.h"
#include "platform/fileaccess.h"
#include "platform/filefinding.h"

namespace platform {

namespace {

// Opened without waiting, and only a regular file: a named pipe in a message
// file's place would otherwise hold up every copy waiting on the lock.
int OpenRegularForWrite(const std::string& p, int flags) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags, 0666);
    if (fd < 0) throw IoError(OpenErrorCode(errno, p), p);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError(IoError::AccessDenied, p,
                      p + " is not a file (a folder, a pipe or a device) and cannot be written");
    }
    return fd;
}

}  // namespace

void AppendWhole(std::string_view path, std::string_view bytes, int64_t keep) {
    const std::string p = ResolveForWrite(path);
    const int fd = OpenRegularForWrite(p, O_CREAT);
    auto fail = [&](int err) {
        ::close(fd);
        ThrowErrno(err, p);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail(errno);
    off_t length = st.st_size;
    if (keep >= 0 && keep < length) {
        if (::ftruncate(fd, keep) != 0) fail(errno);
        length = keep;
    }
    if (::lseek(fd, length, SEEK_SET) < 0) fail(errno);
    int err = WriteAllChecked(fd, bytes.data(), bytes.size());
    if (err == 0) err = FlushChecked(fd);
    if (err != 0) {
        // Cutting needs no free space, so it works on the full disk that
        // failed the write.
        if (::ftruncate(fd, length) == 0) ::fdatasync(fd);
        fail(err);
    }
    if (::close(fd) != 0) ThrowErrno(errno, p);
}

void CutFile(std::string_view path, int64_t length) {
    const std::string p = ResolveForWrite(path);
    struct stat st {};
    if (!StatPath(p, st)) return;
    if (st.st_size <= length) return;
    const int fd = OpenRegularForWrite(p, 0);
    if (::ftruncate(fd, length) != 0 || ::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ThrowErrno(err, p);
    }
    ::close(fd);
}

}  // namespace platform
