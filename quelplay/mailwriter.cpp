#include "quelplay/mailwriter.h"

#include "platform/core/text.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/mailfile.h"
#include "quelplay/playerlist.h"
#include "quelplay/playerstore.h"

Tpostmsgfrm* postmsgfrm = nullptr;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);

platform::CheckBox* Tick(QWidget* parent, const char* caption, int left, int top) {
    auto* box = new platform::CheckBox(parent, caption, left, top, 273, 17);
    // A pixel smaller than the window's other calligraphy: at 16 the tails of
    // "Propose Marriage" hang below the 17-pixel box.
    box->setFont(platform::WindowsFont("Lucida Calligraphy", 15));
    platform::SetFontColor(*box, kYellow);
    return box;
}

// The amount to send: asked until it is 0, or above 0 and not above the gold
// in hand. A negative amount is refused: it would take gold from the
// receiver and give it to the sender. Cancel gives "0"; an answer that is no
// number raises the conversion error, before anything is written.
int32_t AskAmount(int32_t inhand) {
    for (;;) {
        const std::string answer =
            platform::InputBox("Send Gold", "How much gold do you wish to send?", "0");
        const int32_t amount = platform::StrToInt(answer);
        if (amount == 0 || (amount > 0 && amount <= inhand)) return amount;
    }
}

}  // namespace

Tpostmsgfrm::Tpostmsgfrm()
    : Form("Post Message", 688, 323, platform::BorderStyle::None, kBlack,
           platform::WindowPosition::CenterMainForm) {
    Label1 = new platform::Label(this, "Post a message", 264, 8);
    Label1->setFont(platform::WindowsFont("Lucida Handwriting", 21));
    Label1->SetTransparent(true);
    platform::SetFontColor(*Label1, kYellow);

    const QFont calligraphy = platform::WindowsFont("Lucida Calligraphy", 16);
    tobox = new platform::LabeledEdit(this, "To:", 48, 40, 225, 29);
    tobox->setFont(calligraphy);
    platform::SetBackgroundColor(*tobox, kBlack);
    platform::SetFontColor(*tobox, kYellow);
    tobox->EditLabel().setFont(calligraphy);
    platform::SetFontColor(tobox->EditLabel(), kYellow);
    tobox->SetLabelPosition(platform::LabeledEdit::LabelPosition::Left);

    Button2 = new platform::Button(this, "List Players", 280, 40, 75, 25);

    text = new platform::Memo(this, 16, 80, 657, 177);
    text->setFont(platform::WindowsFont("Lucida Handwriting", 16));
    platform::SetBackgroundColor(*text, kBlack);
    platform::SetFontColor(*text, kYellow);

    marriage = Tick(this, "Propose Marriage", 32, 264);
    alliance = Tick(this, "Request Alliance", 32, 288);
    gold = Tick(this, "Send Money", 312, 264);
    item = Tick(this, "Send Item", 312, 288);
    Button1 = new platform::Button(this, "Send", 600, 264, 75, 49);

    setTabOrder(text, marriage);
    setTabOrder(marriage, alliance);
    setTabOrder(alliance, gold);
    setTabOrder(gold, item);
    setTabOrder(item, tobox);
    setTabOrder(tobox, Button1);
    setTabOrder(Button1, Button2);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
}

void Tpostmsgfrm::FormShow() {
    tobox->SetText("");
    text->Clear();
    marriage->SetChecked(false);
    alliance->SetChecked(false);
    gold->SetChecked(false);
    item->SetChecked(false);
}

void Tpostmsgfrm::Button2Click() {
    playersfrm->Show();
}

void Tpostmsgfrm::Button1Click() {
    const int32_t r = FindPlayer(tobox->Text());
    if (r == -1) {
        platform::ShowMessage("Sorry friend but I've never heard of that person");
        Hide();
        GameWindow()->SetEnabled(true);
        return;
    }
    // A longer letter could not be read back whole; the writer stays open
    // with its text, to be shortened.
    if (!LetterFits(text->Lines())) {
        platform::ShowMessage("Your letter is longer than " + std::to_string(kMaxLetterText) +
                              " characters; shorten it to send it.");
        return;
    }
    // Everything is asked before anything is written, so a sending that
    // fails leaves no half message behind.
    const int32_t amount = gold->Checked() ? AskAmount(players[currentplayer].goldinhand) : 0;
    (void)item->Checked();  // no item is ever sent
    const std::vector<std::string> lines =
        MessageLines(players[currentplayer].name.Get(), currentplayer, text->Lines(),
                     marriage->Checked(), alliance->Checked(), amount);
    // The letter and the sender's gold go together (see SendLetter). A store
    // that cannot be read or saved sends nothing; an error of the mail file
    // gives the gold back and leaves the writer open, so "Send" can be
    // pressed again.
    switch (SendLetter(currentplayer, r, lines, amount)) {
        case Sent::No: return;
        case Sent::Later:
            platform::ShowMessage(
                "The letter could not be written yet; it will be delivered once the "
                "disk has room.");
            break;
        case Sent::Yes: break;
    }
    Hide();
    GameWindow()->SetEnabled(true);
}
