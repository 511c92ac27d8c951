/*
 * Builds the play window: the play-area image with its frame, the message lines, the talk label
 * and the statistics panel. GameWindow creates it on first use, and the drawing code reaches its
 * controls through that call. Showing the window hides the sign-in and new-player windows, fills
 * the statistics, and leaves entering the map to the event loop. Key presses go on to GameKeyDown,
 * and closing the window closes the title window too.
 */
#include "quelplay/game/gamewindow.h"

#include <QApplication>
#include <QTimer>

#include "assets/windowpictures.h"
#include "platform/windows/application.h"
#include "platform/windows/fonts.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/keyboard.h"
#include "quelplay/newplayer.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"

Tgamefrm* gamefrm = nullptr;

Tgamefrm* GameWindow() {
    if (!gamefrm) gamefrm = new Tgamefrm;
    return gamefrm;
}

namespace {

// Makes an image that starts out unseen. Some serve other code as picture holders, as playerimg
// does for DrawPlayer; diedimg waits until Die shows it.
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
    assets::SetWindowPictureWhenShown(*image, name);
    image->transparent = true;
    // The frame lies over the edges of the play area, so clicks on it have to fall through to what
    // is below.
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
    // For 20 columns and 16 rows this gives 30 by 30 pixels a square, so the size, the grid and
    // kSquareSize have to change together.
    renderimg->setGeometry(8, 8, 600, 480);
    // A square without an object or a picture file is never painted, so it shows this black until
    // something else covers it.
    renderimg->Canvas().fill(Qt::black);

    // Created after renderimg, so these are stacked above it: Qt puts later siblings on top.
    Image3 = FramePicture(this, "frametop.bmp", 8, -10, 600, 43);
    Image4 = FramePicture(this, "frameright.bmp", 584, -8, 43, 600);
    Image2 = FramePicture(this, "frameleft.bmp", -8, -8, 43, 600);

    playerimg = HiddenImage(this, 656, 416, 0, 0);
    // The zero size above is only a start; the control takes the size of the picture that EnterMap
    // loads.
    playerimg->SetAutoSize(true);
    Image1 = HiddenImage(this, 34, 432, 105, 105);
    monimage = HiddenImage(this, 464, 200, 0, 0);
    monimage->SetAutoSize(true);
    diedimg = HiddenImage(this, 128, 208, 300, 162);
    assets::SetWindowPictureWhenShown(*diedimg, "death.bmp");

    talklabel = new platform::Label(this, "talklabel", 120, 104);
    talklabel->setFont(platform::WindowsFont("Lucida Handwriting", 13));
    talklabel->SetWordWrap(true);
    // The label lies over the map, so it paints its own background to keep the text readable.
    talklabel->SetTransparent(false);
    platform::SetFontColor(*talklabel, QColor(255, 255, 0));
    talklabel->hide();

    platform::Label** lines[] = {&msgline1, &msgline2, &msgline3, &msgline4, &msgline5};
    // The tops run from 488 to 552, and with a height of 12 the last line ends at 564, exactly the
    // height of the window.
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
    // Flat, so its design caption stays unshown: the first row of statistics
    // stands where it would be drawn.
    GroupBox1 = new platform::GroupBox(this, "GroupBox1", 622, 0, 168, 564);
    GroupBox1->setFlat(true);
    platform::SetFontColor(*GroupBox1, QColor(255, 255, 255));
    struct Row {
        platform::Label** caption;
        const char* text;
        platform::Label** value;
        const char* valuename;
        int valueleft;
    };
    // Each row names the members the loop below fills in, so a new statistic needs a row here and
    // a line in UpdateStats. valueleft is the value's left edge within the panel, chosen to clear
    // the caption.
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
        // The value shows its own name until UpdateStats, called from FormShow, replaces it.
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
    // Fills the labels before the map is entered; the second call below picks up what the map and
    // its script changed in the record.
    UpdateStats();
    // The map is entered once the window is on screen: its start script may
    // wait (a TALK, a CHOICE), and a wait inside the show handler would hold
    // the window unmapped while the system tries to give it the focus.
    QTimer::singleShot(0, this, [] {
        // This runs from the event loop after FormShow has returned, so no caller here could catch
        // an error from EnterMap.
        platform::Guarded([] {
            EnterMap();
            UpdateStats();
        });
    });
}

void Tgamefrm::TakeFocusBack() {
    // A hidden or disabled window cannot take the focus, and an open modal dialog has to keep it.
    if (!isVisible() || !isEnabled() || QApplication::activeModalWidget()) return;
    activateWindow();
    // Activating the window alone could leave the focus on one of its child controls.
    setFocus();
}

void Tgamefrm::FormClose() {
    // Closing the title window, the program's main window, ends the program.
    if (Form1) Form1->Close();
}

void Tgamefrm::FormKeyDown(int& key, platform::Shift) {
    // Only the key is passed on; the shift state is dropped.
    GameKeyDown(key);
}
