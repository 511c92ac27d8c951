#include "platform/blockio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/errors.h"
#include "platform/faultinjection.h"
#include "platform/fileaccess.h"
#include "platform/filefinding.h"
#include "platform/filenames.h"
#include "platform/sharedwrite.h"
#include "platform/text.h"

namespace platform {

namespace {

std::string UniqueSuffix() {
    static std::atomic<uint32_t> counter{0};
    uint64_t mix = static_cast<uint64_t>(NowNanos()) ^ (static_cast<uint64_t>(::getpid()) << 20) ^
                   (static_cast<uint64_t>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    char text[17];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(mix ^ (mix >> 32)));
    return text;
}

}  // namespace

size_t ReadBlock(std::string_view path, void* buffer, size_t size, ShortRead rule) {
    std::string p = ForReading(path);
    int fd = OpenForReading(p);
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ThrowErrno(err, p);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done < size && rule == ShortRead::Fail) throw IoError(IoError::ReadBeyondEnd, p);
    return done;
}

std::vector<unsigned char> ReadWholeFile(std::string_view path, size_t max_bytes) {
    return ReadExactFile(ForReading(path), max_bytes);
}

void WriteBlock(std::string_view path, const void* data, size_t size) {
    const std::string p = ResolveForWrite(path);
    const int fd = OpenSharedFile(p, SharedOpen::Truncate);
    if (int err = WriteAllChecked(fd, data, size)) {
        ::close(fd);
        ThrowErrno(err, p);
    }
    if (::close(fd) != 0) ThrowErrno(errno, p);
}

namespace {

constexpr const char* kTempSuffix = ".tmp";

// True for "<file>.<1 to 16 hex digits>.tmp", letters in any case.
bool IsReplaceTemp(const std::string& entry, const std::string& file) {
    const std::string name = UpperCase(entry);
    const std::string prefix = UpperCase(file) + ".";
    const std::string suffix = UpperCase(kTempSuffix);
    if (name.size() <= prefix.size() + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    const std::string middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (middle.size() > 16) return false;
    return middle.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// A replace under way writes its temporary file within moments; one this old
// was left by a program that stopped in the middle.
constexpr int64_t kLeftoverAgeNanos = 60LL * 1000000000LL;

// Sweeps each folder and name once a run: leftovers are rare and the folder
// scan costs time on every save otherwise.
void SweepOnce(const std::string& folder, const std::string& file) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard guard(mutex);
        if (!swept.insert(folder + '\0' + UpperCase(file)).second) return;
    }
    SweepReplaceLeftovers(folder, file);
}

}  // namespace

void SweepReplaceLeftovers(std::string_view folder, std::string_view file) {
    const std::string dir = folder.empty() ? std::string(".") : ToNativeSeparators(folder);
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return;
    const int dfd = ::dirfd(listing);
    const int64_t cutoff = NowNanos() - kLeftoverAgeNanos;
    const std::string wanted(file);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsReplaceTemp(name, wanted)) continue;
        struct stat st {};
        // lstat: a link is never followed, so nothing outside is touched.
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || NanosOf(st.st_mtim) > cutoff) continue;
        ::unlinkat(dfd, name.c_str(), 0);
    }
    ::closedir(listing);
}

void ReplaceFile(std::string_view path, const void* data, size_t size, bool flush_to_disk,
                 std::string_view folder) {
    std::string target = ResolveForWrite(path);
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // In a shared folder a link is never followed: it could lead anywhere.
        if (!folder.empty()) {
            throw IoError(IoError::AccessDenied, target,
                          target + " is a link; nothing was written to it");
        }
        // Elsewhere the file it names is replaced and the link stays.
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const size_t slash = target.rfind('/');
    const std::string folder_prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);

    struct stat old {};
    const bool had_old = StatPath(target, old);
    if (had_old && !S_ISREG(old.st_mode)) {
        throw IoError(IoError::AccessDenied, target,
                      target +
                          " is not a plain file (a folder, a pipe or a device); nothing was "
                          "written to it");
    }
    SweepOnce(folder_prefix, name);

    // The new content goes to a file of its own in the same folder, so the
    // rename below is one step on one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folder_prefix + name + "." + UniqueSuffix() + kTempSuffix;
        try {
            fd = OpenSharedFile(temp, SharedOpen::New, folder);
        } catch (const IoError& error) {
            if (error.code() == IoError::CodeFromErrno(EEXIST) && attempt < 100) continue;
            // The failure is told for the file being saved, not its copy.
            std::string text = error.what();
            if (const size_t at = text.find(temp); at != std::string::npos) {
                text.replace(at, temp.size(), target);
            }
            throw IoError(error.code(), target, text);
        }
    }
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        ThrowErrno(err, target);
    };
    if (had_old) ::fchmod(fd, old.st_mode & 07777);
    if (int err = WriteAllChecked(fd, data, size)) fail(err);
    if (int err = flush_to_disk ? FlushChecked(fd) : 0) fail(err);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(errno);

    FaultPoint("rename");
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw IoError(IoError::CodeFromErrno(err), target,
                      "Cannot save " + target +
                          ": the folder refused to let the new file replace the old one (" +
                          std::strerror(err) + "); the old file is unchanged");
    }
    if (flush_to_disk) {
        // The rename itself lasts only once the folder is on disk too.
        int dir = ::open(folder_prefix.empty() ? "." : folder_prefix.c_str(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

}  // namespace platform
