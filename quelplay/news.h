// The news window: today's or yesterday's news, seventeen lines a page.
#pragma once

#include <array>

#include "platform/pictures/picture.h"
#include "platform/windows/controls.h"

class Tnewsfrm : public platform::Form {
public:
    Tnewsfrm();

    platform::ImageControl* Image1;
    platform::Label* title;
    std::array<platform::Label*, 17> lines;  // line1 .. line17
    platform::Label* moreclose;

    platform::Label* line(int k) { return lines[size_t(k - 1)]; }
    void morecloseClick();
};

extern Tnewsfrm* newsfrm;

// Set by "More..." when the reader wants the next page.
extern bool newsmoreclicked;

// Fills the news window page by page from today's (false) or yesterday's
// (true) news; the caller shows the window first. Returns when the last page
// is on screen, when the file is missing, or when a page's wait ends because
// the window was closed, the program is closing or another news request took
// the window over.
void ShowNews(bool yesterday);
