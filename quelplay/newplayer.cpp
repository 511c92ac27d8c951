/*
 * Builds the window where a new player picks a gender and a picture, and turns that choice, with
 * the name and password typed in the sign-in window, into a stored player. The gender decides
 * which picture names are listed, and the picked name serves both the preview and the record. The
 * start button leads to CreateNewPlayer, which reads both windows through their global pointers,
 * puts the slot it finds in currentplayer, and shows the game window only once the record is
 * stored. The quit button and the closing of the window both close Form1.
 */
#include "quelplay/newplayer.h"

#include <exception>

#include "assets/windowpictures.h"
#include "platform/files/files.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/game/world.h"
#include "quelplay/playerstore.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"

Tnewplayer* newplayer = nullptr;

namespace {

// Each name is both the text in the list and the file name without its ending: ".bmp" is added
// where it is used, so an entry must match a bitmap in the program folder.
const std::vector<std::string> kMalePictures = {"male1", "male2", "male3"};
const std::vector<std::string> kFemalePictures = {"female1", "female2", "female3"};

}  // namespace

Tnewplayer::Tnewplayer()
    : Form("New Player", 428, 418, platform::BorderStyle::DialogNoSysMenu, QColor(56, 66, 115),
           platform::WindowPosition::CenterScreen) {
    // The stand-in for the designed font runs wider; two pixels less and closer letters keep the
    // story within its two labels as designed.
    QFont story = platform::WindowsFont("Bookman Old Style", 14, true, true);
    story.setLetterSpacing(QFont::PercentageSpacing, 92);
    Label1 = new platform::Label(
        this,
        "The Evil one took over your town, destroyed your farms and killed your loved one. Your "
        "quest, to destroy the evil one and return the town to it's former glory. You will in your "
        "journey complete quests, kill monsters, meet people, gain skills and the ",
        24, 24, 377, 113);
    Label2 =
        new platform::Label(this,
                            "weapons required to bring the evil one to his mercey. Are you ready "
                            "to take part in this Quelmarch? Quelmarch!",
                            24, 136, 377, 65);
    for (platform::Label* l : {Label1, Label2}) {
        l->SetWordWrap(true);
        l->SetTransparent(true);
        l->setFont(story);
        platform::SetFontColor(*l, QColor(255, 238, 255));
    }

    const QFont choice = platform::WindowsFont("Bookman Old Style", 16);
    Gender = new platform::RadioGroup(this, "Gender:", 48, 200, 145, 89);
    Gender->SetFont(choice);
    Gender->SetFontColor(QColor(255, 255, 0));
    // The order matters: GenderClick and CreateNewPlayer both take index 0 as male and anything
    // else as female.
    Gender->SetItems({"Male", "Female"});
    Gender->SetItemIndex(0);
    Gender->OnClick = [this] { GenderClick(); };

    Label3 = new platform::Label(this, "Player Picture", 208, 208);
    Label3->SetTransparent(true);
    platform::SetFontColor(*Label3, QColor(255, 255, 0));

    playertile = new platform::ListBox(this, 208, 232, 121, 65);
    playertile->SetBorder(false);
    playertile->SetSorted(true);
    playertile->SetItemHeight(20);
    playertile->setFont(choice);
    platform::SetFontColor(*playertile, QColor(0, 0, 255));
    platform::SetBackgroundColor(*playertile, QColor(56, 66, 115));
    // Matches the gender preset above, so list and gender agree before the first click.
    playertile->SetItems(kMalePictures);
    playertile->OnClick = [this] { playertileClick(); };

    Image1 = new platform::ImageControl(this);
    Image1->move(368, 232);
    Image1->transparent = true;
    Image1->SetAutoSize(true);
    assets::SetWindowPictureWhenShown(*Image1, "design.bmp");

    Button1 = new platform::Button(this, "The Quelmarch Awaits!", 48, 304, 321, 49);
    Button1->SetDefault(true);
    Button1->OnClick = [this] { Button1Click(); };
    Button3 = new platform::Button(this, "No! I wanna Quit", 48, 360, 321, 49);
    Button3->OnClick = [this] { Button3Click(); };
}

void Tnewplayer::FormShow() {
    playertile->SetItemIndex(0);
}

void Tnewplayer::FormClose() {
    Form1->Close();
}

// The old names go before the new ones are added, and the selection returns to the first, so a
// male picture cannot stay picked for a female player. Both name arrays are already in sorted
// order, so the sorted list puts "male1" or "female1" at index 0.
void Tnewplayer::GenderClick() {
    playertile->Clear();
    for (const std::string& item : Gender->ItemIndex() == 0 ? kMalePictures : kFemalePictures) {
        playertile->Add(item);
    }
    playertile->SetItemIndex(0);
}

void Tnewplayer::playertileClick() {
    const std::string item = playertile->Item(playertile->ItemIndex());
    Image1->LoadFromFile(platform::JoinPath(GetProgramFolder(), item + ".bmp"));
}

void Tnewplayer::Button1Click() {
    CreateNewPlayer();
}

void Tnewplayer::Button3Click() {
    Form1->Close();
}

void CreateNewPlayer() {
    const std::string name = signin->login->Text();
    // Checked before a slot is looked for, so a refused name leaves currentplayer as it was.
    if (RefuseFreeSlotName(name)) return;
    currentplayer = FindFreePlayerSlot();
    if (currentplayer == kPlayerStoreFailed) {
        // The store's own message has told what went wrong; it says nothing
        // about room.
        currentplayer = 0;
        return;
    }
    if (currentplayer == -1) {
        platform::ShowMessage("Sorry but there are too many people in the Quelmarch at the moment");
        return;
    }
    const std::string gender = newplayer->Gender->ItemIndex() == 0 ? "M" : "F";
    // Only the file name goes into the record, without a folder: "Female" with "female2" picked
    // gives "F" and "female2.bmp".
    const std::string picture =
        newplayer->playertile->Item(newplayer->playertile->ItemIndex()) + ".bmp";

    // A creation that fails part-way must leave no half-made player behind:
    // the monster database is read before the record is written, and
    // InitPlayerRecord puts the slot back whenever the record is not stored,
    // so the player can simply try again.
    bool stored = false;
    try {
        LoadMonsterFile();
        stored = InitPlayerRecord(currentplayer, name, signin->pass->Text(), gender, picture);
    } catch (...) {
        // The slot number was set before the record existed, so it is taken back before the error
        // goes on to the caller.
        currentplayer = 0;
        throw;
    }
    // InitPlayerRecord can also fail without an exception; the game window must not open for a
    // slot that holds no player.
    if (!stored) {
        currentplayer = 0;
        return;
    }
    gamefrm->Show();
}
