/*
 * Resolves names against the running program's folder, leaving the containment check to the
 * formats and platform helpers. The two optional lookups report a refused name as nothing;
 * GameFileOrMissing turns that into an exception.
 */
#include "quelplay/gamefolder.h"

#include "formats/gamefolder.h"
#include "platform/core/errors.h"
#include "platform/files/filefinding.h"
#include "platform/files/filenames.h"

std::string GetProgramFolder() {
    return formats::GetProgramFolder();
}

std::optional<std::string> GameFilePath(std::string_view name) {
    return formats::StoredNameInside(GetProgramFolder(), name);
}

std::string GameFileOrMissing(std::string_view name) {
    if (auto path = GameFilePath(name)) return *path;
    // Thrown only for a refused name; a returned path may still name no file.
    throw platform::IoError(platform::IoError::FileNotFound,
                            platform::JoinPath(GetProgramFolder(), name));
}

std::optional<std::string> InsideGameFolder(std::string_view path) {
    return platform::ResolveJoinedInside(GetProgramFolder(), path);
}
