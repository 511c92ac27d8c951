// The game window: play area, message log and statistics panel.
#pragma once

#include "platform/controls.h"

class Tgamefrm : public platform::Form {
  public:
    Tgamefrm();
};

extern Tgamefrm* gamefrm;
