// The object editor's state as the program starts, in one place: the
// program's entry puts it there first, and a process that runs one case after
// another puts it there again before each.
#pragma once

namespace quelforge {

// Deletes the editor's window (CreateObjectWindow makes it anew), empties the
// object table and forgets the current object, the program path and whether
// the boxes were armed.
void ResetEditorState();

}  // namespace quelforge
