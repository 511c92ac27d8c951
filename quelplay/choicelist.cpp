/*
 * Builds a borderless black window with a yellow title above a yellow list of choices, and ends
 * the choice when Enter is pressed in the list. The title and list start empty and are filled from
 * elsewhere.
 */
#include "quelplay/choicelist.h"

#include "platform/windows/fonts.h"
#include "quelplay/game/gamewindow.h"

Tchoicefrm* choicefrm = nullptr;

Tchoicefrm::Tchoicefrm()
    : Form("choicefrm", 416, 166, platform::BorderStyle::None, QColor(0, 0, 0),
           platform::WindowPosition::CenterMainForm) {
    const QFont hand = platform::WindowsFont("Lucida Handwriting", 16, true);
    choicetitle = new platform::Label(this, "", 8, 8, 401, 21);
    choicetitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    choicetitle->setFont(hand);
    platform::SetFontColor(*choicetitle, QColor(255, 255, 0));

    choicebox = new platform::ListBox(this, 8, 40, 401, 113);
    choicebox->SetBorder(false);
    choicebox->SetItemHeight(21);
    choicebox->setFont(platform::WindowsFont("Lucida Handwriting", 16));
    platform::SetBackgroundColor(*choicebox, QColor(0, 0, 0));
    platform::SetFontColor(*choicebox, QColor(255, 255, 0));
    choicebox->OnKeyDown = [this](int& key, platform::Shift shift) {
        choiceboxKeyDown(key, shift);
    };

    cmdbox = new platform::ListBox(this, 328, 40, 121, 97);
    // Hidden from the start, so its overlap with choicebox does not show.
    cmdbox->hide();
}

void Tchoicefrm::choiceboxKeyDown(int& key, platform::Shift shift) {
    (void)shift;  // Enter ends the choice whatever shift keys are held
    // 13 is the key code of Enter; other keys pass through unchanged.
    if (key == 13) {
        // The window is hidden, not deleted, so choicebox can still be read afterwards. The game's
        // window is then enabled to take input again.
        Hide();
        gamefrm->SetEnabled(true);
    }
}
