// Entering a map: the current screen and its world loaded from the game
// folder, or the player put back where he was last drawn.
#pragma once

#include <optional>
#include <string>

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
