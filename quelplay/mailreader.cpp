#include "quelplay/mailreader.h"

Treadmailfrm* readmailfrm = nullptr;

Treadmailfrm::Treadmailfrm()
    : Form("Read Mail", 688, 382, platform::BorderStyle::Dialog, QColor(0, 0, 0),
           platform::Position::CenterMainForm) {}
