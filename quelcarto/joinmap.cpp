/*
 * Links the border squares of mapdata to up to four neighbouring maps. Each field names the map on
 * one side, and Join Maps writes x, y and map into the squares along that side, so that a link
 * leads to the facing edge of the neighbour. A side left blank keeps the links it has, and the
 * squares' objects and data are not touched.
 */
#include "quelcarto/joinmap.h"

#include "platform/windows/fonts.h"
#include "quelcarto/mapwindow.h"

namespace quelcarto {

Tjoinmap* joinmap = nullptr;

Tjoinmap::Tjoinmap() : platform::Form("Join Map", 294, 265, platform::BorderStyle::Dialog) {
    setFont(platform::WindowsFontPt("MS Sans Serif", 8));
    SetLeftTop(285, 210);
    top = new platform::Edit(this, 88, 16, 121, 21);
    Label1 = new platform::Label(this, "Top", 136, 40);
    left = new platform::Edit(this, 16, 88, 121, 21);
    Label2 = new platform::Label(this, "Left", 64, 112);
    right = new platform::Edit(this, 152, 88, 121, 21);
    Label3 = new platform::Label(this, "Right", 200, 112);
    bottom = new platform::Edit(this, 88, 152, 121, 21);
    Label4 = new platform::Label(this, "Bottom", 128, 176);
    Label5 = new platform::Label(
        this, "N.B: No checks on Files are done here. So make sure you have the right filenames.",
        8, 200, 281, 39);
    Label5->SetWordWrap(true);
    Button1 = new platform::Button(this, "Join Maps", 64, 232, 75, 25);
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new platform::Button(this, "Cancel", 160, 232, 75, 25);
    Button2->OnClick = [this] { Button2Click(); };
}

// Blank fields at each showing keep names from an earlier join from being written again.
void Tjoinmap::FormShow() {
    top->SetText("");
    left->SetText("");
    right->SetText("");
    bottom->SetText("");
}

void Tjoinmap::Button1Click() {
    const std::string l = left->Text();
    const std::string r = right->Text();
    const std::string t = top->Text();
    const std::string b = bottom->Text();
    for (int32_t row = 1; row <= formats::kMapRows; ++row) {
        if (!l.empty()) {
            formats::TMapTile& tile = mapdata.tiles[1][row];
            // Leaving by the left edge means arriving at the neighbour's last column in the same
            // row: square (1, 5) gets x = kMapColumns, y = 5.
            tile.x = formats::kMapColumns;
            tile.y = row;
            tile.map = l;
        }
        if (!r.empty()) {
            formats::TMapTile& tile = mapdata.tiles[formats::kMapColumns][row];
            tile.x = 1;
            tile.y = row;
            tile.map = r;
        }
    }
    // After the sides, so a corner takes the top or bottom link when it is set.
    for (int32_t column = 1; column <= formats::kMapColumns; ++column) {
        if (!t.empty()) {
            // With Left and Top both set, square (1, 1) first gets x = kMapColumns, y = 1 and the
            // left map, then is rewritten here with x = 1, y = kMapRows and the top map.
            formats::TMapTile& tile = mapdata.tiles[column][1];
            tile.x = column;
            tile.y = formats::kMapRows;
            tile.map = t;
        }
        if (!b.empty()) {
            formats::TMapTile& tile = mapdata.tiles[column][formats::kMapRows];
            tile.x = column;
            tile.y = 1;
            tile.map = b;
        }
    }
    Close();
}

void Tjoinmap::Button2Click() {
    Close();
}

}  // namespace quelcarto
