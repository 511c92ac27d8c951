/*
 * Builds a read-only grid once and refills it from the players table in memory at each showing:
 * headings and widths first, then one row for each slot not marked free. No score sorts the rows,
 * and Enter hides the window.
 */
#include "quelplay/rankings.h"

#include "platform/core/text.h"
#include "platform/windows/fonts.h"
#include "quelplay/playerstore.h"

TPlayerRankings* PlayerRankings = nullptr;

namespace {

struct Column {
    const char* heading;
    int width;
};
// Entry c heads the cells FormShow writes in column c, so both orders must agree. The widths add
// up to 660 of the grid's 688, leaving 28 for the vertical bar.
const Column kColumns[5] = {
    {"Name", 300}, {"Level", 70}, {"Experience", 110}, {"Player Kills", 110}, {"Lays", 70}};

}  // namespace

TPlayerRankings::TPlayerRankings()
    : Form("PlayerRankings", 688, 409, platform::BorderStyle::Dialog, QColor(236, 233, 216),
           platform::WindowPosition::CenterMainForm) {
    setFont(platform::WindowsFont("Lucida Calligraphy", 16));
    platform::SetFontColor(*this, QColor(255, 255, 0));
    rankgrid = new platform::StringGrid(this, 0, 0, 688, 409);
    rankgrid->setFont(font());
    rankgrid->SetColors(QColor(0, 0, 0), QColor(128, 128, 128), QColor(255, 255, 0));
    rankgrid->SetColCount(5);
    rankgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rankgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rankgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rankgrid->SetRowCount(1);
    rankgrid->SetFixedRows(1);
    rankgrid->OnKeyPress = [this](char& key) { rankgridKeyPress(key); };
}

void TPlayerRankings::FormShow() {
    for (int c = 0; c < 5; ++c) {
        rankgrid->SetCell(c, 0, kColumns[c].heading);
        rankgrid->SetColWidth(c, kColumns[c].width);
    }
    // Drops the players of the last showing; without it the loop would add the new rows after
    // them.
    rankgrid->SetRowCount(1);
    for (int slot = 1; slot <= formats::kPlayerSlots; ++slot) {
        const formats::TPlayerRecord& p = players[slot];
        if (p.name == formats::kFreeSlotName) continue;
        // The old count is the new row's index: 1 for the first player, just under the heading.
        const int row = rankgrid->RowCount();
        rankgrid->SetRowCount(row + 1);
        rankgrid->SetCell(0, row, p.name.Get());
        rankgrid->SetCell(1, row, platform::IntToStr(p.level));
        rankgrid->SetCell(2, row, platform::IntToStr(int32_t(p.experience)));
        // The cast keeps the number shown within 0 to 65535.
        rankgrid->SetCell(3, row, platform::IntToStr(uint16_t(p.playerkills)));
        rankgrid->SetCell(4, row, platform::IntToStr(uint16_t(p.playerlays)));
    }
    // A store with no players keeps the heading row alone, still a heading.
    rankgrid->SetFixedRows(1);
}

void TPlayerRankings::rankgridKeyPress(char& key) {
    if (key == 13) Hide();
}
