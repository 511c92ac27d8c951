// The figures of the game folder: the player pictures and the sample world's
// monsters.
#pragma once

namespace genpictures {

void DrawFigurePictures();

}  // namespace genpictures
