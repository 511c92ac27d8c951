// The list of players, to pick a letter's recipient from.
#pragma once

#include "platform/controls.h"

class Tplayersfrm : public platform::Form {
public:
    Tplayersfrm();
};

extern Tplayersfrm* playersfrm;
