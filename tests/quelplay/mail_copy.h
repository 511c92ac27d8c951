// A copy of the game started in a child process on a shared game folder, as
// another player's game reads its mail there: the application and every
// window made, the player store loaded, the given slot signed in, message
// boxes answered by a script, and each wait of the mail and news windows
// answered at once (the letter closed, the news window closed on its first
// page).
#pragma once

#include <QApplication>
#include <QTimer>
#include <cstdint>
#include <string>

#include "platform/files/filenames.h"
#include "platform/windows/dialogs.h"
#include "quelplay/mailreader.h"
#include "quelplay/news.h"
#include "quelplay/playerstore.h"
#include "quelplay/title.h"

class MailCopy {
    static int& Argc() {
        static int argc = 1;
        return argc;
    }
    static char** Argv() {
        static char name[] = "mail-copy";
        static char* argv[] = {name, nullptr};
        return argv;
    }
    QApplication app_{Argc(), Argv()};
    QTimer answer_;

public:
    MailCopy(const std::string& folder, int32_t slot) {
        platform::SetProgramFile(folder + "/quelplay");
        CreateGameWindows();
        loaded = RefreshPlayerStore();
        currentplayer = slot;
        QObject::connect(&answer_, &QTimer::timeout, [this] {
            if (!mailclosed && readmailfrm->Visible()) readmailfrm->Button1Click();
            if (newsfrm->Visible() && !newsmoreclicked) {
                first_news_line = newsfrm->line(1)->Caption();
                newsfrm->Close();
            }
        });
        answer_.start(0);
    }

    platform::DialogScript boxes;
    bool loaded = false;
    std::string first_news_line = "-";  // as the first page showed it
};
