// Whole-table reads and writes of the world object file, the map file, the
// monster database and the player store, each with its own short-file rule.
// Plain functions over plain tables, shared by the game and the editors.
//
// Reads find an existing file whatever the case of its letters. Every failure
// is a platform::IoError; a read that fails keeps what the table held, except
// where a rule below says the table is filled as far as the file reaches.
#pragma once

#include <string>
#include <string_view>

#include "formats/tables.h"
#include "platform/files/filetimes.h"

namespace formats {

// World object file: up to 79,200 bytes. A short file fills only the records
// (and the part of a record) it reaches, without an error; bytes beyond the
// table are not read.
void LoadWorldObjectFile(const std::string& path, TWorldObjectTable& table);

// Map file: up to 33,324 bytes, the same short-file rule.
void LoadMapFile(const std::string& path, TMapRecord& map);

// The monster database's name in the game folder, which every program shares.
inline constexpr char kMonsterDatabaseFile[] = "mondb.dat";

// Monster database: exactly 12,700,000 bytes. A short file fills the table as
// far as it reaches and then fails with IoError ReadBeyondEnd.
void LoadMonsterFile(const std::string& path, TMonsterTable& table);

// Player store: exactly 243,200 bytes. All or nothing: a short or unreadable
// file leaves the table untouched and fails (a short file with ReadBeyondEnd),
// so a damaged store is never merged into memory. A longer file gives its
// first 243,200 bytes. With a folder (the shared game folder), read inside it
// only, never through a link (see platform::ReadBlock); stamp, when given,
// gets the change stamp of the very file read.
void LoadPlayerStoreFile(const std::string& path, TPlayerTable& table, std::string_view folder = {},
                         platform::ChangeStamp* stamp = nullptr);

// Saves replace the file as a whole (a temporary file renamed over the old
// one), so a crash or a full disk in the middle of a save leaves the old file
// whole. The file written is the existing one whatever its letter case, or a
// new one of the given name.
void SaveWorldObjectFile(const std::string& path, const TWorldObjectTable& table);
void SaveMapFile(const std::string& path, const TMapRecord& map);
//
// A file of the shared game folder is saved with that folder given: it must
// lie inside it, and a link, a pipe or a folder in its place is refused with
// IoError naming it (see platform::ReplaceFile); nothing is written then.
// A file without any write permission bit is read-only and refused
// (AccessDenied); one that only this account may not write is replaced when
// the folder lets it, as a rename needs the folder's permission alone.
void SaveMonsterFile(const std::string& path, const TMonsterTable& table,
                     std::string_view folder = {});
// flush_to_disk: wait until the data is on the disk before the rename.
void SavePlayerStoreFile(const std::string& path, const TPlayerTable& table, bool flush_to_disk,
                         std::string_view folder = {});

// The number 1..300 of the first object whose objectname equals name when both
// are upper-cased in the letters a to z only; -1 when none does.
int32_t FindWorldObject(const TWorldObjectTable& table, std::string_view name);

}  // namespace formats
