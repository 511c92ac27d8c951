// Every case of the game's tests starts from the game's state at start.
#include "common/test_support.h"
#include "quelplay/gamestate.h"

namespace {
const quel::test::ProgramReset kGame(ResetGameState);
}  // namespace
