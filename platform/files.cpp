/*
 * Finds, reads, writes, renames and locks files under names whose letter case and separators may
 * differ from those on disk. Calls that tolerate another case first get the real path from
 * ResolveExisting, or from ResolveForWrite when the target may be new, and then make plain system
 * calls on it. Lookups share an index of folder names behind one mutex, and folder locks share a
 * table of open descriptors behind another. Queries, deletes and renames report failure by their
 * return value, while block, text and lock calls throw IoError.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

namespace {

std::mutex g_program_mutex;
std::string g_program_file_override;

int64_t NanosOf(const timespec& ts) {
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int64_t NowNanos() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return NanosOf(ts);
}

// The form under which names are compared. BuildIndex and ResolveWalk must both use it, or lookups
// would miss.
std::string Fold(std::string_view name) {
    return UpperCase(name);
}

bool StatPath(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0;
}

// --- Case-insensitive lookup --------------------------------------------------

// The names of one folder, keyed by their folded form. The index is trusted
// while the folder's modification time is unchanged; right after a change the
// time may not yet tell a second change apart (coarse clocks of some file
// systems), so a young index is read again before a miss is believed.
struct FolderIndex {
    // Device and inode reveal that another folder now stands under the same path, even if its time
    // happens to match.
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t mtime_ns = 0;
    int64_t built_ns = 0;
    std::unordered_map<std::string, std::vector<std::string>> names;
    // Set once the note about names differing only in case is printed; IndexOf carries it over a
    // rebuild so that the note is not repeated.
    bool ambiguity_noted = false;

    // An index built 5 seconds after the folder's last change is trusted; one built 1 second after
    // it is not, as a second change might bear the same time.
    bool Trusted() const { return built_ns - mtime_ns > 2'000'000'000LL; }
};

// Guards g_indexes. ResolveExisting holds it for the whole walk, because IndexOf hands out
// pointers into the map.
std::mutex g_index_mutex;
std::unordered_map<std::string, FolderIndex> g_indexes;

bool BuildIndex(const std::string& folder, const struct stat& st, FolderIndex& index) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    index.names.clear();
    index.dev = st.st_dev;
    index.ino = st.st_ino;
    // This time was taken before the listing starts, so a change made during the reading gives the
    // folder a newer time and the next call reads it again.
    index.mtime_ns = NanosOf(st.st_mtim);
    index.built_ns = NowNanos();
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        index.names[Fold(name)].push_back(std::move(name));
    }
    closedir(dir);
    // Sorted, so that the choice among names differing only in case does not depend on the order
    // in which the folder lists them.
    for (auto& [key, list] : index.names) std::sort(list.begin(), list.end());
    return true;
}

// The index of folder, read anew when the folder changed (or, with fresh, when
// it is too young to be trusted). nullptr when the folder cannot be listed.
FolderIndex* IndexOf(const std::string& folder, bool fresh) {
    struct stat st {};
    if (!StatPath(folder, st) || !S_ISDIR(st.st_mode)) return nullptr;
    auto it = g_indexes.find(folder);
    if (it != g_indexes.end()) {
        FolderIndex& index = it->second;
        bool same = index.dev == st.st_dev && index.ino == st.st_ino &&
                    index.mtime_ns == NanosOf(st.st_mtim);
        // With fresh set, an unchanged index is still reused once it is old enough; only a young
        // one is read again.
        if (same && !(fresh && !index.Trusted())) return &index;
        bool noted = index.ambiguity_noted;
        if (!BuildIndex(folder, st, index)) {
            // A folder that can no longer be listed loses its entry, so half-filled or outdated
            // names are not used later.
            g_indexes.erase(it);
            return nullptr;
        }
        index.ambiguity_noted = noted;
        return &index;
    }
    FolderIndex index;
    if (!BuildIndex(folder, st, index)) return nullptr;
    // Entries of an unordered_map keep their address when others are added, so the pointer holds
    // until this entry is erased.
    return &g_indexes.emplace(folder, std::move(index)).first->second;
}

std::string Append(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

// Rebuilds the path from left to right, replacing each part by the spelling its folder holds. For
// "Data/MAP.txt" the current folder is searched first and may give "data"; then "data" is searched
// for the file. A part that no listed folder holds ends the walk with nothing.
std::optional<std::string> ResolveWalk(const std::string& path, bool fresh) {
    std::string out = !path.empty() && path[0] == '/' ? "/" : "";
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        if (part == "." || part == "..") {
            out = Append(out, part);
            continue;
        }
        FolderIndex* index = IndexOf(out.empty() ? "." : out, fresh);
        if (!index) {
            // A folder that may be entered but not listed: only the exact name.
            out = Append(out, part);
            continue;
        }
        auto found = index->names.find(Fold(part));
        if (found == index->names.end()) return std::nullopt;
        const std::vector<std::string>& list = found->second;
        // The exact spelling wins when it exists; otherwise the first name in sorted order is
        // taken.
        std::string chosen = list.front();
        if (std::find(list.begin(), list.end(), part) != list.end()) chosen = part;
        if (list.size() > 1 && !index->ambiguity_noted) {
            index->ambiguity_noted = true;
            std::cerr << "Note: folder \"" << (out.empty() ? "." : out)
                      << "\" holds several names that differ only in case (";
            for (size_t i = 0; i < list.size(); ++i) std::cerr << (i ? ", " : "") << list[i];
            std::cerr << "); \"" << chosen << "\" is used for \"" << part << "\"\n";
        }
        out = Append(out, chosen);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// --- Errors ---------------------------------------------------------------------

bool IsFolderExact(const std::string& path) {
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

// The classic code of a failed open: a missing folder is "Path not found".
int OpenErrorCode(int err, const std::string& path) {
    // ENOENT alone does not tell which part is missing. For "a/b.txt" the result is PathNotFound
    // when "a" is no folder, and FileNotFound when "a" is there without the file.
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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw IoError(OpenErrorCode(errno, path), path);
    struct stat st {};
    // Opening a folder read-only succeeds and only the later read would fail, so a folder is
    // turned away here with a clear error.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw IoError(IoError::AccessDenied, path);
    }
    return fd;
}

// Writes everything or returns the errno of the failure (0 on success).
int WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            // Interrupted before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing would repeat forever; it is counted as a full disk.
        if (n == 0) return ENOSPC;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

// Eight hexadecimal digits mixed from the clock, the process number and a counter that separates
// calls made at the same instant. Two results can still be equal, so the caller has to create its
// file exclusively, as ReplaceFile does.
std::string UniqueSuffix() {
    static std::atomic<uint32_t> counter{0};
    uint64_t mix = static_cast<uint64_t>(NowNanos()) ^ (static_cast<uint64_t>(::getpid()) << 20) ^
                   (static_cast<uint64_t>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    char text[17];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(mix ^ (mix >> 32)));
    return text;
}

// Renames without replacing an existing target, as renames on the original
// platform do (the day change and the mail rely on a rename failing then).
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only a missing feature leads on to the other ways. An existing target or denied access is a
    // final failure.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without that flag (some network ones): a hard link cannot
    // replace either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st {};
    // lstat looks at the name itself, so even a link that leads nowhere counts as taken.
    if (::lstat(to.c_str(), &st) == 0) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// --- The running program ------------------------------------------------------

std::string ProgramFile() {
    {
        std::lock_guard lock(g_program_mutex);
        // The override is looked at on every call, so it takes effect even after the real path
        // below has been cached.
        if (!g_program_file_override.empty()) return g_program_file_override;
    }
    static const std::string self = [] {
        std::vector<char> buf(256);
        for (;;) {
            ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
            if (n < 0) return std::string();
            // readlink cuts a long path without saying so. A completely filled buffer may hold a
            // cut path, so it is doubled and read again, 256 to 512 bytes and so on.
            if (static_cast<size_t>(n) < buf.size())
                return std::string(buf.data(), static_cast<size_t>(n));
            buf.resize(buf.size() * 2);
        }
    }();
    return self;
}

void SetProgramFileForTests(const std::string& path) {
    std::lock_guard lock(g_program_mutex);
    g_program_file_override = path;
}

std::string ProgramFolder() {
    std::string file = ProgramFile();
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// --- Names ------------------------------------------------------------------------

std::string ToNativeSeparators(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Joins with exactly one slash between the two: "data\" and "\maps\a.txt" give "data/maps/a.txt".
// An empty folder returns the relative name with its leading slash, if it has one.
std::string JoinPath(std::string_view folder, std::string_view relative) {
    std::string f = ToNativeSeparators(folder);
    std::string r = ToNativeSeparators(relative);
    if (f.empty()) return r;
    size_t end = f.size();
    while (end > 1 && f[end - 1] == '/') --end;
    f.resize(end);
    size_t start = r.find_first_not_of('/');
    // An empty relative name, or one of slashes only, leaves the folder with a slash at its end:
    // "data" and "" give "data/".
    if (start == std::string::npos) start = r.size();
    if (f == "/") return f + r.substr(start);
    return f + "/" + r.substr(start);
}

std::string FileNamePart(std::string_view path) {
    // The colon cuts as well, so "C:save.dat" gives "save.dat". A path ending in a separator gives
    // an empty name.
    size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string FolderPart(std::string_view path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

// Judges the text alone, without looking at the disk; links are followed only in ResolveInside. An
// empty name passes here.
bool StaysInside(std::string_view relative) {
    std::string p = ToNativeSeparators(relative);
    // System calls end a path at the first zero byte, so the name they use would differ from the
    // one checked here.
    if (p.find('\0') != std::string::npos) return false;
    if (!p.empty() && p[0] == '/') return false;
    if (p.size() >= 2 && p[1] == ':' &&
        ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'))) {
        return false;
    }
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos) end = p.size();
        // Only a whole part counts: "a..b" passes, while "a/../b" is refused although it would end
        // up inside.
        if (p.compare(pos, end - pos, "..") == 0) return false;
        pos = end + 1;
    }
    return true;
}

// --- Finding files ------------------------------------------------------------------

std::optional<std::string> ResolveExisting(std::string_view path) {
    std::string p = ToNativeSeparators(path);
    if (p.empty()) return std::nullopt;
    struct stat st {};
    // The exact path is tried first and needs neither the lock nor an index.
    if (StatPath(p, st)) return p;
    std::lock_guard lock(g_index_mutex);
    // The first pass believes the stored indexes; only after a miss does the second read the young
    // ones again.
    for (bool fresh : {false, true}) {
        auto found = ResolveWalk(p, fresh);
        // An index can name a file that is gone, and parts of unlistable folders were added
        // unchecked, so the result has to be confirmed on disk.
        if (found && StatPath(*found, st)) return found;
    }
    return std::nullopt;
}

// Gives an existing file its real spelling. For a new one only the folder is corrected:
// "Data/New.txt" becomes "data/New.txt" when the disk has "data". A missing folder stays as given,
// and the open that follows reports it.
std::string ResolveForWrite(std::string_view path) {
    std::string p = ToNativeSeparators(path);
    if (auto found = ResolveExisting(p)) return *found;
    size_t slash = p.rfind('/');
    if (slash == std::string::npos || slash == 0) return p;
    std::string folder = p.substr(0, slash);
    auto found = ResolveExisting(folder);
    return (found ? *found : folder) + p.substr(slash);
}

namespace {

// The real path of path, links and dots resolved; nothing when it cannot be
// examined.
std::optional<std::string> RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string result(real);
    std::free(real);
    return result;
}

bool Within(const std::string& root, const std::string& path) {
    if (path == root) return true;
    if (root == "/") return true;
    // The slash after the root matters: "/srv/game2/x" begins with "/srv/game" but does not lie in
    // it.
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

}  // namespace

// Checks the name twice, first as text and then by where it really leads. Both sides pass through
// RealPath, so a folder that is itself reached by a link still matches its contents.
std::optional<std::string> ResolveInside(std::string_view folder, std::string_view name) {
    if (name.empty() || !StaysInside(name)) return std::nullopt;
    const std::string target = ResolveForWrite(JoinPath(folder, name));
    auto root = RealPath(ToNativeSeparators(folder));
    if (!root) return std::nullopt;
    // An existing name is checked where its links lead; a new one where its
    // nearest existing folder leads, since that is where it would be written.
    std::string probe = target;
    struct stat st {};
    // Cuts parts off until something exists: for "game/new/a.txt" it tries that, then "game/new",
    // then "game".
    while (::lstat(probe.c_str(), &st) != 0) {
        const size_t slash = probe.rfind('/');
        if (slash == std::string::npos || slash == 0) return std::nullopt;
        probe.erase(slash);
    }
    auto real = RealPath(probe);
    if (!real || !Within(*root, *real)) {
        // A dangling link cannot be followed: it counts as outside.
        return std::nullopt;
    }
    // The caller gets the resolved name with its links still in it, not the real path used for the
    // check.
    return target;
}

bool FileExists(std::string_view path) {
    // The path as given is what is found nearly always: one look settles it.
    struct stat st {};
    const std::string p = ToNativeSeparators(path);
    // A folder or device under the exact name settles the answer as false; other spellings are not
    // tried then.
    if (!p.empty() && StatPath(p, st)) return S_ISREG(st.st_mode);
    auto found = ResolveExisting(p);
    return found && StatPath(*found, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    auto found = ResolveExisting(path);
    return found && IsFolderExact(*found);
}

bool NameIsAbsent(std::string_view path) {
    struct stat st {};
    const std::string p = ToNativeSeparators(path);
    // Only these two errors prove that nothing is there. Denied access gives false, and so does a
    // link that leads nowhere, since lstat finds the link. Another letter case is not searched.
    return ::lstat(p.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool IsReadOnlyFile(std::string_view path) {
    struct stat st {};
    const std::string p = ToNativeSeparators(path);
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The mode bits are tested as well, because access grants the superuser writing even where no
    // write bit is set.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(p.c_str(), W_OK) != 0;
}

bool DeleteFile(std::string_view path) {
    auto found = ResolveExisting(path);
    return found && ::unlink(found->c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
    auto source = ResolveExisting(from);
    if (!source) return false;
    std::string target = ResolveForWrite(to);
    struct stat a {
    }, b{};
    // Source and target are the same file when ResolveForWrite finds the source again: renaming
    // "map.dat" to "MAP.DAT" resolves back to "map.dat", and RenameNoReplace would refuse it as
    // taken.
    if (StatPath(*source, a) && StatPath(target, b) && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        // Only the case of the letters changes: keep the folder, take the new name.
        std::string given = ToNativeSeparators(to);
        size_t slash = given.rfind('/');
        std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
        std::string folder = FolderPart(*source);
        target = folder.empty() ? name : Append(folder, name);
        if (target == *source) return true;
        return ::rename(source->c_str(), target.c_str()) == 0;
    }
    return RenameNoReplace(*source, target);
}

// --- Time stamps ------------------------------------------------------------------

int32_t PackDosDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The packed form holds the years 1980 to 2107 only.
    if (year < 1980) return PackDosDateTime(1980, 1, 1, 0, 0, 0);
    if (year > 2107) return PackDosDateTime(2107, 12, 31, 23, 59, 58);
    // 2 January 2000, 03:04:05 gives a date of 20 << 9 | 1 << 5 | 2 = 10274 and a time of 3 << 11
    // | 4 << 5 | 2 = 6274. Seconds are halved, so odd ones are lost.
    uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    // From 2044 on the top bit is set (64 << 9 = 32768), so the result is negative and no longer
    // orders by size.
    return static_cast<int32_t>((date << 16) | time);
}

int32_t FileAge(std::string_view path) {
    auto found = ResolveExisting(path);
    struct stat st {};
    // No packed time equals -1, because the hour bits never reach 31, so the value is free to mean
    // failure.
    if (!found || !StatPath(*found, st)) return -1;
    tm local{};
    time_t t = st.st_mtim.tv_sec;
    if (!localtime_r(&t, &local)) return -1;
    return PackDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
}

ChangeStamp FileChangeStamp(std::string_view path) {
    ChangeStamp stamp;
    auto found = ResolveExisting(path);
    struct stat st {};
    if (!found || !StatPath(*found, st)) return stamp;
    stamp.exists = true;
    stamp.mtime_ns = NanosOf(st.st_mtim);
    stamp.size = static_cast<int64_t>(st.st_size);
    // ReplaceFile puts a new file in place, so the inode can differ even when size and time are
    // equal.
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}

// --- Whole-block transfer --------------------------------------------------------

size_t ReadBlock(std::string_view path, void* buffer, size_t size, ShortRead rule) {
    std::string p = ForReading(path);
    int fd = OpenForReading(p);
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept before close, which may change errno.
            int err = errno;
            ::close(fd);
            ThrowErrno(err, p);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file shorter than size is an error only under ShortRead::Fail; otherwise the count tells
    // how much of the buffer was filled.
    if (done < size && rule == ShortRead::Fail) throw IoError(IoError::ReadBeyondEnd, p);
    return done;
}

// Empties and rewrites the file in place, so a failure midway leaves a partial file. ReplaceFile
// keeps the old content until the new one is complete.
void WriteBlock(std::string_view path, const void* data, size_t size) {
    std::string p = ResolveForWrite(path);
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw IoError(OpenErrorCode(errno, p), p);
    if (int err = WriteAll(fd, data, size)) {
        ::close(fd);
        ThrowErrno(err, p);
    }
    // Some file systems, network ones among them, report a failed write only at close.
    if (::close(fd) != 0) ThrowErrno(errno, p);
}

// Writes a temporary file beside the target and renames it over the target, so a reader opens
// either the whole old content or the whole new one. With flush_to_disk the content is also forced
// to disk before the rename.
void ReplaceFile(std::string_view path, const void* data, size_t size, bool flush_to_disk) {
    std::string target = ResolveForWrite(path);
    // A link is followed, so the file it names is replaced and the link stays.
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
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
    if (had_old && S_ISDIR(old.st_mode)) throw IoError(IoError::AccessDenied, target);

    // The new content goes to a file of its own in the same folder, so the
    // rename below is one step on one file system.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folder_prefix + name + "." + UniqueSuffix() + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken temporary name is worth another try with a new suffix; other errors end at
        // once.
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            throw IoError(OpenErrorCode(errno, target), target);
    }
    // Closes the descriptor if it is still open, removes the temporary file and throws. The error
    // number comes in by value, before the clean-up can change errno.
    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        ThrowErrno(err, target);
    };
    // The new file takes over the permissions of the one it replaces, which the umask may have
    // narrowed at creation.
    if (had_old) ::fchmod(fd, old.st_mode & 07777);
    if (int err = WriteAll(fd, data, size)) fail(err);
    // The content must be on disk before the rename; otherwise a power failure could leave the
    // name on a file without its data.
    if (flush_to_disk && ::fdatasync(fd) != 0) fail(errno);
    int closed = ::close(fd);
    // Cleared so that fail does not close the same number twice.
    fd = -1;
    if (closed != 0) fail(errno);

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
        // By now the file is replaced, so a folder that cannot be opened or synced does not turn
        // the save into an error.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

// --- Text files -------------------------------------------------------------------

struct TextReader::Impl {
    int fd = -1;
    std::string path;
    std::string buffer;
    size_t pos = 0;
    bool eof = false;

    // True when unread bytes are at hand.
    bool Fill() {
        // The buffer is refilled only once it is used up, so callers must have taken all bytes
        // from pos on before they ask for more.
        if (pos < buffer.size()) return true;
        if (eof) return false;
        buffer.resize(65536);
        pos = 0;
        for (;;) {
            ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int err = errno;
                // Drops the bytes made by the resize above, so a later call does not take them for
                // file content.
                buffer.clear();
                ThrowErrno(err, path);
            }
            buffer.resize(static_cast<size_t>(n));
            if (n == 0) eof = true;
            return n > 0;
        }
    }
};

TextReader::TextReader() : impl_(std::make_unique<Impl>()) {}
TextReader::~TextReader() {
    Close();
}

void TextReader::Open(std::string_view path) {
    // The previous file is closed first; if opening the new one throws, the reader stays closed.
    Close();
    std::string p = ForReading(path);
    impl_->fd = OpenForReading(p);
    impl_->path = p;
    impl_->buffer.clear();
    impl_->pos = 0;
    impl_->eof = false;
}

bool TextReader::IsOpen() const {
    return impl_->fd >= 0;
}

bool TextReader::ReadLine(std::string& line) {
    if (impl_->fd < 0) throw IoError(IoError::FileNotOpen, impl_->path);
    line.clear();
    bool any = false;
    while (impl_->Fill()) {
        const std::string& buf = impl_->buffer;
        size_t nl = buf.find('\n', impl_->pos);
        if (nl != std::string::npos) {
            line.append(buf, impl_->pos, nl - impl_->pos);
            impl_->pos = nl + 1;
            // Tested on the assembled line, so "\r\n" is recognised even when a buffer ends
            // between the two characters.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line.append(buf, impl_->pos, std::string::npos);
        impl_->pos = buf.size();
        // Text after the last line break still counts as a line: "a\nb" gives "a" and "b". A break
        // at the very end adds no empty line.
        any = true;
    }
    return any;
}

bool TextReader::AtEnd() {
    if (impl_->fd < 0) return true;
    // May read from the file to find out, and so can throw like ReadLine.
    return !impl_->Fill();
}

void TextReader::Close() {
    if (impl_->fd >= 0) ::close(impl_->fd);
    impl_->fd = -1;
    impl_->buffer.clear();
    impl_->pos = 0;
    impl_->eof = false;
}

std::vector<std::string> ReadTextLines(std::string_view path) {
    TextReader reader;
    reader.Open(path);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}

void AppendTextLine(std::string_view path, std::string_view line) {
    std::string p = ResolveForWrite(path);
    // O_APPEND places each write at the current end of the file, even if another program has added
    // lines since the open.
    int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw IoError(OpenErrorCode(errno, p), p);
    // One write, so lines appended by several programs at once do not mix.
    std::string text(line);
    text += "\r\n";
    if (int err = WriteAll(fd, text.data(), text.size())) {
        ::close(fd);
        ThrowErrno(err, p);
    }
    if (::close(fd) != 0) ThrowErrno(errno, p);
}

void WriteTextLines(std::string_view path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // An empty list produces an empty file. The content is not forced to disk.
    ReplaceFile(path, text.data(), text.size(), false);
}

// --- Sharing a folder between processes ----------------------------------------

namespace {
// Locks of this process by lock file. POSIX record locks belong to the process
// and closing any descriptor of the file drops them all, so a second FolderLock
// on the same folder in one program shares the first one's descriptor.
struct HeldLock {
    int fd = -1;
    int count = 0;
};
// Guards both maps, which have to change together.
std::mutex g_lock_mutex;
std::map<std::string, HeldLock> g_held_locks;
// Leads from a descriptor back to its lock file, since a FolderLock keeps only the descriptor.
std::map<int, std::string> g_lock_names;
}  // namespace

FolderLock::FolderLock(std::string_view folder) {
    std::string dir = ForReading(folder);
    std::string lock_path = JoinPath(dir, kLockFileName);
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) throw IoError(OpenErrorCode(errno, lock_path), lock_path);
    // The real path is the key, so one folder reached through links or other spellings shares a
    // single lock.
    std::string key = JoinPath(real, kLockFileName);
    std::free(real);

    std::lock_guard guard(g_lock_mutex);
    auto held = g_held_locks.find(key);
    if (held != g_held_locks.end()) {
        // Returns without waiting. The lock therefore keeps out other processes, not other threads
        // of this one.
        ++held->second.count;
        fd_ = held->second.fd;
        return;
    }
    int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw IoError(OpenErrorCode(errno, lock_path), lock_path);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Length 0 covers the file to its end, however long it is, so an empty lock file works.
    fl.l_len = 0;
    // Waits until the other processes have released the lock; a signal only restarts the wait.
    while (::fcntl(fd, F_SETLKW, &fl) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        ThrowErrno(err, lock_path);
    }
    g_held_locks[key] = HeldLock{fd, 1};
    g_lock_names[fd] = key;
    fd_ = fd;
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    std::lock_guard guard(g_lock_mutex);
    auto name = g_lock_names.find(fd_);
    if (name == g_lock_names.end()) return;
    HeldLock& held = g_held_locks[name->second];
    // Only the last FolderLock on the folder releases it; until then the shared descriptor must
    // stay open.
    if (--held.count > 0) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    ::fcntl(fd_, F_SETLK, &fl);
    ::close(fd_);
    // The name entry goes last, because its text is the key for this erase.
    g_held_locks.erase(name->second);
    g_lock_names.erase(name);
}

}  // namespace platform
