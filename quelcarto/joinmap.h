// The Join Map window: turns the four edges of the map into links to the
// neighbouring maps.
#pragma once

#include "platform/windows/controls.h"

namespace quelcarto {

class Tjoinmap : public platform::Form {
public:
    Tjoinmap();

    platform::Edit* top;
    platform::Label* Label1;
    platform::Edit* left;
    platform::Label* Label2;
    platform::Edit* right;
    platform::Label* Label3;
    platform::Edit* bottom;
    platform::Label* Label4;
    platform::Label* Label5;
    platform::Button* Button1;
    platform::Button* Button2;

    void Button1Click();
    void Button2Click();

protected:
    void FormShow() override;
};

extern Tjoinmap* joinmap;

}  // namespace quelcarto
