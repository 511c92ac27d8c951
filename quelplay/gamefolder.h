// The game folder and every name the game resolves inside it: names read from
// files, scripts and player records never lead out of the folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The game folder: the folder of the running program, without a trailing
// separator.
std::string GetProgramFolder();

// A name read from a file, a script or a player record (a map, world, picture
// or script file; a leading separator as stored on Windows is allowed), found
// inside the game folder whatever its letter case;
// nothing when it would lead outside the folder (an absolute name, "..", a
// link pointing out), which callers treat as a missing file.
std::optional<std::string> GameFilePath(std::string_view name);
// The same for a name already joined to the game folder.
std::optional<std::string> InsideGameFolder(std::string_view path);
// GameFilePath for a file about to be loaded: a name leading outside throws
// the platform's IoError for a missing file, as the load itself would.
std::string GameFileOrMissing(std::string_view name);
