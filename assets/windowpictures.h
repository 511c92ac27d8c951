// The pictures that belong to the programs' windows, carried inside the
// programs themselves so no game folder can lose them.
#pragma once

#include <string_view>

#include "platform/picture.h"

namespace assets {

// A window picture by its file name: "title.bmp", "decoration.bmp",
// "signin.bmp", "design.bmp", "newsbg.jpg", "loading.jpg", "frametop.bmp",
// "frameleft.bmp", "frameright.bmp", "death.bmp", "crosshair.bmp", and the
// window icons "quelplay.png" (.ico), "quelcarto", "quelforge", "quelbeast".
// An unknown name gives an empty picture.
platform::Picture WindowPicture(std::string_view name);

}  // namespace assets
