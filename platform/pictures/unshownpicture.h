// What the editors tell an author about a picture they cannot show: one text
// and one box for the three of them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// "The picture <name> cannot be shown: <why>", or, for an empty name, that no
// picture file is named.
std::string UnshownPictureText(std::string_view name, std::string_view why);
// Shows that text in the standard error box.
void ReportUnshownPicture(std::string_view name, std::string_view why);

}  // namespace platform
