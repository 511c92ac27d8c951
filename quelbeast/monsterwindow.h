// The monster editor's one window, over the monster database of
// monsterdatabase.h.
//
// The editor's globals and routines live in a namespace of their own, so that
// they can share one program with the game's (a test that passes a monster
// from the editor to the game through the files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/tables.h"
#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"
#include "quelbeast/monsterdatabase.h"

namespace quelbeast {

class Tmonedfrm : public platform::Form {
public:
    Tmonedfrm();

    platform::ListBox* namelist;
    platform::Button* Button1;
    platform::Button* Button2;
    platform::Button* Button3;
    platform::Button* Button6;
    platform::Button* Button5;
    platform::GroupBox* GroupBox1;
    platform::Label* Label1;
    platform::Edit* namebox;
    platform::Label* Label2;
    platform::Edit* tilefile;
    platform::Button* Button4;
    platform::ImageControl* tile;
    platform::Label* Label3;
    platform::Edit* str;
    platform::Label* Label4;
    platform::Edit* defence;
    platform::Label* Label5;
    platform::Edit* minlevel;
    platform::Label* Label6;
    platform::Edit* maxlevel;
    platform::CheckBox* hasspecial;
    platform::Label* Label7;
    platform::Edit* specialattackname;
    platform::Label* Label8;
    platform::Edit* specialattackpoints;
    platform::Label* Label9;
    platform::Edit* hp;
    platform::CheckBox* canstealinv;
    platform::CheckBox* canstealwep;
    platform::Label* Label10;
    platform::Memo* commands;

    // Lists the names of all monsters in slot order; nothing selected.
    void FillNameList();
    // Fills the controls from the slot. A picture that cannot be shown leaves
    // the picture empty and says so once; every other control still shows the
    // slot's values.
    void ShowMonster(int32_t slot);
    // Copies the controls into the slot, field by field; a number edit that
    // holds no integer stops it at that field with platform::ConvertError.
    void StoreMonster(int32_t slot);

    void namelistClick();
    void Button1Click();  // Add Monster
    void Button2Click();  // Delete Monster
    void Button3Click();  // Reset Database
    void Button4Click();  // Browse
    void Button5Click();  // Update Monster
    void Button6Click();  // Close
    void hasspecialClick();

protected:
    void FormShow() override;

private:
    // The slot of the name selected in the list; -1 when none is selected or
    // no slot bears that name any longer.
    int32_t SelectedSlot() const;
    // Shows the picture file of that name in the tile image, or tells why it
    // cannot and leaves the image empty.
    void ShowTile(const std::string& name);
};

extern Tmonedfrm* monedfrm;

// Creates the window, hidden, as the program's main window.
void CreateMonsterWindow();

}  // namespace quelbeast
