// The windows made at start fit their fonts when first shown: each control
// then has the font it has in the same window made without deferring.
#include <gtest/gtest.h>

#include <QFont>
#include <memory>
#include <ostream>

#include "platform/windows/fonts.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/loading.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/newplayer.h"
#include "quelplay/news.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerlist.h"
#include "quelplay/rankings.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"
#include "startup_fixture.h"

namespace {

// One window in two copies: the one made at start, whose fonts wait for the first show, and a new
// one of the same class to compare it with.
struct WindowFontCase {
    const char* name;
    // A function and not the pointer itself, because the table is filled before SetUp has created
    // the windows.
    platform::Form* (*started)();
    platform::Form* (*fresh)();
};

void PrintTo(const WindowFontCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives every window class the same function type, so that one table can hold them all. The caller
// owns the result.
template <typename T>
platform::Form* Fresh() {
    return new T();
}

// Both functions of a row must give the same class, since the test pairs the controls of the two
// windows by position.
const WindowFontCase kWindows[] = {
    {"signin", []() -> platform::Form* { return signin; }, Fresh<Tsignin>},
    {"newplayer", []() -> platform::Form* { return newplayer; }, Fresh<Tnewplayer>},
    {"gamefrm", []() -> platform::Form* { return gamefrm; }, Fresh<Tgamefrm>},
    {"newsfrm", []() -> platform::Form* { return newsfrm; }, Fresh<Tnewsfrm>},
    {"choicefrm", []() -> platform::Form* { return choicefrm; }, Fresh<Tchoicefrm>},
    {"postmsgfrm", []() -> platform::Form* { return postmsgfrm; }, Fresh<Tpostmsgfrm>},
    {"playersfrm", []() -> platform::Form* { return playersfrm; }, Fresh<Tplayersfrm>},
    {"readmailfrm", []() -> platform::Form* { return readmailfrm; }, Fresh<Treadmailfrm>},
    {"PlayerRankings", []() -> platform::Form* { return PlayerRankings; }, Fresh<TPlayerRankings>},
    {"cachefrm", []() -> platform::Form* { return cachefrm; }, Fresh<Tcachefrm>},
    {"loading", []() -> platform::Form* { return loading; }, Fresh<Tloading>},
};

class WindowFonts : public StartedGame, public ::testing::WithParamInterface<WindowFontCase> {};

TEST_P(WindowFonts, AfterTheFirstShowAreTheFontsMadeWithoutDeferring) {
    platform::Form* started = GetParam().started();
    const std::unique_ptr<platform::Form> fresh(GetParam().fresh());
    // Does the fitting that a first show would do, with the window left hidden.
    platform::FitDeferredFonts(*started);

    QList<QWidget*> a = started->findChildren<QWidget*>();
    QList<QWidget*> b = fresh->findChildren<QWidget*>();
    // findChildren goes down through all levels but leaves out the window itself, so each window
    // is put at the front of its own list.
    a.prepend(started);
    b.prepend(fresh.get());
    // Windows of one class create their controls in the same order, which makes index i the same
    // control in both. Equal sizes also keep b[i] within range.
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Adds the control to any failure below; the index tells apart controls that have no
        // object name.
        SCOPED_TRACE(a[i]->objectName().toStdString() + " #" + std::to_string(i));
        const QFont got = a[i]->font();
        const QFont want = b[i]->font();
        EXPECT_EQ(got.families(), want.families());
        EXPECT_EQ(got.pixelSize(), want.pixelSize());
        EXPECT_EQ(got.bold(), want.bold());
        EXPECT_EQ(got.italic(), want.italic());
        // A control can change size with its font, so its place and size must agree too.
        EXPECT_EQ(a[i]->geometry(), b[i]->geometry());
    }
}

INSTANTIATE_TEST_SUITE_P(Game, WindowFonts, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowFontCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
