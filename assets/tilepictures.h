// The default picture, shown where an object has none, and the squares of
// the sample world, in tiles/.
#pragma once

namespace genpictures {

void DrawTilePictures();

}  // namespace genpictures
