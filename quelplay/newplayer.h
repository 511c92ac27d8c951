// The new-player window: a name that no player has becomes a new player.
#pragma once

#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

class Tnewplayer : public platform::Form {
public:
    Tnewplayer();

    platform::Label* Label1;
    platform::Label* Label2;
    platform::RadioGroup* Gender;
    platform::Label* Label3;
    platform::ListBox* playertile;
    platform::ImageControl* Image1;
    platform::Button* Button1;
    platform::Button* Button3;

    void GenderClick();
    void playertileClick();
    void Button1Click();
    void Button3Click();

protected:
    void FormShow() override;
    void FormClose() override;
};

extern Tnewplayer* newplayer;

// Makes the player typed in the sign-in window in the first free slot and
// enters the game.
void CreateNewPlayer();
