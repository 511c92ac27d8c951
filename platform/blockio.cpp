#include "platform/blockio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/faultinjection.h"
#include "platform/fileaccess.h"
#include "platform/filefinding.h"
#include "platform/filenames.h"
#include "platform/memorypages.h"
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

namespace {

// Whether a page holds only zeros. Every byte of the file's empty pages is
// looked at, so this runs at the widest vectors the processor has, a kilobyte
// at a time (a page is a whole number of kilobytes).
__attribute__((target_clones("avx512f", "avx2", "default"))) bool IsZeroPage(const char* page,
                                                                             size_t size) {
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at < size; at += kBlock) {
        uint64_t any = 0;
        for (size_t i = 0; i < kBlock; i += sizeof any) {
            uint64_t word;
            std::memcpy(&word, page + at + i, sizeof word);
            any |= word;
        }
        if (any) return false;
    }
    return true;
}

// Tables smaller than this are read straight in: too few pages to spare.
constexpr size_t kSparePagesFrom = 16;
// Pages the buffer never held are read a quarter of a megabyte at a time:
// few calls to the system, into scratch memory that stays in the cache.
constexpr size_t kScratchPages = 64;

// The scratch memory of this thread, kScratchPages pages on page boundaries:
// a page of the file then lands in one page of scratch. It is kept, not
// asked for at each read: a request of this size may be met by mapping fresh
// memory, every page of which would cost a fault at each read.
char* Scratch() {
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    thread_local const std::unique_ptr<char, Free> scratch([] {
        const size_t bytes = kScratchPages * PageBytes();
        auto* p = static_cast<char*>(std::aligned_alloc(PageBytes(), bytes));
        if (!p) throw std::bad_alloc();
        return p;
    }());
    return scratch.get();
}

// Reads into the count pieces, in order, until all are full or the file
// ends; the count of bytes read. The pieces are used up.
size_t ReadIntoPieces(int fd, const std::string& path, iovec* pieces, size_t count) {
    size_t done = 0;
    size_t i = 0;
    while (i < count) {
        const ssize_t n =
            ::readv(fd, pieces + i, static_cast<int>(std::min<size_t>(count - i, IOV_MAX)));
        if (n < 0) {
            if (errno == EINTR) continue;
            // A file system that honours the flag after all is read waiting.
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && ClearNonBlocking(fd)) continue;
            const int err = errno;
            ::close(fd);
            ThrowErrno(err, path);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        size_t left = static_cast<size_t>(n);
        while (i < count && left >= pieces[i].iov_len) left -= pieces[i++].iov_len;
        if (left > 0) {
            pieces[i].iov_base = static_cast<char*>(pieces[i].iov_base) + left;
            pieces[i].iov_len -= left;
        }
    }
    return done;
}

// Reads until buffer holds size bytes or the file ends; the count read.
size_t ReadFull(int fd, const std::string& path, char* buffer, size_t size) {
    iovec whole{buffer, size};
    return ReadIntoPieces(fd, path, &whole, 1);
}

// A record file is mostly empty records. The buffer's pages that were never
// written are read into scratch memory and copied in only where the file
// holds more than zeros, so an empty record's pages take no memory; the
// others, and the part pages at either end, are read straight in.
size_t ReadSparing(int fd, const std::string& path, char* out, size_t size, char* first,
                   size_t pages) {
    const size_t page = PageBytes();
    const std::vector<bool> untouched = UntouchedPages(first, pages);
    char* const scratch = Scratch();
    std::vector<iovec> pieces;
    // Each page read into scratch: where it goes, and its place in the batch.
    struct Spared {
        char* dest;
        size_t at;
    };
    std::vector<Spared> spared;
    char* const end = out + size;
    char* at = out;
    size_t next = 0;  // the next whole page
    size_t done = 0;
    while (at < end) {
        pieces.clear();
        spared.clear();
        size_t batch = 0;
        // Neighbouring pieces of one kind are one piece: the system is handed
        // few of them.
        enum class Last { None, Direct, Scratch } last = Last::None;
        auto direct = [&](char* dest, size_t n) {
            if (last == Last::Direct) {
                pieces.back().iov_len += n;
            } else {
                pieces.push_back({dest, n});
            }
            last = Last::Direct;
            batch += n;
        };
        if (at < first) direct(at, static_cast<size_t>(first - at));
        while (next < pages && spared.size() < kScratchPages) {
            char* dest = first + next * page;
            if (untouched.empty() || !untouched[next]) {
                direct(dest, page);
            } else {
                // Pages read into scratch one after another lie one after
                // another there too.
                if (last == Last::Scratch) {
                    pieces.back().iov_len += page;
                } else {
                    pieces.push_back({scratch + spared.size() * page, page});
                }
                spared.push_back({dest, batch});
                last = Last::Scratch;
                batch += page;
            }
            ++next;
        }
        at = first + next * page;
        if (next == pages && at < end) {
            direct(at, static_cast<size_t>(end - at));
            at = end;
        }
        const size_t got = ReadIntoPieces(fd, path, pieces.data(), pieces.size());
        for (size_t k = 0; k < spared.size() && spared[k].at < got; ++k) {
            const char* from = scratch + k * page;
            const size_t n = std::min(page, got - spared[k].at);
            if (n < page || !IsZeroPage(from, page)) std::memcpy(spared[k].dest, from, n);
        }
        done += got;
        if (got < batch) break;
    }
    return done;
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
        fd = OpenSharedFile(p, SharedOpen::Read, folder);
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
