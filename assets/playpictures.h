// The pictures of the game's windows while playing: the news background, the
// loading picture, the window frame's beams and the death picture.
#pragma once

namespace genpictures {

void DrawPlayPictures();

}  // namespace genpictures
