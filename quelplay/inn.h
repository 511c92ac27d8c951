// The inn window: one button that leads back to the game.
#pragma once

#include "platform/windows/controls.h"

class Tinnfrm : public platform::Form {
public:
    Tinnfrm();

    platform::Button* Button1;

    void Button1Click();
};

extern Tinnfrm* innfrm;
