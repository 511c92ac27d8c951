#include "platform/files/blockio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/faultinjection.h"
#include "platform/files/fileaccess.h"
#include "platform/files/filefinding.h"
#include "platform/files/filenames.h"
#include "platform/files/memorypages.h"
#include "platform/files/sharedwrite.h"
#include "platform/files/sparingread.h"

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

size_t ReadBlock(std::string_view path, void* buffer, size_t size, ShortRead rule,
                 std::string_view folder, ChangeStamp* stamp) {
    std::string p;
    int fd = -1;
    if (folder.empty()) {
        fd = OpenForReadingFound(path, p);
    } else {
        p = ForReading(path);
        fd = OpenSharedFound(p, SharedOpen::Read, folder);
    }
    if (stamp) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            ::close(fd);
            ThrowErrno(err, p);
        }
        *stamp = StampOf(st);
    }
    char* const out = static_cast<char*>(buffer);
    const size_t page = PageBytes();
    const uintptr_t start = reinterpret_cast<uintptr_t>(out);
    // The whole pages of the buffer, from first to last.
    const uintptr_t first = (start + page - 1) / page * page;
    const uintptr_t last = (start + size) / page * page;
    const size_t pages = last > first ? (last - first) / page : 0;
    const size_t done = pages < kSparePagesFrom
                            ? ReadFull(fd, p, out, size)
                            : ReadSparing(fd, p, out, size, out + (first - start), pages);
    ::close(fd);
    if (done < size && rule == ShortRead::Fail) throw IoError(IoError::ReadBeyondEnd, p);
    return done;
}

std::vector<unsigned char> ReadWholeFile(std::string_view path, size_t max_bytes) {
    return ReadExactFile(ForReading(path), max_bytes);
}

void WriteBlock(std::string_view path, const void* data, size_t size) {
    const std::string p = ResolveForWrite(path);
    const int fd = OpenSharedFound(p, SharedOpen::Truncate);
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

// Removes the leftovers of file in the folder held by dir.
void SweepHeld(int dir, const std::string& file) {
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* listing = ::fdopendir(listed);
    if (!listing) {
        ::close(listed);
        return;
    }
    const int dfd = ::dirfd(listing);
    const int64_t cutoff = NowNanos() - kLeftoverAgeNanos;
    const std::string& wanted = file;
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

// Sweeps each folder and name once a run: leftovers are rare and the folder
// scan costs time on every save otherwise.
void SweepOnce(int dir, const std::string& folder, const std::string& file) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard guard(mutex);
        if (!swept.insert(folder + '\0' + UpperCase(file)).second) return;
    }
    SweepHeld(dir, file);
}

}  // namespace

void SweepReplaceLeftovers(std::string_view folder, std::string_view file) {
    const std::string dir = folder.empty() ? std::string(".") : ToNativeSeparators(folder);
    const int held = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held < 0) return;
    SweepHeld(held, std::string(file));
    ::close(held);
}

void ReplaceFile(std::string_view path, const void* data, size_t size, bool flush_to_disk,
                 std::string_view folder) {
    std::string target = ResolveForWrite(path);
    if (folder.empty()) {
        // Outside a shared folder the file a link names is replaced and the
        // link stays.
        struct stat link {};
        if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            if (auto real = RealPath(target)) target = *real;
        }
    }
    // Every step below happens in this folder, whatever is renamed meanwhile.
    const SharedPlace place(target, folder);
    const int dir = place.folder();
    const std::string& name = place.name();

    // The old file as it stands: a link is never followed, and its mode is
    // the mode of what was opened.
    struct stat old {};
    bool had_old = false;
    if (const int old_fd = ::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        old_fd >= 0) {
        had_old = ::fstat(old_fd, &old) == 0;
        ::close(old_fd);
        if (had_old && S_ISLNK(old.st_mode)) {
            throw IoError(IoError::AccessDenied, target,
                          target + " is a link; nothing was written to it");
        }
        if (had_old && !S_ISREG(old.st_mode)) {
            throw IoError(IoError::AccessDenied, target,
                          target +
                              " is not a plain file (a folder, a pipe or a device); nothing was "
                              "written to it");
        }
    }
    SweepOnce(dir, target.substr(0, target.size() - name.size()), name);

    // The new content goes to a file of its own in the same folder, so the
    // rename below is one step on one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = name + "." + UniqueSuffix() + kTempSuffix;
        try {
            fd = place.Open(SharedOpen::New, temp);
        } catch (const IoError& error) {
            if (error.code() == IoError::CodeFromErrno(EEXIST) && attempt < 100) continue;
            // The failure is told for the file being saved, not its copy.
            std::string text = error.what();
            const std::string shown = ShownPath(temp);
            if (const size_t at = text.find(shown); at != std::string::npos) {
                text.replace(at, shown.size(), ShownPath(name));
            }
            throw IoError(error.code(), target, text);
        }
    }
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlinkat(dir, temp.c_str(), 0);
        ThrowErrno(err, target);
    };
    // Only read and write carry over: an execute, set-id or sticky bit that
    // someone else gave the old file would hand them this account's rights.
    if (had_old) ::fchmod(fd, old.st_mode & 0666);
    if (int err = WriteAllChecked(fd, data, size)) fail(err);
    if (int err = flush_to_disk ? FlushChecked(fd) : 0) fail(err);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(errno);

    FaultPoint("rename");
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
        int err = errno;
        ::unlinkat(dir, temp.c_str(), 0);
        throw IoError(IoError::CodeFromErrno(err), target,
                      "Cannot save " + target +
                          ": the folder refused to let the new file replace the old one (" +
                          std::strerror(err) + "); the old file is unchanged");
    }
    // The rename itself lasts only once the folder is on disk too.
    if (flush_to_disk) ::fsync(dir);
}

}  // namespace platform
