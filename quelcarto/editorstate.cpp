/*
 * Puts the editor's globals back to their starting values. The windows go first, then the data
 * they work on; CreateEditorWindows may run only afterwards, since it sets programfolder again.
 */
#include "quelcarto/editorstate.h"

#include <cstring>

#include "quelcarto/copydata.h"
#include "quelcarto/joinmap.h"
#include "quelcarto/mapdrawing.h"
#include "quelcarto/mapwindow.h"
#include "quelcarto/startupscript.h"

namespace quelcarto {

namespace {

template <typename Window>
void DeleteWindow(Window*& window) {
    delete window;
    window = nullptr;
}

}  // namespace

void ResetEditorState() {
    DeleteWindow(joinmap);
    DeleteWindow(copydata);
    DeleteWindow(editor2frm);
    DeleteWindow(Form1);
    // Packed records with no constructors: zero bytes, as the globals start.
    std::memset(static_cast<void*>(&mapdata), 0, sizeof mapdata);
    std::memset(static_cast<void*>(worldobjects.Data()), 0, worldobjects.Bytes());
    programfolder.clear();
    objectfilename.clear();
    cursorx = cursory = 0;
    lastcursorx = lastcursory = 0;
    scatterrandom = platform::RandomGenerator();
    // NoteBadPicture starts its timer only when the waiting list grows from empty to one entry, so
    // entries left over here would hold back later reports.
    ForgetBadPictures();
}

}  // namespace quelcarto
