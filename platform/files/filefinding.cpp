#include "platform/files/filefinding.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <iostream>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/fileaccess.h"
#include "platform/files/filenames.h"

namespace platform {

namespace {

// The form under which names match whatever their letter case. A name in
// UTF-8 and the same name in raw Windows-1252 bytes, as a world copied from
// Windows may name its files, fold alike, in any case of their letters.
std::string Fold(std::string_view name) {
    const std::string upper = UpperCase(name);
    if (std::all_of(upper.begin(), upper.end(), [](char c) { return (c & 0x80) == 0; })) {
        return upper;
    }
    return DiskNameToUnicode(name)
        .normalized(QString::NormalizationForm_C)
        .toUpper()
        .toUtf8()
        .toStdString();
}

// --- Case-insensitive lookup --------------------------------------------------

// The names of one folder, keyed by their folded form. The index is trusted
// while the folder's modification time is unchanged; right after a change the
// time may not yet tell a second change apart (coarse clocks of some file
// systems), so a young index is read again before a miss is believed.
struct FolderIndex {
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t mtime_ns = 0;
    int64_t built_ns = 0;
    std::unordered_map<std::string, std::vector<std::string>> names;
    bool ambiguity_noted = false;

    bool Trusted() const { return built_ns - mtime_ns > 2'000'000'000LL; }
};

std::mutex g_index_mutex;
std::unordered_map<std::string, FolderIndex> g_indexes;

bool BuildIndex(const std::string& folder, const struct stat& st, FolderIndex& index) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    index.names.clear();
    index.dev = st.st_dev;
    index.ino = st.st_ino;
    index.mtime_ns = NanosOf(st.st_mtim);
    index.built_ns = NowNanos();
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        index.names[Fold(name)].push_back(std::move(name));
    }
    closedir(dir);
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
        if (same && !(fresh && !index.Trusted())) return &index;
        bool noted = index.ambiguity_noted;
        if (!BuildIndex(folder, st, index)) {
            g_indexes.erase(it);
            return nullptr;
        }
        index.ambiguity_noted = noted;
        return &index;
    }
    FolderIndex index;
    if (!BuildIndex(folder, st, index)) return nullptr;
    return &g_indexes.emplace(folder, std::move(index)).first->second;
}

std::string Append(const std::string& base, const std::string& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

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

// Renames without replacing an existing target, as renames on the original
// platform do (the day change and the mail rely on a rename failing then).
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without that flag (some network ones): a hard link cannot
    // replace either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// What a walk down a path from a folder met.
enum class LinkWalk {
    Unknown,   // a link on the way, a part that cannot be examined, or the
               // path not below the folder by its text: links must be followed
    Whole,     // every part there and none a link
    NewBelow,  // the first part there, none a link, the rest not there yet
};

// Walks down target, whose text lies below folder, looking at each part
// without following it. A path that meets no link lies where its text says,
// inside the real folder, with no real path to work out (each of those costs
// a look at every part of the path).
// *mode gets the last part's mode when the whole path is there. Folders on
// the way that seen holds are taken as seen; those found are added to it.
LinkWalk WalkBelow(std::string_view folder, const std::string& target, mode_t* mode = nullptr,
                   FoldersSeen* seen = nullptr) {
    if (folder.empty()) return LinkWalk::Unknown;
    const std::optional<std::string> below = PartBelow(ToNativeSeparators(folder), target);
    if (!below || below->empty()) return LinkWalk::Unknown;
    bool reached = false;
    size_t pos = target.size() - below->size();
    while (pos < target.size()) {
        size_t end = target.find('/', pos);
        if (end == std::string::npos) end = target.size();
        if (end > pos) {
            const bool last = target.find_first_not_of('/', end) == std::string::npos;
            const std::string part = target.substr(0, end);
            if (!last && seen && seen->below.count(part)) {
                reached = true;
                pos = end + 1;
                continue;
            }
            struct stat st {};
            if (::lstat(part.c_str(), &st) != 0) {
                // The rest is not there yet: it would be written below the
                // last part found, which is no link.
                return reached && errno == ENOENT ? LinkWalk::NewBelow : LinkWalk::Unknown;
            }
            if (S_ISLNK(st.st_mode)) return LinkWalk::Unknown;
            if (mode) *mode = st.st_mode;
            if (!last && seen && S_ISDIR(st.st_mode)) seen->below.insert(part);
            reached = true;
        }
        pos = end + 1;
    }
    return reached ? LinkWalk::Whole : LinkWalk::Unknown;
}

}  // namespace

// --- Finding files ------------------------------------------------------------------

std::optional<std::string> ResolveExisting(std::string_view path) {
    std::string p = ToNativeSeparators(path);
    if (p.empty()) return std::nullopt;
    struct stat st {};
    if (StatPath(p, st)) return p;
    std::lock_guard lock(g_index_mutex);
    for (bool fresh : {false, true}) {
        auto found = ResolveWalk(p, fresh);
        if (found && StatPath(*found, st)) return found;
    }
    return std::nullopt;
}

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

