/*
 * Covers the arithmetic of the button grid: how many rows a number of buttons needs, where a cell
 * lands, and which group comes next when cycling. Indexes count from 0.
 */
#include "mainwindow/GridRule.h"

#include <gtest/gtest.h>

TEST(GridRule, RowsAndShownColumns)
{
    struct Case
    {
        int64_t buttons, columns, rows, shownColumns;
    };
    // The grid has one cell more than there are buttons, and the column setting is no fixed width:
    // 4 buttons at 3 columns make 5 cells in a single row, so 5 columns show.
    const Case cases[] = {
        {0, 1, 1, 1},
        {1, 1, 2, 1},
        {4, 3, 1, 5},
        {5, 3, 2, 3},
        {6, 3, 3, 3},
        {4, 2, 3, 2},
        {6, 4, 1, 7},
        {9, 4, 3, 4},
        {11, 5, 3, 4},
        {99, 10, 10, 10},
        // A column setting below 1 counts as 1.
        {3, 0, 4, 1},
        {3, -2, 4, 1},
    };
    for (const Case& c : cases) {
        const int64_t rows = gridRows(c.buttons, c.columns);
        EXPECT_EQ(rows, c.rows) << c.buttons << " buttons, " << c.columns << " columns";
        const int64_t cells = c.buttons + 1;
        // Division rounded up: 12 cells in 3 rows give (12 + 2) / 3 = 4 columns.
        EXPECT_EQ((cells + rows - 1) / rows, c.shownColumns) << c.buttons << ", " << c.columns;
    }
}

TEST(GridRule, FillsColumnByColumn)
{
    // 11 buttons, 3 rows: cell 0 heads the first column, cell 3 heads the second.
    EXPECT_EQ(gridPlace(0, 3).row, 0);
    EXPECT_EQ(gridPlace(2, 3).row, 2);
    EXPECT_EQ(gridPlace(3, 3).row, 0);
    EXPECT_EQ(gridPlace(3, 3).column, 1);
    // Cell 11 is the last of 12: 11 / 3 = 3, the fourth column.
    EXPECT_EQ(gridPlace(11, 3).column, 3);
}

TEST(GridRule, CycleTargetWrapsRound)
{
    struct Case
    {
        int current, count;
        bool backwards;
        int target;
    };
    // Index 7 of 3 counts as 2, so forward wraps to 0 and backwards gives 1.
    const Case cases[] = {
        {2, 3, false, 0},
        {0, 3, true, 2},
        {1, 3, true, 0},
        {1, 3, false, 2},
        {0, 1, false, 0},
        {0, 1, true, 0},
        // A shown group past the end (the list shrank) steps from the last one.
        {7, 3, false, 0},
        {7, 3, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cycleTarget(c.current, c.count, c.backwards), c.target)
            << c.current << "/" << c.count << (c.backwards ? " back" : " forward");
}
