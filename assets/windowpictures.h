// The pictures that belong to the programs' windows, carried inside the
// programs themselves so no game folder can lose them.
#pragma once

#include <string_view>

#include "platform/pictures/picture.h"

namespace assets {

// A window picture by its file name: "title.bmp", "decoration.bmp",
// "signin.bmp", "design.bmp", "newsbg.jpg", "loading.jpg", "frametop.bmp",
// "frameleft.bmp", "frameright.bmp", "death.bmp", "crosshair.bmp", and the
// window icons "quelplay.png" (.ico), "quelcarto", "quelforge", "quelbeast".
// An unknown name gives an empty picture.
platform::Picture WindowPicture(std::string_view name);

// Gives control the window picture name, loaded when the control is first
// shown: most windows are made at start and many are never shown, so their
// pictures take no memory until then. An auto-sized control (set so before
// this call) takes the picture's size at once, read from its header.
void SetWindowPictureWhenShown(platform::ImageControl& control, std::string_view name);

}  // namespace assets
