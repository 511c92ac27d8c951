// The picture cache and its "Cache Manager" window.
#pragma once

#include "platform/controls.h"

class Tcachefrm : public platform::Form {
  public:
    Tcachefrm();
};

extern Tcachefrm* cachefrm;
