#include "platform/files/sharedwrite.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/core/errors.h"
#include "platform/files/fileaccess.h"
#include "platform/files/filefinding.h"
#include "platform/files/filenames.h"

namespace platform {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& what, bool reading = false) {
    throw IoError(
        IoError::AccessDenied, path,
        path + " " + what + (reading ? "; it was not read" : "; nothing was written to it"));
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
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// 1: the kernel's confined look-up answers; 0: it is missing (an old kernel,
// or a sandbox that forbids it); -1: not tried yet.
std::atomic<int> g_kernel_confinement{-1};

// The folders below root along relative, each opened from the one before and
// taken as it stands: a link is never followed and ".." never climbs, so the
// walk cannot leave root whatever is renamed meanwhile. -1 with errno set on
// failure (ELOOP for a link).
int WalkBelow(int root, const std::string& relative) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    Descriptor current(::openat(root, ".", kFlags));
    size_t at = 0;
    while (current.get() >= 0 && at < relative.size()) {
        size_t end = relative.find('/', at);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        Descriptor next(::openat(current.get(), part.c_str(), kFlags));
        if (next.get() < 0) {
            const int err = errno;
            struct stat st {};
            // A link may answer "not a folder" rather than "a link".
            const bool link =
                ::fstatat(current.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode);
            errno = link ? ELOOP : err;
            return -1;
        }
        current.reset(next.release());
    }
    return current.release();
}

// The folder relative below root, as OpenBelow opens it: through the kernel
// where it can confine the look-up itself, else by the walk.
int OpenBelow(int root, const std::string& relative) {
    if (g_kernel_confinement.load() != 0) {
        open_how how{};
        how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const char* name = relative.empty() ? "." : relative.c_str();
        for (int attempt = 0; attempt < 10; ++attempt) {
            const long fd = ::syscall(SYS_openat2, root, name, &how, sizeof how);
            if (fd >= 0) {
                g_kernel_confinement.store(1);
                return static_cast<int>(fd);
            }
            // A rename elsewhere in the folder during the look-up: look again.
            if (errno == EAGAIN || errno == EINTR) continue;
            if (errno != ENOSYS && errno != EPERM) return -1;
            break;
        }
        if (errno == ENOSYS) g_kernel_confinement.store(0);
    }
    return WalkBelow(root, relative);
}

// relative without "." parts; nothing when a ".." part would climb.
std::optional<std::string> Relative(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('/', at);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

// Where dir lies below root: by their text when it begins with root's, else
// by where both really lead. Nothing when it is not below root.
std::optional<std::string> RelativeFolder(const std::string& root, const std::string& dir) {
    if (auto part = PartBelow(root, dir)) return Relative(*part);
    // Spelled another way (a link on the way to either): where they lead
    // decides which folders lie between. The open below still takes each of
    // them as it stands then.
    if (auto part = RealPartBelow(root, dir)) return Relative(*part);
    return std::nullopt;
}

}  // namespace

unsigned SharedFileBits(unsigned folder_mode) {
    unsigned bits = 0;
    if (folder_mode & S_IWGRP) bits |= S_IRGRP | S_IWGRP;
    if (folder_mode & S_IWOTH) bits |= S_IROTH | S_IWOTH;
    return bits;
}

void UseKernelConfinement(bool use) {
    g_kernel_confinement.store(use ? -1 : 0);
}

SharedPlace::SharedPlace(const std::string& path, std::string_view folder) : path_(path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty() || name_ == "." || name_ == "..") Refuse(path, kNotAFile);

    if (folder.empty()) {
        // The file's own folder, as named: only the last part is taken as it
        // stands.
        dir_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir_ < 0) throw IoError(OpenErrorCode(errno, path), path);
        return;
    }
    const std::string root = ToNativeSeparators(folder);
    const std::optional<std::string> relative = RelativeFolder(root, dir);
    if (!relative) Refuse(path, "leads outside the folder " + std::string(folder));
    const Descriptor held(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (held.get() < 0) throw IoError(OpenErrorCode(errno, path), path);
    dir_ = OpenBelow(held.get(), *relative);
    if (dir_ < 0) {
        const int err = errno;
        if (err == ELOOP || err == EXDEV) {
            Refuse(path, "leads through a link or outside the folder " + std::string(folder));
        }
        if (err == ENOENT || err == ENOTDIR) throw IoError(IoError::PathNotFound, path);
        throw IoError(OpenErrorCode(err, path), path);
    }
}

