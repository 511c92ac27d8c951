// Errors raised by the platform layer. Each carries the text that the standard
// error box shows; handlers never let one cross a Qt frame (see Guarded in
// application.h).
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Base of every error the standard error box reports. what() is the text of
// the box, in Windows-1252 bytes like all game text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input and output errors of files, with the classic numeric codes.
class IoError : public Error {
public:
    enum Code : int {
        FileNotFound = 2,
        PathNotFound = 3,
        AccessDenied = 5,
        ReadBeyondEnd = 100,
        DiskFull = 101,
        FileNotOpen = 103,
        Other = 0,
        // SystemError + errno: a failure the classic codes do not name (a
        // device or network failure, ...), shown with the system's own text.
        // It lies above every classic code, so it is never mistaken for one.
        SystemError = 100000,
    };
    IoError(int code, const std::string& path);
    // The same error with a text of its own in place of the standard one.
    // Where the text names path, the path is shown as the file system names
    // it (see ShownPath in text.h); path() keeps its bytes.
    IoError(int code, const std::string& path, const std::string& message);
    int code() const { return code_; }
    const std::string& path() const { return path_; }
    // The standard text for a code: "File not found", "I/O error 32", ...;
    // for SystemError + errno the system's text ("Input/output error").
    static std::string TextOf(int code);
    // Maps an errno value to its classic code, or to SystemError + errno.
    static int CodeFromErrno(int err);

private:
    int code_;
    std::string path_;
};

// A text that is not an integer by the text-to-integer rule.
class ConvertError : public Error {
public:
    explicit ConvertError(const std::string& text);  // "'abc' is not a valid integer value"
};

// An index outside a list (an empty choice list, for instance).
class ListIndexError : public Error {
public:
    explicit ListIndexError(int index);  // "List index out of bounds (5)"
};

// A failure of the media player (track missing, not a MIDI file, ...).
class DeviceError : public Error {
public:
    using Error::Error;
};

// A picture that cannot be loaded: unknown extension, damaged file, ...
class PictureError : public Error {
public:
    using Error::Error;
};

// Thrown out of a wait once the program is closing, so no wait outlives its
// window; Guarded swallows it silently. (ProgramClosing() asks whether the
// program is closing.)
class ProgramClosingException {};

}  // namespace platform
