// The map editor's file commands: a new map, saving and loading map files,
// and loading the world object file that the map is drawn with.
#pragma once

#include <optional>
#include <string>

namespace quelcarto {

// Fills mapdata with the new-map values and sets the caption.
void NewMap();
// Stores the object file and the map name, asks for a file and saves.
void SaveMapCommand();
// Writes mapdata whole to the file.
void SaveMapFile(const std::string& path);
// Asks for a map file, loads it, then asks for its world object file; draws.
void LoadMapCommand();
// Reads the file into mapdata and hands its start-up lines to their window.
void LoadMapFile(const std::string& path);
// Asks for a world object file, loads it, refills the list and draws.
void LoadWorldObjectCommand();
// Remembers the path in objectfilename, then reads the file into worldobjects.
void LoadWorldObjectFile(const std::string& path);
// The names of objects 1, 2, ... up to the first untitled one.
void FillObjectList();

// The name a saved map stores for the world object file at path. The game
// looks for that file by its name alone, in the program folder: a file that
// lies there is stored as "\" + its name, whole however long the folder's own
// path is; any other is stored as its full path (both cut to the field's 50
// characters). The name is stored as Windows-1252 text; nothing when that
// cannot hold it.
std::optional<std::string> StoredObjectFileName(const std::string& path);

}  // namespace quelcarto
