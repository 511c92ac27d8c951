// The title window's pictures (title, decoration, sign-in torch) and the new
// player's first preview picture.
#pragma once

namespace genpictures {

void DrawTitlePictures();

}  // namespace genpictures
