#include "quelplay/mailwriter.h"

Tpostmsgfrm* postmsgfrm = nullptr;

Tpostmsgfrm::Tpostmsgfrm()
    : Form("Post Message", 688, 323, platform::BorderStyle::None, QColor(0, 0, 0),
           platform::Position::CenterMainForm) {}
