// The map editor's main window and the editor's globals: the map being edited
// and the objects it is drawn with. The file commands are in mapfiles.h, the
// drawing in mapdrawing.h, the editing in mapediting.h.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "formats/tables.h"
#include "platform/core/random.h"
#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

namespace quelcarto {

// The editor's tables and state; all zero at start.
extern formats::TMapRecord mapdata;
extern formats::TWorldObjectTable worldobjects;  // [1..300]
extern std::string programfolder;                // no trailing separator
extern std::string objectfilename;               // full path of the world object file opened last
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

}  // namespace quelcarto
