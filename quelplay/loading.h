// The loading window: covers the play area with the screen's name and a bar
// while the screen's squares are drawn. It takes no input and never the focus.
#pragma once

#include "platform/controls.h"
#include "platform/picture.h"

class Tloading : public platform::Form {
public:
    Tloading();

    platform::ImageControl* Image1;
    platform::Label* Label1;
    platform::Label* title;
    platform::ProgressBar* loadbar;

    // Shows the window and paints it at once, before the drawing starts.
    void ShowLoading();

protected:
    // The game window gets the keys again once the screen is drawn.
    void FormHide() override;
};

extern Tloading* loading;
// The loading window, made on first use when the program has not made it.
Tloading* LoadingWindow();
