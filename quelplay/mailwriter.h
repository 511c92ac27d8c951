// The message writer: a letter to another player.
#pragma once

#include "platform/controls.h"

class Tpostmsgfrm : public platform::Form {
public:
    Tpostmsgfrm();
};

extern Tpostmsgfrm* postmsgfrm;