// Where joined, the name below folder, lies when the walk down its text met a
// link or a name in another letter case: inside the folder, or nothing.
std::optional<std::string> ResolveFollowingLinks(std::string_view folder,
                                                 const std::string& joined) {
    const std::string target = ResolveForWrite(joined);
    if (WalkBelow(folder, target) != LinkWalk::Unknown) return target;
    // An existing name is checked where its links lead; a new one where its
    // nearest existing folder leads, since that is where it would be written.
    std::string probe = target;
    struct stat st {};
    while (::lstat(probe.c_str(), &st) != 0) {
        const size_t slash = probe.rfind('/');
        if (slash == std::string::npos || slash == 0) return std::nullopt;
        probe.erase(slash);
    }
    if (!RealPartBelow(ToNativeSeparators(folder), probe)) {
        // A dangling link cannot be followed: it counts as outside.
        return std::nullopt;
    }
    return target;
}

// The part below a folder that a stored name may keep: not the folder
// itself, nothing that climbs out.
std::optional<std::string> NameBelow(std::optional<std::string> part) {
    if (!part || part->empty() || !StaysInside(*part)) return std::nullopt;
    return part;
}

}  // namespace

std::optional<std::string> PartBelow(std::string_view folder, std::string_view path) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    if (path == folder) return std::string();
    if (path.empty()) return std::nullopt;
    // No folder is the current one: only a relative path lies in it.
    if (folder.empty()) return path[0] == '/' ? std::nullopt : std::optional(std::string(path));
    if (folder == "/") {
        if (path[0] != '/') return std::nullopt;
        return std::string(path.substr(1));
    }
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder ||
        path[folder.size()] != '/') {
        return std::nullopt;
    }
    return std::string(path.substr(folder.size() + 1));
}

std::optional<std::string> RealPartBelow(std::string_view folder, std::string_view path) {
    const auto real_folder = RealPath(std::string(folder));
    if (!real_folder) return std::nullopt;
    const auto real_path = RealPath(std::string(path));
    if (!real_path) return std::nullopt;
    return PartBelow(*real_folder, *real_path);
}

std::optional<std::string> PartInside(std::string_view folder, std::string_view path) {
    const std::string given = ToNativeSeparators(path);
    const auto real_folder = RealPath(std::string(folder));
    const auto real_path = RealPath(given);
    // Where the path lies counts, not how it is spelled: a folder reached
    // through a link is still the folder, and a link leading out is not in it.
    std::optional<std::string> real;
    if (real_folder && real_path) {
        real = NameBelow(PartBelow(*real_folder, *real_path));
        if (!real) return std::nullopt;
    }
    if (auto spelled = NameBelow(PartBelow(ToNativeSeparators(folder), given))) return spelled;
    return real;
}

std::optional<std::string> ResolveJoinedInside(std::string_view folder, std::string_view path) {
    const auto part = PartBelow(ToNativeSeparators(folder), ToNativeSeparators(path));
    if (!part || part->empty()) return std::nullopt;
    return ResolveInside(folder, WithoutLeadingSeparators(*part));
}

std::optional<std::string> ResolveInside(std::string_view folder, std::string_view name,
                                         bool* regularfile, FoldersSeen* seen) {
    if (regularfile) *regularfile = false;
    if (name.empty() || !StaysInside(name)) return std::nullopt;
    // The name as the disk names it first; a file that arrived named in the
    // stored bytes themselves is found too.
    const std::string disk = JoinPath(folder, AnsiToDiskName(name));
    const std::string raw = JoinPath(folder, name);
    // The name as written is what exists nearly always: then it is found, its
    // letter case needs no search, and the walk saw what it is.
    for (const std::string* joined : {&disk, &raw}) {
        mode_t mode = 0;
        if (WalkBelow(folder, *joined, &mode, seen) == LinkWalk::Whole) {
            if (regularfile) *regularfile = S_ISREG(mode);
            return *joined;
        }
        if (raw == disk) break;
    }
    std::optional<std::string> found = ResolveFollowingLinks(folder, disk);
    if (raw != disk && (!found || !ResolveExisting(*found))) {
        // Not there under the disk's name in any letter case: the raw bytes
        // may still lead through a link; a new file takes the disk's name.
        if (auto other = ResolveFollowingLinks(folder, raw); other && ResolveExisting(*other)) {
            found = other;
        }
    }
    if (regularfile) *regularfile = found && FileExists(*found);
    return found;
}

bool FileExists(std::string_view path) {
    // The path as given is what is found nearly always: one look settles it.
    struct stat st {};
    const std::string p = ToNativeSeparators(path);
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
    return ::lstat(p.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool IsReadOnlyFile(std::string_view path) {
    struct stat st {};
    const std::string p = ToNativeSeparators(path);
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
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

}  // namespace platform
