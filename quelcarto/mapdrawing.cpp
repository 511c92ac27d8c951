#include "quelcarto/mapdrawing.h"

#include <QImage>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/gamefolder.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/pictures/unshownpicture.h"
#include "platform/windows/application.h"
#include "quelcarto/mapwindow.h"

namespace quelcarto {

std::set<std::string> badpictures;

namespace {

bool InMap(int32_t x, int32_t y) {
    return x >= 1 && x <= formats::kMapColumns && y >= 1 && y <= formats::kMapRows;
}

// Failures waiting to be told, so that no box opens in the middle of a
// repaint: the picture's path and why it cannot be shown.
std::vector<std::pair<std::string, std::string>> unreported;

void ReportBadPictures() {
    std::vector<std::pair<std::string, std::string>> now;
    now.swap(unreported);
    for (const auto& [path, why] : now)
        platform::ReportUnshownPicture(platform::ShownPath(path), why);
}

void NoteBadPicture(const std::string& path, const std::string& why) {
    if (!badpictures.insert(path).second) return;
    unreported.emplace_back(path, why);
    if (unreported.size() == 1) {
        QTimer::singleShot(0, Form1, [] { platform::Guarded(ReportBadPictures); });
    }
}

}  // namespace

void ForgetBadPictures() {
    badpictures.clear();
    unreported.clear();
}

namespace {

std::string_view PictureName(int32_t number) {
    if (number < 1 || number > formats::kWorldObjects) return {};
    return worldobjects[number].picturefile.View();
}

// While the whole map is drawn, each picture name is resolved once and serves
// every square showing it; the files themselves are still read for every
// square.
formats::ObjectPictures* mappictures = nullptr;

// The resolved picture path of an object, whether or not a file is there.
std::optional<std::string> ResolvedPicture(int32_t number) {
    const std::string_view name = PictureName(number);
    if (mappictures) return mappictures->PathOf(name);
    return formats::StoredNameInside(programfolder, name);
}

// The part of the window's canvas the map takes. A picture may spread over
// the squares to its right and below, but never past the map's last column
// or row onto the controls and the rest of the window: drawing into this
// view of the canvas's own pixels clips it there.
QImage MapArea() {
    QImage& canvas = Form1->Canvas();
    return QImage(canvas.bits(), std::min(canvas.width(), kMapWidth),
                  std::min(canvas.height(), kMapHeight), canvas.bytesPerLine(), canvas.format());
}

}  // namespace

std::string PicturePath(int32_t number) {
    const std::string_view name = PictureName(number);
    if (name.empty()) return programfolder;
    return platform::JoinPath(programfolder, name);
}

std::string PictureFile(int32_t number) {
    const std::optional<std::string> found = ResolvedPicture(number);
    if (!found || !platform::FileExists(*found)) return {};
    return *found;
}

void DrawTile(int32_t x, int32_t y) {
    if (!InMap(x, y)) return;
    const formats::TMapTile& tile = mapdata.tiles[x][y];
    const std::optional<std::string> path = ResolvedPicture(tile.tileobject);
    if (!path) return;
    if (!tile.data.Empty() && tile.data.View().front() == '!') return;
    try {
        Form1->Image1->LoadFromFile(*path);
    } catch (const platform::IoError& error) {
        // No file there: nothing is painted and the pixels stay.
        if (error.code() != platform::IoError::FileNotFound &&
            error.code() != platform::IoError::PathNotFound) {
            NoteBadPicture(*path, error.what());
        }
        return;
    } catch (const platform::Error& error) {
        // One bad picture must not stop the other squares.
        NoteBadPicture(*path, error.what());
        return;
    }
    QImage area = MapArea();
    platform::DrawPicture(area, (x - 1) * kSquareSize, (y - 1) * kSquareSize,
                          Form1->Image1->picture(), false);
    Form1->ShowDrawing();
}

void DrawMap() {
    formats::ObjectPictures pictures(programfolder);
    mappictures = &pictures;
    struct Done {
        ~Done() { mappictures = nullptr; }
    } done;
    for (int x = 1; x <= formats::kMapColumns; ++x) {
        for (int y = 1; y <= formats::kMapRows; ++y) DrawTile(x, y);
    }
    Form1->Edit1->SetText(mapdata.mapname.Get());
}

void DrawCursor() {
    DrawTile(lastcursorx, lastcursory);
    if (InMap(cursorx, cursory)) {
        QImage area = MapArea();
        platform::DrawPicture(area, (cursorx - 1) * kSquareSize, (cursory - 1) * kSquareSize,
                              Form1->crosshair->picture(), true);
        Form1->ShowDrawing();
    }
    lastcursorx = cursorx;
    lastcursory = cursory;
    Form1->Edit6->SetText(platform::ShownPath(
        PicturePath(InMap(cursorx, cursory) ? mapdata.tiles[cursorx][cursory].tileobject : 0)));
}

void ShowTileData() {
    if (InMap(cursorx, cursory)) {
        const formats::TMapTile& tile = mapdata.tiles[cursorx][cursory];
        Form1->Edit2->SetText(platform::IntToStr(tile.x));
        Form1->Edit3->SetText(platform::IntToStr(tile.y));
        Form1->Edit4->SetText(tile.map.Get());
        Form1->Edit5->SetText(tile.data.Get());
    }
    Form1->Edit7->SetText(platform::IntToStr(cursorx));
    Form1->Edit8->SetText(platform::IntToStr(cursory));
}

}  // namespace quelcarto
