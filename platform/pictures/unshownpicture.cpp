/*
 * Words the message for a picture that cannot be shown and passes it to the error box.
 */
#include "platform/pictures/unshownpicture.h"

#include "platform/windows/application.h"

namespace platform {

std::string UnshownPictureText(std::string_view name, std::string_view why) {
    // Without a name, why is dropped.
    if (name.empty()) return "No picture file is named, so no picture can be shown";
    return "The picture " + std::string(name) + " cannot be shown: " + std::string(why);
}

void ReportUnshownPicture(std::string_view name, std::string_view why) {
    ShowErrorBox(UnshownPictureText(name, why));
}

}  // namespace platform
