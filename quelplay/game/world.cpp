/*
 * Holds the tables of the current map, its world objects and its monsters, which the game code
 * shares, and fills worldobjects and monsterdb from files found through GameFilePath. A missing
 * world file is an error for the caller to handle, whereas a missing monster database is passed
 * over silently.
 */
#include "quelplay/game/world.h"

#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/gamefolder.h"

formats::TWorldObjectTable worldobjects;
formats::TMapRecord mapdata;
formats::TMonsterTable monsterdb;
formats::TMonsterGrid monstergrid;

void LoadWorldObjectFile(const std::string& path) {
    LoadWorldObjectFile(path, worldobjects);
}

void LoadWorldFile(std::string_view name) {
    const auto path = GameFilePath(name);
    if (!path || !platform::FileExists(*path)) {
        // Built from the name because path may hold nothing here.
        const std::string shown = platform::JoinPath(GetProgramFolder(), name);
        throw platform::IoError(platform::IoError::FileNotFound, shown,
                                "The world file " + shown + " was not found");
    }
    LoadWorldObjectFile(*path);
}

void LoadMonsterFile() {
    // A database that leads out of the game folder is none of the game's.
    const auto path = GameFilePath(formats::kMonsterDatabaseFile);
    // Returning here leaves monsterdb as it was.
    if (!path || !platform::ResolveExisting(*path)) return;
    LoadMonsterFile(*path, monsterdb);
}

int32_t FindWorldObject(std::string_view name) {
    return FindWorldObject(worldobjects, name);
}
