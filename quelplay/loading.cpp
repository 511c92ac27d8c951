#include "quelplay/loading.h"

#include "assets/windowpictures.h"
#include "formats/records.h"
#include "platform/windows/fonts.h"
#include "quelplay/game/gamewindow.h"

Tloading* loading = nullptr;

Tloading* LoadingWindow() {
    if (!loading) loading = new Tloading;
    return loading;
}

Tloading::Tloading()
    : platform::Form("", 314, 247, platform::BorderStyle::None, QColor(236, 233, 216),
                     platform::WindowPosition::CenterMainForm) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetEnabled(false);
    SetTakesNoFocus();
    Image1 = new platform::ImageControl(this);
    Image1->setGeometry(0, 0, 314, 230);
    assets::SetWindowPictureWhenShown(*Image1, "loading.jpg");

    const QColor blue(0, 0, 255);
    Label1 = new platform::Label(this, "Now Entering...", 104, 48);
    Label1->SetTransparent(true);
    Label1->setFont(platform::WindowsFont("Lucida Calligraphy", 13));
    platform::SetFontColor(*Label1, blue);
    Label1->SetAutoSize(true);

    title = new platform::Label(this, "", 56, 96, 209, 105);
    title->SetTransparent(true);
    title->SetWordWrap(true);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFont(platform::WindowsFont("Lucida Calligraphy", 16, true));
    platform::SetFontColor(*title, blue);

    loadbar = new platform::ProgressBar(this, 0, 230, 314, 17);
    loadbar->SetMin(1);
    loadbar->SetMax(formats::kMapSquares);
    loadbar->SetPosition(1);
    loadbar->setTextVisible(false);
}

void Tloading::ShowLoading() {
    // The last load may have ended between two paints of the bar.
    loadbar->setUpdatesEnabled(true);
    SetDoubleBuffered(true);
    Show();  // raised above the game window as it shows
    repaint();
    sincepaint_.start();
}

void Tloading::AdvanceTo(int position) {
    const bool paint = !sincepaint_.isValid() || sincepaint_.elapsed() >= kBarPaintMs;
    if (paint) {
        loadbar->setUpdatesEnabled(true);
        loadbar->SetPosition(position);  // the bar repaints itself at once
        sincepaint_.start();
        return;
    }
    // Between paints the bar's updates stay off: turning them on after each
    // step would ask for a paint that the next paint makes needless.
    loadbar->setUpdatesEnabled(false);
    loadbar->SetPosition(position);
}

void Tloading::FormHide() {
    if (gamefrm) gamefrm->TakeFocusBack();
}
