// Paths as the programs see them: std::string holding a path of this system
// ("/" separated). Stored names written on Windows with "\\" ("\\DATA\\x")
// are joined to a folder with JoinPath; a drive name ("C:\\worlds\\x.wof")
// has no meaning here and does not stay inside any folder (StaysInside).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// --- The running program -------------------------------------------------
// Full path of the program file whose folder is the game folder: the running
// program's own file unless another was set.
std::string ProgramFile();
// Sets the program file; an empty path stands for the running program's own
// file (as the platform's reset at start leaves it).
void SetProgramFile(const std::string& path);
// The folder of ProgramFile(), without a trailing separator.
std::string ProgramFolder();

// --- Names ----------------------------------------------------------------
// folder + exactly one separator + relative, where relative may be written with
// "\" or "/" and may start with a separator ("\DATA\crunch.dat"). An empty
// folder gives relative alone.
std::string JoinPath(std::string_view folder, std::string_view relative);
// Every "\" becomes "/".
std::string ToNativeSeparators(std::string_view path);
// relative without the separators it starts with: a stored name written on
// Windows as "\\house.bmp" names a file of the game folder.
std::string_view WithoutLeadingSeparators(std::string_view relative);
// The part after the last "\", "/" or ":" (the whole text when none).
std::string FileNamePart(std::string_view path);
// The part before the last separator, without it ("" when none).
std::string FolderPart(std::string_view path);
// True when relative, once its separators are turned, is not absolute and has
// no ".." part: it then names something inside whatever folder it is joined to.
bool StaysInside(std::string_view relative);

}  // namespace platform
