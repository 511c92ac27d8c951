/*
 * Builds the Copy Data dialog and carries out its copy. OpenCopyData fills the four range fields
 * from the cursor and shows the window; Go Ahead then runs Button1Click, which takes x, y, map and
 * data from the cursor square in mapdata and offers them to the squares of the range that lie
 * inside the map. The object placed on a square is not copied. Both buttons close the window.
 */
#include "quelcarto/copydata.h"

#include <algorithm>

#include "formats/defaults.h"
#include "platform/core/text.h"
#include "platform/windows/fonts.h"
#include "quelcarto/mapwindow.h"

namespace quelcarto {

// Null until CreateEditorWindows makes the window, and again after ResetEditorState, so
// OpenCopyData needs the window made first.
Tcopydata* copydata = nullptr;

Tcopydata::Tcopydata() : platform::Form("Copy Data", 242, 225, platform::BorderStyle::Dialog) {
    setFont(platform::WindowsFontPt("MS Sans Serif", 8));
    SetLeftTop(360, 110);
    Label1 = new platform::Label(this, "From Row: ", 16, 16);
    frow = new platform::Edit(this, 80, 8, 49, 21);
    Label2 = new platform::Label(this, "to: ", 144, 16);
    trow = new platform::Edit(this, 176, 8, 57, 21);
    Label3 = new platform::Label(this, "From Col: ", 16, 40);
    fcol = new platform::Edit(this, 80, 32, 49, 21);
    Label4 = new platform::Label(this, "to: ", 144, 40);
    tcol = new platform::Edit(this, 176, 32, 57, 21);
    rx = new platform::CheckBox(this, "Replicate X Field", 16, 64, 161, 17);
    incx = new platform::CheckBox(this, "Increment", 144, 64, 97, 17);
    ry = new platform::CheckBox(this, "Replicate Y Field", 16, 88, 161, 17);
    incy = new platform::CheckBox(this, "Increment", 145, 88, 97, 17);
    rmap = new platform::CheckBox(this, "Replicate MAP Field", 16, 112, 161, 17);
    rdata = new platform::CheckBox(this, "Replicate DATA Field", 16, 136, 161, 17);
    overwrite = new platform::CheckBox(this, "Overwirte Existing Values ", 16, 160, 217, 17);
    Button1 = new platform::Button(this, "Go Ahead", 16, 192, 75, 25);
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new platform::Button(this, "Abort", 112, 192, 75, 25);
    Button2->OnClick = [this] { Button2Click(); };
}

void Tcopydata::Button1Click() {
    // Before the first map or key the cursor names no square: nothing to copy.
    if (cursorx < 1 || cursorx > formats::kMapColumns || cursory < 1 ||
        cursory > formats::kMapRows) {
        Close();
        return;
    }
    const formats::TMapTile& source = mapdata.tiles[cursorx][cursory];
    // The fields are copied out before the loops because the block may contain the source square
    // itself, and later squares must not pick up what was written there.
    int32_t sx = source.x;
    int32_t sy = source.y;
    const std::string sdata = source.data.Get();
    const std::string smap = source.map.Get();
    const int32_t r1 = platform::StrToInt(frow->Text());
    const int32_t r2 = platform::StrToInt(trow->Text());
    // A range reaching outside the map copies onto the squares inside it only.
    for (int32_t row = std::max(r1, 1); row <= std::min(r2, int32_t{formats::kMapRows}); ++row) {
        const int32_t c1 = platform::StrToInt(fcol->Text());
        const int32_t c2 = platform::StrToInt(tcol->Text());
        for (int32_t column = std::max(c1, 1);
             column <= std::min(c2, int32_t{formats::kMapColumns}); ++column) {
            formats::TMapTile& tile = mapdata.tiles[column][row];
            // With Increment ticked the link follows the target: over columns 5 to 7, sx becomes
            // 5, 6 and 7, whatever the source held.
            if (incx->Checked()) sx = column;
            if (incy->Checked()) sy = row;
            if (overwrite->Checked()) {
                tile.x = sx;
                tile.y = sy;
                tile.data = sdata;
                tile.map = smap;
            } else {
                // Only fields that already hold a value are updated.
                if (tile.x != 0) tile.x = sx;
                if (tile.y != 0) tile.y = sy;
                // Unset here means equal to kNoData, whereas map is tested for being empty.
                if (!(tile.data == formats::kNoData)) tile.data = sdata;
                if (!tile.map.Empty()) tile.map = smap;
            }
        }
    }
    Close();
}

void Tcopydata::Button2Click() {
    Close();
}

}  // namespace quelcarto
