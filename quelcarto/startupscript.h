// The start-up script window: the 50 lines that the game runs when a player
// enters the map.
#pragma once

#include "platform/windows/controls.h"

namespace quelcarto {

class Teditor2frm : public platform::Form {
public:
    Teditor2frm();

    platform::Label* Label1;
    platform::Memo* script;
    platform::Button* Button1;

    void Button1Click();

protected:
    void FormClose() override;
};

extern Teditor2frm* editor2frm;

}  // namespace quelcarto
