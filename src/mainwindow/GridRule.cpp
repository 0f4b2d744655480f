/*
 * Computes the grid's row count, the place of a cell and the next group number by arithmetic
 * alone, keeping no state.
 */
#include "mainwindow/GridRule.h"

#include <cmath>

int64_t gridRows(int64_t numButton, int64_t numColumns)
{
    const int64_t columns = numColumns < 1 ? 1 : numColumns;
    const int64_t cells = numButton + 1;
    const double perColumn = double(cells) / double(columns);
    // Below two cells per column one row is used, even if that takes more columns than the
    // setting: 6 buttons at 4 columns make 7 cells in one row.
    if (perColumn < 2)
        return 1;
    int64_t rows = int64_t(std::round(perColumn)); // halves away from zero
    // Rounding down can leave too few places: 8 buttons at 4 columns make 9 cells, 2.25 rounds to
    // 2, and 2 * 4 is short, so 3 rows result.
    if (rows * columns < cells)
        ++rows;
    return rows;
}

GridPlace gridPlace(int64_t index, int64_t rows)
{
    if (rows < 1)
        rows = 1;
    // With 3 rows, index 7 stands in row 1, column 2, both counted from 0.
    return {index % rows, index / rows};
}

int cycleTarget(int current, int count, bool backwards)
{
    if (count <= 0)
        return 0;
    // A number outside the list is first pulled to the nearest end, then stepped.
    if (current >= count)
        current = count - 1;
    if (current < 0)
        current = 0;
    if (backwards)
        return current > 0 ? current - 1 : count - 1;
    return current < count - 1 ? current + 1 : 0;
}
