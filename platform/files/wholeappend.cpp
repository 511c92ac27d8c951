#include "platform/files/wholeappend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/core/errors.h"
#include "platform/files/faultinjection.h"
#include "platform/files/fileaccess.h"
#include "platform/files/filefinding.h"
#include "platform/files/sharedwrite.h"

namespace platform {

void AppendWhole(std::string_view path, std::string_view bytes, int64_t keep,
                 std::string_view folder) {
    const std::string p = ResolveForWrite(path);
    // Never a link, a pipe or a folder; made with the folder's write bits.
    const int fd = OpenSharedFound(p, SharedOpen::ReadWrite, folder);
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

void CutFile(std::string_view path, int64_t length, std::string_view folder) {
    const std::string p = ResolveForWrite(path);
    struct stat st {};
    if (!StatPath(p, st)) return;
    if (st.st_size <= length) return;
    const int fd = OpenSharedFound(p, SharedOpen::ReadWrite, folder);
    // The file opened is the one measured: one swapped in meanwhile is never
    // made longer.
    if (::fstat(fd, &st) != 0 || st.st_size <= length) {
        ::close(fd);
        return;
    }
    if (::ftruncate(fd, length) != 0 || ::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ThrowErrno(err, p);
    }
    ::close(fd);
}

}  // namespace platform
