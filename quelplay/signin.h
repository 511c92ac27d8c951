// The sign-in window: a player gives a name and a password.
#pragma once

#include <string>

#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

class Tsignin : public platform::Form {
public:
    Tsignin();

    platform::Label* Label1;
    platform::Label* Label2;
    platform::Edit* login;
    platform::Edit* pass;
    platform::ImageControl* Image1;

    void Label1Click();
    void Image1Click();
    void passKeyPress(char& key);

protected:
    void FormClose() override;
};

extern Tsignin* signin;

// Looks the typed name up: the right password enters the game, an unknown name
// goes on to the new-player window.
void SignIn();

// The name and password that a click on "Play Nick Name:" signs in with: the
// environment variable QUELMARCH_QUICK_SIGNIN when set (its first 8
// characters, all a password keeps), otherwise "kiv".
std::string QuickSignInWord();

// "[NONE]" marks a free slot in the store, so it can be nobody's name.
bool RefuseFreeSlotName(const std::string& name);
