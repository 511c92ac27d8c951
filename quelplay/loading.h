// The loading window: covers the play area with the screen's name and a bar
// while the screen's squares are drawn.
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
};

extern Tloading* loading;
// The loading window, made on first use when the program has not made it.
Tloading* LoadingWindow();
