// The object editor's table: the 300 world objects of one world object file,
// their defaults, reading and writing the file, and the pictures' names as
// the file stores them, relative to the program folder. No windows here.
//
// Everything lives in the namespace quelforge, since the game has a table of
// the same name.
#pragma once

#include <optional>
#include <string>

#include "formats/tables.h"

namespace quelforge {

// The table being edited; one world object file is exactly this table.
extern formats::TWorldObjectTable worldobjects;
// The program folder with its trailing separator, taken at start.
extern std::string programpath;

// The running program file's folder with its trailing separator.
std::string GetProgramPath();
// path as the world object files store it, relative to the program folder
// and written with "\": <folder>/tiles/a.bmp gives \tiles\a.bmp. Nothing when
// path does not lie in the program folder or below it.
std::optional<std::string> StripProgramPath(const std::string& path);
// Every object takes the defaults.
void ClearObjects();
// The picture file of an object as a path inside the program folder, or
// nothing when its name is empty or leads outside it.
std::optional<std::string> ObjectPicturePath(const formats::TWorldObject& object);
// Replaced whole: a failed or short write reports its error and leaves the
// old file as it was.
void SaveWorldObjectFile(const std::string& path);
void LoadWorldObjectFile(const std::string& path);

}  // namespace quelforge
