// Finding existing files whatever the case of their letters, through a cached
// index of each folder; what lies inside a folder; and what the programs ask
// about files that exist.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {

// --- Finding files ----------------------------------------------------------
// Every routine below that takes a path finds an existing file or folder
// whatever the case of its letters; callers need not resolve first.
// The existing path that matches path when letters are compared without regard
// to case, folder by folder; an exact match is preferred. A name in UTF-8 and
// the same name in Windows-1252 bytes match. Uses a cached index
// of each folder that is refreshed when the folder changes.
std::optional<std::string> ResolveExisting(std::string_view path);
// The path to write to: the existing file when one matches, otherwise path with
// its folder part resolved and its own name as given.
std::string ResolveForWrite(std::string_view path);
// A name read from a file, a script or a player (a map, world, picture, script,
// music or mail file) resolved inside folder, or nothing: an empty or absolute
// name, a ".." part, or a real path (links followed) that leads outside the
// real folder gives std::nullopt, which callers treat as a missing file. The
// name is stored text (Windows-1252): its file is looked for under the name
// the disk gives it (UTF-8), then under the stored bytes themselves. An
// existing file is found whatever its letter case; a name that does not exist
// yet resolves to where it would be written, under the disk's name, its
// folder part checked the same.
// With regularfile, *regularfile tells whether a regular file stands at the
// path found (links followed), as FileExists(path) would tell: the walk down
// the path mostly sees it on the way.
// With seen, folders on the way that an earlier look-up with the same seen
// found to be real folders (no links) are not looked at again: one pass that
// resolves many names below one folder sees that folder as it stood once.
struct FoldersSeen {
    std::unordered_set<std::string> below;
};
std::optional<std::string> ResolveInside(std::string_view folder, std::string_view name,
                                         bool* regularfile = nullptr, FoldersSeen* seen = nullptr);

// --- Inside a folder ----------------------------------------------------------
// The one rule every "inside the game folder" question is decided by.
// The part of path below folder by their text alone, without the separator
// between ("" for folder itself); nothing when path does not lie in folder. A
// trailing separator of folder does not count; no letter case, link or ".."
// is looked at.
std::optional<std::string> PartBelow(std::string_view folder, std::string_view path);
// The same where both really lie (links and dots resolved); nothing when
// either cannot be examined.
std::optional<std::string> RealPartBelow(std::string_view folder, std::string_view path);
// The part of a full path below folder that a stored name keeps, with "/"
// separators; nothing for folder itself, a ".." part or a path outside. For a
// path that exists, where it really lies decides (links followed, in the
// folder's path as in the path's own): reached through a linked folder it is
// still inside, and a link leading out is not. The part is taken from path as
// given where that spelling lies in folder.
std::optional<std::string> PartInside(std::string_view folder, std::string_view path);
// A full path (a name already joined to folder) resolved as ResolveInside
// resolves the name it holds below folder; nothing when its text does not lie
// below folder.
std::optional<std::string> ResolveJoinedInside(std::string_view folder, std::string_view path);

bool FileExists(std::string_view path);       // a regular file
bool DirectoryExists(std::string_view path);  // a folder
// True only when nothing at all stands under this exact name (no file, folder
// or link, dangling or not). A name that is there but cannot be examined (a
// link to an unmounted share, a file system error) is not absent.
bool NameIsAbsent(std::string_view path);
// True when path is an existing regular file that may not be written: it has
// no write permission bit at all, or this user may not write it. A replace by
// rename would otherwise overwrite what a plain write would refuse.
bool IsReadOnlyFile(std::string_view path);
bool DeleteFile(std::string_view path);
// Never replaces an existing file (false then), as on the original platform;
// a change of letter case only is allowed.
bool RenameFile(std::string_view from, std::string_view to);

}  // namespace platform
