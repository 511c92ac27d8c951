// The news window's pages and the ends of its waits.
#include <gtest/gtest.h>

#include <QTimer>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/windows/application.h"
#include "quelplay/news.h"
#include "tests/quelplay/startup_fixture.h"

namespace {

// One page as the reader sees it: the item number on each of the 17 lines (0
// for a blank line) and the caption of "More..."/"Close".
struct Page {
    // Both the shown and the expected pages hold 17 entries, so a line left over from the page
    // before makes == fail.
    std::vector<int> items;
    std::string moreclose;
    bool operator==(const Page&) const = default;
};

std::string Item(int k) {
    return "Item number " + std::to_string(k);
}

Page Shown() {
    Page page;
    for (int k = 1; k <= 17; ++k) {
        const std::string caption = newsfrm->line(k)->Caption();
        // "Item number " is 12 characters long, so "Item number 18" gives 18.
        page.items.push_back(caption.empty() ? 0 : std::stoi(caption.substr(12)));
    }
    page.moreclose = newsfrm->moreclose->Caption();
    return page;
}

std::vector<int> Lines(std::vector<int> items) {
    items.resize(17, 0);
    return items;
}
std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int k = from; k <= to; ++k) r.push_back(k);
    return r;
}
// A page after the first keeps item 1 on its top line and has 16 lines for new items, so
// FirstAnd(18, 33) is a full page: 1 + 16 = 17 entries.
std::vector<int> FirstAnd(int from, int to) {
    std::vector<int> r{1};
    for (int k = from; k <= to; ++k) r.push_back(k);
    return r;
}

struct PagingCase {
    const char* name;
    int items;
    // Seventeen items fill the first page exactly, yet that page still waits, and the next one
    // holds item 1 alone. With 33 items the pages are 1 to 17, then 1 with 18 to 33, then 1 alone.
    std::vector<Page> pages;  // every page that waited, then the last one
};

class NewsPaging : public StartedGame, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(NewsPaging, ShowsEveryPageAndEndsWithClose) {
    std::string text;
    for (int k = 1; k <= GetParam().items; ++k) text += Item(k) + "\r\n";
    quel::test::WriteText(folder.Sub("DATA/NEWS.TXT"), text);

    // A reader who notes each waiting page and clicks "More...".
    std::vector<Page> seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        // The timer can fire again after the click and before the next page is up. Without this
        // check a page already clicked away could be noted twice.
        if (!newsmoreclicked) {
            seen.push_back(Shown());
            newsfrm->morecloseClick();
        }
    });
    reader.start(0);
    newsfrm->Show();
    ShowNews(false);
    reader.stop();
    // The last page does not wait: ShowNews returns with it on the window, so it is noted here and
    // not by the timer.
    seen.push_back(Shown());

    EXPECT_EQ(seen, GetParam().pages);
    EXPECT_EQ(newsfrm->title->Caption(),
              "Today's News - " + platform::DateToStr(platform::Today()));
    EXPECT_TRUE(newsfrm->Visible());
    newsfrm->morecloseClick();  // "Close" hides the window
    EXPECT_FALSE(newsfrm->Visible());
}

void PrintTo(const PagingCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Items, NewsPaging,
    ::testing::Values(
        PagingCase{"Empty", 0, {{Lines({}), "Close"}}},
        PagingCase{"Seventeen", 17, {{Range(1, 17), "More..."}, {Lines({1}), "Close"}}},
        PagingCase{"Eighteen", 18, {{Range(1, 17), "More..."}, {Lines({1, 18}), "Close"}}},
        PagingCase{
            "ThirtyThree",
            33,
            {{Range(1, 17), "More..."}, {FirstAnd(18, 33), "More..."}, {Lines({1}), "Close"}}}),
    [](const auto& info) { return info.param.name; });

using NewsWindow = StartedGame;

TEST_F(NewsWindow, MissingYesterdaysNewsIsToldAndHidesTheWindow) {
    newsfrm->Show();
    ShowNews(true);
    const std::string path = platform::JoinPath(GetProgramFolder(), "\\DATA\\YNEWS.TXT");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"News File " + path + " not found"});
    EXPECT_FALSE(newsfrm->Visible());
    EXPECT_EQ(newsfrm->title->Caption(),
              "Yesterday's News - " + platform::DateToStr(platform::Today().addDays(-1)));
}

// Thirty items are more than the 17 lines of one page, so the first page waits and the tests below
// have a wait to end.
void ThirtyItems(const quel::test::GameFolder& folder) {
    std::string text;
    for (int k = 1; k <= 30; ++k) text += Item(k) + "\r\n";
    quel::test::WriteText(folder.Sub("DATA/NEWS.TXT"), text);
}

TEST_F(NewsWindow, ClosingTheWindowEndsAWaitingPage) {
    ThirtyItems(folder);
    // Queued before ShowNews is called, this runs from the events processed while the first page
    // waits.
    QTimer::singleShot(0, [] { newsfrm->Close(); });
    newsfrm->Show();
    ShowNews(false);  // returns instead of waiting for ever
    EXPECT_FALSE(newsfrm->Visible());
}

TEST_F(NewsWindow, ClosingTheProgramEndsAWaitingPage) {
    ThirtyItems(folder);
    QTimer::singleShot(0, [] { platform::Terminate(); });
    newsfrm->Show();
    bool closing = false;
    // Closing the program ends the wait by an exception, not by a return as closing the window
    // does, so the code after ShowNews is skipped.
    try {
        ShowNews(false);
    } catch (const platform::ProgramClosingException&) {
        closing = true;
    }
    EXPECT_TRUE(closing);
}

TEST_F(NewsWindow, ASecondRequestTakesTheWindowOverAndBothReturn) {
    ThirtyItems(folder);
    quel::test::WriteText(folder.Sub("DATA/YNEWS.TXT"), Item(7) + "\r\n");
    int second_done = 0;
    // The second call runs nested inside the first one's wait. Its single item needs no further
    // page, so it returns at once; the first call must then notice that it has lost the window and
    // return without writing its next page.
    QTimer::singleShot(0, [&] {
        ShowNews(true);  // yesterday's news while today's first page waits
        ++second_done;
    });
    newsfrm->Show();
    ShowNews(false);
    EXPECT_EQ(second_done, 1);
    // The window shows the second request's page, untouched by the first.
    EXPECT_EQ(Shown(), (Page{Lines({7}), "Close"}));
    EXPECT_NE(newsfrm->title->Caption().find("Yesterday's News - "), std::string::npos);
}

}  // namespace
