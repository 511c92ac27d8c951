// Message boxes held back while this program holds a folder lock: a box waits
// for a person, and every other copy of the game on the shared folder would
// wait with it. They are shown, in order, as soon as the last lock is given
// back. Also the bound on the length of a box's text.
#pragma once

#include <string>

#include "platform/windows/dialogs.h"

namespace platform {

// Longest text a box shows; a longer one is cut and ends in "...".
inline constexpr size_t kMaxBoxTextLength = 2000;
std::string CutBoxText(const std::string& text);

// True when a folder lock is held: the box is then kept and shown once the
// lock is given back.
bool HoldBackBox(DialogScript::Kind kind, const std::string& text);

}  // namespace platform
