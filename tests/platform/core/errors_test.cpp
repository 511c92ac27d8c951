// Error codes and texts: errno values map to the classic codes the programs
// test for, and never onto a classic code that means something else.
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using platform::IoError;

struct ErrnoCase {
    const char* name;
    int err;
    int code;  // -1: above the classic range
    const char* text;
};
// googletest finds this overload through the argument's namespace and prints a failing row by its
// name instead of its raw bytes.
void PrintTo(const ErrnoCase& c, std::ostream* os) {
    *os << c.name;
}

class ErrnoTable : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoTable, GivesItsCodeAndText) {
    const ErrnoCase& c = GetParam();
    const int code = IoError::CodeFromErrno(c.err);
    if (c.code >= 0) {
        EXPECT_EQ(code, c.code);
    } else {
        // Codes above the classic range keep the errno as an offset: EMFILE comes back as
        // SystemError + EMFILE, so it cannot be taken for a classic code with the same number.
        EXPECT_EQ(code, IoError::SystemError + c.err);
    }
    // The std::string on the right makes this compare letters, not the addresses of two C strings.
    // The path given to the constructor must not show up in a text derived from the code.
    EXPECT_EQ(IoError(code, "/w/x").what(), std::string(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrnoTable,
    ::testing::Values(ErrnoCase{"Missing", ENOENT, IoError::FileNotFound, "File not found"},
                      ErrnoCase{"NotAFolder", ENOTDIR, IoError::PathNotFound, "Path not found"},
                      ErrnoCase{"Denied", EACCES, IoError::AccessDenied, "File access denied"},
                      ErrnoCase{"ReadOnlyDisk", EROFS, IoError::AccessDenied, "File access denied"},
                      ErrnoCase{"Full", ENOSPC, IoError::DiskFull, "Disk full"},
                      // Values that fall on classic codes of another meaning.
                      ErrnoCase{"DeviceFailure", EIO, -1, "Input/output error"},
                      ErrnoCase{"NetworkDown", ENETDOWN, -1, "Network is down"},
                      ErrnoCase{"NetworkUnreachable", ENETUNREACH, -1, "Network is unreachable"},
                      ErrnoCase{"ConnectionAborted", ECONNABORTED, -1,
                                "Software caused connection abort"},
                      ErrnoCase{"StaleShare", ESTALE, -1, "Stale file handle"},
                      ErrnoCase{"TooManyOpen", EMFILE, -1, "Too many open files"},
                      ErrnoCase{"NoErrno", 0, IoError::Other, "I/O error 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IoError, ClassicCodesKeepTheirTexts) {
    EXPECT_EQ(IoError::TextOf(IoError::ReadBeyondEnd), "Read beyond end of file");
    EXPECT_EQ(IoError::TextOf(IoError::FileNotOpen), "File not open");
    // A number with no text of its own falls back to a general text that carries the number.
    EXPECT_EQ(IoError::TextOf(32), "I/O error 32");
    // A text given as third argument wins over the one derived from the code, here "Disk full".
    EXPECT_EQ(IoError(IoError::DiskFull, "p", "own text").what(), std::string("own text"));
}

TEST(IoError, AnOwnTextShowsItsPathAsTheDiskNamesIt) {
    const std::string path = "/games/bad dir \xC3\xA9/DATA/crunch.dat";  // "é" in UTF-8
    // The path stands in the text twice, so converting just its first occurrence would fail the
    // check below.
    const IoError error(IoError::AccessDenied, path, "Cannot save " + path + ": " + path);
    EXPECT_EQ(
        std::string(error.what()),
        "Cannot save /games/bad dir \xE9/DATA/crunch.dat: /games/bad dir \xE9/DATA/crunch.dat");
    // The path keeps the disk's own bytes, with the letter still as \xC3\xA9, because the one-byte
    // form \xE9 would name another file.
    EXPECT_EQ(error.path(), path);
}

}  // namespace
