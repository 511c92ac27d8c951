// The files the mail keeps in the DATA folder: their paths, their lines read
// inside the game folder only, and the gold the store file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The lines of a message joined as they go into the file, each ended by
// CR LF.
std::string Block(const std::vector<std::string>& lines);

// The path of a file of the game folder, as it is written.
std::string SharedPath(const std::string& name);

// A file of the DATA folder read as its lines, inside the game folder only:
// one that leads out of it is refused, since another account could have
// linked it to a file only this one may read. Nothing when it is missing.
// Past max_bytes nothing more is read and toolong is set: none of ours is
// ever that long.
std::optional<std::vector<std::string>> ReadSharedLines(const std::string& name, size_t max_bytes,
                                                        bool& toolong);

// The slot's gold as the store file holds it, read into a table of its own:
// the table in memory may hold this copy's player's changes not yet saved.
int32_t StoredGold(int32_t slot);

// The slot's message file for reading, inside the game folder; nothing when
// no file waits. One that leads out of the folder is refused: another account
// could have linked it to a file only this one may read.
std::optional<std::string> MessageFileToRead(int32_t slot);

// The file's length; 0 when it is missing.
int64_t FileLength(const std::string& path);
