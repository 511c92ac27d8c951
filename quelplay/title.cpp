/*
 * Builds the game's windows once, keeps them in global pointers, and runs the title window, whose
 * buttons reach the others through those pointers. CreateGameWindows has to run before a button is
 * clicked, since the handlers use signin, newsfrm and PlayerRankings without a check. Showing the
 * title window starts the music and sees to it that a player store file exists; after that the
 * media player's notifications keep the track going round.
 */
#include "quelplay/title.h"

#include "assets/windowpictures.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/fonts.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/inn.h"
#include "quelplay/loading.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/newplayer.h"
#include "quelplay/news.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerlist.h"
#include "quelplay/playerstore.h"
#include "quelplay/rankings.h"
#include "quelplay/signin.h"

TForm1* Form1 = nullptr;

void CreateGameWindows() {
    // Most of these windows may never be shown: each fits its fonts, which
    // loads their faces, when first shown.
    const platform::DeferredFontFitting deferred;
    Form1 = new TForm1();
    platform::SetMainWindow(Form1);
    signin = new Tsignin();
    newplayer = new Tnewplayer();
    gamefrm = new Tgamefrm();
    innfrm = new Tinnfrm();
    newsfrm = new Tnewsfrm();
    choicefrm = new Tchoicefrm();
    postmsgfrm = new Tpostmsgfrm();
    playersfrm = new Tplayersfrm();
    readmailfrm = new Treadmailfrm();
    PlayerRankings = new TPlayerRankings();
    cachefrm = new Tcachefrm();
    loading = new Tloading();
}

TForm1::TForm1()
    : Form("Quelmarch", 447, 495, platform::BorderStyle::Dialog, QColor(86, 52, 18),
           platform::WindowPosition::CenterScreen) {
    // The decoration lies behind the buttons, so it is made first.
    Image2 = new platform::ImageControl(this);
    // Only a position is given, as the size follows the picture. At x 192 the decoration begins
    // left of the buttons' right edge (8 + 305 = 313), so the two overlap.
    Image2->move(192, 0);
    Image2->transparent = true;
    Image2->SetAutoSize(true);
    assets::SetWindowPictureWhenShown(*Image2, "decoration.bmp");

    Image1 = new platform::ImageControl(this);
    Image1->setGeometry(8, 8, 305, 185);
    Image1->transparent = true;
    assets::SetWindowPictureWhenShown(*Image1, "title.bmp");

    Button1 = new platform::Button(this, "Enter the Quelmarch", 8, 200, 305, 65);
    platform::SetFontColor(*Button1, QColor(0, 128, 0));
    Button2 = new platform::Button(this, "Today's News", 8, 272, 305, 41);
    Button3 = new platform::Button(this, "Yesterday's News", 8, 320, 305, 41);
    Button5 = new platform::Button(this, "Player Rankings", 8, 368, 305, 41);
    Button4 = new platform::Button(this, "Leave ths Place", 8, 416, 305, 41);
    // Each handler goes to the method of the same number. Button5 stands between Button3 and
    // Button4 on the screen (tops 320, 368, 416), so the numbers do not follow the layout.
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button4->OnClick = [this] { Button4Click(); };

    music = new platform::MediaPlayer(this);
    music->OnNotify = [this] { musicNotify(); };
    SetIcon(QIcon(QPixmap::fromImage(assets::WindowPicture("quelplay.png").Image())));
}

void TForm1::FormShow() {
    // The track is taken from the working folder, not the game folder; when it
    // cannot be opened the error box ends this handler here.
    music->SetFileName(kTitleTrack);
    music->Open();
    music->Play();
    // An existing file is left alone. Otherwise the store is cleared before it is saved, so the
    // new file holds the cleared store and not what memory held.
    if (!platform::FileExists(PlayerStorePath())) {
        ClearPlayerStore();
        SavePlayerStore();
    }
}

void TForm1::musicNotify() {
    // The notification does not say why it came, so the position decides: only at the very end is
    // the track rewound and played again, and a notification in mid-track changes nothing.
    if (music->Position() == music->Length()) {
        music->Rewind();
        music->Play();
    }
}

void TForm1::Button1Click() {
    Hide();
    signin->Show();
}

void TForm1::Button2Click() {
    newsfrm->Show();
    // The flag picks the day: false for today's news, true, as in Button3Click, for yesterday's.
    ShowNews(false);
}

void TForm1::Button3Click() {
    newsfrm->Show();
    ShowNews(true);
}

void TForm1::Button5Click() {
    // Refreshed before the window is shown, so the rankings do not start from records older than
    // this click.
    RefreshPlayerStore();
    PlayerRankings->Show();
}

void TForm1::Button4Click() {
    Close();
}
