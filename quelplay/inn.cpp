#include "quelplay/inn.h"

#include "quelplay/game/gamewindow.h"

Tinnfrm* innfrm = nullptr;

// The outer size of 696 x 480 holds a client area of 688 x 446 inside an
// ordinary frame.
Tinnfrm::Tinnfrm()
    : Form("innfrm", 688, 446, platform::BorderStyle::Sizeable, QColor(236, 233, 216),
           platform::WindowPosition::Designed) {
    Button1 = new platform::Button(this, "Button1", 360, 288, 75, 25);
    Button1->OnClick = [this] { Button1Click(); };
}

void Tinnfrm::Button1Click() {
    Hide();
    gamefrm->Show();
}
