// The game's tables of the current world and their loads. The tables live for
// the whole run and hold zeros at start (no objects, an all-zero map, no
// monsters).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/tables.h"

extern formats::TWorldObjectTable worldobjects;  // [1..300]
extern formats::TMapRecord mapdata;              // the current screen
extern formats::TMonsterTable monsterdb;         // [1..1000]
extern formats::TMonsterGrid monstergrid;        // [column 1..20][row 1..16]

// Reads the world object file at path into worldobjects (a short file fills
// what it reaches). Throws platform::IoError when it cannot be opened or read.
void LoadWorldObjectFile(const std::string& path);
// Reads the world object file of that name (with its extension) from the game
// folder. A name that is missing or would lead outside the folder throws
// platform::IoError naming the file.
void LoadWorldFile(std::string_view name);

// Reads the game folder's mondb.dat into monsterdb; nothing when it is
// missing. Throws platform::IoError when it is shorter than the table or
// cannot be read.
void LoadMonsterFile();

// The number 1..300 of the first world object of that name, ignoring the case
// of the letters a to z; -1 when none.
int32_t FindWorldObject(std::string_view name);
