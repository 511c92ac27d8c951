/*
 * Tells which file counts as the running program and takes paths apart or joins them. The
 * program's path is an override kept under a mutex or, when that is empty, the target of
 * /proc/self/exe, read once and kept. The name helpers work on the text alone, without asking the
 * disk, and take both "\" and "/".
 */
#include "platform/files/filenames.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

std::mutex g_program_mutex;
std::string g_program_file;  // empty: the running program's own file

}  // namespace

// --- The running program ------------------------------------------------------

std::string ProgramFile() {
    {
        std::lock_guard lock(g_program_mutex);
        if (!g_program_file.empty()) return g_program_file;
    }
    static const std::string self = [] {
        std::vector<char> buf(256);
        // readlink cuts a long target short without an error, so a completely filled buffer may be
        // incomplete: it is doubled and read again. A 300-byte path fills 256 bytes, then fits in
        // 512.
        for (;;) {
            ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
            if (n < 0) return std::string();
            if (static_cast<size_t>(n) < buf.size())
                return std::string(buf.data(), static_cast<size_t>(n));
            buf.resize(buf.size() * 2);
        }
    }();
    return self;
}

void SetProgramFile(const std::string& path) {
    std::lock_guard lock(g_program_mutex);
    g_program_file = path;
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

// "/games//" and "\DATA\x" give "/games/DATA/x". Trimming stops at one character so that the root
// stays "/", which then needs no second separator.
std::string JoinPath(std::string_view folder, std::string_view relative) {
    std::string f = ToNativeSeparators(folder);
    std::string r = ToNativeSeparators(relative);
    if (f.empty()) return r;
    size_t end = f.size();
    while (end > 1 && f[end - 1] == '/') --end;
    f.resize(end);
    size_t start = r.find_first_not_of('/');
    if (start == std::string::npos) start = r.size();
    if (f == "/") return f + r.substr(start);
    return f + "/" + r.substr(start);
}

// The result points into the caller's text and must not outlive it.
std::string_view WithoutLeadingSeparators(std::string_view relative) {
    const size_t start = relative.find_first_not_of("\\/");
    return start == std::string_view::npos ? std::string_view() : relative.substr(start);
}

std::string FileNamePart(std::string_view path) {
    size_t cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string FolderPart(std::string_view path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

// Judges the text alone and doesn't see links. Any ".." part fails, even in "a/../b", while "..x"
// passes, as does an empty name.
bool StaysInside(std::string_view relative) {
    std::string p = ToNativeSeparators(relative);
    // System calls would end the name at a NUL, so they would see a different path from the one
    // checked here.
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
        if (p.compare(pos, end - pos, "..") == 0) return false;
        pos = end + 1;
    }
    return true;
}

}  // namespace platform
