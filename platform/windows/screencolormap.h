// Top-level windows drawn with the screen's own colormap on X11. Qt gives its
// windows a colormap of their own even for the screen's visual, and a screen
// reader that reads window by window (xwd, as the tests and people's
// screenshot tools use) then reads a box shown over another of the program's
// windows from the window beneath it, as black. On the screen itself the box
// is drawn either way; with the screen's colormap every reader sees it.
#pragma once

namespace platform {

// From now on, each window of the program takes the screen's default colormap
// when it is shown, where it uses the screen's own visual. Does nothing off
// X11 (the offscreen platform of the tests) or without an application; a
// second call changes nothing.
void UseScreenColormapForWindows();

}  // namespace platform
