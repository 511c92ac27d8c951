// The map editor's main window: the map being edited and the objects it is
// drawn with, the file commands, the drawing of the squares and the cursor,
// and the key commands and square fields that edit the map.
#pragma once

#include <QImage>
#include <cstdint>
#include <set>
#include <string>

#include "formats/tables.h"
#include "platform/controls.h"
#include "platform/picture.h"
#include "platform/random.h"

namespace quelcarto {

// The editor's tables and state; all zero at start.
extern TMapRecord mapdata;
extern TWorldObjectTable worldobjects;  // [1..300]
extern std::string programfolder;       // no trailing separator
extern std::string objectfilename;      // full path of the world object file opened last
extern int32_t cursorx;
extern int32_t cursory;
extern int32_t lastcursorx;
extern int32_t lastcursory;
// The scatter draws from a generator that is never seeded, so the same answers
// on the same map give the same pattern in every run.
extern platform::RandomGenerator scatterrandom;

constexpr int kSquareSize = 30;
constexpr int kMapWidth = 20 * kSquareSize;
constexpr int kMapHeight = 16 * kSquareSize;

class TForm1 : public platform::Form {
public:
    TForm1();

    platform::Label* Label1;
    platform::ListBox* worldobjectlist;
    platform::PopupMenu* WorldObjectsMenu;
    QAction* LoadWorldObjects1;
    platform::Button* newmapbtn;
    platform::Button* savemapbtn;
    platform::Button* loadmapbtn;
    platform::Button* Button1;
    platform::Button* Button2;
    platform::Button* Button3;
    platform::Label* Label3;
    platform::Edit* Edit2;
    platform::Button* xenterbtn;
    platform::Label* Label4;
    platform::Edit* Edit3;
    platform::Button* enterbtny;
    platform::Label* Label5;
    platform::Edit* Edit4;
    platform::Button* enterbtnmap;
    platform::Label* Label6;
    platform::Edit* Edit5;
    platform::Button* enterbuttondata;
    platform::Label* Label7;
    platform::Edit* Edit7;
    platform::Label* Label8;
    platform::Edit* Edit8;
    platform::Button* Button4;
    platform::Button* Button5;
    platform::Label* Label2;
    platform::Edit* Edit1;
    platform::Button* NameEnterBtn;
    platform::Edit* Edit6;
    platform::ImageControl* Image1;
    platform::ImageControl* crosshair;

    // Shows what the drawing routines painted on the window's canvas.
    void ShowDrawing();

    void FormCreate();
    void FormPaint() override;
    void newmapbtnClick();
    void savemapbtnClick();
    void loadmapbtnClick();
    void LoadWorldObjects1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void worldobjectlistDblClick();
    void xenterbtnClick();
    void enterbtnyClick();
    void enterbtnmapClick();
    void enterbuttondataClick();
    void NameEnterBtnClick();
    void Edit1Click();
    void Edit2Click();
    void Edit3Click();
    void Edit4Click();
    void Edit5Click();
    void FormKeyPress(char& key) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool own_update_ = false;
    bool in_paint_ = false;
};

extern TForm1* Form1;

// Creates the editor's four windows in their order, hidden; Form1 is the main
// window.
void CreateEditorWindows();

void NewMap();
void SaveMapCommand();
void SaveMapFile(const std::string& path);
void LoadMapCommand();
void LoadMapFile(const std::string& path);
void LoadWorldObjectCommand();
void LoadWorldObjectFile(const std::string& path);
void FillObjectList();
void DrawTile(int32_t x, int32_t y);
void DrawMap();
void DrawCursor();
void ShowTileData();
void PlaceObject(int32_t x, int32_t y);
// The scatter command: the selected object on squares drawn at random.
void ScatterObject();
// Puts the cursor square into the Copy Data window and shows it.
void OpenCopyData();

// The picture path of an object as the editor shows it: the program folder
// and the object's picture file joined with one separator; the folder alone
// for an empty picture file or a number outside 1..300.
std::string PicturePath(int32_t number);
// The picture file of an object resolved inside the program folder; empty
// when the object has no picture there.
std::string PictureFile(int32_t number);

// Picture files that exist but could not be loaded, each reported once a run.
extern std::set<std::string> badpictures;

}  // namespace quelcarto
