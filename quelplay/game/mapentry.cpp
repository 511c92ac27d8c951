/*
 * Loads a map and then the world object file it names into the shared tables, and tells every live
 * watch how that went. LoadMap and LoadMapNamed differ only in how they find the file; both end in
 * LoadMapFound, where a missing file or an IoError puts the player back. Watches form a stack
 * linked through outer_, so they must be destroyed in the reverse order of their making.
 */
#include "quelplay/game/mapentry.h"

#include "formats/worldfiles.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/game/world.h"
#include "quelplay/gamefolder.h"
#include "quelplay/playerstore.h"

namespace {

MapEntryWatch* innermostwatch = nullptr;

void PutPlayerBack() {
    if (!formats::TPlayerTable::InRange(currentplayer)) return;
    formats::TPlayerRecord& player = players[currentplayer];
    player.posx = player.lastx;
    player.posy = player.lasty;
}

}  // namespace

// Tells every live watch, then hands the entry back to the caller.
MapEntry ReportMapEntry(MapEntry entry) {
    for (MapEntryWatch* watch = innermostwatch; watch != nullptr; watch = watch->outer_) {
        // A later entry overwrites an earlier one, so a watch that sees a failed entry and then a
        // good one ends with Entered.
        watch->last_ = entry;
    }
    return entry;
}

MapEntryWatch::MapEntryWatch() : outer_(innermostwatch) {
    innermostwatch = this;
}

MapEntryWatch::~MapEntryWatch() {
    innermostwatch = outer_;
}

MapEntry LoadMap(const std::string& path) {
    return LoadMapFound(path, InsideGameFolder(path));
}

MapEntry LoadMapNamed(const std::string& name) {
    const std::string folder = GetProgramFolder();
    return LoadMapFound(platform::JoinPath(folder, name), GameFilePath(name));
}

MapEntry LoadMapFound(const std::string& path, const std::optional<std::string>& found) {
    // Done before the file is looked for, so a failed entry also leaves the screen without
    // monsters and attack mode off.
    for (auto& column : monstergrid) {
        for (formats::TMonster& monster : column) monster.monstername.Clear();
    }
    attackmode = false;

    if (!found || !platform::FileExists(*found)) {
        platform::ShowMessage("Map " + platform::ShownPath(path) +
                              " not found. Cannot go to linked map");
        PutPlayerBack();
        return ReportMapEntry(MapEntry::Failed);
    }
    try {
        // The map must be read first, because the name of the object file comes out of the mapdata
        // this call fills.
        LoadMapFile(*found, mapdata);
        // Only the file name counts: a map's world lies in the game folder,
        // wherever the map was made.
        const std::string world = platform::FileNamePart(mapdata.objectfile.View());
        LoadWorldFile(world);
    } catch (const platform::IoError&) {
        platform::ShowMessage("Error occured loading " + platform::ShownPath(path) +
                              " cannot goto linked map");
        PutPlayerBack();
        return ReportMapEntry(MapEntry::Failed);
    }
    return ReportMapEntry(MapEntry::Entered);
}