SharedPlace::~SharedPlace() {
    if (dir_ >= 0) ::close(dir_);
}

unsigned SharedPlace::FolderMode() const {
    struct stat st {};
    return ::fstat(dir_, &st) == 0 ? st.st_mode : 0;
}

int SharedPlace::Open(SharedOpen how, std::string_view other) const {
    const std::string name = other.empty() ? name_ : std::string(other);
    const std::string shown =
        other.empty() ? path_ : path_.substr(0, path_.size() - name_.size()) + std::string(other);
    const bool reading = how == SharedOpen::Read;
    int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    switch (how) {
        case SharedOpen::Read: flags |= O_RDONLY; break;
        case SharedOpen::Append: flags |= O_WRONLY | O_APPEND; break;
        case SharedOpen::ReadWrite: flags |= O_RDWR; break;
        case SharedOpen::Truncate: flags |= O_WRONLY; break;
        case SharedOpen::New: flags |= O_WRONLY; break;
    }
    int fd = -1;
    bool made = false;
    for (int attempt = 0; fd < 0 && attempt < 10; ++attempt) {
        if (how != SharedOpen::New) {
            fd = ::openat(dir_, name.c_str(), flags);
            if (fd >= 0 || errno != ENOENT || reading) break;
        }
        // O_EXCL never follows a link, so a dangling link makes nothing.
        fd = ::openat(dir_, name.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            made = true;
            break;
        }
        if (errno != EEXIST || how == SharedOpen::New) break;
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) Refuse(shown, "is a link", reading);
        // A pipe without a reader, a socket, a device without its driver, or
        // a folder.
        if (err == ENXIO || err == EISDIR || err == EOPNOTSUPP || err == ENODEV) {
            Refuse(shown, kNotAFile, reading);
        }
        throw IoError(OpenErrorCode(err, shown), shown);
    }
    Descriptor file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) ThrowErrno(errno, shown);
    if (!S_ISREG(st.st_mode)) Refuse(shown, kNotAFile, reading);
    if (made) {
        // The umask must not take away what the folder grants; nothing but
        // read and write is ever granted.
        ::fchmod(fd, (st.st_mode & 0666) | S_IRUSR | S_IWUSR | SharedFileBits(FolderMode()));
    }
    if (how == SharedOpen::Truncate && ::ftruncate(fd, 0) != 0) ThrowErrno(errno, shown);
    ClearNonBlocking(fd);
    return file.release();
}

int OpenSharedFile(std::string_view path, SharedOpen how, std::string_view folder) {
    // A new file's name was just made up in a folder already found: looking
    // for it in other letter cases would only miss, and a miss reads every
    // recently changed folder on the way again (the one it goes into always).
    const std::string target = how == SharedOpen::New    ? ToNativeSeparators(path)
                               : how == SharedOpen::Read ? ForReading(path)
                                                         : ResolveForWrite(path);
    return OpenSharedFound(target, how, folder);
}

int OpenSharedFound(const std::string& found, SharedOpen how, std::string_view folder) {
    const SharedPlace place(found, folder);
    return place.Open(how);
}

bool RemoveSharedFile(std::string_view path, std::string_view folder) {
    try {
        const SharedPlace place(ForReading(path), folder);
        return ::unlinkat(place.folder(), place.name().c_str(), 0) == 0 || errno == ENOENT;
    } catch (const IoError&) {
        return false;
    }
}

bool RenameSharedFile(std::string_view from, std::string_view to, std::string_view folder) {
    try {
        const SharedPlace source(ForReading(from), folder);
        const SharedPlace target(ResolveForWrite(to), folder);
        const int a = source.folder();
        const int b = target.folder();
        const char* x = source.name().c_str();
        const char* y = target.name().c_str();
        if (::renameat2(a, x, b, y, RENAME_NOREPLACE) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
        // A file system without that flag (some network ones): a hard link
        // cannot replace either.
        if (::linkat(a, x, b, y, 0) == 0) {
            ::unlinkat(a, x, 0);
            return true;
        }
        if (errno == EEXIST) return false;
        struct stat st {};
        if (::fstatat(b, y, &st, AT_SYMLINK_NOFOLLOW) == 0) return false;
        return ::renameat(a, x, b, y) == 0;
    } catch (const IoError&) {
        return false;
    }
}

}  // namespace platform
