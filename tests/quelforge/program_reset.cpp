// Every case of the object editor's tests starts from the state at start of the
// editor and of the game its round trips end in.
#include "common/test_support.h"
#include "quelforge/editorstate.h"
#include "quelplay/gamestate.h"

namespace {
const quel::test::ProgramReset kEditor(quelforge::ResetEditorState);
const quel::test::ProgramReset kGame(ResetGameState);
}  // namespace
