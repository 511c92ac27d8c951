// The map editor's state as the program starts, in one place: the program's
// entry puts it there first, and a process that runs one case after another
// puts it there again before each.
#pragma once

namespace quelcarto {

// Deletes the editor's four windows (CreateEditorWindows makes them anew),
// empties the map and the object table, forgets the folder, the object file,
// the cursor and the pictures reported bad, and starts the scatter's
// generator afresh, unseeded.
void ResetEditorState();

}  // namespace quelcarto
