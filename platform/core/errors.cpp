#include "platform/core/errors.h"

#include <locale.h>
#include <string.h>

#include <cerrno>

#include "platform/core/text.h"

namespace platform {

IoError::IoError(int code, const std::string& path)
    : Error(TextOf(code)), code_(code), path_(path) {}

namespace {

std::string WithShownPath(const std::string& message, const std::string& path) {
    if (path.empty()) return message;
    const std::string shown = ShownPath(path);
    if (shown == path) return message;
    std::string out = message;
    for (size_t at = out.find(path); at != std::string::npos;
         at = out.find(path, at + shown.size())) {
        out.replace(at, path.size(), shown);
    }
    return out;
}

}  // namespace

IoError::IoError(int code, const std::string& path, const std::string& message)
    : Error(WithShownPath(message, path)), code_(code), path_(path) {}

std::string IoError::TextOf(int code) {
    switch (code) {
        case FileNotFound: return "File not found";
        case PathNotFound: return "Path not found";
        case AccessDenied: return "File access denied";
        case ReadBeyondEnd: return "Read beyond end of file";
        case DiskFull: return "Disk full";
        case FileNotOpen: return "File not open";
        default: break;
    }
    if (code > SystemError) {
        // The system's text in its plain (C locale) form: ASCII, which is
        // Windows-1252 text as well, whatever the user's language.
        static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t{});
        if (plain) return strerror_l(code - SystemError, plain);
    }
    return "I/O error " + std::to_string(code);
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
        case EDQUOT: return DiskFull;
        // A failing disk or network share. Their errno values fall on classic
        // codes (EIO is 5, "File access denied"; ENETDOWN is 100, "Read
        // beyond end of file"), so they, like every value not named above,
        // keep their own meaning above the classic range.
        case EIO:
        case ENETDOWN:
        case ENETUNREACH:
        case ENETRESET:
        case ECONNABORTED:
        case ECONNRESET:
        case ENOTCONN:
        case ETIMEDOUT:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ESTALE:
        case ENOLINK:
        case ECOMM:
        case EREMOTEIO: return SystemError + err;
        default: return err > 0 ? SystemError + err : Other;
    }
}

ConvertError::ConvertError(const std::string& text)
    : Error("'" + text + "' is not a valid integer value") {}

ListIndexError::ListIndexError(int index)
    : Error("List index out of bounds (" + std::to_string(index) + ")") {}

}  // namespace platform
