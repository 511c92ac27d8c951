// The list of players, to pick a letter's recipient from.
#pragma once

#include "platform/windows/controls.h"

class Tplayersfrm : public platform::Form {
public:
    Tplayersfrm();

    platform::ListBox* ListBox1;
    platform::Button* Button1;  // "OK"

    void Button1Click();

protected:
    void FormShow() override;
};

extern Tplayersfrm* playersfrm;
