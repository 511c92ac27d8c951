/*
 * Carries out the new, save and load commands on the shared mapdata and worldobjects. The command
 * functions ask for a file and update the caption, list and drawing, while the plain load and save
 * functions only move data between a path and the globals. A map is drawn with a separate world
 * object file, so loading a map goes on to ask for that file too.
 */
#include "quelcarto/mapfiles.h"

#include <vector>

#include "formats/defaults.h"
#include "formats/gamefolder.h"
#include "formats/worldfiles.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "quelcarto/mapdrawing.h"
#include "quelcarto/mapwindow.h"
#include "quelcarto/startupscript.h"

namespace quelcarto {

namespace {

const char* const kMapFilter = "Quelmarch Map File (*.QVX)|*.QVX";

}  // namespace

void NewMap() {
    // The object table and objectfilename stay, so the new map is drawn with the objects already
    // loaded.
    formats::ClearMap(mapdata);
    Form1->SetCaption("Quelmarch map editor");
}

std::optional<std::string> StoredObjectFileName(const std::string& path) {
    // "\world.wof" has no second separator and is stored as it is; "\sub\world.wof" has one at
    // index 4 and falls through to the full path.
    if (const auto stored = formats::RelativeToFolder(programfolder, path)) {
        // Directly in the program folder: one separator, the one it begins with.
        if (stored->find('\\', 1) == std::string::npos) return platform::DiskNameToAnsi(*stored);
    }
    return platform::DiskNameToAnsi(path);
}

void SaveMapCommand() {
    // An empty string means no object file was loaded; an empty optional means its name cannot be
    // stored, which stops the save.
    std::optional<std::string> objectfile = "";
    if (!objectfilename.empty()) objectfile = StoredObjectFileName(objectfilename);
    if (!objectfile) {
        // The map would name another world than the one it was made with.
        platform::ShowMessage(formats::UnstorableNameMessage(objectfilename));
        return;
    }
    // Both fields are set before the dialog, so they stay changed in mapdata even when the user
    // cancels.
    mapdata.objectfile = *objectfile;
    mapdata.mapname = Form1->Edit1->Text();
    platform::FileDialogOptions options;
    options.filter = kMapFilter;
    options.default_ext = "QVX";
    options.initial_folder = programfolder;
    const auto chosen = platform::SaveFileDialog(options);
    if (!chosen) return;
    SaveMapFile(*chosen);
    Form1->SetCaption("Quelmarch map editor: " + platform::ShownPath(*chosen));
}

void SaveMapFile(const std::string& path) {
    // Replaced as a whole: a failed save leaves the old map file as it was,
    // and a game reading it meanwhile never sees half a map.
    formats::SaveMapFile(path, mapdata);
}

void LoadMapCommand() {
    platform::FileDialogOptions options;
    options.filter = kMapFilter;
    options.title = "Load a Map file";
    options.initial_folder = programfolder;
    const auto chosen = platform::OpenFileDialog(options);
    if (!chosen) return;
    LoadMapFile(*chosen);
    Form1->SetCaption("Quelmarch map editor: " + platform::ShownPath(*chosen));
    cursorx = cursory = lastcursorx = lastcursory = 1;
    LoadWorldObjectCommand();
    // Needed when the object dialog is cancelled: LoadWorldObjectCommand then returns without
    // filling the list or drawing, yet the new map must still appear.
    FillObjectList();
    DrawMap();
    DrawCursor();
}

void LoadMapFile(const std::string& path) {
    formats::LoadMapFile(path, mapdata);
    platform::Memo* script = editor2frm->script;
    script->Clear();
    std::vector<std::string> lines;
    for (int i = 1; i <= 50; ++i) lines.push_back(mapdata.startscript[i].Get());
    script->SetLines(lines);
}

void LoadWorldObjectCommand() {
    platform::FileDialogOptions options;
    options.filter = "World Object Files (*.wof)|*.WOF";
    options.title = "Load a World Object file";
    options.initial_folder = programfolder;
    const auto chosen = platform::OpenFileDialog(options);
    if (!chosen) return;
    LoadWorldObjectFile(*chosen);
    FillObjectList();
    DrawMap();
}

void LoadWorldObjectFile(const std::string& path) {
    objectfilename = path;
    formats::LoadWorldObjectFile(path, worldobjects);
}

void FillObjectList() {
    std::vector<std::string> names;
    for (int i = 1; i <= formats::kWorldObjects; ++i) {
        // Stopping at the first untitled object, not skipping it, keeps list item i equal to
        // object i + 1, which PlaceObject relies on.
        if (worldobjects[i].objectname == formats::kUntitledObjectName) break;
        names.push_back(worldobjects[i].objectname.Get());
    }
    Form1->worldobjectlist->SetItems(names);
}

}  // namespace quelcarto
