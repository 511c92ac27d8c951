// Drawing the map editor's map: each square's picture painted on the main
// window's canvas, the cursor, the square panel, and what the editor tells
// about pictures it cannot show.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace quelcarto {

// Paints one square; nothing outside the map, for a square covered by a large
// object, or where the object's picture file is missing. A picture larger than
// a square spreads right and down, cut at the map's edge.
void DrawTile(int32_t x, int32_t y);
// Paints every square and shows the map name.
void DrawMap();
// Repaints the last cursor square, paints the crosshair, shows the picture path.
void DrawCursor();
// Shows the cursor square's fields and the cursor position.
void ShowTileData();

// The picture path of an object as the editor shows it: the program folder
// and the object's picture file joined with one separator; the folder alone
// for an empty picture file or a number outside 1..300.
std::string PicturePath(int32_t number);
// The picture file of an object resolved inside the program folder; empty
// when the object has no picture there.
std::string PictureFile(int32_t number);

// Picture files that exist but could not be loaded, each reported once a run.
extern std::set<std::string> badpictures;
// No picture reported yet and none waiting to be told, as the program starts.
void ForgetBadPictures();

}  // namespace quelcarto
