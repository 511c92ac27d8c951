// The monster editor's state as the program starts, in one place: the
// program's entry puts it there first, and a process that runs one case after
// another puts it there again before each.
#pragma once

namespace quelbeast {

// Deletes the editor's window (CreateMonsterWindow makes it anew), empties the
// monster table and forgets what was found of the monster file.
void ResetEditorState();

}  // namespace quelbeast
