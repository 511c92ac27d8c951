// The rankings window.
#include <gtest/gtest.h>

#include "quelplay/rankings.h"
#include "tests/quelplay/startup_fixture.h"

namespace {

using Rankings = StartedGame;

// Checks the rankings grid against the players array: row 0 holds the headings, and each slot in
// use gets one row below it, in slot order and without gaps for free slots. Show fills the grid
// from memory, so these cases set players directly and then show the window. The title button's
// path differs in that it brings the store up to date from the file first.
TEST_F(Rankings, RowsFollowTheSlotsWithEachValueUnderItsHeading) {
    ClearPlayerStore();
    // The values would expose a field read with the wrong type: -40 needs a sign, 70000 does not
    // fit in 16 bits, and 65535 is the largest uint16_t.
    const struct {
        int slot;
        const char* name;
        int level, experience, kills, lays;
    } rows[] = {
        {2, "Brin", 9, -40, 3, 1}, {5, "Ash", 1, 70000, 0, 12}, {9, "Cole", 4, 5, 65535, 0}};
    for (const auto& r : rows) {
        formats::TPlayerRecord& p = players[r.slot];
        p.name = r.name;
        p.level = uint8_t(r.level);
        p.experience = r.experience;
        p.playerkills = uint16_t(r.kills);
        p.playerlays = uint16_t(r.lays);
    }
    PlayerRankings->Show();
    auto* grid = PlayerRankings->rankgrid;
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->FixedRows(), 1);
    const std::vector<std::string> headings = {"Name", "Level", "Experience", "Player Kills",
                                               "Lays"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid->Cell(c, 0), headings[size_t(c)]);
    const std::vector<std::vector<std::string>> expected = {{"Brin", "9", "-40", "3", "1"},
                                                            {"Ash", "1", "70000", "0", "12"},
                                                            {"Cole", "4", "5", "65535", "0"}};
    for (int r = 1; r <= 3; ++r) {
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid->Cell(c, r), expected[size_t(r - 1)][size_t(c)]) << r << "," << c;
    }
}

TEST_F(Rankings, AnEmptyStoreShowsTheHeadingsAlone) {
    ClearPlayerStore();
    PlayerRankings->Show();
    EXPECT_EQ(PlayerRankings->rankgrid->RowCount(), 1);
    EXPECT_EQ(PlayerRankings->rankgrid->Cell(0, 0), "Name");
}

TEST_F(Rankings, FilledAgainAtEveryShow) {
    UseSlots({1});
    PlayerRankings->Show();
    PlayerRankings->Hide();
    players[3].name = "Late";
    PlayerRankings->Show();
    // The headings plus slots 1 and 3. Adding to the old rows instead of starting over would give
    // 4.
    EXPECT_EQ(PlayerRankings->rankgrid->RowCount(), 3);
}

TEST_F(Rankings, EnterClosesAndOtherKeysDoNot) {
    UseSlots({1});
    PlayerRankings->Show();
    char key = 'x';
    PlayerRankings->rankgridKeyPress(key);
    EXPECT_TRUE(PlayerRankings->Visible());
    // 13 is the carriage return that Enter sends.
    key = 13;
    PlayerRankings->rankgridKeyPress(key);
    EXPECT_FALSE(PlayerRankings->Visible());
}

TEST_F(Rankings, TitleButtonReloadsTheStoreBeforeShowing) {
    UseSlots({4});
    ClearPlayerStore();  // memory forgets; the file still has slot 4
    // The file has not changed since it was last used, so the remembered stamp must be cleared
    // too, or the refresh would skip reading and the grid would stay empty.
    playerstoreage = {};
    Form1->Button5Click();
    EXPECT_TRUE(PlayerRankings->Visible());
    EXPECT_EQ(PlayerRankings->rankgrid->Cell(0, 1), "Player4");
}

}  // namespace
