// The page-sparing read of a record file into memory that starts out zero:
// pages the file leaves zero and the buffer never held stay untouched.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Tables smaller than this are read straight in: too few pages to spare.
inline constexpr size_t kSparePagesFrom = 16;

// Reads until buffer holds size bytes or the file ends; the count read.
// Throws IoError (closing fd) when the read fails.
size_t ReadFull(int fd, const std::string& path, char* buffer, size_t size);

// Reads size bytes into out as ReadFull does, but the pages pages that begin
// at first (whole pages of out) are read into scratch memory where the buffer
// never held them, and copied in only where the file holds more than zeros.
size_t ReadSparing(int fd, const std::string& path, char* out, size_t size, char* first,
                   size_t pages);

}  // namespace platform
