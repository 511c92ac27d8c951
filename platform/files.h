// The file system as the programs see it. Paths are std::string holding a path
// of this system ("/" separated). Stored names written on Windows ("\DATA\x",
// "C:\worlds\x.wof") are turned into such paths with JoinPath, and existing
// files are found whatever the case of their letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// --- The running program -------------------------------------------------
// Full path of the running program file (tests may point it elsewhere).
std::string ProgramFile();
void SetProgramFileForTests(const std::string& path);
// The folder of ProgramFile(), without a trailing separator.
std::string ProgramFolder();

// --- Names ----------------------------------------------------------------
// folder + exactly one separator + relative, where relative may be written with
// "\" or "/" and may start with a separator ("\DATA\crunch.dat"). An empty
// folder gives relative alone.
std::string JoinPath(std::string_view folder, std::string_view relative);
// Every "\" becomes "/".
std::string ToNativeSeparators(std::string_view path);
// The part after the last "\", "/" or ":" (the whole text when none).
std::string FileNamePart(std::string_view path);
// The part before the last separator, without it ("" when none).
std::string FolderPart(std::string_view path);
// True when relative, once its separators are turned, is not absolute and has
// no ".." part: it then names something inside whatever folder it is joined to.
bool StaysInside(std::string_view relative);

// --- Finding files ----------------------------------------------------------
// Every routine below that takes a path finds an existing file or folder
// whatever the case of its letters; callers need not resolve first.
// The existing path that matches path when letters are compared without regard
// to case, folder by folder; an exact match is preferred. Uses a cached index
// of each folder that is refreshed when the folder changes.
std::optional<std::string> ResolveExisting(std::string_view path);
// The path to write to: the existing file when one matches, otherwise path with
// its folder part resolved and its own name as given.
std::string ResolveForWrite(std::string_view path);
// A name read from a file, a script or a player (a map, world, picture, script,
// music or mail file) resolved inside folder, or nothing: an empty or absolute
// name, a ".." part, or a real path (links followed) that leads outside the
// real folder gives std::nullopt, which callers treat as a missing file. An
// existing file is found whatever its letter case; a name that does not exist
// yet resolves to where it would be written, its folder part checked the same.
std::optional<std::string> ResolveInside(std::string_view folder, std::string_view name);
bool FileExists(std::string_view path);       // a regular file
bool DirectoryExists(std::string_view path);  // a folder
// True only when nothing at all stands under this exact name (no file, folder
// or link, dangling or not). A name that is there but cannot be examined (a
// link to an unmounted share, a file system error) is not absent.
bool NameIsAbsent(std::string_view path);
// True when path is an existing regular file that may not be written: it has
// no write permission bit at all, or this user may not write it. A replace by
// rename would otherwise overwrite what a plain write would refuse.
bool IsReadOnlyFile(std::string_view path);
bool DeleteFile(std::string_view path);
// Never replaces an existing file (false then), as on the original platform;
// a change of letter case only is allowed.
bool RenameFile(std::string_view from, std::string_view to);

// --- Time stamps ------------------------------------------------------------
// Last-write time in local time packed as an MS-DOS date and time (2-second
// resolution), or -1 when the file does not exist.
int32_t FileAge(std::string_view path);
int32_t PackDosDateTime(int year, int month, int day, int hour, int minute, int second);
// A finer stamp that notices every write: modification time in nanoseconds,
// size and inode. exists is false for a missing file.
struct ChangeStamp {
    bool exists = false;
    int64_t mtime_ns = 0;
    int64_t size = 0;
    uint64_t inode = 0;
    bool operator==(const ChangeStamp&) const = default;
};
ChangeStamp FileChangeStamp(std::string_view path);

// --- Whole-block transfer ---------------------------------------------------
enum class ShortRead {
    Fill,  // a short file fills what it reaches, no error
    Fail,  // a short file fills what it reaches, then IoError ReadBeyondEnd
};
// Reads up to size bytes from the start of the file into buffer. Throws IoError
// when the file cannot be opened or read (the buffer keeps what it held).
// Returns the number of bytes read.
size_t ReadBlock(std::string_view path, void* buffer, size_t size, ShortRead rule);
// Creates or cuts the file and writes size bytes (a plain write, not atomic).
void WriteBlock(std::string_view path, const void* data, size_t size);
// Replaces the file as a whole: writes a temporary file in the same folder,
// optionally flushes it to disk, and renames it over the old one, so a reader
// sees either the old or the new content, never a mixture. An existing file's
// permissions carry over. Throws IoError; when the folder refuses the rename,
// its text says so and the old file is left as it was.
void ReplaceFile(std::string_view path, const void* data, size_t size, bool flush_to_disk);

// --- Text files (Windows-1252 bytes, CR LF written, CR LF or LF read) -------
// Opens a text file for reading line by line; it stays open until destroyed.
class TextReader {
public:
    TextReader();
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    // Throws IoError when the file cannot be opened.
    void Open(std::string_view path);
    bool IsOpen() const;
    // Next line without its line end; false at the end of the file.
    bool ReadLine(std::string& line);
    bool AtEnd();
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
std::vector<std::string> ReadTextLines(std::string_view path);  // throws IoError
// Appends one line and CR LF, creating the file when missing. Throws IoError.
void AppendTextLine(std::string_view path, std::string_view line);
// Writes the file anew with these lines, each ended by CR LF. Throws IoError.
void WriteTextLines(std::string_view path, const std::vector<std::string>& lines);

// --- Sharing a folder between processes --------------------------------------
// An exclusive POSIX fcntl lock on a lock file inside folder, held for the life
// of the object; works between processes and over network file systems. The
// constructor blocks until the lock is had. Throws IoError when the lock file
// cannot be created (missing folder, for instance). A second lock on the same
// folder within one program does not wait; the lock goes with the last one.
class FolderLock {
public:
    explicit FolderLock(std::string_view folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    static constexpr const char* kLockFileName = "quelmarch.lck";

private:
    int fd_ = -1;
};

}  // namespace platform
