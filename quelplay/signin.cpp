/*
 * Builds the sign-in form and decides where a typed name leads. The button picture, Enter in the
 * password field and a click on the name label all end in SignIn, which takes no arguments and
 * reads the two edits through the global signin. SignIn refreshes the player store, looks the name
 * up, and then either hands over to newplayer or sets currentplayer, loads the monster and world
 * files and shows gamefrm.
 */
#include "quelplay/signin.h"

#include <cstdlib>

#include "assets/windowpictures.h"
#include "platform/core/clock.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/world.h"
#include "quelplay/newplayer.h"
#include "quelplay/playerstore.h"
#include "quelplay/title.h"

// Must point to a form before SignIn runs, which dereferences it without a null test.
Tsignin* signin = nullptr;

namespace {

const QColor kGreen(119, 238, 119);

void StyleEdit(platform::Edit& edit) {
    edit.SetBorder(false);
    platform::SetBackgroundColor(edit, QColor(118, 116, 18));
    platform::SetFontColor(edit, kGreen);
    edit.setFont(platform::WindowsFont("Book Antiqua", 48));
}

}  // namespace

Tsignin::Tsignin()
    : Form("Sign-In", 368, 136, platform::BorderStyle::DialogNoSysMenu, QColor(86, 52, 18),
           platform::WindowPosition::CenterScreen) {
    const QFont labelFont = platform::WindowsFont("Book Antiqua", 16, true, true);
    Label1 = new platform::Label(this, "Play Nick Name:", 16, 8, 75, 40);
    Label2 = new platform::Label(this, "Password:", 16, 72, 81, 57);
    for (platform::Label* l : {Label1, Label2}) {
        l->SetWordWrap(true);
        l->setFont(labelFont);
        l->SetTransparent(true);
        platform::SetFontColor(*l, kGreen);
    }
    login = new platform::Edit(this, 104, 8, 225, 57);
    login->SetMaxLength(12);
    pass = new platform::Edit(this, 104, 72, 225, 57);
    pass->SetPasswordChar('\x89');  // "‰" in Windows-1252
    StyleEdit(*login);
    StyleEdit(*pass);
    setTabOrder(login, pass);

    Image1 = new platform::ImageControl(this);
    Image1->setGeometry(336, 32, 33, 97);
    Image1->transparent = true;
    assets::SetWindowPictureWhenShown(*Image1, "signin.bmp");

    // The handlers capture a bare this, so they are valid only while the form exists.
    Label1->OnClick = [this] { Label1Click(); };
    pass->OnKeyPress = [this](char& key) { passKeyPress(key); };
    Image1->OnClick = [this] { Image1Click(); };
}

// Fills both edits first, because SignIn takes the name and password from them.
void Tsignin::Label1Click() {
    const std::string word = QuickSignInWord();
    login->SetText(word);
    pass->SetText(word);
    SignIn();
}

void Tsignin::Image1Click() {
    SignIn();
}

// Key 13 is the Enter key; other keys pass through unchanged.
void Tsignin::passKeyPress(char& key) {
    if (key == 13) SignIn();
}

void Tsignin::FormClose() {
    Form1->Close();
}

std::string QuickSignInWord() {
    // A variable set to empty text counts as unset. A nine-letter word such as "abcdefghi" becomes
    // "abcdefgh".
    const char* word = std::getenv("QUELMARCH_QUICK_SIGNIN");
    // The word is the password too, and the store keeps 8 characters of a
    // password: a longer word would make its player once and then never
    // match again.
    return word && *word ? std::string(word).substr(0, 8) : std::string("kiv");
}

bool RefuseFreeSlotName(const std::string& name) {
    if (name != formats::kFreeSlotName) return false;
    platform::ShowMessage("The name [NONE] cannot be used. Please choose another name");
    return true;
}

void SignIn() {
    if (!RefreshPlayerStore()) return;  // the store has told why
    const std::string name = signin->login->Text();
    if (RefuseFreeSlotName(name)) return;
    // Looked up only after the refresh, since slot is used below as an index into players.
    const int32_t slot = FindPlayer(name);
    // Has to return here: -1 is no valid index for the password test.
    if (slot == -1) {
        signin->Hide();
        newplayer->Show();
        return;
    }
    // A mismatch leaves currentplayer as it was and this window open for another try.
    if (signin->pass->Text() != players[slot].password.View()) {
        platform::ShowMessage("Ain't thou player supposed to know thy password");
        platform::Sleep(50);
        return;
    }
    // Set before the loads, as the world file's name comes from this player's record.
    currentplayer = slot;
    LoadMonsterFile();
    LoadWorldFile(players[currentplayer].worldname.Get() + ".wof");
    gamefrm->Show();
}
