// The game's tables of the current world and their loads. The tables live for
// the whole run and hold zeros at start (no objects, an all-zero map, no
// monsters).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/tables.h"

extern TWorldObjectTable worldobjects;  // [1..300]
extern TMapRecord mapdata;              // the current screen
extern TMonsterTable monsterdb;         // [1..1000]
extern TMonsterGrid monstergrid;        // [column 1..20][row 1..16]

// Reads the world object file at path into worldobjects (a short file fills
// what it reaches). Throws platform::IoError when it cannot be opened or read.
void LoadWorldObjectFile(const std::string& path);
// Reads the world object file of that name (with its extension) from the game
// folder. A name that is missing or would lead outside the folder throws
// platform::IoError naming the file.
void LoadWorldFile(std::string_view name);

// Enters the map file at path (inside the game folder: a path that leads
// outside counts as a missing map) into mapdata together with its world object
// file from the game folder. Empties monstergrid and disarms attackmode
// first. Never fails: a missing or unreadable map is told to the player, who
// is put back where he was last drawn.
void LoadMap(const std::string& path);
// Whether the last LoadMap failed (the map or its object file missing or
// unreadable): the player was told and put back.
extern bool lastmaploadfailed;
// LoadMap for a map file name from a player record or a script, which is
// found inside the game folder only: a name that leads out of it is missing.
void LoadMapNamed(const std::string& name);
// LoadMap with the file already found (nothing: missing); path is the name
// the player is told.
void LoadMapFound(const std::string& path, const std::optional<std::string>& found);

// Reads the game folder's mondb.dat into monsterdb; nothing when it is
// missing. Throws platform::IoError when it is shorter than the table or
// cannot be read.
void LoadMonsterFile();

// The number 1..300 of the first world object of that name, ignoring the case
// of the letters a to z; -1 when none.
int32_t FindWorldObject(std::string_view name);
