// The loading window: covers the play area with the screen's name and a bar
// while the screen's squares are drawn. It takes no input and never the focus.
#pragma once

#include <QElapsedTimer>

#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

class Tloading : public platform::Form {
public:
    Tloading();

    platform::ImageControl* Image1;
    platform::Label* Label1;
    platform::Label* title;
    platform::ProgressBar* loadbar;

    // Shows the window and paints it at once, before the drawing starts.
    void ShowLoading();
    // Moves the bar on. It is painted at once only when its last painting is
    // kBarPaintMs ago: a screen drawn in a few milliseconds pays no painting
    // for each column, while a slow one still shows its bar moving.
    void AdvanceTo(int position);
    static constexpr qint64 kBarPaintMs = 40;

protected:
    // The game window gets the keys again once the screen is drawn.
    void FormHide() override;

private:
    QElapsedTimer sincepaint_;
};

extern Tloading* loading;
// The loading window, made on first use when the program has not made it.
Tloading* LoadingWindow();
