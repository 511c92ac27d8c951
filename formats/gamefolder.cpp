/*
 * Translates between names as the world's files store them and paths on the disk, leaving the
 * platform layer to decide what lies inside a folder.
 */
#include "formats/gamefolder.h"

#include <utility>

#include "platform/core/text.h"
#include "platform/files/files.h"

namespace formats {

std::string GetProgramFolder() {
    return platform::ProgramFolder();
}

std::optional<std::string> StoredNameInside(std::string_view folder, std::string_view stored,
                                            bool* regularfile, platform::FoldersSeen* seen) {
    return platform::ResolveInside(folder, platform::WithoutLeadingSeparators(stored), regularfile,
                                   seen);
}

std::optional<std::string> RelativeToFolder(std::string_view folder, std::string_view path) {
    std::optional<std::string> stored = platform::PartInside(folder, path);
    if (!stored) return std::nullopt;
    // For folder /g and path /g/tiles/wall.bmp, the part tiles/wall.bmp ends as \tiles\wall.bmp,
    // whose first separator StoredNameInside drops again.
    for (char& c : *stored) {
        if (c == '/') c = '\\';
    }
    return "\\" + *stored;
}

std::string UnstorableNameMessage(std::string_view path) {
    return "The name " + platform::ShownPath(path) +
           " holds letters that the world's files cannot store (shown here as \"?\"); they "
           "keep the letters of Windows-1252 only. Nothing was stored: rename the file and "
           "choose it again.";
}

const ObjectPictures::Found& ObjectPictures::Find(std::string_view picturefile) {
    auto it = paths_.find(std::string(picturefile));
    if (it == paths_.end()) {
        Found found;
        // Failures are kept too, so a picture added after its first request goes unnoticed by this
        // object.
        found.path = StoredNameInside(folder_, picturefile, &found.file, &seen_);
        it = paths_.emplace(std::string(picturefile), std::move(found)).first;
    }
    // The reference survives later insertions: an unordered_map does not move its elements when it
    // rehashes, and nothing here erases.
    return it->second;
}

}  // namespace formats
