#include "quelforge/editorstate.h"

#include <cstring>

#include "quelforge/objecttable.h"
#include "quelforge/objectwindow.h"

namespace quelforge {

void ResetEditorState() {
    delete Form1;
    Form1 = nullptr;
    // Packed records with no constructors: zero bytes, as the globals start.
    std::memset(static_cast<void*>(worldobjects.Data()), 0, worldobjects.Bytes());
    curobject = 0;
    boxesarmed = false;
    programpath.clear();
}

}  // namespace quelforge
