// The object editor's one window: the table of objecttable.h shown and edited
// one object at a time, and the commands that read and write it whole.
//
// Everything lives in the namespace quelforge, since the game has a window
// class and a table of the same names.
#pragma once

#include <cstdint>
#include <string>

#include "formats/tables.h"
#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"
#include "platform/windows/dialogs.h"
#include "quelforge/objecttable.h"

namespace quelforge {

// Number of the object shown and edited, 1 to 300.
extern int32_t curobject;
// False while ShowObject sets the check boxes, so that their clicks, which the
// program's own changes raise too, leave the object alone.
extern bool boxesarmed;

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
    void FlagBoxClick(const platform::CheckBox* box, formats::Bool8 formats::TWorldObject::*flag);
    bool started_ = false;
};

extern TForm1* Form1;

// Creates Form1 as the program's main window.
void CreateObjectWindow();

// Fills the window from the current object and arms the check boxes. A
// picture that cannot be shown leaves the picture area empty and is reported
// once everything else is shown.
void ShowObject();
void SaveAsCommand();
void LoadCommand();

}  // namespace quelforge
