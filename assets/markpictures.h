// The small marks: the map editor's crosshair and each program's icon.
#pragma once

namespace genpictures {

void DrawMarkPictures();

}  // namespace genpictures
