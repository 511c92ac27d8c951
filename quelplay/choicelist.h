// The choice window: a titled list that a script fills and waits on.
#pragma once

#include "platform/windows/controls.h"

class Tchoicefrm : public platform::Form {
public:
    Tchoicefrm();

    platform::Label* choicetitle;
    platform::ListBox* choicebox;
    platform::ListBox* cmdbox;  // entry k: the script line of choicebox entry k

    void choiceboxKeyDown(int& key, platform::Shift shift);
};

extern Tchoicefrm* choicefrm;
