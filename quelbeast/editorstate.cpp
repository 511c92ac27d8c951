#include "quelbeast/editorstate.h"

#include <cstring>

#include "quelbeast/monsterdatabase.h"
#include "quelbeast/monsterwindow.h"

namespace quelbeast {

void ResetEditorState() {
    delete monedfrm;
    monedfrm = nullptr;
    // Packed records with no constructors: zero bytes, as the globals start.
    std::memset(static_cast<void*>(monsterdb.Data()), 0, monsterdb.Bytes());
    monsterfileunread = false;
    monsterfilerefused = false;
}

}  // namespace quelbeast
