// The game folder that the four programs share, and the names stored in its
// files (pictures, maps, worlds) turned into paths inside it. A stored name
// written on Windows may begin with a separator ("\tiles\wall.bmp"): it is
// still relative to the game folder. A name that leads outside the folder
// (an absolute name, "..", a link pointing out) names nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/files/filefinding.h"

namespace formats {

// The folder of the running program, without a trailing separator.
std::string GetProgramFolder();

// The path inside folder that a stored name names; nothing when the name is
// empty or leads outside. *regularfile, when given, as ResolveInside tells it.
std::optional<std::string> StoredNameInside(std::string_view folder, std::string_view stored,
                                            bool* regularfile = nullptr,
                                            platform::FoldersSeen* seen = nullptr);

// A full path as the name relative to folder that the files store: "\" + the
// part inside folder that platform::PartInside finds (where an existing path
// really lies decides), with "\" separators. Nothing when it lies outside.
std::optional<std::string> RelativeToFolder(std::string_view folder, std::string_view path);

// The message shown when a name taken from the disk (a path chosen in a file
// dialog) holds a character that the files' text, Windows-1252, cannot hold
// (platform::DiskNameToAnsi gave nothing); nothing is stored then.
std::string UnstorableNameMessage(std::string_view path);

// The picture files of world objects, each name resolved once for as long as
// this lives: one pass over a screen or a map asks for the same picture on
// many squares.
class ObjectPictures {
public:
    struct Found {
        // Inside the folder; nothing when the name leads outside or is empty.
        std::optional<std::string> path;
        // A regular file stood there when the name was resolved.
        bool file = false;
    };

    explicit ObjectPictures(std::string folder) : folder_(std::move(folder)) {}
    // The picture's path inside the folder; nothing when it leads outside or
    // is empty.
    const std::optional<std::string>& PathOf(std::string_view picturefile) {
        return Find(picturefile).path;
    }
    // The path, and whether its file is there. The answer stays where it is
    // for as long as this lives.
    const Found& Find(std::string_view picturefile);
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::unordered_map<std::string, Found> paths_;
    // The pictures of a world lie in a few folders: each is looked at once.
    platform::FoldersSeen seen_;
};

}  // namespace formats
