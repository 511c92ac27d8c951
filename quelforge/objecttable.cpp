/*
 * Holds the object table being edited and passes its loading, saving and clearing on to the
 * formats library, which works on the whole table at once. Picture names are turned from full
 * paths into stored ones and back; the way back needs programpath to be set first.
 */
#include "quelforge/objecttable.h"

#include "formats/defaults.h"
#include "formats/gamefolder.h"
#include "formats/worldfiles.h"
#include "platform/files/files.h"

namespace quelforge {

formats::TWorldObjectTable worldobjects{};
std::string programpath;

std::string GetProgramPath() {
    return platform::JoinPath(formats::GetProgramFolder(), "");
}

std::optional<std::string> StripProgramPath(const std::string& path) {
    return formats::RelativeToFolder(formats::GetProgramFolder(), path);
}

void ClearObjects() {
    for (formats::TWorldObject& o : worldobjects) formats::ClearWorldObject(o);
}

std::optional<std::string> ObjectPicturePath(const formats::TWorldObject& object) {
    std::string folder = programpath;
    // StoredNameInside gets the folder without its trailing separator: "/games/" becomes "/games".
    // The size test keeps a bare "/" whole.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return formats::StoredNameInside(folder, object.picturefile.View());
}

void SaveWorldObjectFile(const std::string& path) {
    formats::SaveWorldObjectFile(path, worldobjects);
}

void LoadWorldObjectFile(const std::string& path) {
    formats::LoadWorldObjectFile(path, worldobjects);
}

}  // namespace quelforge
