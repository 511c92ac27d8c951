// Editing the map from the main window: the key commands, placing objects
// (large ones as 4 by 4 blocks), the square fields and the map's defaults.
#include <algorithm>
#include <cstdint>

#include "formats/defaults.h"
#include "platform/core/text.h"
#include "platform/windows/dialogs.h"
#include "quelcarto/copydata.h"
#include "quelcarto/joinmap.h"
#include "quelcarto/mapdrawing.h"
#include "quelcarto/mapediting.h"
#include "quelcarto/mapwindow.h"

namespace quelcarto {

namespace {

constexpr int kBlock = 4;  // a large object covers 4 by 4 squares

}  // namespace

void TForm1::FormKeyPress(char& key) {
    switch (key) {
        case '2': ++cursory; break;
        case '8': --cursory; break;
        case '6': ++cursorx; break;
        case '4': --cursorx; break;
        case 'z': PlaceObject(cursorx, cursory); break;
        case 'r': ScatterObject(); break;
        case 'c': OpenCopyData(); break;
        case 'j': joinmap->Show(); break;
        default: break;
    }
    if (cursorx < 1) cursorx = formats::kMapColumns;
    if (cursorx > formats::kMapColumns) cursorx = 1;
    if (cursory < 1) cursory = formats::kMapRows;
    if (cursory > formats::kMapRows) cursory = 1;
    DrawCursor();
    ShowTileData();
    // The character is not consumed: the control with the focus gets it too.
}

void PlaceObject(int32_t x, int32_t y) {
    const int index = Form1->worldobjectlist->ItemIndex();
    if (index < 0) return;
    const int32_t n = index + 1;
    if (x >= 1 && x <= formats::kMapColumns && y >= 1 && y <= formats::kMapRows) {
        if (!worldobjects[n].largetile) {
            mapdata.tiles[x][y].tileobject = n;
        } else {
            // A block that would reach past the map's edge is cut there: no
            // square outside the map is written.
            const std::string marker = formats::LargeBlockMarker(x, y);
            for (int32_t cx = x; cx <= std::min(x + kBlock - 1, formats::kMapColumns); ++cx) {
                for (int32_t cy = y; cy <= std::min(y + kBlock - 1, formats::kMapRows); ++cy) {
                    mapdata.tiles[cx][cy].data = marker;
                }
            }
            mapdata.tiles[x][y].tileobject = n;
            mapdata.tiles[x][y].data.Clear();
        }
    }
    DrawTile(cursorx, cursory);
    DrawCursor();
}

void ScatterObject() {
    const int32_t n = platform::StrToInt(
        platform::InputBox("Integer Entry", "Enter a Number Greater than 0", "5"));
    for (int32_t x = 1; x <= formats::kMapColumns; ++x) {
        for (int32_t y = 1; y <= formats::kMapRows; ++y) {
            // All 320 draws are made, whatever is selected, so the pattern
            // depends on the answers alone.
            // The bound N + 1 in 64 bits: for the largest N it is past what a
            // draw takes, and a draw below it never equals N.
            const int64_t bound = int64_t{n} + 1;
            const int32_t draw =
                scatterrandom.Random(static_cast<int32_t>(std::min<int64_t>(bound, INT32_MAX)));
            if (draw == n) PlaceObject(x, y);
        }
    }
    DrawMap();
}

void OpenCopyData() {
    copydata->frow->SetText(platform::IntToStr(cursory));
    copydata->trow->SetText(platform::IntToStr(cursory));
    copydata->fcol->SetText(platform::IntToStr(cursorx));
    copydata->tcol->SetText(platform::IntToStr(cursorx));
    for (platform::CheckBox* box :
         {copydata->rx, copydata->ry, copydata->rmap, copydata->rdata, copydata->overwrite}) {
        box->SetChecked(false);
    }
    copydata->Show();
}

void TForm1::worldobjectlistDblClick() {
    PlaceObject(cursorx, cursory);
}

namespace {

// The square under the cursor, or nothing while the cursor lies outside the
// map (before New Map, a load or the first key).
formats::TMapTile* CursorSquare() {
    if (cursorx < 1 || cursorx > formats::kMapColumns || cursory < 1 ||
        cursory > formats::kMapRows) {
        return nullptr;
    }
    return &mapdata.tiles[cursorx][cursory];
}

}  // namespace

void TForm1::xenterbtnClick() {
    const int32_t value = platform::StrToInt(Edit2->Text());
    if (formats::TMapTile* tile = CursorSquare()) tile->x = value;
    SetKeyPreview(true);
}

void TForm1::enterbtnyClick() {
    const int32_t value = platform::StrToInt(Edit3->Text());
    if (formats::TMapTile* tile = CursorSquare()) tile->y = value;
    SetKeyPreview(true);
}

void TForm1::enterbtnmapClick() {
    if (formats::TMapTile* tile = CursorSquare()) tile->map = Edit4->Text();
    SetKeyPreview(true);
}

void TForm1::enterbuttondataClick() {
    if (formats::TMapTile* tile = CursorSquare()) tile->data = Edit5->Text();
    SetKeyPreview(true);
}

void TForm1::NameEnterBtnClick() {
    SetKeyPreview(true);
}

void TForm1::Edit1Click() {
    SetKeyPreview(false);
}
void TForm1::Edit2Click() {
    SetKeyPreview(false);
}
void TForm1::Edit3Click() {
    SetKeyPreview(false);
}
void TForm1::Edit4Click() {
    SetKeyPreview(false);
}
void TForm1::Edit5Click() {
    SetKeyPreview(false);
}

void TForm1::Button3Click() {
    const int32_t tile = mapdata.defaulttile;
    const std::string name =
        tile >= 1 && tile <= formats::kWorldObjects ? worldobjects[tile].objectname.Get() : "";
    if (platform::AskYesNo("Default Tile is currently " + name + " replace?", "Question")) {
        mapdata.defaulttile = worldobjectlist->ItemIndex() + 1;
    }
}

void TForm1::Button4Click() {
    const std::string answer = platform::InputBox("Default", "Default X, enter -1 for none",
                                                  platform::IntToStr(mapdata.defaultx));
    mapdata.defaultx = platform::StrToInt(answer);
}

void TForm1::Button5Click() {
    const std::string answer = platform::InputBox("Default", "Default Y, enter -1 for none",
                                                  platform::IntToStr(mapdata.defaulty));
    mapdata.defaulty = platform::StrToInt(answer);
}

}  // namespace quelcarto
