// The message writer: a letter to another player, with a proposal, an
// alliance request and gold.
#pragma once

#include "platform/windows/controls.h"

class Tpostmsgfrm : public platform::Form {
public:
    Tpostmsgfrm();

    platform::Label* Label1;
    platform::LabeledEdit* tobox;
    platform::Button* Button2;  // "List Players"
    platform::Memo* text;
    platform::CheckBox* marriage;
    platform::CheckBox* alliance;
    platform::CheckBox* gold;
    platform::CheckBox* item;
    platform::Button* Button1;  // "Send"

    void Button1Click();
    void Button2Click();

protected:
    void FormShow() override;
};

extern Tpostmsgfrm* postmsgfrm;
