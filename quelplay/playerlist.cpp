#include "quelplay/playerlist.h"

Tplayersfrm* playersfrm = nullptr;

Tplayersfrm::Tplayersfrm()
    : Form("Players of the Quelmarch", 688, 432, platform::BorderStyle::Single, QColor(0, 0, 0),
           platform::Position::CenterScreen) {}
