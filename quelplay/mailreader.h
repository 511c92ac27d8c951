// The mail reader: the letters waiting for the player, one at a time.
#pragma once

#include "platform/controls.h"

class Treadmailfrm : public platform::Form {
public:
    Treadmailfrm();
};

extern Treadmailfrm* readmailfrm;
