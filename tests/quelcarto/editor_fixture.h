// A small world for the map editor's tests: a temporary game folder with
// pictures of solid colours, a world object file, and the editor's windows on
// the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstring>
#include <string>

#include "common/test_support.h"
#include "formats/records.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "quelcarto/copydata.h"
#include "quelcarto/joinmap.h"
#include "quelcarto/mapdrawing.h"
#include "quelcarto/mapediting.h"
#include "quelcarto/mapfiles.h"
#include "quelcarto/mapwindow.h"
#include "quelcarto/startupscript.h"
#include "tests/common/pictures.h"

namespace quel::test {

inline const QColor kGrass(0, 160, 0);
inline const QColor kWall(90, 90, 90);
inline const QColor kHouse(200, 30, 30);

// Objects: 1 "Grass", 2 "Wall" (stored with a leading separator, in a
// subfolder), 3 "House" (large, 120 x 120), 4 "Untitled World Object"; every
// object after it keeps that name, as the object editor leaves them.
inline formats::TWorldObjectTable& FixtureObjects() {
    static formats::TWorldObjectTable objects{};
    for (int i = 1; i <= formats::kWorldObjects; ++i) {
        objects[i].objectname = "Untitled World Object";
        objects[i].picturefile = "default.bmp";
    }
    objects[1].objectname = "Grass";
    objects[1].picturefile = "grass.bmp";
    objects[1].passable = 1;
    objects[2].objectname = "Wall";
    objects[2].picturefile = "\\tiles\\wall.bmp";
    objects[3].objectname = "House";
    objects[3].picturefile = "house.bmp";
    objects[3].largetile = 1;
    return objects;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.MakeDir("tiles");
        WritePicture(folder.Sub("grass.bmp"), 30, 30, kGrass);
        WritePicture(folder.Sub("tiles/wall.bmp"), 30, 30, kWall);
        WritePicture(folder.Sub("house.bmp"), 120, 120, kHouse);
        platform::WriteBlock(folder.Sub("test.wof"), &FixtureObjects(),
                             sizeof(formats::TWorldObjectTable));
        quelcarto::CreateEditorWindows();
    }

    // The world object file loaded and listed, as Load WorldObjects leaves it.
    void LoadObjects() {
        quelcarto::LoadWorldObjectFile(folder.Sub("test.wof"));
        quelcarto::FillObjectList();
    }
    // New Map with the objects, the cursor on (x, y) and object n selected.
    void StartMap(int x = 1, int y = 1, int n = 0) {
        LoadObjects();
        quelcarto::Form1->newmapbtnClick();
        quelcarto::cursorx = x;
        quelcarto::cursory = y;
        quelcarto::Form1->worldobjectlist->SetItemIndex(n - 1);
    }
    void Press(char key) { quelcarto::Form1->FormKeyPress(key); }
    // A pixel of the square that the cursor picture leaves see-through (left
    // of its cross), so a square under the cursor shows its own colour there.
    QColor PixelOf(int x, int y) const {
        return quelcarto::Form1->Canvas().pixelColor((x - 1) * 30 + 3, (y - 1) * 30 + 15);
    }

    GameFolder folder;
};

}  // namespace quel::test
