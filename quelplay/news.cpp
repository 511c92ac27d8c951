#include "quelplay/news.h"

#include "assets/windowpictures.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/files/files.h"
#include "platform/windows/application.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/fonts.h"
#include "quelplay/game/daychange.h"
#include "quelplay/gamefolder.h"

Tnewsfrm* newsfrm = nullptr;
bool newsmoreclicked = false;

namespace {

// The most of a news item a line label can show: it is 593 pixels wide and
// no character is narrower than a pixel. The rest is cut off unread into
// memory, as the label would cut it off at its edge.
constexpr size_t kNewsLineShown = 593;

// Counts news requests: a request that finds the count moved on while its page
// waits has been replaced by a newer one and stops.
unsigned news_request = 0;

platform::Label* NewsLabel(QWidget* parent, int left, int top, int width, int height, int pixels) {
    auto* l = new platform::Label(parent, "", left, top, width, height);
    l->setFont(platform::WindowsFont("Lucida Calligraphy", pixels, true));
    l->SetTransparent(true);
    return l;
}

}  // namespace

Tnewsfrm::Tnewsfrm()
    : Form("News", 688, 446, platform::BorderStyle::Dialog, QColor(236, 233, 216),
           platform::WindowPosition::CenterMainForm) {
    Image1 = new platform::ImageControl(this);
    Image1->setGeometry(0, 0, 688, 446);
    Image1->stretch = true;
    assets::SetWindowPictureWhenShown(*Image1, "newsbg.jpg");

    title = NewsLabel(this, 8, 72, 673, 24, 19);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::SetFontColor(*title, QColor(255, 0, 0));
    for (int k = 1; k <= 17; ++k) {
        lines[size_t(k - 1)] = NewsLabel(this, 48, 96 + 16 * (k - 1), 593, 17, 13);
        platform::SetFontColor(*line(k), QColor(128, 128, 0));
    }
    moreclose = NewsLabel(this, 40, 408, 169, 17, 13);
    moreclose->SetCaption("More...");
    platform::SetFontColor(*moreclose, QColor(255, 0, 0));
    moreclose->OnClick = [this] { morecloseClick(); };
}

void Tnewsfrm::morecloseClick() {
    if (moreclose->Caption() == "More...") {
        newsmoreclicked = true;
    } else {
        Hide();
    }
}

void ShowNews(bool yesterday) {
    const unsigned request = ++news_request;
    newsfrm->moreclose->SetCaption("More...");
    std::string path;
    if (yesterday) {
        path = YesterdaysNewsPath();
        newsfrm->title->SetCaption("Yesterday's News - " +
                                   platform::DateToStr(platform::Today().addDays(-1)));
    } else {
        path = TodaysNewsPath();
        newsfrm->title->SetCaption("Today's News - " + platform::DateToStr(platform::Today()));
    }
    if (!platform::FileExists(path)) {
        platform::ShowMessage("News File " + platform::ShownPath(path) + " not found");
        newsfrm->Hide();
        return;
    }
    platform::TextReader file;
    file.Open(path, GetProgramFolder());
    int n = 0;
    std::string item;
    bool cut = false;
    while (file.ReadLineCut(item, kNewsLineShown, cut)) {
        ++n;
        newsfrm->line(n)->SetCaption(item);
        if (n == 17) {
            newsmoreclicked = false;
            // The wait also ends when the window is closed or a newer request
            // has taken the window over; the rest of the file is then left.
            platform::WaitUntil([request] {
                return newsmoreclicked || !newsfrm->Visible() || news_request != request;
            });
            if (!newsfrm->Visible() || news_request != request) return;
            n = 1;
        }
    }
    file.Close();
    for (int k = n + 1; k <= 17; ++k) newsfrm->line(k)->SetCaption("");
    newsfrm->moreclose->SetCaption("Close");
}
