// What a person sees of every window before touching anything: labels that
// show their text whole, and borders with the buttons each window is meant to
// have.
#include <gtest/gtest.h>

#include <ostream>

#include "common/label_fit.h"
#include "platform/windows/fonts.h"
#include "quelplay/choicelist.h"
#include "quelplay/game/drawing.h"
#include "quelplay/game/gamewindow.h"
#include "quelplay/inn.h"
#include "quelplay/loading.h"
#include "quelplay/mailreader.h"
#include "quelplay/mailwriter.h"
#include "quelplay/newplayer.h"
#include "quelplay/news.h"
#include "quelplay/picturecache.h"
#include "quelplay/playerlist.h"
#include "quelplay/playerstore.h"
#include "quelplay/rankings.h"
#include "quelplay/signin.h"
#include "quelplay/title.h"
#include "startup_fixture.h"

namespace {

struct GameWindowCase {
    const char* name;
    platform::Form* (*window)();
};

void PrintTo(const GameWindowCase& c, std::ostream* os) {
    *os << c.name;
}

const GameWindowCase kWindows[] = {
    {"Form1", []() -> platform::Form* { return Form1; }},
    {"signin", []() -> platform::Form* { return signin; }},
    {"newplayer", []() -> platform::Form* { return newplayer; }},
    {"gamefrm", []() -> platform::Form* { return gamefrm; }},
    {"innfrm", []() -> platform::Form* { return innfrm; }},
    {"newsfrm", []() -> platform::Form* { return newsfrm; }},
    {"choicefrm", []() -> platform::Form* { return choicefrm; }},
    {"postmsgfrm", []() -> platform::Form* { return postmsgfrm; }},
    {"playersfrm", []() -> platform::Form* { return playersfrm; }},
    {"readmailfrm", []() -> platform::Form* { return readmailfrm; }},
    {"PlayerRankings", []() -> platform::Form* { return PlayerRankings; }},
    {"cachefrm", []() -> platform::Form* { return cachefrm; }},
    {"loading", []() -> platform::Form* { return loading; }},
};

std::string RowName(const ::testing::TestParamInfo<GameWindowCase>& info) {
    return info.param.name;
}

class EveryWindow : public StartedGame, public ::testing::WithParamInterface<GameWindowCase> {};

TEST_P(EveryWindow, NoLabelCutsItsOwnText) {
    platform::Form* window = GetParam().window();
    ASSERT_NE(window, nullptr);
    // Laid out as when first shown, without showing it.
    platform::FitDeferredFonts(*window);
    window->ensurePolished();
    for (QWidget* child : window->findChildren<QWidget*>()) child->ensurePolished();
    const std::vector<std::string> cut = quel::test::LabelsCuttingTheirText(*window);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// Cut at any edge, covered by a control laid over it, or run into the text
// beside it: each would leave a person reading half a word.
TEST_P(EveryWindow, NoTextIsCutOrCovered) {
    platform::Form* window = GetParam().window();
    ASSERT_NE(window, nullptr);
    // The statistics panel as play shows it: a player's figures in place of
    // the design texts.
    currentplayer = 1;
    formats::TPlayerRecord& p = players[currentplayer];
    p.name = "Wanderer";
    p.hitpoints = p.maxhitpoints = 1250;
    p.alignment = -40;
    p.goldinhand = 123456;
    p.crystals = p.charm = p.level = 12;
    p.experience = 98765;
    p.strength = p.defence = 15;
    UpdateStats();
    platform::FitDeferredFonts(*window);
    window->ensurePolished();
    for (QWidget* child : window->findChildren<QWidget*>()) child->ensurePolished();
    const std::vector<std::string> unreadable = quel::test::UnreadableTexts(*window);
    EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
}

INSTANTIATE_TEST_SUITE_P(Game, EveryWindow, ::testing::ValuesIn(kWindows), RowName);

// The border buttons each window's layout gives it. A window manager offers a
// window menu wherever the system-menu hint is set, and Qt sets it with any
// border button, so a window without one must ask for none.
struct BorderCase {
    const char* name;
    platform::Form* (*window)();
    bool close;
    bool minimise;
    bool system_menu;
};

void PrintTo(const BorderCase& c, std::ostream* os) {
    *os << c.name;
}

const BorderCase kBorders[] = {
    {"Form1", []() -> platform::Form* { return Form1; }, true, false, true},
    {"signin", []() -> platform::Form* { return signin; }, false, false, false},
    {"newplayer", []() -> platform::Form* { return newplayer; }, false, false, false},
    {"gamefrm", []() -> platform::Form* { return gamefrm; }, true, true, true},
    {"newsfrm", []() -> platform::Form* { return newsfrm; }, true, false, true},
    {"readmailfrm", []() -> platform::Form* { return readmailfrm; }, true, false, true},
    {"PlayerRankings", []() -> platform::Form* { return PlayerRankings; }, true, false, true},
    {"cachefrm", []() -> platform::Form* { return cachefrm; }, true, false, true},
    {"playersfrm", []() -> platform::Form* { return playersfrm; }, true, false, true},
};

class WindowBorder : public StartedGame, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(WindowBorder, HasExactlyTheButtonsOfItsLayout) {
    const Qt::WindowFlags flags = GetParam().window()->windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), GetParam().close);
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), GetParam().minimise);
    EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), GetParam().system_menu);
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
}

INSTANTIATE_TEST_SUITE_P(Game, WindowBorder, ::testing::ValuesIn(kBorders),
                         [](const ::testing::TestParamInfo<BorderCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
