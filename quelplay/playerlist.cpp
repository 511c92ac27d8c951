/*
 * Lists the names of the taken slots of the players table, as it stands in memory, whenever the
 * window is shown. OK copies the highlighted name into the letter window's recipient box and hides
 * the list.
 */
#include "quelplay/playerlist.h"

#include "platform/windows/fonts.h"
#include "quelplay/mailwriter.h"
#include "quelplay/playerstore.h"

Tplayersfrm* playersfrm = nullptr;

Tplayersfrm::Tplayersfrm()
    : Form("Players of the Quelmarch", 688, 432, platform::BorderStyle::Single, QColor(0, 0, 0),
           platform::WindowPosition::CenterScreen) {
    // A title bar with a close box only.
    SetBorderIcons(platform::kSystemMenu);
    ListBox1 = new platform::ListBox(this, 0, 0, 688, 393);
    ListBox1->setFont(platform::WindowsFont("Lucida Handwriting", 16));
    ListBox1->SetItemHeight(21);
    ListBox1->SetColumns(3);
    platform::SetBackgroundColor(*ListBox1, QColor(0, 0, 0));
    platform::SetFontColor(*ListBox1, QColor(255, 255, 0));
    Button1 = new platform::Button(this, "OK", 8, 400, 75, 25);
    Button1->OnClick = [this] { Button1Click(); };
}

void Tplayersfrm::FormShow() {
    // From the store in memory: it is not reloaded for the list.
    ListBox1->Clear();
    for (int slot = formats::TPlayerTable::low; slot <= formats::TPlayerTable::high; ++slot) {
        // Free slots are skipped, so a row is no slot number: with slot 1 free, slot 2 becomes row
        // 0.
        if (!(players[slot].name == formats::kFreeSlotName))
            ListBox1->Add(players[slot].name.Get());
    }
}

void Tplayersfrm::Button1Click() {
    const int index = ListBox1->ItemIndex();
    // With nothing highlighted the box keeps its text, and the window still closes.
    if (index >= 0 && index < ListBox1->Count()) postmsgfrm->tobox->SetText(ListBox1->Item(index));
    Hide();
}
