// The game window: the play area, the message log under it and the
// statistics panel beside it; showing it starts play, closing it ends the
// program.
#pragma once

#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

class Tgamefrm : public platform::Form {
public:
    Tgamefrm();

    platform::ImageControl* renderimg;  // the play area, 20 x 16 squares
    // The image last handed out by the picture cache (it starts as the
    // window's own hidden image).
    platform::ImageControl* Image1;
    platform::ImageControl* Image2;  // left frame
    platform::ImageControl* Image3;  // top frame
    platform::ImageControl* Image4;  // right frame
    platform::ImageControl* playerimg;
    platform::ImageControl* monimage;
    platform::ImageControl* diedimg;
    platform::Label* talklabel;
    platform::Label* msgline1;
    platform::Label* msgline2;
    platform::Label* msgline3;
    platform::Label* msgline4;
    platform::Label* msgline5;
    platform::GroupBox* GroupBox1;
    platform::Label* Label1;
    platform::Label* Label2;
    platform::Label* Label3;
    platform::Label* Label4;
    platform::Label* Label5;
    platform::Label* Label6;
    platform::Label* Label7;
    platform::Label* dsa;
    platform::Label* Label8;
    platform::Label* Label9;
    platform::Label* Label10;
    platform::Label* Label11;
    platform::Label* Label12;
    platform::Label* s_name;
    platform::Label* s_hitpoints;
    platform::Label* s_maxhitpoints;
    platform::Label* s_alignment;
    platform::Label* s_goldinhand;
    platform::Label* s_crystals;
    platform::Label* s_charm;
    platform::Label* s_weapon;
    platform::Label* s_armour;
    platform::Label* s_level;
    platform::Label* s_experience;
    platform::Label* s_strength;
    platform::Label* s_defence;

    // Takes the keyboard focus back, as after a window that takes no input
    // came or went; not while another window holds this one disabled or a
    // modal box is open.
    void TakeFocusBack();

    void FormShow() override;
    void FormClose() override;
    // Hands every key to the game's key handler (game/keyboard).
    void FormKeyDown(int& key, platform::Shift shift) override;
};

extern Tgamefrm* gamefrm;
// The game window, made on first use when the program has not made it.
Tgamefrm* GameWindow();
