// The platform layer's own state, put back as a program starts: the one reset
// point of the layer, above every part of it.
#pragma once

namespace platform {

// The platform layer as a program starts: no title, no main window, not
// closing, the program file the running one, the program's random generator
// unseeded, no font measured yet, the silent music clock at real time, the
// kernel's confined look-up in use, the folder lock's patience its default
// and no write fault armed. Each program's entry calls it first; a process
// that runs one case after another calls it before each.
void ResetPlatformState();

}  // namespace platform
