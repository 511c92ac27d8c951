/*
 * Resizes a grid between writes and reads back cells inside and outside its bounds.
 */
#include <gtest/gtest.h>

#include "platform/windows/controls.h"
#include "tests/common/control_events.h"

namespace {

using quel::test::TestForm;

TEST(StringGrid, CellsWithAFixedHeadingRow) {
    TestForm form;
    platform::StringGrid grid(&form, 0, 0, 688, 409);
    grid.SetColCount(5);
    grid.SetFixedRows(1);
    grid.SetRowCount(1);
    grid.SetCell(0, 0, "Name");
    // Growing from one row to three must keep the heading.
    grid.SetRowCount(3);
    grid.SetCell(0, 2, "Kiv");
    grid.SetCell(9, 9, "ignored");
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 0), "Name");
    EXPECT_EQ(grid.Cell(0, 2), "Kiv");
    EXPECT_EQ(grid.Cell(0, 1), "");
    // The write outside the grid was dropped, so this reads as empty.
    EXPECT_EQ(grid.Cell(9, 9), "");
}

}  // namespace
