/*
 * Gives file errors their classic code and text, and words the conversion and list index errors.
 * CodeFromErrno turns a system error number into the code that the constructors store and TextOf
 * puts into words.
 */
#include "platform/errors.h"

#include <cerrno>

namespace platform {

IoError::IoError(int code, const std::string& path)
    : Error(TextOf(code)), code_(code), path_(path) {}

// The given message replaces the standard text, while the code and path stay available to
// handlers.
IoError::IoError(int code, const std::string& path, const std::string& message)
    : Error(message), code_(code), path_(path) {}

std::string IoError::TextOf(int code) {
    switch (code) {
        case FileNotFound: return "File not found";
        case PathNotFound: return "Path not found";
        case AccessDenied: return "File access denied";
        case ReadBeyondEnd: return "Read beyond end of file";
        case DiskFull: return "Disk full";
        case FileNotOpen: return "File not open";
        // A code without words of its own shows its number: 32 gives "I/O error 32".
        default: return "I/O error " + std::to_string(code);
    }
}

int IoError::CodeFromErrno(int err) {
    switch (err) {
        case ENOENT: return FileNotFound;
        case ENOTDIR: return PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return AccessDenied;
        case ENOSPC:
        // A used-up quota is reported as a full disk.
        case EDQUOT: return DiskFull;
        default: return err > 0 ? err : Other;
    }
}

ConvertError::ConvertError(const std::string& text)
    : Error("'" + text + "' is not a valid integer value") {}

ListIndexError::ListIndexError(int index)
    : Error("List index out of bounds (" + std::to_string(index) + ")") {}

}  // namespace platform
