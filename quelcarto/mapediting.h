// Editing the map from the main window: placing the selected object (large
// ones as 4 by 4 blocks), scattering it, and opening Copy Data. The key
// commands and the square fields are handlers of the main window.
#pragma once

#include <cstdint>

namespace quelcarto {

// Puts the selected object on square (x, y); nothing without a selection.
void PlaceObject(int32_t x, int32_t y);
// The scatter command: the selected object on squares drawn at random.
void ScatterObject();
// Puts the cursor square into the Copy Data window and shows it.
void OpenCopyData();

}  // namespace quelcarto
