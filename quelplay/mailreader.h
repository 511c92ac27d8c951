// The mail reader: the letters waiting for the player, one at a time, with
// the gold they carry and the proposals and alliances they offer.
#pragma once

#include <cstdint>

#include "platform/windows/controls.h"

class Treadmailfrm : public platform::Form {
public:
    Treadmailfrm();

    platform::Label* from;
    platform::Memo* body;
    platform::CheckBox* propose;
    platform::CheckBox* alliance;
    platform::Button* Button1;  // "Close"
    platform::Memo* tempbox;    // never shown: the lines of the file being read

    void Button1Click();
};

extern Treadmailfrm* readmailfrm;

// Set by "Close" (and by closing the window); cleared before each wait.
extern bool mailclosed;
// True between a "[START]" line and its "[DATA]" line while mail is read.
extern bool inmessage;

// Shows the player's waiting messages one by one, gives their gold, and
// applies the proposals and alliances the reader accepts. The caller has
// disabled the game window; it is enabled again and the mail window closed
// in every outcome.
void ReadMail(int32_t p);
