#pragma once

#include <QList>
#include <algorithm>
#include <set>

// Moves the entries at `from` so that they stand, in their previous order among themselves, just
// before the entry that stood at `to`, or at the end when `to` is the list's length. Positions
// outside the list are ignored; so is a destination beyond the end.
template <typename T> bool moveOffsets(QList<T>& list, const std::set<int>& from, int to)
{
    const int count = int(list.size());
    if (to < 0 || to > count)
        return false;
    QList<T> moved;
    QList<T> kept;
    int before = 0; // entries that stay and stood before `to`
    for (int i = 0; i < count; ++i) {
        if (from.count(i)) {
            moved.append(list.at(i));
        } else {
            kept.append(list.at(i));
            if (i < to)
                ++before;
        }
    }
    if (moved.isEmpty())
        return false;
    for (qsizetype i = 0; i < moved.size(); ++i)
        kept.insert(before + i, moved.at(i));
    list = kept;
    return true;
}
