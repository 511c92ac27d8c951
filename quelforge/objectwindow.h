// The object editor's one window and all of its logic: the table of the 300
// world objects of one world object file, shown and edited one object at a
// time, and read and written whole.
//
// Everything lives in the namespace quelforge, since the game has a window
// class and a table of the same names.
#pragma once

#include <cstdint>
#include <string>

#include "formats/tables.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/picture.h"

namespace quelforge {

// The table being edited; one world object file is exactly this table.
extern TWorldObjectTable worldobjects;
// Number of the object shown and edited, 1 to 300.
extern int32_t curobject;
// False while ShowObject sets the check boxes, so that their clicks, which the
// program's own changes raise too, leave the object alone.
extern bool boxesarmed;
// The program folder with its trailing separator, taken at start.
extern std::string programpath;

class TForm1 : public platform::Form {
public:
    TForm1();

    platform::Button* LastBtn;
    platform::Button* NextBtn;
    platform::Button* GotoBtn;
    platform::Button* Button2;  // "~!~": shows the object again
    platform::Button* NewBtn;
    platform::Button* SaveasBtn;
    platform::Button* SaveBtn;
    platform::Button* LoadBtn;
    platform::Button* Button1;  // "Close"
    platform::Label* Label1;
    platform::Edit* Edit1;  // object number
    platform::ImageControl* Image1;
    platform::Button* PictureBtn;
    platform::Label* Label2;
    platform::Edit* Edit2;  // objectname
    platform::GroupBox* GroupBox1;
    platform::CheckBox* PassableBox;
    platform::CheckBox* GoldBox;
    platform::CheckBox* TrapBox;
    platform::CheckBox* LargeTileBox;
    platform::CheckBox* UnderneathBox;
    platform::CheckBox* LooselifeBox;
    platform::CheckBox* WarpBox;
    platform::CheckBox* LoadScreenbox;  // passableonboat
    platform::CheckBox* SignBox;
    platform::CheckBox* ArmourBox;
    platform::CheckBox* WeaponBox;
    platform::CheckBox* TransparentBox;
    platform::CheckBox* VisibleBox;
    platform::Label* Label3;
    platform::Edit* Edit3;  // objectdata
    platform::Label* Label4;
    platform::Edit* Edit4;  // amount
    platform::Button* AmountEnterBtn;

    // The three dialogs. The save dialog's file_name is the remembered file
    // name: Save writes to it, Save As and Load set it.
    platform::FileDialogOptions pbox;
    platform::FileDialogOptions savebox;
    platform::FileDialogOptions loadbox;

    // Start-up work, once: the system activates the window again whenever a
    // dialog closes, and that must not discard the table.
    void FormActivate() override;

    void LastBtnClick();
    void NextBtnClick();
    void GotoBtnClick();
    void Button2Click();
    void NewBtnClick();
    void SaveasBtnClick();
    void SaveBtnClick();
    void LoadBtnClick();
    void Button1Click();
    void PictureBtnClick();
    void Edit2Change();
    void Edit3Change();
    void AmountEnterBtnClick();
    void PassableBoxClick();
    void GoldBoxClick();
    void TrapBoxClick();
    void LargeTileBoxClick();
    void UnderneathBoxClick();
    void LooselifeBoxClick();
    void WarpBoxClick();
    void LoadScreenboxClick();
    void SignBoxClick();
    void ArmourBoxClick();
    void WeaponBoxClick();
    void TransparentBoxClick();
    void VisibleBoxClick();

protected:
    // A window shown without ever being activated (no window manager) still
    // does its start-up work.
    void FormShow() override;

private:
    // An author's click sets the flag to what the box now shows.
    void FlagBoxClick(const platform::CheckBox* box, Bool8 TWorldObject::*flag);
    bool started_ = false;
};

extern TForm1* Form1;

// Creates Form1 as the program's main window.
void CreateObjectWindow();

// The running program file's folder with its trailing separator.
std::string GetProgramPath();
// path from the separator that ends the program folder on, written with "\"
// as the world object files store it: <folder>/tiles/a.bmp gives \tiles\a.bmp.
std::string StripProgramPath(const std::string& path);
// True when path names something inside the program folder (below it or
// directly in it), so that StripProgramPath gives its path relative to it.
bool InProgramFolder(const std::string& path);
// Every object takes the defaults.
void ClearObjects();
// Fills the window from the current object and arms the check boxes. A
// picture that cannot be shown leaves the picture area empty and fails with a
// PictureError once everything else is shown.
void ShowObject();
void SaveWorldObjectFile(const std::string& path);
void LoadWorldObjectFile(const std::string& path);
void SaveAsCommand();
void LoadCommand();

}  // namespace quelforge
