// The title window: the program's main window, with the title music and the
// ways to the news, the rankings, the game and out.
#pragma once

#include <memory>

#include "platform/pictures/picture.h"
#include "platform/sound/media.h"
#include "platform/windows/controls.h"

class TForm1 : public platform::Form {
public:
    TForm1();

    platform::ImageControl* Image1;
    platform::ImageControl* Image2;
    platform::Button* Button1;
    platform::Button* Button2;
    platform::Button* Button3;
    platform::Button* Button5;
    platform::Button* Button4;
    platform::MediaPlayer* music;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void Button4Click();
    void musicNotify();

protected:
    void FormShow() override;
};

extern TForm1* Form1;

// Creates the game's thirteen windows, hidden, in the order the program has
// always made them; the title window, made first, is the main window.
void CreateGameWindows();

// The file of the title track, relative to the working folder.
inline constexpr const char* kTitleTrack = "music\\title.mid";
