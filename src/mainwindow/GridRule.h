#pragma once

#include <cstdint>

// Rows of the main window's grid for `numButton` buttons plus the header cell with the
// `numColumns` setting. A setting below 1 counts as 1.
int64_t gridRows(int64_t numButton, int64_t numColumns);

// The grid fills column by column: cell `index` stands in this row and column.
struct GridPlace
{
    int64_t row;
    int64_t column;
};
GridPlace gridPlace(int64_t index, int64_t rows);

// The next group for the switcher's right click (the previous one with Shift), wrapping round.
int cycleTarget(int current, int count, bool backwards);
