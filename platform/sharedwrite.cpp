#include "platform/sharedwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/errors.h"
#include "platform/fileaccess.h"
#include "platform/filefinding.h"
#include "platform/filenames.h"

namespace platform {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    throw IoError(IoError::AccessDenied, path, path + " " + what + "; nothing was written to it");
}

constexpr const char* kNotAFile = "is not a plain file (a folder, a pipe or a device)";

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace

unsigned SharedFileBits(unsigned folder_mode) {
    unsigned bits = 0;
    if (folder_mode & S_IWGRP) bits |= S_IRGRP | S_IWGRP;
    if (folder_mode & S_IWOTH) bits |= S_IROTH | S_IWOTH;
    return bits;
}

int OpenSharedFile(std::string_view path, SharedOpen how, std::string_view folder) {
    // A new file's name was just made up in a folder already found: looking
    // for it in other letter cases would only miss, and a miss reads every
    // recently changed folder on the way again (the one it goes into always).
    const std::string target =
        how == SharedOpen::New ? ToNativeSeparators(path) : ResolveForWrite(path);
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") Refuse(target, kNotAFile);

    // The folder is checked where its links lead and then held open, so the
    // file is made in the very folder that was checked.
    const auto real_dir = RealPath(dir);
    if (!real_dir) throw IoError(OpenErrorCode(ENOENT, target), target);
    if (!folder.empty()) {
        const auto root = RealPath(ToNativeSeparators(folder));
        if (!root || !PathWithin(*root, *real_dir)) {
            Refuse(target, "leads outside the folder " + std::string(folder));
        }
    }
    const Descriptor dfd(::open(real_dir->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dfd.get() < 0) ThrowErrno(errno, target);
    struct stat dir_st {};
    if (::fstat(dfd.get(), &dir_st) != 0) ThrowErrno(errno, target);

    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    switch (how) {
        case SharedOpen::Append: flags |= O_WRONLY | O_APPEND; break;
        case SharedOpen::ReadWrite: flags |= O_RDWR; break;
        case SharedOpen::Truncate: flags |= O_WRONLY; break;
        case SharedOpen::New: flags |= O_WRONLY; break;
    }
    int fd = -1;
    bool made = false;
    for (int attempt = 0; fd < 0 && attempt < 10; ++attempt) {
        if (how != SharedOpen::New) {
            fd = ::openat(dfd.get(), name.c_str(), flags);
            if (fd >= 0 || errno != ENOENT) break;
        }
        // O_EXCL never follows a link, so a dangling link makes nothing.
        fd = ::openat(dfd.get(), name.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            made = true;
            break;
        }
        if (errno != EEXIST || how == SharedOpen::New) break;
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) Refuse(target, "is a link");
        // A pipe without a reader, a socket, a device without its driver, or
        // a folder.
        if (err == ENXIO || err == EISDIR || err == EOPNOTSUPP || err == ENODEV) {
            Refuse(target, kNotAFile);
        }
        throw IoError(OpenErrorCode(err, target), target);
    }
    Descriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowErrno(errno, target);
    if (!S_ISREG(st.st_mode)) Refuse(target, kNotAFile);
    if (made) {
        // The umask must not take away what the folder grants.
        ::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR | SharedFileBits(dir_st.st_mode));
    }
    if (how == SharedOpen::Truncate && ::ftruncate(fd, 0) != 0) ThrowErrno(errno, target);
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return file.release();
}

}  // namespace platform
