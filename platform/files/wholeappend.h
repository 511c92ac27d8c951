// Appending that is all or nothing: a file that several steps rely on (a
// message file read at fixed distances) never keeps half of an append.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr int64_t kWholeFile = -1;

// Appends bytes at the end of the file, creating it when missing, and flushes
// them to the disk. The file ends either with all of them or as it was: a
// failed write is cut away again. When keep is given and the file is longer,
// what lies past keep (left by an append cut off by a kill) is cut away
// first. Throws IoError; a pipe or device in the file's place is refused.
// The file must lie in folder (see OpenSharedFile; empty: its own folder).
void AppendWhole(std::string_view path, std::string_view bytes, int64_t keep = kWholeFile,
                 std::string_view folder = {});

// Cuts the file to length when it is longer; a missing file stays missing.
// Throws IoError.
void CutFile(std::string_view path, int64_t length, std::string_view folder = {});

}  // namespace platform
