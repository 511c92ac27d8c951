// The Copy Data window: copies the link and command fields of the cursor
// square over a block of squares.
#pragma once

#include "platform/windows/controls.h"

namespace quelcarto {

class Tcopydata : public platform::Form {
public:
    Tcopydata();

    platform::Label* Label1;
    platform::Edit* frow;
    platform::Label* Label2;
    platform::Edit* trow;
    platform::Label* Label3;
    platform::Edit* fcol;
    platform::Label* Label4;
    platform::Edit* tcol;
    platform::CheckBox* rx;
    platform::CheckBox* incx;
    platform::CheckBox* ry;
    platform::CheckBox* incy;
    platform::CheckBox* rmap;
    platform::CheckBox* rdata;
    platform::CheckBox* overwrite;
    platform::Button* Button1;
    platform::Button* Button2;

    void Button1Click();
    void Button2Click();
};

extern Tcopydata* copydata;

}  // namespace quelcarto
