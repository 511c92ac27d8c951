#include "quelplay/game/gamewindow.h"

#include <QTimer>

#include "assets/windowpictures.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "quelplay/game/combat.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/game/messagelog.h"
#include "quelplay/game/movement.h"
#include "quelplay/game/squares.h"
#include "quelplay/game/world.h"
#include "quelplay/newplayer.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerstore.h"
#include "quelplay/script/interpreter.h"
#include "quelplay/script/variables.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"

Tgamefrm* gamefrm = nullptr;
bool keybusy = false;

Tgamefrm* GameWindow() {
    if (!gamefrm) gamefrm = new Tgamefrm;
    return gamefrm;
}

namespace {

platform::ImageControl* HiddenImage(QWidget* parent, int left, int top, int width, int height) {
    auto* image = new platform::ImageControl(parent);
    image->setGeometry(left, top, width, height);
    image->hide();
    return image;
}

platform::ImageControl* FramePicture(QWidget* parent, const char* name, int left, int top,
                                     int width, int height) {
    auto* image = new platform::ImageControl(parent);
    image->setGeometry(left, top, width, height);
    image->SetPicture(assets::WindowPicture(name));
    image->transparent = true;
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

}  // namespace

Tgamefrm::Tgamefrm()
    : platform::Form("Quelmarch", 790, 564, platform::BorderStyle::Single, QColor(0, 0, 0),
                     platform::WindowPosition::CenterScreen) {
    SetKeyPreview(true);
    setFont(platform::WindowsFont("MS Sans Serif", 11));

    renderimg = new platform::ImageControl(this);
    renderimg->setGeometry(8, 8, 600, 480);
    renderimg->Canvas().fill(Qt::black);

    Image3 = FramePicture(this, "frametop.bmp", 8, -10, 600, 43);
    Image4 = FramePicture(this, "frameright.bmp", 584, -8, 43, 600);
    Image2 = FramePicture(this, "frameleft.bmp", -8, -8, 43, 600);

    playerimg = HiddenImage(this, 656, 416, 0, 0);
    playerimg->SetAutoSize(true);
    Image1 = HiddenImage(this, 34, 432, 105, 105);
    monimage = HiddenImage(this, 464, 200, 0, 0);
    monimage->SetAutoSize(true);
    diedimg = HiddenImage(this, 128, 208, 300, 162);
    diedimg->SetPicture(assets::WindowPicture("death.bmp"));

    talklabel = new platform::Label(this, "talklabel", 120, 104);
    talklabel->setFont(platform::WindowsFont("Lucida Handwriting", 13));
    talklabel->SetWordWrap(true);
    talklabel->SetTransparent(false);
    platform::SetFontColor(*talklabel, QColor(255, 255, 0));
    talklabel->hide();

    platform::Label** lines[] = {&msgline1, &msgline2, &msgline3, &msgline4, &msgline5};
    for (int i = 0; i < 5; ++i) {
        auto* line = new platform::Label(this, i == 0 ? "You enter the Quelmarch, " : "", 16,
                                         488 + 16 * i, 593, 12);
        line->SetTransparent(true);
        line->setFont(platform::WindowsFont("Terminal", 13, true));
        platform::SetFontColor(*line, QColor(192, 192, 192));
        *lines[i] = line;
    }

    // Its design caption would lie under the first row of statistics, which
    // starts 8 pixels down: the panel shows none.
    GroupBox1 = new platform::GroupBox(this, "", 622, 0, 168, 564);
    GroupBox1->setFlat(true);
    platform::SetFontColor(*GroupBox1, QColor(255, 255, 255));
    struct Row {
        platform::Label** caption;
        const char* text;
        platform::Label** value;
        const char* valuename;
        int valueleft;
    };
    const Row rows[] = {
        {&Label1, "Statistics of ", &s_name, "s_name", 64},
        {&Label2, "Remaining Hitpoints", &s_hitpoints, "s_hitpoints", 112},
        {&Label3, "Maximum Hitpoints", &s_maxhitpoints, "s_maxhitpoints", 112},
        {&Label4, "Alignment", &s_alignment, "s_alignment", 56},
        {&Label5, "Gold in hand", &s_goldinhand, "s_goldinhand", 80},
        {&Label6, "Crystals", &s_crystals, "s_crystals", 48},
        {&Label7, "Charm", &s_charm, "s_charm", 40},
        {&dsa, "Weapon", &s_weapon, "s_weapon", 56},
        {&Label8, "Armour", &s_armour, "s_armour", 40},
        {&Label9, "Level", &s_level, "s_level", 32},
        {&Label10, "Experience", &s_experience, "s_experience", 64},
        {&Label11, "Strength", &s_strength, "s_strength", 48},
        {&Label12, "Defence", &s_defence, "s_defence", 48},
    };
    const QFont statsfont = platform::WindowsFont("Century Gothic", 11);
    int top = 8;
    for (const Row& row : rows) {
        auto* caption = new platform::Label(GroupBox1, row.text, 0, top);
        auto* value = new platform::Label(GroupBox1, row.valuename, row.valueleft, top);
        for (platform::Label* label : {caption, value}) {
            label->SetTransparent(true);
            label->setFont(statsfont);
            label->SetAutoSize(true);
        }
        platform::SetFontColor(*caption, QColor(255, 255, 255));
        platform::SetFontColor(*value, QColor(255, 255, 0));
        *row.caption = caption;
        *row.value = value;
        top += 16;
    }
}

void Tgamefrm::FormShow() {
    if (signin) signin->Hide();
    if (newplayer) newplayer->Hide();
    keybusy = false;
    UpdateStats();
    // The map is entered once the window is on screen: its start script may
    // wait (a TALK, a CHOICE), and a wait inside the show handler would hold
    // the window unmapped while the system tries to give it the focus.
    QTimer::singleShot(0, this, [] {
        platform::Guarded([] {
            EnterMap();
            UpdateStats();
        });
    });
}

void Tgamefrm::FormClose() {
    // Closing the title window, the program's main window, ends the program.
    if (Form1) Form1->Close();
}

namespace {

// Frees the key guard however the key's handling ends, an error included.
class KeyGuard {
public:
    KeyGuard() { keybusy = true; }
    ~KeyGuard() { keybusy = false; }
    KeyGuard(const KeyGuard&) = delete;
    KeyGuard& operator=(const KeyGuard&) = delete;
};

void MoveOrAttack(int32_t dx, int32_t dy) {
    if (attackmode) {
        Attack(dx, dy);
    } else {
        MovePlayer(dx, dy);
    }
}

// Loads the player's own world object file again; a name that would lead
// out of the game folder counts as a missing file.
void ReloadWorldObjects(const TPlayerRecord& p) {
    const std::string name = p.worldname.Get() + ".wof";
    if (!platform::StaysInside(name)) {
        throw platform::IoError(platform::IoError::FileNotFound, name);
    }
    LoadWorldObjectFile(platform::JoinPath(GetProgramFolder(), "\\" + name));
}

}  // namespace

void Tgamefrm::FormKeyDown(int& key, platform::Shift) {
    namespace vk = platform::vk;
    // Before the guard: Enter ends a script's wait even while an action runs.
    if (key == vk::Return) waitingforkey = false;
    if (keybusy) return;
    const KeyGuard guard;
    TPlayerRecord& p = players[currentplayer];

    if (key == vk::Back) {
        p.alive = true;
        p.hitpoints = p.maxhitpoints;
        diedimg->hide();
    }
    if (p.hitpoints < 1) Die();
    if (!waitingforkey) {
        if (key == 'Q') {
            SavePlayer(currentplayer);
            // Ends the program once this key is handled; the rest still runs.
            if (Form1) Form1->Close();
        }
        if (p.alive) {
            switch (key) {
                case vk::Up: MoveOrAttack(0, -1); break;
                case vk::Down: MoveOrAttack(0, 1); break;
                case vk::Left: MoveOrAttack(-1, 0); break;
                case vk::Right: MoveOrAttack(1, 0); break;
                case 'A':
                    attackmode = true;
                    ShowMessageLine(ColourOf(14), "attack in direction...");
                    break;
                default: break;
            }
        }
        switch (key) {
            case '1': {  // test key: the picture cache window
                if (!cachefrm) cachefrm = new Tcachefrm;
                if (cachefrm->Visible()) {
                    cachefrm->Hide();
                } else {
                    cachefrm->Show();
                }
                activateWindow();
                setFocus();
                break;
            }
            case vk::Insert:  // test key: the world objects again
                ReloadWorldObjects(p);
                EnterMap();
                break;
            case vk::Home:  // test key: to the first screen
                p.currentmap = "main";
                EnterMap();
                DrawPlayer();
                break;
            case vk::Delete:  // test key
                SetVar("charm", "110");
                break;
            case vk::End: {  // test key: a random free square
                ShowMessageLine(QColor(255, 255, 255), "Character Relocated");
                int32_t x, y;
                RandomFreeTile(x, y);
                p.posx = x;
                p.posy = y;
                DrawPlayer();
                p.lastx = p.posx;
                p.lasty = p.posy;
                break;
            }
            default: break;
        }
    }
    UpdateStats();
    SavePlayer(currentplayer);
    // Still guarded: the keys that queued up during the action (the repeats
    // of a held-down arrow) are dropped here instead of piling up.
    platform::ProcessMessages();
}
